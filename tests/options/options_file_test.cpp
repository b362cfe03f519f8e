// Reading default options files.
#include "fake_install.h"
#include "options_fixture.h"

#include <gtest/gtest.h>

using namespace tarsen;
using namespace testing_support;

namespace {

// Tests reading default options files into a TFPGAOptions set. LoadOptionsFromText parses XML
// whose element and attribute names match without regard to case, fills the set's head, tail,
// comment and file texts, and creates each option through the set's overridable Add operations,
// which number positions in adding order. Text that fails to parse throws runtime_error naming the
// file and line and leaves the set as it was, while a successful load replaces everything, custom
// texts included. LoadOptions finds its file without regard to case and does nothing when it is
// missing. GetParameters and SetParameters carry values as a "|Name=value" string.
constexpr const char* kSmallFile = R"(<?xml version="1.0"?>
<Options>
  <COMMENT>//</COMMENT>
  <command_filename>x.tcl</command_filename>
  <script POS="Head">-t x.tcl</script>
  <script pos="tail">--tail</script>
  <command pos="head">open</command>
  <command pos="TAIL">close</command>
  <command pos="middle">ignored</command>
  <unknown>ignored</unknown>
  <Section ID="Main">
    <Option ID="Plain"><flag>PLAIN</flag><default_value>True</default_value><command_default>plain</command_default></Option>
    <option id="Choice">
      <KIND>Enum</KIND><flag>CHOICE</flag><values>a, b ,c</values><default_value>b</default_value>
      <advanced/><tooltip>pick one</tooltip>
      <option_if>Plain=True</option_if><option_if>Other=1</option_if>
      <device_family>!Cyclone</device_family><device_package>F25,U17</device_package>
      <device_base_name>EP2AGX45C</device_base_name><device_speedgrade>C4</device_speedgrade>
      <tool_version>9.0</tool_version><tool_version>9.1</tool_version>
      <script id="a">-a</script><script_default>-d</script_default>
      <command id="c">cmd c</command><command_default id="b">cmd b</command_default>
      <favourite_colour>blue</favourite_colour>
    </option>
    <option id="Count"><kind>integer</kind><min_value>1</min_value><max_value>64</max_value>
      <default_value>8</default_value><command>n $COUNT.Value</command></option>
    <option id="Ratio"><kind>REAL</kind><default_value>0.5</default_value><command>r</command></option>
    <option id="Text"><kind>string</kind><default_value><![CDATA[a<b & c]]></default_value><command>t</command></option>
    <option id="Odd"><kind>colour</kind><command>o</command></option>
    <option id="Macro"><kind>string</kind><valueonly/><flag>M</flag><default_value>m</default_value><command>never</command></option>
    <option id="Bare"><flag>BARE</flag></option>
    <comment>not an option</comment>
  </Section>
  <section Id="Second"><option id="Later"><kind>string</kind><command>l</command></option></section>
</Options>)";

class OptionsFile : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts with a new FreshHost.
    FreshHost host;
};

