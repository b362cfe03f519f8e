// `vexlo viewer` as a person runs it: the rack of a simulated chain drawn offscreen, its buttons pressed
// from the command line carrying out their commands for real (reset, compile and download, download,
// choose and download), and the lamps following a device that another program resets and programs over
// remote_bitbang, or that disappears and comes back.
#include "jtagsim_process.h"
#include "temp_folder.h"
#include "vexlo_run.h"

#include <QImage>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using vexlo_test::CommandRun;
using vexlo_test::Has;
using vexlo_test::Vexlo;

namespace {

TEST(VexloViewer, PictureOfTheRackWithTheLampsOfAnUnconfiguredDevice) {
    const testing_support::TempFolder folder;
    const fs::path dir = folder.path();
    const std::string png = (dir / "rack.png").string();
    // Draws the rack offscreen and writes it to the PNG; the `--after` value sets when the picture
    // is taken, here late enough for the lamps to have been read from the simulated device.
    const CommandRun run = Vexlo("viewer --png '" + png + "' --after 1.2");
    ASSERT_EQ(run.status, 0) << run.output;
    // A freshly simulated device starts unconfigured, so the Reset lamp is lit and the Programmed
    // lamp is dark.
    EXPECT_TRUE(Has(run.output, "strip 1: EP2AGX45CU17C4 at chain index 0: lamps Reset on, Programmed off"))
        << run.output;
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // 724 is the width of one device strip, so the picture holds at least a whole strip.
    EXPECT_GE(image.width(), 724);
    // Not blank: the strip's dark background and its light status panel are both there.
    int dark = 0, light = 0;
    // Samples every third pixel in both directions, so the thresholds below count sampled pixels,
    // not all pixels. Gray below 80 counts as dark and above 200 as light.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const int v = qGray(image.pixel(x, y));
            dark += v < 80;
            light += v > 200;
        }
    EXPECT_GT(dark, 1000);
    EXPECT_GT(light, 100);
}

// Each `--press` runs the real command behind the button, so the output lines and lamps come from
// the actual build and download.
TEST(VexloViewer, ButtonsCarryOutTheirCommandsForReal) {
    const testing_support::TempFolder folder;
    const fs::path dir = folder.path();
    // Works on a copy of the example so the build writes `blinky.rbf` into the temporary folder
    // and not into the source tree.
    fs::copy(fs::path(TARSEN_SOURCE_DIR) / "examples" / "blinky", dir, fs::copy_options::recursive);
    const std::string project = (dir / "blinky.PrjFpg").string();
    // Passed as the environment of the run so the compile step can find the Altera tools in the
    // build folder.
    const std::string tools =
        fmt::format("VEXLO_TOOLS_ALTERA='{}/vendor/quartus-10.1/bin'", TARSEN_BUILD_DIR);

    // Compile & Download builds the project from its Verilog and programs the device.
    const CommandRun compile =
        Vexlo("viewer --project '" + project + "' --press 'Compile & Download' --png '" +
                  (dir / "a.png").string() + "' --after 0",
              tools);
    ASSERT_EQ(compile.status, 0) << compile.output;
    EXPECT_TRUE(Has(compile.output, "output: Build of " + project + " for EP2AGX45CU17C4: Success"))
        << compile.output;
    EXPECT_TRUE(Has(compile.output, "output: Download to EP2AGX45CU17C4 at chain index 0: Success"))
        << compile.output;
    EXPECT_TRUE(Has(compile.output, "lamps Reset off, Programmed on")) << compile.output;
    // The later cases download this file, so they need the compile step to have succeeded.
    ASSERT_TRUE(fs::exists(dir / "blinky.rbf"));

    struct Case {
        std::string arguments, said, lamps;
    };
    const std::string rbf = (dir / "blinky.rbf").string();
    // Each run starts from an unconfigured device: the cases that download nothing end with the
    // Reset lamp lit again. Presses run in the order given, so "Download then Reset" ends reset.
    // Errors such as a missing project or no chosen file are reported as output, and the run still
    // exits with 0.
    const Case cases[] = {
        {"--project '" + project + "' --press Download",
         "Download to EP2AGX45CU17C4 at chain index 0: Success", "Reset off, Programmed on"},
        {"--press 'Choose & Download' --choose '" + rbf + "'",
         "Download to EP2AGX45CU17C4 at chain index 0: Success", "Reset off, Programmed on"},
        {"--press 'Choose & Download'", "Download to EP2AGX45CU17C4 at chain index 0: no file chosen",
         "Reset on, Programmed off"},
        {"--project '" + project + "' --press Download --press Reset",
         "Reset of EP2AGX45CU17C4 at chain index 0: done", "Reset on, Programmed off"},
        {"--press Download", "FPGAFlow:FlowAction: no project is set for EP2AGX45CU17C4 at chain index 0",
         "Reset on, Programmed off"},
        {"--press 'Device Information'", "Device manager: EP2AGX45CU17C4 (Mode=Browse)",
         "Reset on, Programmed off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run =
            Vexlo("viewer " + c.arguments + " --png '" + (dir / "b.png").string() + "' --after 0");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run.output, "output: " + c.said)) << run.output;
        EXPECT_TRUE(Has(run.output, "strip 1: EP2AGX45CU17C4 at chain index 0: lamps " + c.lamps))
            << run.output;
    }
}

