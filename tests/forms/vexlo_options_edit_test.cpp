// `vexlo options edit`: the stage's options dialog driven from the command line, offscreen and in a
// real X window under Xvfb; what reaches the project, the pictures, and the errors a person reads.
#include "fake_install.h"

#include "../support/vexlo_run.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>

using namespace testing_support;
using vexlo_test::CommandRun;
using vexlo_test::Vexlo;

namespace {

// A plain substring test. The JSON checks below match whole fragments, so the key order and the ",
// " spacing of `options show --json` must be exactly as written.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Passed as the environment to Vexlo so Qt draws with its offscreen platform and the dialog runs
// without any display.
const std::string kOffscreen = "QT_QPA_PLATFORM=offscreen";
// Appended to most commands, so its leading space separates it from the text before it. It pins
// the stage, the device and the tool, which makes every test open the same dialog.
const std::string kStage = " --stage script --device EP2AGX45CU17C4 --tool 9.1";

// How many different colours a picture has: a blank or one-colour window has one or two.
size_t Colours(const QImage& image) {
    // Only every second column of every second row is read, a quarter of the pixels. A
    // 566-pixel-wide picture gives 283 sampled columns, and the set keeps each colour once.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Each test gets a fresh TempFolder, so the project file starts out absent; the last error test
// relies on this to prove nothing was written. The path is in single quotes because the command
// line goes through a shell.
struct Edit : ::testing::Test {
    TempFolder folder;
    std::string project = " --project '" + folder.str() + "design.PrjFpg'";
    // Always reads the script stage through kStage. The timing test uses this to show that the
    // script stage's section was left alone.
    std::string Show() { return Vexlo("--json options show" + project + kStage).output; }
};

// "fast fit" is given in lower case and comes back as the choice's own spelling "Fast Fit". Fitter
// Seed is never set, so it must still report its default with "stored": false.
TEST_F(Edit, SetAndOKStoresTheEditInTheProject) {
    CommandRun run = Vexlo("options edit" + project + kStage +
                               " --set 'Optimization Technique=Speed' --set 'Fitter Effort=fast fit' --ok",
                           kOffscreen);
    // ASSERT rather than EXPECT, so a failed edit does not go on to read the project with Show.
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string shown = Show();
    EXPECT_TRUE(
        Contains(shown, "\"name\": \"Optimization Technique\", \"kind\": \"enum\", \"value\": \"Speed\""))
        << shown;
    EXPECT_TRUE(Contains(shown, "\"name\": \"Fitter Effort\", \"kind\": \"enum\", \"value\": \"Fast Fit\""))
        << shown;
    EXPECT_TRUE(Contains(
        shown, "\"name\": \"Fitter Seed\", \"kind\": \"integer\", \"value\": \"1\", \"default\": \"1\", "
               "\"stored\": false"))
        << shown;
}

// Cancel still exits with status 0. Success here is the message plus the absence of any "stored":
// true in the project.
TEST_F(Edit, CancelStoresNothing) {
    CommandRun run = Vexlo(
        "options edit" + project + kStage + " --set 'Optimization Technique=Speed' --cancel", kOffscreen);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "cancelled: nothing stored"));
    EXPECT_FALSE(Contains(Show(), "\"stored\": true"));
}

