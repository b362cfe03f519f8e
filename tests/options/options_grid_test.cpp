// The options frame's rules without any window: rows by section, what each row offers, conditions,
// drawing, writing back.
#include "options_fixture.h"

#include "options/fpga_options_grid.h"

#include <gtest/gtest.h>

using namespace tarsen;
using testing_support::options_from;

namespace {

// Three sections, the last differing from the first only in case, so Late joins the Analysis rows.
// Old Only is tied to tool 8.0 while the fixture loads for 9.1, so it gets no row. Seed is
// advanced. Pack has no kind but a False default and is shown as a boolean list. Effort depends on
// MODE, and Both depends on MODE and Effort together.
const char* kSet = R"(<options>
  <section Id="Analysis">
    <option id="MODE"><kind>enum</kind><flag>MODE</flag><values>fast,slow,careful</values>
      <default_value>slow</default_value><command>m $MODE.Value</command></option>
    <option id="Effort"><kind>integer</kind><flag>EFFORT</flag><min_value>1</min_value><max_value>9</max_value>
      <default_value>3</default_value><option_if>MODE != fast</option_if><command>e $EFFORT.Value</command></option>
    <option id="Both"><kind>string</kind><flag>BOTH</flag><option_if>MODE=careful</option_if>
      <option_if>Effort = 9</option_if><command>b</command></option>
  </section>
  <section Id="fitter">
    <option id="Pack"><flag>PACK</flag><default_value>False</default_value><command>p</command></option>
    <option id="Seed"><kind>integer</kind><advanced/><flag>SEED</flag><default_value>1</default_value>
      <command>s</command></option>
    <option id="Old Only"><kind>string</kind><flag>OLD</flag><tool_version>8.0</tool_version><command>o</command></option>
  </section>
  <section Id="ANALYSIS">
    <option id="Late"><kind>real</kind><flag>LATE</flag><default_value>1.5</default_value><command>l</command></option>
  </section>
</options>)";

// The set is loaded with no device for tool 9.1; each option the grid reports as changed is
// appended to changes, in order.
struct Fixture : ::testing::Test {
    std::unique_ptr<TFPGAOptions> options = options_from(kSet, "", "9.1");
    std::vector<TFPGAOption_Abstract*> changes;
    // Declared after options so it is destroyed first: once the grid is gone the Data pointers it
    // set in those options are null again (see the lifetime test).
    TFPGAOptionsGrid grid{[this](TFPGAOption_Abstract* o) { changes.push_back(o); }};

    // The name must exist in kSet, because the result of GetOption is dereferenced without a
    // check.
    TFPGAOption_Abstract& Opt(const std::string& name) { return *options->GetOption(name); }
    // Gives -1 when the option has no row, as for a hidden advanced option.
    int32_t Row(const std::string& name) { return grid.RowOf(Opt(name)); }
    // Section heading rows have no Option and stay flush, while option rows get two leading
    // blanks, so the expected lists read as an outline.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (const TOptionRow& row : grid.Rows())
            captions.push_back((row.Option ? "  " : "") + row.Caption);
        return captions;
    }
};

TEST_F(Fixture, RowsComeBySectionInSetOrderWithSectionsMatchedIgnoringCase) {
    grid.SetState_Controls(options.get(), "", "9.1");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Analysis", "  MODE", "  Effort", "  Both", "  Late",
                                                    "fitter", "  Pack", "  Seed"}));
    // Parent is the index of the heading row; the Analysis heading is row 0, and Late from the
    // ANALYSIS section points to it too.
    EXPECT_EQ(grid.Rows()[size_t(Row("Late"))].Parent, 0);
    EXPECT_EQ(Opt("Old Only").Data, nullptr) << "an option for another tool has no row";
}

// Hiding advanced options removes Seed's row and also clears its Data pointer; showing them brings
// the row back.
TEST_F(Fixture, AdvancedOptionsAreShownOnlyInAdvancedMode) {
    grid.SetState_Controls(options.get(), "", "9.1");
    grid.SetState_Advanced_Visible(false);
    EXPECT_EQ(Row("Seed"), -1);
    EXPECT_EQ(Opt("Seed").Data, nullptr);
    grid.SetState_Advanced_Visible(true);
    EXPECT_GE(Row("Seed"), 0);
}