// Light pixels in the band of the window under the strip: the rack's background there is dark, the
// pins panel's list is light.
int LightUnderTheStrip(const QImage& image) {
    int light = 0;
    // Looks only at the band from a quarter to half of the image height, every third pixel both
    // ways. In the bare rack that band is dark background, so few light pixels appear.
    for (int y = image.height() / 4; y < image.height() / 2; y += 3)
        for (int x = 0; x < image.width(); x += 3)
            light += qGray(image.pixel(x, y)) > 200;
    return light;
}

TEST(VexloViewer, TheViewerPanelButtonDocksThePinsPanelUnderTheStrip) {
    const testing_support::TempFolder folder;
    const fs::path dir = folder.path();
    const std::string rack = (dir / "rack.png").string(), docked = (dir / "docked.png").string(),
                      panel = (dir / "panel.png").string();
    // The bare rack is the baseline picture the docked one is compared with.
    ASSERT_EQ(Vexlo("viewer --png '" + rack + "' --after 0").status, 0);
    const CommandRun pressed = Vexlo("viewer --press 'JTAG Viewer Panel' --png '" + docked + "' --after 0");
    ASSERT_EQ(pressed.status, 0) << pressed.output;
    const QImage without(QString::fromStdString(rack)), with(QString::fromStdString(docked));
    ASSERT_FALSE(without.isNull());
    ASSERT_FALSE(with.isNull());
    EXPECT_LT(LightUnderTheStrip(without), 100);
    // The bare rack gives under 100 light samples in the band. With the panel docked it gives over
    // 5000, from the pin list.
    EXPECT_GT(LightUnderTheStrip(with), 5000) << "the panel's pin list shows under the strip";

    // `--panel-only` grabs the pins panel widget by itself, so its picture is shorter than the
    // whole window with the panel docked.
    const CommandRun only = Vexlo("viewer --panel-only --png '" + panel + "' --after 0");
    ASSERT_EQ(only.status, 0) << only.output;
    EXPECT_TRUE(Has(only.output, "picture of the pins panel: " + panel)) << only.output;
    const QImage alone(QString::fromStdString(panel));
    ASSERT_FALSE(alone.isNull());
    EXPECT_LT(alone.height(), with.height()) << "just the panel, not the window";

    // `--panel-only` without `--png` has nothing to draw into. It is a usage error and exits with
    // 2.
    const CommandRun no_file = Vexlo("viewer --panel-only");
    EXPECT_EQ(no_file.status, 2) << no_file.output;
    EXPECT_TRUE(Has(no_file.output, "--panel-only draws the pins panel; give --png FILE")) << no_file.output;
}

TEST(VexloViewer, UnknownButtonIsAUsageError) {
    // An unknown button name is rejected as a usage error (exit status 2) before anything is
    // drawn.
    const CommandRun run = Vexlo("viewer --press Explode --png /dev/null --after 0");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(Has(run.output, "--press Explode: no button \"Explode\"")) << run.output;
}

