// The download routine as the driver's download flow runs it, on a scripted host device: the order of
// its requests to the device, the messages it posts and the error boxes it shows.
#include "driver_fixture.h"
#include "hostkit/flow_runner.h"
#include "hostkit/journal.h"
#include "hostkit/workspace.h"
#include "scripted_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using jtagtest::Script;
using jtagtest::ScriptedDevice;

// Each test gets a folder holding a 100-byte design.rbf, plus a fresh workspace and journal.
class DownloadRoutine : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("download_routine_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "design.rbf", std::ios::binary) << std::string(100, '\x5A');
        hostkit::Workspace::instance().reset();
        hostkit::Journal::instance().clear();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the driver's download flow for `base` (the stage programs base + ".RBF") on a scripted
    // device; answers the flow's result.
    int32_t RunDownload(ScriptedDevice& device, const fs::path& base) {
        // 0x7AFCA places the driver on the scripted device, as PlacedDriver does. The flow got
        // from 0x7AFEF receives the base path through 0x7AFAC and is run by the host kit's flow
        // runner.
        const com::DispatchPtr driver = jtagtest::DriverWithBase("EP2AGX45C");
        EXPECT_TRUE(com::Call<bool>(driver.get(), 0x7AFCA, static_cast<com::IDispatch*>(&device)));
        const com::DispatchPtr flow = com::Call<com::DispatchPtr>(driver.get(), 0x7AFEF);
        EXPECT_TRUE(flow);
        com::Call(flow.get(), 0x7AFAC, base.string());
        auto runner = hostkit::make_object<hostkit::FlowRunner>();
        const int32_t result = runner->run(flow.get(), hostkit::FlowRequest::run);
        // Takes the driver off the device again with a null pointer, as PlacedDriver's destructor
        // does.
        com::Call<bool>(driver.get(), 0x7AFCA, static_cast<com::IDispatch*>(nullptr));
        return result;
    }

    // The texts posted to the workspace's message panel, in order.
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& m : hostkit::Workspace::instance().messages().messages())
            texts.push_back(m.text());
        return texts;
    }
    static std::vector<std::string> Boxes() { return hostkit::Journal::instance().lines("messagebox"); }

    fs::path dir_;
};

// On success, the last three device requests are reset, program and state. Two messages are posted
// and no box is shown.
TEST_F(DownloadRoutine, ResetsProgramsTheRbfThenAsksTheStateAndSucceedsWhenConfigured) {
    auto device = hostkit::make_object<ScriptedDevice>(Script{true, 800, "", 2});
    EXPECT_STREQ(hostkit::flow_result_name(RunDownload(*device.get(), dir_ / "design")), "Success");
    // Only the tail is checked; the requests the flow makes earlier are left free.
    const std::vector<std::string> tail(device->calls.end() - 3, device->calls.end());
    // The file on disk is design.rbf while the request names design.RBF.
    EXPECT_EQ(tail, (std::vector<std::string>{"Reset", "Program design.RBF", "State"}));
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Downloading via JTAG");
    // A prefix check, because the elapsed time in the message varies.
    EXPECT_EQ(messages[1].rfind("Downloading via JTAG Completed in ", 0), 0u) << messages[1];
    EXPECT_TRUE(Boxes().empty());
}

// Every way the routine fails, with the box it shows (text "\r" as the host kit records it) and
// whether the device was asked to program at all.
TEST_F(DownloadRoutine, FailuresShowTheirErrorBox) {
    struct Case {
        const char* name;
        Script script;
        const char* box;
        bool programmed;
    };
    // A refused reset stops before programming. A state of 1 after programming and a failing
    // Program both show the program box.
    const Case cases[] = {
        {"reset refused",
         {false, 800, "", 2},
         "Error: Unable To Reset Device:Test Board U1\r\rIt may be necessary to Power-Down the Device",
         false},
        {"not configured", {true, 800, "", 1}, "Error: Failed To Program Device:Test Board U1", true},
        {"program failed", {true, 800, "Program", 2}, "Error: Failed To Program Device:Test Board U1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostkit::Journal::instance().clear();
        auto device = hostkit::make_object<ScriptedDevice>(c.script);
        EXPECT_STREQ(hostkit::flow_result_name(RunDownload(*device.get(), dir_ / "design")), "Failure");
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        // Whether Program was asked tells whether the routine stopped before programming.
        EXPECT_EQ(device->Asked("Program design.RBF"), c.programmed);
    }
}

// A missing file posts one message naming the path with .RBF appended, then fails without reset,
// programming or box.
TEST_F(DownloadRoutine, AMissingFileIsAMessageAndTheDeviceIsNotTouched) {
    auto device = hostkit::make_object<ScriptedDevice>(Script{});
    EXPECT_STREQ(hostkit::flow_result_name(RunDownload(*device.get(), dir_ / "absent")), "Failure");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Download file is missing. Current filename is : " +
                                                   (dir_ / "absent").string() + ".RBF"});
    // Any request starting with "Program" counts as programming.
    for (const std::string& call : device->calls)
        EXPECT_TRUE(call != "Reset" && call.rfind("Program", 0) != 0) << call;
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