// An enum lists Unspecified followed by its values in the given order, and a boolean lists
// Unspecified, False, True. An integer becomes a spin row with min and max taken from the set, and
// real and string options become plain text rows.
TEST_F(Fixture, RowKindsAndWhatTheyOffer) {
    grid.SetState_Controls(options.get(), "", "9.1");
    const TOptionRow& mode = grid.Rows()[size_t(Row("MODE"))];
    EXPECT_EQ(mode.Kind, eOptionRow_List);
    EXPECT_EQ(mode.Items, (TStringList{"Unspecified", "fast", "slow", "careful"}));
    const TOptionRow& pack = grid.Rows()[size_t(Row("Pack"))];
    EXPECT_EQ(pack.Kind, eOptionRow_List);
    EXPECT_EQ(pack.Items, (TStringList{"Unspecified", "False", "True"}));
    const TOptionRow& effort = grid.Rows()[size_t(Row("Effort"))];
    EXPECT_EQ(effort.Kind, eOptionRow_Spin);
    EXPECT_EQ(effort.MinValue, 1);
    EXPECT_EQ(effort.MaxValue, 9);
    EXPECT_EQ(grid.Rows()[size_t(Row("Late"))].Kind, eOptionRow_Text);
    EXPECT_EQ(grid.Rows()[size_t(Row("Both"))].Kind, eOptionRow_Text);
}

// With nothing loaded the list rows show Unspecified while the Effort spin row shows its default
// 3, and Pack is marked as temporarily unspecified.
TEST_F(Fixture, OptionsNotLoadedShowUnspecifiedOrTheirDefault) {
    grid.SetState_Controls(options.get(), "", "9.1");
    EXPECT_EQ(grid.Rows()[size_t(Row("MODE"))].Value, "Unspecified");
    EXPECT_EQ(grid.Rows()[size_t(Row("Pack"))].Value, "Unspecified");
    EXPECT_EQ(grid.Rows()[size_t(Row("Effort"))].Value, "3");
    EXPECT_TRUE(Opt("Pack").TemporaryUnspecified);
}

TEST_F(Fixture, ALoadedOptionShowsItsValue) {
    TFPGAOption_Abstract& mode = Opt("MODE");
    mode.SetValue("careful");
    // WasLoaded is set by hand as a load would set it, so the row shows the option's own value and
    // its style is bold.
    mode.WasLoaded = true;
    grid.SetState_Controls(options.get(), "", "9.1");
    EXPECT_EQ(grid.Rows()[size_t(Row("MODE"))].Value, "careful");
    EXPECT_TRUE(grid.Style(mode).Bold);
}

// A boolean whose values are the display words OFF,ON: the row and the conditions use the logical
// True/False, while writing False back stores the display word OFF.
TEST(FPGAOptionsGridBoolean, ABooleanWithDisplayValuesShowsItsLogicalValue) {
    auto options =
        options_from(R"(<options><section Id="S"><option id="B"><flag>B</flag><values>OFF,ON</values>
      <default_value>False</default_value><command>b $B.Value</command></option></section></options>)");
    TFPGAOption_Abstract& b = *options->GetOption("B");
    b.SetValue("ON");
    b.WasLoaded = true;
    TFPGAOptionsGrid grid;
    // Row 0 is the heading of section S, so the option is row 1.
    grid.SetState_Controls(options.get(), "", "");
    EXPECT_EQ(grid.Rows()[1].Value, "True");
    EXPECT_TRUE(ConditionHolds(*options, "B = true"));
    // The grid takes the logical word, and GetState_Controls then writes the row back into the
    // option.
    grid.ValueChanged(1, "False");
    grid.GetState_Controls();
    EXPECT_EQ(b.GetValue(), "OFF");
    EXPECT_FALSE(b.TemporaryActive) << "False is the default";
}

// Choosing True reports Pack once through the change callback; choosing Unspecified and writing
// back leaves Pack not active and at its default False.
TEST_F(Fixture, ChoosingUnspecifiedAndWritingBackStoresTheDefaultNotActive) {
    grid.SetState_Controls(options.get(), "", "9.1");
    grid.ValueChanged(Row("Pack"), "True");
    EXPECT_EQ(changes, (std::vector<TFPGAOption_Abstract*>{&Opt("Pack")}));
    grid.ValueChanged(Row("Pack"), "Unspecified");
    grid.GetState_Controls();
    EXPECT_FALSE(Opt("Pack").TemporaryActive);
    EXPECT_EQ(Opt("Pack").GetValue(), "False");
}

TEST_F(Fixture, AChangedValueIsWrittenBackActive) {
    grid.SetState_Controls(options.get(), "", "9.1");
    grid.ValueChanged(Row("Effort"), "7");
    grid.GetState_Controls();
    EXPECT_TRUE(Opt("Effort").TemporaryActive);
    EXPECT_EQ(Opt("Effort").GetValue(), "7");
    EXPECT_FALSE(Opt("Effort").TemporaryUnspecified);
}

