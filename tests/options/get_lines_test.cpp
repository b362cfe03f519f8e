// The lines an option set produces: head, option lines, tail, macros and comments.
#include "options_fixture.h"

#include <gtest/gtest.h>

using namespace tarsen;
using namespace testing_support;

namespace {

// Collects the lines of one side, commands or script. Device and tool default to empty.
TStringList Lines(const TFPGAOptions& set, bool commands, const std::string& device = "",
                  const std::string& tool = "") {
    TStringList lines;
    set.GetLines(commands, lines, device, tool);
    return lines;
}

class GetLines : public ::testing::Test {
protected:
    FreshHost host;
};

// Head entries come first, with a multi-line entry split into lines, then option lines in section
// order, then the tail. command_default lines always appear. A plain command appears only once its
// option is marked loaded, which is why B's line shows up only in the second call. Script lines
// are kept apart from command lines.
TEST_F(GetLines, HeadOptionLinesAndTailInOrder) {
    auto set = options_from(R"(<o>
      <script pos="head">-t file.tcl</script>
      <command pos="head">first
second</command>
      <command pos="tail">last</command>
      <section Id="S">
        <option id="A"><kind>string</kind><default_value>a</default_value><command_default>line a</command_default>
          <script_default>-a</script_default></option>
        <option id="B"><kind>string</kind><default_value>b</default_value><command>only when specified</command></option>
        <option id="C"><kind>string</kind><default_value>c</default_value><command_default>two
lines</command_default></option>
      </section></o>)");
    EXPECT_EQ(Lines(*set, true), (TStringList{"first", "second", "line a", "two", "lines", "last"}));
    EXPECT_EQ(Lines(*set, false), (TStringList{"-t file.tcl", "-a"}));
    set->GetOption("B")->WasLoaded = true;
    EXPECT_EQ(Lines(*set, true),
              (TStringList{"first", "second", "line a", "only when specified", "two", "lines", "last"}));
}

// An option with only a plain command and never loaded gives no line. GetLines then answers false
// and still empties the list, so the stale entry does not survive.
TEST_F(GetLines, NoLinesIsFalseAndEmptiesTheList) {
    auto set =
        options_from("<o><section Id='S'><option id='A'><kind>string</kind><command>x</command></option>"
                     "</section></o>");
    TStringList lines{"stale"};
    EXPECT_FALSE(set->GetLines(true, lines, "", ""));
    EXPECT_TRUE(lines.empty());
}

// Family Arria2GX matches the Arria device, !C8 excludes speed grade C8, and a tool list matches
// any version it names while !9.0,!9.1 excludes both. For the Arria device on 9.1 that gives
// arria, fast and old. For the Cyclone C8 device on 10.1 only new is left. An unregistered device
// is excluded by no device filter, so arria and fast stay.
TEST_F(GetLines, OptionsForOtherDevicesOrToolsGiveNoLines) {
    add_device("EP2AGX45CU17C4", "Arria2GX", "EP2AGX45C", "U17", "C4");
    add_device("EP3C5E144C8", "Cyclone3", "EP3C5", "E144", "C8");
    auto set = options_from(R"(<o><section Id="S">
      <option id="Arria"><kind>string</kind><default_value>v</default_value><device_family>Arria2GX</device_family><command_default>arria</command_default></option>
      <option id="NotC8"><kind>string</kind><default_value>v</default_value><device_speedgrade>!C8</device_speedgrade><command_default>fast</command_default></option>
      <option id="Old"><kind>string</kind><default_value>v</default_value><tool_version>9.0,9.1</tool_version><command_default>old</command_default></option>
      <option id="New"><kind>string</kind><default_value>v</default_value><tool_version>!9.0,!9.1</tool_version><command_default>new</command_default></option>
    </section></o>)");
    EXPECT_EQ(Lines(*set, true, "EP2AGX45CU17C4", "9.1"), (TStringList{"arria", "fast", "old"}));
    EXPECT_EQ(Lines(*set, true, "EP3C5E144C8", "10.1"), (TStringList{"new"}));
    EXPECT_EQ(Lines(*set, true, "Unknown", "10.1"), (TStringList{"arria", "fast", "new"}));
}

// $speed.value and $SPEED.Value both reach the option with flag SPEED. .4VALUE gives the option's
// whole line (grade 6) rather than its value. Gone is excluded by tool version 1.0, so its macro
// is left as plain text instead of being expanded.
TEST_F(GetLines, MacrosExpandValuesAndLinesWithoutRegardToCase) {
    auto set = options_from(
        R"(<o><command pos="tail">speed=$speed.value line=$SPEED.4VALUE gone=$GONE.Value</command>
      <section Id="S">
        <option id="Speed"><kind>string</kind><flag>SPEED</flag><default_value>6</default_value>
          <command_default>grade $SPEED.Value</command_default></option>
        <option id="Gone"><kind>string</kind><flag>GONE</flag><tool_version>1.0</tool_version>
          <default_value>g</default_value><command_default>x</command_default></option>
      </section></o>)");
    EXPECT_EQ(Lines(*set, true, "", "9.1"),
              (TStringList{"grade 6",
                           "speed=6 line=grade 6 gone=$GONE.Value"})); // no macro of a non-matching option
}

// A value-only option never gives its own line, but its value still feeds macros such as $N.Value.
TEST_F(GetLines, ValueOnlyOptionsServeMacrosOnly) {
    auto set = options_from(R"(<o><section Id="S">
        <option id="Name"><kind>string</kind><valueonly/><flag>N</flag><default_value>top</default_value>
          <command_default>never shown</command_default></option>
        <option id="User"><kind>string</kind><flag>U</flag><default_value>u</default_value>
          <command_default>entity $N.Value</command_default></option>
      </section></o>)");
    EXPECT_EQ(Lines(*set, true), TStringList{"entity top"});
}

// With options in chain order, one pass can walk the whole chain: O0's value brings in $F1.Value,
// which O1 then replaces, and so on down to "end".
std::string ChainFile(int depth) {
    // Option i's value refers to option i+1; the last one's value is "end".
    std::string xml = "<o><command pos='head'>$F0.Value</command><section Id='S'>";
    for (int i = 0; i <= depth; ++i)
        xml += "<option id='O" + std::to_string(i) + "'><kind>string</kind><valueonly/><flag>F" +
               std::to_string(i) + "</flag><default_value>" +
               (i < depth ? "$F" + std::to_string(i + 1) + ".Value" : "end") + "</default_value></option>";
    return xml + "</section></o>";
}

// Twenty-one options listed from O20 down to O0 resolve one level per pass. After the sixteen-pass
// limit the head still reads $F16.Value, while the chain in option order reaches "end".
TEST_F(GetLines, MacroChainsExpandUpToSixteenLevels) {
    // Options are applied in order within a pass, so a chain that runs against the option order needs one
    // pass per level.
    std::string reversed = "<o><command pos='head'>$F0.Value</command><section Id='S'>";
    for (int i = 20; i >= 0; --i)
        reversed += "<option id='O" + std::to_string(i) + "'><kind>string</kind><valueonly/><flag>F" +
                    std::to_string(i) + "</flag><default_value>" +
                    (i < 20 ? "$F" + std::to_string(i + 1) + ".Value" : "end") + "</default_value></option>";
    reversed += "</section></o>";
    EXPECT_EQ(Lines(*options_from(reversed), true), TStringList{"$F16.Value"});
    EXPECT_EQ(Lines(*options_from(ChainFile(20)), true), TStringList{"end"});
}

// Each pass replaces the macro with x followed by the macro again, so sixteen passes leave sixteen
// x's and one unexpanded macro.
TEST_F(GetLines, SelfReferenceStopsAfterSixteenPasses) {
    auto set = options_from(R"(<o><command pos="head">$A.Value</command><section Id="S">
        <option id="A"><kind>string</kind><valueonly/><flag>A</flag><default_value>x$A.Value</default_value></option>
      </section></o>)");
    EXPECT_EQ(Lines(*set, true), TStringList{std::string(16, 'x') + "$A.Value"});
}

// Each expansion repeats the macro six times, so the text would grow about sixfold per pass.
// GetLines must throw runtime_error once the size bound is passed, instead of trying to build the
// whole text.
TEST_F(GetLines, RunawayExpansionIsAnErrorNotAnExhaustedMachine) {
    auto set = options_from(R"(<o><command pos="head">$A.Value</command><section Id="S">
        <option id="A"><kind>string</kind><valueonly/><flag>A</flag>
          <default_value>$A.Value $A.Value $A.Value $A.Value $A.Value $A.Value</default_value></option>
      </section></o>)");
    TStringList lines;
    EXPECT_THROW(set->GetLines(true, lines, "", ""), std::runtime_error);
}

TEST_F(GetLines, OptionsReferringToEachOtherInARingAreAnErrorNotSecondsOfWork) {
    // Each option's value adds a letter and names the next; the head names them all. The text grows
    // slowly (16 passes stay under the size bound), so only the work done stops it.
    const int count = 200;
    std::string xml = "<o><command pos='head'>";
    for (int i = 0; i < count; ++i)
        xml += "$F" + std::to_string(i) + ".Value ";
    xml += "</command><section Id='S'>";
    for (int i = 0; i < count; ++i)
        xml += "<option id='O" + std::to_string(i) + "'><kind>string</kind><valueonly/><flag>F" +
               std::to_string(i) + "</flag><default_value>x$F" + std::to_string((i + 1) % count) +
               ".Value</default_value></option>";
    auto set = options_from(xml + "</section></o>");
    // If GetLines returns, the failure reports how many lines it made. Only runtime_error is
    // caught, and its message must name options that refer to each other.
    TStringList lines;
    try {
        set->GetLines(true, lines, "", "");
        ADD_FAILURE() << "expanded to " << lines.size() << " lines";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("refer to each other"), std::string::npos) << error.what();
    }
}

