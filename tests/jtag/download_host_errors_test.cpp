// The download routine called directly: only the device's answer to reset and program decides a failed
// download; a host error anywhere else (message panel, description, state) reaches the caller instead of
// being reported as a download that failed.
#include "hostkit/journal.h"
#include "hostkit/workspace.h"
#include "jtag/download_via_jtag.h"
#include "scripted_device.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using jtagtest::Script;
using jtagtest::ScriptedDevice;

// Each test gets a 16-byte file and a fresh workspace and journal, so boxes and settings from
// earlier tests don't count.
class DownloadHostErrors : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = fs::temp_directory_path() / ("download_host_errors_" + std::to_string(::getpid()) + ".rbf");
        std::ofstream(file_, std::ios::binary) << std::string(16, '\x5A');
        hostkit::Workspace::instance().reset();
        hostkit::Journal::instance().clear();
    }
    void TearDown() override {
        hostkit::Workspace::instance().reset();
        fs::remove(file_);
    }
    // The scripted device is handed to DownloadViaJTag as the host device; the flow result tells
    // success from failure.
    tarsen::TFlowRunResult Download(ScriptedDevice& device) {
        return tarsen::DownloadViaJTag(tarsen::ITarsenDevice(com::DispatchPtr(&device)), file_.string(),
                                       true);
    }
    // Error boxes are recorded in the journal under "messagebox".
    static std::vector<std::string> Boxes() { return hostkit::Journal::instance().lines("messagebox"); }

    fs::path file_;
};

// When Reset or Program itself answers with an error, the routine shows that step's box, returns
// failure and never asks for the state.
TEST_F(DownloadHostErrors, ResetOrProgramAnsweringWithAnErrorIsAFailedDownload) {
    const struct {
        const char* failing;
        const char* box;
    } cases[] = {
        {"Reset",
         "Error: Unable To Reset Device:Test Board U1\r\rIt may be necessary to Power-Down the Device"},
        {"Program", "Error: Failed To Program Device:Test Board U1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        hostkit::Journal::instance().clear();
        auto device = hostkit::make_object<ScriptedDevice>(Script{true, 128, c.failing, 2});
        EXPECT_EQ(Download(*device.get()), tarsen::eFlowRun_Failure);
        // Exactly one box, with the failing step's text.
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_FALSE(device->Asked("State"));
    }
}

// Errors raised by the host rather than answered by the device make DownloadViaJTag throw and show
// no box. Whether Program was asked shows how far the routine got.
TEST_F(DownloadHostErrors, OtherHostErrorsSurfaceWithoutAnErrorBox) {
    const struct {
        const char* name;
        Script script;
        bool panelFails;
        bool programmed;
    } cases[] = {
        // The panel fails before programming: the device must not be reported as failing to program.
        {"message panel", {true, 128, "", 2}, true, false},
        {"description for the reset box", {false, 128, "Description", 2}, false, false},
        {"description for the program box", {true, 128, "Description", 1}, false, true},
        {"state", {true, 128, "State", 2}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostkit::Journal::instance().clear();
        hostkit::Workspace::instance().reset();
        // The message panel fails only in the first case; the workspace reset just before clears
        // the setting left by the previous case.
        hostkit::Workspace::instance().messages().set_failing(c.panelFails);
        auto device = hostkit::make_object<ScriptedDevice>(c.script);
        // A failing description means the text for a box cannot be built, so the routine throws
        // instead of showing one.
        EXPECT_THROW(Download(*device.get()), std::exception);
        EXPECT_TRUE(Boxes().empty());
        // Only the panel case and the reset box's description fail before programming.
        EXPECT_EQ(device->Asked("Program " + file_.filename().string()), c.programmed);
    }
}

} // namespace