TEST_F(Fixture, ConditionsFollowTheEffectiveValueOfTheNamedOption) {
    grid.SetState_Controls(options.get(), "", "9.1");
    // MODE is unspecified: its default "slow" is what the conditions see.
    EXPECT_TRUE(Opt("Effort").Enabled);
    // Only rows whose read-only state changes are reported: Both is already read-only while MODE
    // is not careful, so setting MODE to fast yields just the Effort event.
    std::vector<std::pair<int32_t, bool>> readOnly;
    grid.OnReadOnlyChanged([&](int32_t row, bool r) { readOnly.emplace_back(row, r); });
    // Upper-case FAST still counts as fast, because the condition MODE != fast compares without
    // case.
    grid.ValueChanged(Row("MODE"), "FAST");
    EXPECT_FALSE(Opt("Effort").Enabled);
    EXPECT_TRUE(grid.Rows()[size_t(Row("Effort"))].ReadOnly);
    EXPECT_FALSE(grid.CanEdit(Row("Effort")));
    EXPECT_TRUE(grid.Style(Opt("Effort")).Grey);
    EXPECT_EQ(readOnly, (std::vector<std::pair<int32_t, bool>>{{Row("Effort"), true}}));
    grid.ValueChanged(Row("MODE"), "slow");
    EXPECT_TRUE(Opt("Effort").Enabled);
    EXPECT_TRUE(grid.CanEdit(Row("Effort")));
    EXPECT_FALSE(grid.Rows()[size_t(Row("Effort"))].ReadOnly);
}

// Both has two option_if elements. After MODE=careful only the first holds, and Effort = 9 then
// makes both hold.
TEST_F(Fixture, TwoConditionsMustBothHold) {
    grid.SetState_Controls(options.get(), "", "9.1");
    EXPECT_FALSE(Opt("Both").Enabled);
    grid.ValueChanged(Row("MODE"), "careful");
    EXPECT_FALSE(Opt("Both").Enabled);
    grid.ValueChanged(Row("Effort"), "9");
    EXPECT_TRUE(Opt("Both").Enabled);
}

