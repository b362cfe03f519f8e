// The download stage run from `vexlo flow --download`: it programs the device the JTAG options name,
// prints the routine's messages and the device state after each request, fails loudly, and shows the
// stage's up-to-date rules when requests and base paths follow one another on the same flow.
#include "../support/vexlo_run.h"
#include "jtagsim_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using vexlo_test::CommandRun;
using vexlo_test::Count;
using vexlo_test::Has;
using vexlo_test::RunCommand;
using vexlo_test::Vexlo;

// The part of the output from the n-th occurrence of `marker` (0 first) to the next one.
std::string section(const std::string& text, const std::string& marker, size_t n) {
    size_t at = text.find(marker);
    for (size_t i = 0; i < n && at != std::string::npos; ++i)
        at = text.find(marker, at + 1);
    if (at == std::string::npos) return {};
    return text.substr(at, text.find(marker, at + 1) - at);
}

class VexloFlowDownload : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vexlo_flowdl_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        for (const char* name : {"a", "b"}) {
            const CommandRun run = RunCommand(std::string(TARSEN_BUILD_DIR) +
                                              "/jtagsim bitstream --device EP2AGX45CU17C4 --usercode " +
                                              (name[0] == 'a' ? "AAAA0001" : "BBBB0002") + " --out '" +
                                              (dir_ / (std::string(name) + ".rbf")).string() + "'");
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string base(const char* name) const { return " --base '" + (dir_ / name).string() + "'"; }

    fs::path dir_;
};

TEST_F(VexloFlowDownload, UpToDateRulesShowAcrossRequestsAndBaseSwitches) {
    const CommandRun run =
        Vexlo("flow EP2AGX45CU17C4 --download" + base("a") + " --request run --request run-if-out-of-date" +
              base("b") + " --request run-if-out-of-date");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string first = section(run.output, "\nRun: ", 0);
    EXPECT_TRUE(Has(first, "Run: Success")) << run.output;
    EXPECT_TRUE(Has(first, "Downloading via JTAG Completed in ")) << run.output;
    EXPECT_TRUE(Has(first, "[UpToDate]")) << run.output;
    EXPECT_TRUE(Has(first, "at chain index 0: configured (state 2)")) << run.output;

    // The same file again: up to date, nothing downloaded.
    const std::string second = section(run.output, "\nRunIfOutOfDate: ", 0);
    EXPECT_FALSE(Has(second, "Downloading via JTAG")) << run.output;
    EXPECT_TRUE(Has(second, "[UpToDate]")) << run.output;

    // Another design: the configured device no longer counts as the stage's output.
    const std::string switched = section(run.output, "\nBase path now ", 0);
    EXPECT_TRUE(Has(switched, "[Missing]")) << run.output;
    const std::string third = section(run.output, "\nRunIfOutOfDate: ", 1);
    EXPECT_TRUE(Has(third, "Downloading via JTAG Completed in ")) << run.output;
    EXPECT_TRUE(Has(third, "configured (state 2)")) << run.output;
}

TEST_F(VexloFlowDownload, MissingFileFailsWithTheRoutinesMessageAndExitStatus) {
    const CommandRun run = Vexlo("flow EP2AGX45CU17C4 --download" + base("absent") + " --request run");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Has(run.output, "Run: Failure")) << run.output;
    EXPECT_TRUE(Has(run.output, "Download file is missing.")) << run.output;
    EXPECT_TRUE(Has(run.output, "not configured (state 1)")) << run.output;
}

// Under --json the same run is one document: the flow before, each step with its result, messages and
// flow after, the device's state explained, and whether every request succeeded.
TEST_F(VexloFlowDownload, JsonGivesEachStepAndTheFailure) {
    const CommandRun run = Vexlo("--json flow EP2AGX45CU17C4 --download" + base("a") + " --request run" +
                                 base("absent") + " --request run");
    EXPECT_EQ(run.status, 1) << run.output;
    for (const std::string& part : std::vector<std::string>{
             "{\"kind\": \"download\", \"device\": \"EP2AGX45CU17C4\", \"index\": 0, \"chain_index\": 0, "
             "\"flow\": {\"name\": \"Download\", \"caption\": \"Program &FPGA\", \"state\": \"Missing\"",
             "{\"request\": \"Run\", \"result\": \"Success\", \"stages\": [\"Download\"]",
             "\"state\": \"UpToDate\", \"last_result\": \"Success\", \"dependencies\": [], \"children\": "
             "[]}, "
             "\"state\": \"configured\", \"state_code\": 2, \"configured\": true}",
             "{\"base\": \"" + (dir_ / "absent").string() + "\", \"flow\": {\"name\": \"Download\"",
             "{\"request\": \"Run\", \"result\": \"Failure\"",
             "\"text\": \"Download file is missing.",
             "\"succeeded\": false}\n",
         })
        EXPECT_TRUE(Has(run.output, part)) << part << "\n" << run.output;
    EXPECT_FALSE(Has(run.output, "\nRun: ")) << run.output; // no text report beside it

    const CommandRun build = Vexlo("--json flow 0");
    EXPECT_EQ(build.status, 0) << build.output;
    EXPECT_TRUE(Has(build.output, "{\"name\": \"Map Design\", \"caption\": \"&Map Design\", \"state\": "
                                  "\"Missing\", \"last_result\": \"DidNotRun\", \"dependencies\": "
                                  "[\"Translate Design\"], \"children\": []}"))
        << build.output;
    EXPECT_TRUE(Has(build.output, "\"chain_index\": null")) << build.output;
}

TEST_F(VexloFlowDownload, ChainDeviceOfAnotherVariantIsNamedNotUsed) {
    const CommandRun run =
        Vexlo("flow EP2AGX45CU17C4 --download --chain EP2AGX95EF29C5" + base("a") + " --request run");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Has(run.output, "holds EP2AGX95EF29C5, not EP2AGX45CU17C4")) << run.output;
    EXPECT_EQ(Count(run.output, "\n"), 1u) << run.output;
}

TEST_F(VexloFlowDownload, ProgramsTheServedDeviceWhichStaysConfigured) {
    hostjtag_test::JtagsimServer server("XC6SLX9,EP2AGX45CU17C4");
    const std::string at = " --cable " + server.address() + " --chain ,EP2AGX45CU17C4 --index 1";
    const CommandRun flow = Vexlo("flow EP2AGX45CU17C4 --download" + at + base("b") + " --request run");
    ASSERT_EQ(flow.status, 0) << flow.output;
    EXPECT_TRUE(Has(flow.output, "EP2AGX45CU17C4 at chain index 1: configured (state 2)")) << flow.output;

    const CommandRun usercode = Vexlo("usercode" + at);
    EXPECT_EQ(usercode.status, 0) << usercode.output;
    EXPECT_TRUE(Has(usercode.output, "BBBB0002")) << usercode.output;

    // A new vexlo, a configured device and no download by this stage yet: up to date.
    const CommandRun again =
        Vexlo("flow EP2AGX45CU17C4 --download" + at + base("a") + " --request run-if-out-of-date");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_FALSE(Has(again.output, "Downloading via JTAG")) << again.output;
}

} // namespace
