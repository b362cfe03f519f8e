// What a person sees of the device operations: `vexlo program`, `state`, `usercode` and `reset`, on the
// in-process simulated chain and over remote_bitbang to `jtagsim serve`, where the device keeps its
// configuration from one command to the next.
#include "../support/read_file.h"
#include "../support/temp_folder.h"
#include "../support/vexlo_run.h"
#include "jtagsim_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

using vexlo_test::CommandRun;
using vexlo_test::Has;
using vexlo_test::Vexlo;

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class VexloDeviceOps : public ::testing::Test {
protected:
    // A bitstream the simulated device of DEVICE accepts, with a user code and a small design.
    fs::path Bitstream(const std::string& name, const std::string& device, const std::string& usercode) {
        const fs::path out = dir_ / name;
        const CommandRun run = vexlo_test::WriteBitstream(out.string(), device, usercode);
        EXPECT_EQ(run.status, 0) << run.output;
        return out;
    }

    testing_support::TempFolder folder_;
    fs::path dir_ = folder_.path();
};

TEST_F(VexloDeviceOps, ProgramShowsTheFlowMessagesAndEndsConfigured) {
    const fs::path file = Bitstream("design.rbf", "EP2AGX45CU17C4", "1234ABCD");
    const CommandRun run = Vexlo("program --no-progress '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "Downloading via JTAG\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "Downloading via JTAG Completed in ")) << run.output;
    EXPECT_TRUE(Has(run.output, " K Bits/Sec\n")) << run.output;
    EXPECT_TRUE(Has(run.output, ": configured (state 2), user code 0x1234ABCD\n")) << run.output;
    // The rate is the stream's; the whole time beside it holds the fixed waits.
    EXPECT_TRUE(std::regex_search(run.output, std::regex("\n" + std::to_string(fs::file_size(file)) +
                                                         " bytes streamed in [0-9.]+ s at [0-9.]+ "
                                                         "Mbit/s; [0-9.]+ s with reset and start-up\n")))
        << run.output;
    EXPECT_FALSE(Has(run.output, "Error")) << run.output;
}

// Under --json the result is one document with the transfer's figures and the states explained.
TEST_F(VexloDeviceOps, ProgramJsonHasTheTransferAndTheUserCodeReadBack) {
    const fs::path file = Bitstream("design.rbf", "EP2AGX45CU17C4", "1234ABCD");
    const CommandRun run = Vexlo("--json program --no-progress '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const std::string& part :
         {"\"result\": \"Success\", \"bytes\": " + std::to_string(fs::file_size(file)) + ", \"seconds\": ",
          std::string("\"usercode\": \"0x1234ABCD\""),
          std::string("\"state\": \"configured\", \"state_code\": 2, \"configured\": true}")})
        EXPECT_TRUE(Has(run.output, part)) << part << "\n" << run.output;
    EXPECT_TRUE(
        std::regex_search(run.output, std::regex("\"streaming_seconds\": [0-9.]+, \"rate_mbit_s\": [0-9.]+")))
        << run.output;
    const CommandRun state = Vexlo("--json state");
    EXPECT_TRUE(Has(state.output, "\"state\": \"not configured\", \"state_code\": 1, \"configured\": false"))
        << state.output;
}

// Each file the device refuses, sent with --force past vexlo's own check, leaves it unconfigured, with
// the error box of the download routine and a failing exit status.
TEST_F(VexloDeviceOps, RefusedBitstreamsEndNotConfiguredWithTheErrorBox) {
    const fs::path good = Bitstream("good.rbf", "EP2AGX45CU17C4", "00000001");
    const std::string bytes = test_support::ReadFile(good);
    ASSERT_GT(bytes.size(), 64u);

    std::string corrupted = bytes;
    corrupted[corrupted.size() / 2] ^= 0x10;
    WriteAll(dir_ / "corrupted.rbf", corrupted);
    WriteAll(dir_ / "truncated.rbf", bytes.substr(0, bytes.size() / 2));
    WriteAll(dir_ / "empty.rbf", "");
    Bitstream("other.rbf", "EP2AGX95EF29C5", "00000001");

    for (const char* name : {"corrupted.rbf", "truncated.rbf", "empty.rbf", "other.rbf"}) {
        const CommandRun run = Vexlo("program --no-progress --force '" + (dir_ / name).string() + "'");
        EXPECT_EQ(run.status, 1) << name << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, "Error: Failed To Program Device:")) << name << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, ": not configured (state 1)\n")) << name << "\n" << run.output;
    }
}

// The download stage programs the design's base name with ".RBF"; that is the name the message gives.
TEST_F(VexloDeviceOps, AMissingFileIsReportedByTheDownloadRoutine) {
    const fs::path missing = dir_ / "missing.rbf";
    const CommandRun run = Vexlo("program --no-progress --force '" + missing.string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Has(run.output, "Download file is missing. Current filename is : " +
                                    (dir_ / "missing").string() + ".RBF\n"))
        << run.output;
    EXPECT_TRUE(Has(run.output, "not configured")) << run.output;
}

// Over a server the device remembers what it was given: program, read the state and the user code back,
// reset, and see it unconfigured. The Arria II GX sits behind a device of another maker, so every
// operation goes through that device's BYPASS.
TEST_F(VexloDeviceOps, OverRemoteBitbangProgramStateUserCodeAndReset) {
    hostjtag_test::JtagsimServer server("XC6SLX9,EP2AGX45CU17C4");
    const std::string at = " --cable " + server.address() + " --chain ,EP2AGX45CU17C4 --index 1";
    const fs::path file = Bitstream("design.rbf", "EP2AGX45CU17C4", "CAFE0042");

    const CommandRun before = Vexlo("state" + at);
    EXPECT_EQ(before.status, 0) << before.output;
    EXPECT_TRUE(Has(before.output, "not configured (state 1)")) << before.output;

    const CommandRun program = Vexlo("program --no-progress '" + file.string() + "'" + at);
    ASSERT_EQ(program.status, 0) << program.output;
    EXPECT_TRUE(Has(program.output, ": configured (state 2), user code 0xCAFE0042\n")) << program.output;

    const CommandRun state = Vexlo("state" + at);
    EXPECT_TRUE(Has(state.output, ": configured (state 2)\n")) << state.output;
    const CommandRun usercode = Vexlo("--json usercode" + at);
    EXPECT_TRUE(Has(usercode.output, "\"usercode\": \"0xCAFE0042\"")) << usercode.output;

    const CommandRun reset = Vexlo("reset" + at);
    EXPECT_EQ(reset.status, 0) << reset.output;
    const CommandRun after = Vexlo("state" + at);
    EXPECT_TRUE(Has(after.output, "not configured (state 1)")) << after.output;
}

TEST_F(VexloDeviceOps, ProgramRefusesWhatIsNotARawBitstream) {
    const fs::path file = dir_ / "design.sof";
    WriteAll(file, "x");
    const CommandRun run = Vexlo("program '" + file.string() + "'");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "raw bitstream files (.rbf)")) << run.output;
}

} // namespace