// With // as the comment identifier, whole comment lines (indented or not) and blank lines are
// dropped. A trailing comment is cut along with the spaces before it, so "code // trailing
// comment" becomes "code". A line with no comment keeps its leading and trailing spaces.
TEST_F(GetLines, CommentsAreCutAndEmptyLinesDropped) {
    auto set = options_from(R"(<o><comment>//</comment><command pos="head">
   keep   this   
// a whole comment line
code // trailing comment
   // indented comment

last line</command></o>)");
    EXPECT_EQ(Lines(*set, true), (TStringList{"   keep   this   ", "code", "last line"}));
}

// Without a comment identifier, // is ordinary text and only empty or all-space lines are dropped.
TEST_F(GetLines, WithoutCommentIdentifierOnlyBlankLinesGo) {
    auto set = options_from("<o><command pos='head'>a // b\n\n  \nc</command></o>");
    EXPECT_EQ(Lines(*set, true), (TStringList{"a // b", "c"}));
}

// An option with no kind acts as a flag. Set to True, its .4Value gives the switch "-Z " with its
// trailing space even though it was never marked loaded. The string option's .4Value stays empty
// until it is marked loaded, and then gives "-S 6".
TEST_F(GetLines, FlagOptionsAreValueOnlyAndGiveSwitchesThroughMacros) {
    auto set = options_from(R"(<o><script pos="head">tool $Z.4Value $S.4Value</script><section Id="S">
        <option id="Zero"><flag>Z</flag><default_value>True</default_value></option>
        <option id="Speed"><kind>string</kind><flag>S</flag><default_value>6</default_value></option>
      </section></o>)");
    EXPECT_EQ(Lines(*set, false), TStringList{"tool -Z "});
    set->GetOption("Speed")->WasLoaded = true;
    EXPECT_EQ(Lines(*set, false), TStringList{"tool -Z -S 6"});
}

} // namespace