TEST_F(OptionsFile, ReadsEveryPartWithNamesInAnyCase) {
    auto set = options_from(kSmallFile);
    // Names in any case are read: COMMENT, POS="Head" and pos="TAIL" all count.
    EXPECT_EQ(set->Comment_Identifier, "//");
    EXPECT_EQ(set->Commands_Filename, "x.tcl");
    EXPECT_EQ(set->Script_Head, "-t x.tcl");
    EXPECT_EQ(set->Script_Tail, "--tail");
    EXPECT_EQ(set->Commands_Head, "open");
    // The "middle" position is ignored, and so is the unknown element.
    EXPECT_EQ(set->Commands_Tail, "close");
    // Nine options: eight in Main plus Later in Second; the comment element inside Main is not an
    // option.
    ASSERT_EQ(set->GetOptionCount(), 9);

    // Lookup by name ignores case: "choice" finds "Choice".
    const auto* choice = dynamic_cast<TFPGAOption_Enum*>(set->GetOption("choice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->Section, "Main");
    EXPECT_EQ(choice->Flag, "CHOICE");
    EXPECT_EQ(choice->GetValue(), "b");
    // Loading sets TemporaryValue to the value, so an editor starts from it.
    EXPECT_EQ(choice->TemporaryValue, "b");
    // The comma list is split and each entry trimmed.
    EXPECT_EQ(choice->DisplayValues, (TStringList{"a", "b", "c"}));
    EXPECT_TRUE(choice->Advanced);
    EXPECT_EQ(choice->ToolTip, "pick one");
    EXPECT_EQ(choice->Conditions, (TStringList{"Plain=True", "Other=1"}));
    EXPECT_EQ(choice->ValidFamilies, TStringList{"!Cyclone"});
    EXPECT_EQ(choice->ValidPackages, (TStringList{"F25", "U17"}));
    EXPECT_EQ(choice->ValidBaseDevices, TStringList{"EP2AGX45C"});
    EXPECT_EQ(choice->ValidSpeedGrades, TStringList{"C4"});
    // Repeated tool_version elements accumulate into one list.
    EXPECT_EQ(choice->ValidTools, (TStringList{"9.0", "9.1"}));
    ASSERT_EQ(choice->Scripts.size(), 2u);
    EXPECT_FALSE(choice->Scripts[0].Default);
    EXPECT_EQ(choice->Scripts[0].Id, "a");
    EXPECT_EQ(choice->Scripts[0].Value, "-a");
    EXPECT_TRUE(choice->Scripts[1].Default);
    ASSERT_EQ(choice->Commands.size(), 2u);
    // command_default makes a default entry that keeps its id attribute.
    EXPECT_TRUE(choice->Commands[1].Default);
    EXPECT_EQ(choice->Commands[1].Id, "b");
    // An option with script or command lines is not value-only.
    EXPECT_FALSE(choice->ValueOnly);

    auto* count = dynamic_cast<TFPGAOption_Integer*>(set->GetOption("Count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetMinValue(), "1");
    EXPECT_EQ(count->GetMaxValue(), "64");
    auto* ratio = dynamic_cast<TFPGAOption_Real*>(set->GetOption("Ratio"));
    ASSERT_NE(ratio, nullptr);
    // With no min_value, a real's minimum reads "0".
    EXPECT_EQ(ratio->GetMinValue(), "0");
    // CDATA content is taken literally, with its "<" and "&".
    EXPECT_EQ(set->GetOption("Text")->GetValue(), "a<b & c");
    EXPECT_EQ(set->GetOption("Odd")->Kind, eFPGAOption_String); // an unknown kind is a string
    EXPECT_EQ(set->GetOption("Later")->Section, "Second");
    // A valueonly element makes the option value-only although it has a command line.
    EXPECT_TRUE(set->GetOption("Macro")->ValueOnly);
    EXPECT_EQ(set->GetOption("nothing"), nullptr);
}

TEST_F(OptionsFile, WithoutKindAnOptionIsBooleanAndWithoutLinesItIsValueOnly) {
    auto set = options_from(kSmallFile);
    EXPECT_NE(dynamic_cast<TFPGAOption_Boolean*>(set->GetOption("Plain")), nullptr);
    // Plain has a command_default line, so it is not value-only.
    EXPECT_FALSE(set->GetOption("Plain")->ValueOnly);
    auto* bare = set->GetOption("Bare");
    EXPECT_NE(dynamic_cast<TFPGAOption_Boolean*>(bare), nullptr);
    // Bare has no script or command lines, so it is value-only, and with no default_value its
    // value is empty.
    EXPECT_TRUE(bare->ValueOnly);
    EXPECT_EQ(bare->GetValue(), "");
}

TEST_F(OptionsFile, PositionsFollowTheOrderOfAdding) {
    auto set = options_from(kSmallFile);
    for (int32_t i = 0; i < set->GetOptionCount(); ++i)
        EXPECT_EQ(set->GetOptionAt(i)->Position, i + 1);
    // Indexing past the last option throws out_of_range.
    EXPECT_THROW(set->GetOptionAt(9), std::out_of_range);
}

TEST_F(OptionsFile, OptionsAreMadeByTheAddOperationsOfTheSet) {
    // A set that makes its options its own way sees every option of the file through its Add operations,
    // and positions keep counting from where the set was.
    class CountingOptions : public TFPGAOptions {
    public:
        using TFPGAOptions::TFPGAOptions;
        TFPGAOption_Boolean* AddBooleanOption(const std::string& ASection, const std::string& AName,
                                              const std::string& AFlag, const std::string& AValue,
                                              const std::string& AValues) override {
            // The call is recorded, then delegated to the base, which makes and adds the option.
            Made.push_back("boolean " + AName);
            return TFPGAOptions::AddBooleanOption(ASection, AName, AFlag, AValue, AValues);
        }
        TFPGAOption_Enum* AddEnumOption(const std::string& ASection, const std::string& AName,
                                        const std::string& AFlag, const std::string& AValue,
                                        const std::string& AValues) override {
            Made.push_back("enum " + AName);
            return TFPGAOptions::AddEnumOption(ASection, AName, AFlag, AValue, AValues);
        }
        std::vector<std::string> Made;
    } set("", "");
    // "Before" takes position 1 before the load.
    set.AddStringOption("S", "Before", "B", "");
    set.LoadOptionsFromText(
        "<o><section Id='S'><option id='Flag'/><option id='Pick'><kind>enum</kind></option></section></o>",
        "made.xml");
    // An option without a kind goes through AddBooleanOption, and an enum through AddEnumOption.
    EXPECT_EQ(set.Made, (std::vector<std::string>{"boolean Flag", "enum Pick"}));
    ASSERT_EQ(set.GetOptionCount(), 2);
    // The load replaced "Before", but the position count continues, so the first loaded option is
    // at 2.
    EXPECT_EQ(set.GetOptionAt(0)->Position, 2);
    EXPECT_EQ(set.GetOptionAt(1)->Position, 3);
}

TEST_F(OptionsFile, LoadingReplacesEverythingAndClearsTheCustomTexts) {
    auto set = options_from(kSmallFile);
    set->CustomUser_Cmd = "mine";
    set->LoadOptionsFromText(
        "<o><section Id='S'><option id='Only'><command>x</command></option></section></o>", "b");
    EXPECT_EQ(set->GetOptionCount(), 1);
    EXPECT_EQ(set->Script_Head, "");
    EXPECT_EQ(set->Comment_Identifier, "");
    // A successful load clears CustomUser_Cmd as well as the file's texts.
    EXPECT_EQ(set->CustomUser_Cmd, "");
}

TEST_F(OptionsFile, FileThatIsNotWellFormedFailsAndChangesNothing) {
    auto set = options_from(kSmallFile);
    set->CustomUser_Scr = "kept";
    // In order: an unclosed element, an unfinished file, text that is not XML, empty text, two
    // root elements, and a repeated attribute.
    const char* broken[] = {
        "<o><section Id='S'><option id='A'></section></o>",
        "<o><section Id='S'>",
        "not xml at all",
        "",
        "<o></o><second/>",
        "<o attr='1' attr='2'/>",
    };
    for (const char* text : broken) {
        try {
            set->LoadOptionsFromText(text, "broken.xml");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            // The message names the file that failed.
            EXPECT_NE(std::string(e.what()).find("broken.xml"), std::string::npos) << e.what();
        }
        // The set still holds the nine options from kSmallFile, so a failed load changed nothing.
        EXPECT_EQ(set->GetOptionCount(), 9) << text;
        EXPECT_EQ(set->Commands_Filename, "x.tcl") << text;
        EXPECT_EQ(set->CustomUser_Scr, "kept") << text;
    }
}

TEST_F(OptionsFile, MessageNamesTheLineOfTheFault) {
    TFPGAOptions set("", "");
    try {
        set.LoadOptionsFromText("<o>\n<section Id='S'>\n<option id='A'>\n</section>\n</o>", "f.xml");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
    }
}

TEST_F(OptionsFile, MissingFileChangesNothingAndNamesAreMatchedWithoutCase) {
    TempFolder folder;
    auto set = options_from(kSmallFile);
    // A missing file neither throws nor changes the set.
    set->LoadOptions(folder.str() + "DefaultOptions_Missing.xml");
    EXPECT_EQ(set->GetOptionCount(), 9);

    write_file(folder.path() / "defaultoptions_quartus.XML",
               "<o><section Id='S'><option id='Z'/></section></o>");
    // The file on disk differs in case from the requested name and is still found.
    set->LoadOptions(folder.str() + "DefaultOptions_Quartus.xml");
    EXPECT_EQ(set->GetOptionCount(), 1);
    EXPECT_NE(set->GetOption("Z"), nullptr);
}

TEST_F(OptionsFile, ClearAndDefaults) {
    auto set = options_from(kSmallFile);
    set->GetOption("Count")->SetValue("3");
    // SetDefaults returns Count from 3 to its default 8.
    set->SetDefaults();
    EXPECT_EQ(set->GetOption("Count")->GetValue(), "8");
    set->ClearOptions();
    EXPECT_EQ(set->GetOptionCount(), 0);
    // ClearOptions also clears the head and tail texts.
    EXPECT_EQ(set->Commands_Head, "");
}

TEST(OptionSet, AddOperationsAndParameters) {
    TFPGAOptions set("EP2AGX45CU17C4", "9.1");
    auto* a = set.AddStringOption("S", "A", "FA", "1");
    // The integer's arguments are value, minimum and maximum.
    set.AddIntegerOption("S", "B", "FB", "2", "0", "9");
    auto* c = set.AddBooleanOption("S", "C", "FC", "False", "OFF,ON");
    set.AddEnumOption("S", "D", "FD", "x", "x,y");
    set.AddRealOption("S", "E", "FE", "0.5", "0", "1");
    EXPECT_EQ(a->Position, 1);
    EXPECT_EQ(c->Position, 3);
    // Each option gives "|Name=value" in position order, with the boolean shown by its display
    // value.
    EXPECT_EQ(set.GetParameters(), "|A=1|B=2|C=OFF|D=x|E=0.5");

    // Spaces around names and values are trimmed, names match without regard to case, and unknown
    // names are ignored. The text splits at the first "=" only, so D gets "y=z", and B, absent
    // here, keeps 2.
    set.SetParameters(" a = 7 |C=ON|Unknown=3|D=y=z");
    EXPECT_EQ(set.GetOption("A")->GetValue(), "7");
    EXPECT_EQ(set.GetOption("B")->GetValue(), "2");
    EXPECT_EQ(set.GetOption("C")->GetValue(), "ON");
    EXPECT_EQ(set.GetOption("D")->GetValue(), "y=z");
    // A parameter string written by the set reads back to the same values.
    const std::string parameters = set.GetParameters();
    // Resetting first makes the round trip prove that SetParameters restores every value.
    set.SetDefaults();
    set.SetParameters(parameters);
    EXPECT_EQ(set.GetParameters(), parameters);

    set.Sorted = false;
    auto* unsorted = set.AddStringOption("S", "F", "FF", "");
    // With Sorted false, an added option gets no position and stays at -1.
    EXPECT_EQ(unsorted->Position, -1);
}

TEST(OptionSet, EmptySetHasNoParameters) {
    TFPGAOptions set("", "");
    // An empty set gives an empty string, with no leading "|".
    EXPECT_EQ(set.GetParameters(), "");
}

} // namespace