TEST_F(Fixture, ConditionTexts) {
    grid.SetState_Controls(options.get(), "", "9.1");
    // MODE is now Fast, and each case below is evaluated against that and against the defaults of
    // the options left unset.
    grid.ValueChanged(Row("MODE"), "Fast");
    // Names and values compare without case, and blanks around the operator are optional. An
    // unknown option fails both = and !=. A text without an operator, an empty text, a lone = and
    // == all fail. Pack = False holds through Pack's default.
    struct Case {
        const char* condition;
        bool holds;
    } cases[] = {
        {"MODE != fast", false},
        {"MODE!=slow", true},
        {"MODE = FAST", true},
        {"mode=fast", true},
        {"MODE = slow", false},
        {"NOPE = fast", false},
        {"NOPE != fast", false},
        {"MODE fast", false},
        {"", false},
        {"=", false},
        {"Pack = False", true},
        {"MODE==fast", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConditionHolds(*options, c.condition), c.holds) << c.condition;
}

TEST_F(Fixture, BoldForChangedValuesGreyForDisabledOnes) {
    grid.SetState_Controls(options.get(), "", "9.1");
    // Before any change Effort is at its default 3 and not bold; 5 makes it bold and 3 again
    // clears the bold.
    EXPECT_FALSE(grid.Style(Opt("Effort")).Bold);
    grid.ValueChanged(Row("Effort"), "5");
    EXPECT_TRUE(grid.Style(Opt("Effort")).Bold);
    grid.ValueChanged(Row("Effort"), "3");
    EXPECT_FALSE(grid.Style(Opt("Effort")).Bold) << "back at the default";
    // With MODE fast, Effort is disabled, so its row is grey; being at 3 again, it is not bold.
    grid.ValueChanged(Row("MODE"), "fast");
    const TOptionRowStyle disabled = grid.Style(Opt("Effort"));
    EXPECT_TRUE(disabled.Grey);
    EXPECT_FALSE(disabled.Bold);
}

TEST_F(Fixture, ResetToDefaultsRebuildsUnspecifiedAndCallsTheEventWithNoOption) {
    TFPGAOption_Abstract& mode = Opt("MODE");
    grid.SetState_Controls(options.get(), "", "9.1");
    grid.ValueChanged(Row("MODE"), "fast");
    grid.ValueChanged(Row("Late"), "2.5");
    // Cleared so that only what SetState_Default reports is compared.
    changes.clear();
    // Reset reports a single change with a null option instead of one per option, rebuilds the
    // rows from the defaults while MODE stays active, and evaluates the conditions again, so
    // Effort is enabled again under MODE's default slow.
    grid.SetState_Default();
    EXPECT_EQ(changes, (std::vector<TFPGAOption_Abstract*>{nullptr}));
    EXPECT_EQ(grid.Rows()[size_t(Row("MODE"))].Value, "Unspecified");
    EXPECT_EQ(grid.Rows()[size_t(Row("Late"))].Value, "1.5");
    EXPECT_TRUE(mode.TemporaryActive);
    EXPECT_TRUE(Opt("Effort").Enabled) << "conditions evaluated again";
}

// Empty entries in the values list are dropped, non-numeric bounds leave the full int32 range, and
// a condition that cannot be read or that names a missing option disables C.
TEST(FPGAOptionsGridBadInput, ConditionsEmptyValuesAndNonNumericRangesStillGiveRows) {
    auto options = options_from(R"(<options><section Id="S">
      <option id="E"><kind>enum</kind><flag>E</flag><values>,a,,b,</values><command>e</command></option>
      <option id="N"><kind>integer</kind><flag>N</flag><min_value>low</min_value><max_value>12x</max_value>
        <default_value>4</default_value><command>n</command></option>
      <option id="C"><kind>string</kind><flag>C</flag><option_if>whatever</option_if>
        <option_if>Missing = 1</option_if><command>c</command></option>
    </section></options>)");
    TFPGAOptionsGrid grid;
    grid.SetState_Controls(options.get(), "", "");
    const auto& rows = grid.Rows();
    // One heading row for S plus the three options.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].Items, (TStringList{"Unspecified", "a", "b"}));
    EXPECT_EQ(rows[2].MinValue, INT32_MIN);
    EXPECT_EQ(rows[2].MaxValue, INT32_MAX);
    EXPECT_EQ(rows[2].Value, "4");
    EXPECT_FALSE(options->GetOption("C")->Enabled);
    EXPECT_TRUE(rows[3].ReadOnly);
}

// While the grid lives, MODE's Data is set; once the grid goes out of scope, every option's Data
// is null, including options that never had a row.
TEST(FPGAOptionsGridLifetime, RowsGoneLeaveNoPointerInTheOptions) {
    auto options = options_from(kSet, "", "9.1");
    {
        TFPGAOptionsGrid grid;
        grid.SetState_Controls(options.get(), "", "9.1");
        EXPECT_NE(options->GetOption("MODE")->Data, nullptr);
    }
    for (int32_t i = 0; i < options->GetOptionCount(); ++i)
        EXPECT_EQ(options->GetOptionAt(i)->Data, nullptr);
}

TEST(WrapToolTip, BreaksAtTheFirstBlankAfterThe81stCharacterOfALine) {
    const std::string word80(80, 'x');
    // The column count restarts after each line break. The first blank (space or tab) at the 82nd
    // character or later ends the line, and \r\n goes right after that blank. A line without a
    // blank past that point is never broken.
    struct Case {
        std::string text, wrapped;
    } cases[] = {
        {std::string(200, 'y'), std::string(200, 'y')},
        {word80 + "ab cd", word80 + "ab \r\ncd"},
        {word80 + "a bc", word80 + "a \r\nbc"}, // the blank is the 82nd character
        {word80 + " bc", word80 + " bc"},       // the blank is the 81st
        {word80 + "ab\tc", word80 + "ab\t\r\nc"},
        {word80 + "\n" + word80 + "zz y", word80 + "\n" + word80 + "zz \r\ny"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapToolTip(c.text), c.wrapped) << c.text;
}

// Each word plus its blank is 5 characters, so blanks fall on every 5th character. The first blank
// past the 81st is the 85th, so each measured line is 85 characters, inside the expected 82 to 87.
TEST(WrapToolTip, LongHintWithBlanksGetsLinesOfAboutEightyCharacters) {
    std::string text;
    while (text.size() < 10000)
        text += "word ";
    const std::string wrapped = WrapToolTip(text);
    size_t longest = 0, start = 0;
    // Measures each line up to its \r\n; the text after the last break is not counted.
    for (size_t at = wrapped.find("\r\n"); at != std::string::npos; at = wrapped.find("\r\n", start)) {
        longest = std::max(longest, at - start);
        start = at + 2;
    }
    EXPECT_GT(longest, 81u);
    EXPECT_LE(longest, 87u);
}

} // namespace