// `vexlo viewer --watch` in the background, its lines read as they come.
class WatchingViewer {
public:
    // `echo $$` prints the shell's process id, and `exec` replaces the shell with the viewer, so
    // that id is the viewer's own. `2>&1` brings error messages into the lines that `wait_for`
    // reads.
    explicit WatchingViewer(const std::string& arguments) {
        // The shell says its process id and becomes the viewer, so the test can stop it.
        const std::string command = "echo $$; QT_QPA_PLATFORM=offscreen exec " +
                                    std::string(TARSEN_BUILD_DIR) + "/vexlo --plugin '" + TARSEN_PLUGIN_PATH +
                                    "' viewer --watch " + arguments + " 2>&1";
        pipe_ = ::popen(command.c_str(), "r");
        std::array<char, 64> line{};
        // The first line is the process id. If `popen` fails or nothing is printed, `pid_` stays
        // -1 and the destructor signals nothing.
        if (pipe_ && std::fgets(line.data(), int(line.size()), pipe_)) pid_ = std::atoi(line.data());
    }
    // SIGTERM comes before `pclose`, because `pclose` waits for the process to end. Without the
    // kill, the destructor would wait until the viewer's `--run` period ran out.
    ~WatchingViewer() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        if (pipe_) ::pclose(pipe_);
    }
    // Reads lines until one holds `what`; false when the viewer ended first. Everything read is kept.
    bool wait_for(const std::string& what) {
        std::array<char, 1024> line{};
        // `fgets` blocks until the viewer prints a line. It returns null only once the viewer has
        // closed its output, which ends the loop with false.
        while (pipe_ && std::fgets(line.data(), int(line.size()), pipe_)) {
            // Every line read is appended, so a failed wait can print the whole output.
            seen_ += line.data();
            if (Has(line.data(), what)) return true;
        }
        return false;
    }
    const std::string& seen() const { return seen_; }

private:
    FILE* pipe_ = nullptr;
    pid_t pid_ = -1;
    std::string seen_;
};

// The lines the watching viewer prints when the lamps change. `kDark` has both lamps off, as for a
// device that cannot be reached.
const char* kReset = "strip 1: EP2AGX45CU17C4 at chain index 0: lamps Reset on, Programmed off";
const char* kProgrammed = "strip 1: EP2AGX45CU17C4 at chain index 0: lamps Reset off, Programmed on";
const char* kDark = "strip 1: EP2AGX45CU17C4 at chain index 0: lamps Reset off, Programmed off";

TEST(VexloViewer, LampsFollowADeviceThatAnotherProgramResetsAndPrograms) {
    const testing_support::TempFolder folder;
    const fs::path dir = folder.path();
    const std::string rbf = (dir / "design.rbf").string();
    // Writes a bitstream for the simulated device's part, for the separate `program` run to send.
    ASSERT_EQ(vexlo_test::WriteBitstream(rbf, "EP2AGX45CU17C4", "FFFFFFFF").status, 0);
    hostjtag_test::JtagsimServer server("EP2AGX45CU17C4");
    WatchingViewer viewer("--cable " + server.address() + " --run 120");
    // Waits for the unconfigured state first, so the later lines can only come from the changes
    // made by the other program.
    ASSERT_TRUE(viewer.wait_for(kReset)) << viewer.seen();

    // A separate `vexlo` process programs the device over the same remote_bitbang address while
    // the viewer keeps polling it.
    const CommandRun program = Vexlo("program --cable " + server.address() + " '" + rbf + "'");
    ASSERT_EQ(program.status, 0) << program.output;
    EXPECT_TRUE(viewer.wait_for(kProgrammed)) << viewer.seen();

    // `wait_for` continues from where the last wait stopped, so this match must be a new line
    // printed after the reset, not the first one.
    const CommandRun reset = Vexlo("reset --cable " + server.address());
    ASSERT_EQ(reset.status, 0) << reset.output;
    EXPECT_TRUE(viewer.wait_for(kReset)) << viewer.seen();
}

TEST(VexloViewer, LampsGoOffWhileTheDeviceIsGoneAndFollowItWhenItComesBack) {
    auto server = std::make_unique<hostjtag_test::JtagsimServer>("EP2AGX45CU17C4");
    // The port is saved so the restarted server listens at the same address the viewer is still
    // polling.
    const int port = server->port();
    // Passes a timeout to the viewer so a vanished server makes its device unreachable instead of
    // stalling the poll.
    WatchingViewer viewer("--cable " + server->address() + " --timeout 500 --run 120");
    ASSERT_TRUE(viewer.wait_for(kReset)) << viewer.seen();
    // Destroying the server stops it, so the viewer loses its device.
    server.reset(); // the server stops: the device is gone
    EXPECT_TRUE(viewer.wait_for(kDark)) << viewer.seen();
    // A new server for the same part on the saved port. The viewer finds the device again and
    // reports it unconfigured.
    server = std::make_unique<hostjtag_test::JtagsimServer>("EP2AGX45CU17C4", 120, false,
                                                            std::vector<std::string>{}, port);
    EXPECT_TRUE(viewer.wait_for(kReset)) << viewer.seen();
}

} // namespace
