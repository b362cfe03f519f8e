// The options dialog's two line boxes without any window: following the options, the user's own text,
// and what OK writes back.
#include "options_fixture.h"

#include "options/fpga_options_lines.h"

#include <gtest/gtest.h>

using namespace tarsen;
using testing_support::options_from;

namespace {

// A stage whose lines are the option set's own, custom texts in their place.
class Stage : public IFPGAOptionsStage {
public:
    // Builds lines the way a stage would: counts the builds, reports read_only, and gives each box
    // the stored custom text split into lines, or the lines the option set generates when that
    // text is empty.
    explicit Stage(TFPGAOptions& options) : options_(options) {}
    std::string StageName() const override { return "Stage"; }
    std::string DeviceName() const override { return ""; }
    std::string GetVendorToolVersion() const override { return ""; }
    bool BuildCommandLines(TStringList* Cmd, TStringList* Scr, bool& ReadOnly, bool) override {
        ++builds;
        ReadOnly = read_only;
        *Cmd = options_.CustomUser_Cmd.empty() ? Lines(true) : SplitTextLines(options_.CustomUser_Cmd);
        *Scr = options_.CustomUser_Scr.empty() ? Lines(false) : SplitTextLines(options_.CustomUser_Scr);
        return true;
    }
    // cmd picks command lines over script lines, with empty device and tool.
    TStringList Lines(bool cmd) const {
        TStringList lines;
        options_.GetLines(cmd, lines, "", "");
        return lines;
    }
    int builds = 0;
    // Starts read-only, so the boxes stay disabled unless a test clears this flag.
    bool read_only = true;

private:
    TFPGAOptions& options_;
};

// Level gives level 2 in the command lines and -l 2 in the script lines; the head command comes
// only before the command lines.
const char* kSet = R"(<options><command pos="head">head</command><section Id="S">
  <option id="Level"><kind>integer</kind><flag>LEVEL</flag><default_value>2</default_value>
    <command_default>level $LEVEL.Value</command_default><script_default>-l $LEVEL.Value</script_default></option>
</section></options>)";

TEST(FPGAOptionsLines, FollowTheOptionsWhileSynchronized) {
    auto options = options_from(kSet);
    Stage stage(*options);
    TFPGAOptionsLines lines(*options, stage);
    lines.Fill();
    EXPECT_TRUE(lines.Synchronized());
    EXPECT_FALSE(lines.ResetEnabled());
    EXPECT_FALSE(lines.BoxesEnabled()) << "the stage reports its lines read-only";
    // Lines are joined with \r\n.
    EXPECT_EQ(lines.CmdText(), "head\r\nlevel 2");
    TFPGAOption_Abstract& level = *options->GetOption("Level");
    // The temporary value counts once the option is active, and OptionChanged rebuilds both boxes
    // from it.
    level.TemporaryActive = true;
    level.TemporaryValue = "5";
    lines.OptionChanged();
    EXPECT_EQ(lines.CmdText(), "head\r\nlevel 5");
    EXPECT_EQ(lines.ScrText(), "-l 5");
}

TEST(FPGAOptionsLines, AnEditStopsFollowingUntilResetFromOptions) {
    auto options = options_from(kSet);
    Stage stage(*options);
    stage.read_only = false;
    TFPGAOptionsLines lines(*options, stage);
    lines.Fill();
    EXPECT_TRUE(lines.BoxesEnabled());
    // After this one edit the whole set is unsynchronized, so WriteBack also stores the untouched
    // script box's -l 2 as custom text.
    lines.BoxEdited(true, "my own");
    EXPECT_FALSE(lines.Synchronized());
    EXPECT_TRUE(lines.ResetEnabled());
    const int builds = stage.builds;
    lines.OptionChanged();
    EXPECT_EQ(stage.builds, builds) << "not synchronized: the boxes keep the user's text";
    EXPECT_EQ(lines.CmdText(), "my own");
    lines.WriteBack();
    EXPECT_EQ(options->CustomUser_Cmd, "my own");
    EXPECT_EQ(options->CustomUser_Scr, "-l 2");
    // Reset clears the stored custom command and follows the options again; a WriteBack while
    // synchronized then empties the custom script as well.
    lines.ResetFromOptions();
    EXPECT_TRUE(lines.Synchronized());
    EXPECT_TRUE(options->CustomUser_Cmd.empty());
    EXPECT_EQ(lines.CmdText(), "head\r\nlevel 2");
    lines.WriteBack();
    EXPECT_TRUE(options->CustomUser_Scr.empty());
}

TEST(FPGAOptionsLines, StoredCustomTextIsShownAndKeptOnOK) {
    auto options = options_from(kSet);
    // A stored custom script makes Fill start unsynchronized, with reset available.
    options->CustomUser_Scr = "custom\r\nscript";
    Stage stage(*options);
    TFPGAOptionsLines lines(*options, stage);
    lines.Fill();
    EXPECT_FALSE(lines.Synchronized());
    EXPECT_TRUE(lines.ResetEnabled());
    EXPECT_EQ(lines.ScrText(), "custom\r\nscript");
    lines.WriteBack();
    EXPECT_EQ(options->CustomUser_Scr, "custom\r\nscript");
}

TEST(FPGAOptionsLines, ChangesMadeByAFillAreNotEdits) {
    auto options = options_from(kSet);
    Stage stage(*options);
    TFPGAOptionsLines lines(*options, stage);
    int fills = 0;
    // Runs inside Fill. The box edit reported here comes from the fill itself and is not taken as
    // the user's, so the lines stay synchronized.
    lines.OnFilled = [&] {
        ++fills;
        lines.BoxEdited(true, "echo of the fill");
        lines.Fill(); // a nested fill is skipped
    };
    lines.Fill();
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(lines.Synchronized());
    EXPECT_EQ(lines.CmdText(), "head\r\nlevel 2");
}

} // namespace
