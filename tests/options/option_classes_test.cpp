// Option values: the editor's temporary values, boolean display values, value checks, copies, and the
// line an option gives.
#include "options/fpga_options.h"
#include "platform/files.h"

#include <gtest/gtest.h>

using namespace tarsen;

namespace {

// Tests the single-option classes. Each option keeps a stored value and a default. While
// TemporaryActive is set, an editor's TemporaryValue takes over what GetValue returns. A boolean
// with display values maps True and False onto those texts. CheckValue validates text by kind, and
// Replicate and CopyTo duplicate an option. GetValueFor builds a script or command line from the
// option's flag or its Scripts and Commands entries, choosing entries by the current value when
// the option counts as specified and falling back to default entries when it does not.
TEST(FPGAOption, CreateSetsValueDefaultAndNoPosition) {
    TFPGAOption_String option("Device", "Top", "TOP", "main");
    EXPECT_EQ(option.GetValue(), "main");
    EXPECT_EQ(option.GetDefaultValue(), "main");
    // An option starts at position -1 and gets a position only when a set adds it.
    EXPECT_EQ(option.Position, -1);
    EXPECT_FALSE(option.WasLoaded);
    EXPECT_EQ(option.Kind, eFPGAOption_String);
    // Parameters uses the option's Name, not its Flag, so this gives "Top=main" and not
    // "TOP=main".
    EXPECT_EQ(option.Parameters(), "Top=main");
}

TEST(FPGAOption, EditorValueTakesOverWhileActive) {
    TFPGAOption_String option("S", "Name", "F", "default");
    option.SetValue("stored");
    // While TemporaryActive is set, GetValue returns TemporaryValue and not the stored "stored".
    option.TemporaryActive = true;
    option.TemporaryValue = "edited";
    EXPECT_EQ(option.GetValue(), "edited");
    // TemporaryUnspecified wins over TemporaryValue, so GetValue falls back to the default.
    option.TemporaryUnspecified = true;
    EXPECT_EQ(option.GetValue(), "default"); // the editor's choice is the default
    option.SetValue("typed");                // typing a value ends the default choice
    EXPECT_FALSE(option.TemporaryUnspecified);
    // SetValue writes TemporaryValue as well, so the editor and the stored value agree.
    EXPECT_EQ(option.TemporaryValue, "typed");
    EXPECT_EQ(option.GetValue(), "typed");
    option.TemporaryActive = false;
    // After the editor lets go, the stored value is also "typed", which shows that SetValue
    // updated both.
    EXPECT_EQ(option.GetValue(), "typed");
}

TEST(FPGAOption, BooleanWithDisplayValuesShowsThemAndKeepsItsMeaning) {
    TFPGAOption_Boolean option("S", "Physical Synthesis", "PS", "False");
    // The list is ordered false text first, then true text, so False shows as OFF and True as ON.
    option.SetValues("OFF,ON");
    EXPECT_EQ(option.GetValue(), "OFF");
    option.SetValue("True");
    EXPECT_EQ(option.GetValue(), "ON");
    EXPECT_TRUE(option.GetIsTrue());
    // What GetValue hands out (to the project or a parameter string) reads back to the same value.
    for (const char* shown : {"ON", "on", "OFF"}) {
        // A display value is accepted in any case and reads back as the listed display text, so
        // "on" gives "ON".
        option.SetValue(shown);
        EXPECT_EQ(option.GetValue(), platform::ToUpperAscii(shown)) << shown;
    }
    option.SetValue("maybe"); // neither a display value nor True: false
    EXPECT_EQ(option.GetValue(), "OFF");
    // GetIsTrue follows the mapped value, so "maybe" counts as false.
    EXPECT_FALSE(option.GetIsTrue());
}

TEST(FPGAOption, BooleanKeepsItsValueWhenAnEditorTakesOverWhatItShows) {
    // Loading leaves TemporaryValue at GetValue, the display value; an editor that then holds the option
    // must read the same value back, and so must the lines built from it.
    for (const char* stored : {"True", "False"}) {
        TFPGAOption_Boolean option("S", "Physical Synthesis", "PS", "False");
        option.SetValues("OFF,ON");
        option.Commands = {{false, "ON", "synthesis on"}, {false, "OFF", "synthesis off"}};
        option.SetValue(stored);
        // The display value and the truth are captured before the editor takes over, so they can
        // be compared afterwards.
        const std::string shown = option.GetValue();
        const bool isTrue = option.GetIsTrue();
        // The editor holds the display text ("ON"/"OFF"), not "True"/"False", so GetIsTrue must
        // map it back through the display values.
        option.TemporaryValue = shown;
        option.TemporaryActive = true;
        EXPECT_EQ(option.GetValue(), shown) << stored;
        EXPECT_EQ(option.GetIsTrue(), isTrue) << stored;
        // An active editor value without TemporaryUnspecified counts as specified although
        // WasLoaded is false, so the entry is chosen by its Id, which here is a display value.
        EXPECT_EQ(option.GetValueFor(true), isTrue ? "synthesis on" : "synthesis off") << stored;
    }
}

TEST(FPGAOption, BooleanWithoutDisplayValues) {
    TFPGAOption_Boolean option("S", "Skip", "SKIP", "False");
    EXPECT_FALSE(option.GetIsTrue());
    option.SetValue("true");
    // Without display values, the text is kept as set, with its case.
    EXPECT_EQ(option.GetValue(), "true");
    // A lowercase "true" still counts as true.
    EXPECT_TRUE(option.GetIsTrue());
    EXPECT_EQ(option.GetValues(), "");
}

TEST(FPGAOption, CheckValueByKind) {
    TFPGAOption_String text("S", "T", "T", "");
    TFPGAOption_Boolean boolean("S", "B", "B", "False");
    TFPGAOption_Enum choice("S", "E", "E", "Speed");
    // Enum entries are trimmed of spaces and matched without regard to case, as "balanced" and
    // "AREA" below show.
    choice.SetValues("Speed, Balanced ,Area");
    TFPGAOption_Integer integer("S", "I", "I", "1");
    TFPGAOption_Real real("S", "R", "R", "1.5");
    struct Case {
        const TFPGAOption_Abstract* option;
        const char* value;
        bool valid;
    };
    // A string accepts anything, even empty text. A boolean accepts only true or false, in any
    // case. An integer accepts an optional sign and decimal digits within the 32-bit range
    // -2147483648..2147483647, with no spaces, hex or fraction. A real needs digits with an
    // optional fraction and a complete exponent.
    const Case cases[] = {
        {&text, "", true},
        {&text, "anything at all", true},
        {&boolean, "TRUE", true},
        {&boolean, "false", true},
        {&boolean, "yes", false},
        {&boolean, "", false},
        {&choice, "balanced", true},
        {&choice, "AREA", true},
        {&choice, "Power", false},
        {&choice, "", false},
        {&integer, "42", true},
        {&integer, "-2147483648", true},
        {&integer, "+7", true},
        {&integer, "2147483647", true},
        {&integer, "2147483648", false},
        {&integer, "-2147483649", false},
        {&integer, "1.0", false},
        {&integer, " 1", false},
        {&integer, "0x10", false},
        {&integer, "", false},
        {&real, "1.5", true},
        {&real, "-.5", true},
        {&real, "3e8", true},
        {&real, "2.", true},
        {&real, "1.5e", false},
        {&real, ".", false},
        {&real, "nan", false},
        {&real, "1,5", false},
    };
    // On a failure the message names the option and the value that was checked.
    for (const Case& c : cases)
        EXPECT_EQ(c.option->CheckValue(c.value), c.valid) << c.option->Name << " " << c.value;
}

TEST(FPGAOption, ValueListsAndRanges) {
    TFPGAOption_Enum choice("S", "E", "E", "a");
    choice.SetValues("a, b,c");
    // GetValues rejoins the list with the spaces around entries removed.
    EXPECT_EQ(choice.GetValues(), "a,b,c");
    // An enum has no range, so its minimum is empty.
    EXPECT_EQ(choice.GetMinValue(), "");
    TFPGAOption_Integer integer("S", "I", "I", "1");
    // Before SetMinValue the integer minimum reads "0".
    EXPECT_EQ(integer.GetMinValue(), "0");
    integer.SetMinValue(-5);
    integer.SetMaxValue(100);
    EXPECT_EQ(integer.GetMinValue(), "-5");
    EXPECT_EQ(integer.GetMaxValue(), "100");
    // A numeric option has no value list.
    EXPECT_EQ(integer.GetValues(), "");
}

TEST(FPGAOption, ReplicateMakesTheSameClassWithTheCurrentValue) {
    TFPGAOption_Enum choice("Opt", "Technique", "TECH", "Balanced");
    choice.SetValue("Speed");
    // The copy takes the current value as both its value and its default: "Speed", not the
    // original default "Balanced".
    auto copy = choice.Replicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(dynamic_cast<TFPGAOption_Enum*>(copy.get()), nullptr);
    EXPECT_EQ(copy->Section, "Opt");
    EXPECT_EQ(copy->Name, "Technique");
    EXPECT_EQ(copy->Flag, "TECH");
    EXPECT_EQ(copy->GetValue(), "Speed");
    EXPECT_EQ(copy->GetDefaultValue(), "Speed");
    // The two base classes give null, and only the concrete kinds replicate.
    EXPECT_EQ(TFPGAOption_Abstract("S", "A", "F", "v").Replicate(), nullptr);
    EXPECT_EQ(TFPGAOption_AbstractNumber("S", "A", "F", "1").Replicate(), nullptr);
    EXPECT_NE(dynamic_cast<TFPGAOption_Real*>(TFPGAOption_Real("S", "R", "R", "1").Replicate().get()),
              nullptr);
}

TEST(FPGAOption, CopyToCarriesConditionsListsAndValueButNotEntries) {
    TFPGAOption_Boolean source("Opt", "Physical", "PS", "False");
    source.SetValues("OFF,ON");
    source.SetValue("True");
    source.ValidFamilies = {"Arria2GX"};
    source.ValidTools = {"9.1"};
    source.ToolTip = "tip";
    source.Advanced = true;
    source.Position = 4;
    source.Conditions = {"X=1"};
    source.Commands.push_back({true, "", "line"});
    // The target starts empty, so every field checked below must come from CopyTo.
    TFPGAOption_Boolean target("", "", "", "");
    source.CopyTo(target);
    EXPECT_EQ(target.Name, "Physical");
    EXPECT_EQ(target.BooleanValues, source.BooleanValues);
    EXPECT_EQ(target.GetValue(), "ON"); // the value survives the display mapping
    EXPECT_TRUE(target.GetIsTrue());
    EXPECT_EQ(target.ValidFamilies, source.ValidFamilies);
    EXPECT_EQ(target.ValidTools, source.ValidTools);
    EXPECT_EQ(target.ToolTip, "tip");
    EXPECT_TRUE(target.Advanced);
    EXPECT_EQ(target.Position, 4);
    EXPECT_EQ(target.Conditions, source.Conditions);
    // Entries are not carried over: the source's command line is absent from the target.
    EXPECT_TRUE(target.Commands.empty());

    TFPGAOption_Integer number("S", "Seed", "SEED", "3");
    number.SetMinValue(1);
    number.SetMaxValue(9);
    TFPGAOption_Integer numberCopy("", "", "", "");
    number.CopyTo(numberCopy);
    // The integer's range is copied along with its value.
    EXPECT_EQ(numberCopy.GetMaxValue(), "9");
    EXPECT_EQ(numberCopy.GetValue(), "3");
}

TEST(FPGAOption, DefaultEntryHelpers) {
    TFPGAOption_String option("S", "N", "F", "v");
    EXPECT_FALSE(option.HasDefaultScript());
    option.Scripts.push_back({false, "", "a"});
    // Only an entry with Default set counts; the non-default script added above does not.
    EXPECT_FALSE(option.HasDefaultScript());
    option.Commands.push_back({true, "x", "b"});
    EXPECT_TRUE(option.HasDefaultCommand());
    // InsertTool adds a version to ValidTools.
    option.InsertTool("9.1");
    EXPECT_EQ(option.ValidTools, TStringList{"9.1"});
}

// ---- GetValueFor

TEST(GetValueFor, FlagOnlyOptionsGiveSwitchesOnScriptLines) {
    // Without entries, a boolean's script line is "-" plus the flag when the value is true.
    // Command lines need entries.
    TFPGAOption_Boolean on("S", "Zero", "zero_ic_delays", "True");
    EXPECT_EQ(on.GetValueFor(false), "-zero_ic_delays"); // unspecified: the default decides
    EXPECT_EQ(on.GetValueFor(true), "");                 // no command entries
    on.WasLoaded = true;
    // With WasLoaded set, the stored False decides, and a false boolean gives no switch.
    on.SetValue("False");
    EXPECT_EQ(on.GetValueFor(false), "");

    TFPGAOption_String speed("S", "Speed", "speed", "6");
    EXPECT_EQ(speed.GetValueFor(false), ""); // unspecified
    speed.WasLoaded = true;
    // A loaded string option gives "-flag value".
    EXPECT_EQ(speed.GetValueFor(false), "-speed 6");
    speed.SetValue("");
    EXPECT_EQ(speed.GetValueFor(false), ""); // an empty value gives nothing
}

TEST(GetValueFor, EntriesChosenByValueWhenSpecified) {
    TFPGAOption_Enum option("S", "Technique", "T", "Balanced");
    option.SetValues("Speed,Balanced,Area");
    option.Commands = {
        {false, "speed", "fast line"}, {false, "", "always line;"}, {true, "Area", "area default"},
        {true, "", "plain default"},   {true, "", "last default"},
    };
    // Unspecified: the last default entry.
    EXPECT_EQ(option.GetValueFor(true), "last default");

    // Once loaded, the option is specified. Non-default entries whose Id matches the value without
    // regard to case ("speed" matches "Speed") join the result together with entries that have no
    // Id, in list order and with no separator.
    option.WasLoaded = true;
    option.SetValue("Speed");
    EXPECT_EQ(option.GetValueFor(true), "fast linealways line;");
    option.SetValue("Area");
    // For "Area", the default entry with Id "Area" matches as well. The default entries without Id
    // are skipped because the result already holds text when they are reached.
    EXPECT_EQ(option.GetValueFor(true), "always line;area default");

    // An editor holding the default choice makes it unspecified again, whatever WasLoaded says.
    option.TemporaryActive = true;
    option.TemporaryUnspecified = true;
    EXPECT_EQ(option.GetValueFor(true), "last default");
    option.TemporaryUnspecified = false;
    option.TemporaryValue = "Balanced";
    // "Balanced" matches no Id, so only the entry without Id remains.
    EXPECT_EQ(option.GetValueFor(true), "always line;");
}

TEST(GetValueFor, DefaultEntryWithoutIdFillsAnEmptyResult) {
    TFPGAOption_Enum option("S", "Scheme", "S", "A");
    option.Scripts = {{false, "B", "b"}, {true, "", "fallback"}, {false, "C", "c"}};
    option.WasLoaded = true;
    option.SetValue("A");
    // "A" matches no Id, so the result is still empty when the default entry without Id is
    // reached, and that entry fills it.
    EXPECT_EQ(option.GetValueFor(false), "fallback");
    option.SetValue("B");
    // "b" is collected before the default entry, so the fallback is skipped.
    EXPECT_EQ(option.GetValueFor(false), "b");
    option.SetValue("C");
    // The default entry is judged where it stands in the list. For "C" nothing has been collected
    // when it is reached, so it is added and "c" is appended after it.
    EXPECT_EQ(option.GetValueFor(false), "fallbackc");
}

} // namespace