// No kOffscreen environment is passed here. --png draws the dialog to a file without OK, so the
// only effects are the picture and an unchanged project.
TEST_F(Edit, PngShowsTheDialogWithoutStoring) {
    const std::string png = folder.str() + "dialog.png";
    CommandRun run =
        Vexlo("options edit" + project + kStage + " --set 'Optimization Technique=Area' --png '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // The width is exact. Per the message below, the height only has a lower bound because the
    // hidden tab page adds to it.
    EXPECT_EQ(picture.width(), 566);
    EXPECT_GT(picture.height(), 741) << "the hidden tab page is drawn under the dialog";
    // More than 20 sampled colours rules out a blank or one-colour picture.
    EXPECT_GT(Colours(picture), 20u);
    EXPECT_FALSE(Contains(Show(), "\"stored\": true"));
}

// The disabled option fails with status 1 and one exact line. In the second run, the --set that
// enables it through Configuration Scheme comes before the --set for Configuration Device in the
// same command.
TEST_F(Edit, ADisabledOptionCannotBeSet) {
    CommandRun run =
        Vexlo("options edit" + project + kStage + " --set 'Configuration Device=EPCS64' --ok", kOffscreen);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "vexlo: option \"Configuration Device\" is disabled by its conditions and cannot be edited\n");
    CommandRun enabled =
        Vexlo("options edit" + project + kStage +
                  " --set 'Configuration Scheme=Active Serial' --set 'Configuration Device=EPCS64' --ok",
              kOffscreen);
    ASSERT_EQ(enabled.status, 0) << enabled.output;
    EXPECT_TRUE(
        Contains(Show(), "\"name\": \"Configuration Device\", \"kind\": \"enum\", \"value\": \"EPCS64\""));
}

// Every case must fail with status 1 and exactly its message, one line with a single newline. The
// project is checked once, after all the cases have run.
TEST_F(Edit, BadInputIsOneLineAndNothingStored) {
    struct Case {
        std::string arguments, message;
    } cases[] = {
        {" --set 'No Such Option=1' --ok", "vexlo: the dialog shows no option \"No Such Option\"\n"},
        {" --set 'Optimization Technique=Fastest' --ok",
         "vexlo: \"Fastest\" is not a choice of option \"Optimization Technique\" (Unspecified, Speed, "
         "Balanced, Area)\n"},
        // advanced: shown only in advanced mode
        {" --set 'Fitter Seed=5' --ok", "vexlo: the dialog shows no option \"Fitter Seed\"\n"},
        {" --set 'Optimization Technique' --ok",
         "vexlo: --set expects NAME=VALUE, got \"Optimization Technique\"\n"},
        {" --ok --cancel", "vexlo: --ok and --cancel exclude each other\n"},
    };
    for (const Case& c : cases) {
        // Each case is a separate process on the same project, so a case that wrote something
        // would show up in the check after the loop.
        CommandRun run = Vexlo("options edit" + project + kStage + c.arguments, kOffscreen);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output, c.message) << c.arguments;
    }
    EXPECT_FALSE(Contains(Show(), "\"stored\": true"));
}

// The advanced setting is stored by a separate `options set` run without any display environment.
// The edit that follows then sees Fitter Seed, which a case of the previous test could not reach.
TEST_F(Edit, AdvancedOptionsCanBeSetOnceShown) {
    ASSERT_EQ(Vexlo("options set" + project + kStage + " --advanced on").status, 0);
    CommandRun run = Vexlo("options edit" + project + kStage + " --set 'Fitter Seed=42' --ok", kOffscreen);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(Show(), "\"name\": \"Fitter Seed\", \"kind\": \"integer\", \"value\": \"42\""));
    // 0 is just below the accepted range of 1 to 2147483647, so it must be refused with the range
    // named in the message.
    CommandRun out_of_range =
        Vexlo("options edit" + project + kStage + " --set 'Fitter Seed=0' --ok", kOffscreen);
    EXPECT_EQ(out_of_range.output,
              "vexlo: option \"Fitter Seed\" takes a whole number from 1 to 2147483647, not \"0\"\n");
}

// One environment has no display variables at all, and the other points DISPLAY at :97 with the
// offscreen platform unset. Both must fail the same way.
TEST_F(Edit, WithoutADisplayTheErrorIsPlain) {
    for (const std::string& environment :
         {std::string("env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY"),
          std::string("env -u QT_QPA_PLATFORM DISPLAY=:97")}) {
        CommandRun run = Vexlo("options edit" + project + kStage + " --ok", environment);
        EXPECT_EQ(run.status, 1) << environment << "\n" << run.output;
        EXPECT_TRUE(Contains(run.output, "display")) << run.output;
        // Exactly one newline means the error is a single line with its own terminator and nothing
        // more.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

// The dialog is the build flow stage's own: without --device the project's device is taken, the timing
// stage edits its own section, and the lines shown are the stage's.
TEST_F(Edit, TheStageOfTheProjectsDeviceEditsItsOwnSection) {
    // The project names its device, so this command leaves out --device and takes the device from
    // [Project].
    write_file(folder.path() / "design.PrjFpg", "; Vexlo project\n[Project]\nDevice=EP2AGX45CU17C4\n");
    CommandRun run = Vexlo("options edit" + project +
                               " --stage timing --tool 9.1 --set 'Default Required fmax=200 MHz' --ok",
                           kOffscreen);
    ASSERT_EQ(run.status, 0) << run.output;
    // The printed section name shows that the timing stage wrote into its own section.
    EXPECT_TRUE(Contains(run.output, "section   Timing AnalysisQuartus_Tan")) << run.output;
    const std::string shown = Vexlo("--json options show" + project + " --stage timing --tool 9.1").output;
    // Shows that the value differs from its default and is marked stored.
    EXPECT_TRUE(Contains(shown, "\"value\": \"200 MHz\", \"default\": \"100 MHz\", \"stored\": true"))
        << shown;
    EXPECT_FALSE(Contains(Show(), "\"stored\": true")) << "the script stage's section is untouched";
}

// Each of these commands must fail before anything is written, with one exact line. No case here
// uses kStage, so each one gives its own stage, device and tool.
TEST_F(Edit, WhatTheStageCannotEditIsOneLine) {
    struct Case {
        std::string arguments, message;
    } cases[] = {
        {" --stage script --ok",
         "vexlo: the project names no device (Device= in its [Project] section); give "
         "--device NAME\n"},
        {" --stage timequest --device EP2AGX45CU17C4 --ok",
         "vexlo: the Timing Analysis stage edits its options as \"timing\" (TimeQuest is one of them); use "
         "--stage timing\n"},
        {" --stage script --device EP2AGX45CU17C4 --tool 3.0 --ok",
         "vexlo: no Quartus 3.0 installation at " + std::string(TARSEN_BUILD_DIR) +
             "/vendor/quartus-3.0/bin (installed: quartus-10.1, quartus-4.2, quartus-5.1, quartus-9.1)\n"},
        {" --stage script --device EP9XX --ok",
         "vexlo: no device named \"EP9XX\"; the nearest are EP2AGX45CU17C4, EP2AGX45CU17C5, EP2AGX45CU17C6, "
         "EP2AGX45CU17I5 (`vexlo devices` lists all 156)\n"},
    };
    for (const Case& c : cases) {
        CommandRun run = Vexlo("options edit" + project + c.arguments, kOffscreen);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output, c.message) << c.arguments;
    }
    // The fresh folder had no project file, so its absence after every case shows that no failed
    // command created one.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "design.PrjFpg")) << "nothing was written";
}

// The one check in a real X server: the dialog opens as a window there, the screen shows it, and OK
// stores the edit.
TEST_F(Edit, OpensInARealXWindowUnderXvfb) {
    // Runs the binary through RunCommand and not the Vexlo helper. xvfb-run -a picks a free server
    // number, the screen is 1280x1024 at 24 bits, and unsetting QT_QPA_PLATFORM makes Qt use that
    // X server.
    const std::string shot = folder.str() + "screen.png";
    CommandRun run = vexlo_test::RunCommand(
        "env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1280x1024x24' " + std::string(TARSEN_BUILD_DIR) +
        "/vexlo --plugin '" + TARSEN_PLUGIN_PATH + "' options edit" + project + kStage +
        " --set 'Optimization Technique=Speed' --screenshot '" + shot + "' --ok");
    ASSERT_EQ(run.status, 0) << run.output;
    QImage screen(QString::fromStdString(shot));
    ASSERT_FALSE(screen.isNull());
    // Only a lower bound on the width, since the size of the screenshot is left to the program.
    EXPECT_GE(screen.width(), 500);
    EXPECT_GT(Colours(screen), 20u) << "the screenshot is blank";
    EXPECT_TRUE(Contains(Show(), "\"value\": \"Speed\""));
}

} // namespace
