// What a person sees of the JTAG chain through `vexlo chain` and `vexlo pinstates`.
#include "jtagsim_process.h"

#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vexlo_test::CommandRun;
using vexlo_test::Has;
using vexlo_test::Vexlo;

// With no options vexlo uses the sim cable holding one EP2AGX45CU17C4. Each row gives index, ID
// code, instruction length, state and variant in fixed-width columns.
TEST(VexloChain, WithoutOptionsListsTheSimulatedEP2AGX45CU17C4) {
    const CommandRun run = Vexlo("chain");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "    0  0x025120DD  10  not configured  EP2AGX45CU17C4\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "1 device on sim")) << run.output;
}

TEST(VexloChain, AMixedChainShowsWhatEachPositionIs) {
    // EP2AGX45CU17 at position 3 is named without its full suffix, so its variant stays null and
    // the matching full names are listed as candidates. XC6SLX9 at position 1 gets null for every
    // plug-in field and no candidates. NOID_IR8 shows ID code zero and an 8-bit instruction
    // register.
    const CommandRun run = Vexlo("--json chain --chain EP2AGX95EF29C5,XC6SLX9,NOID_IR8,EP2AGX45CU17");
    ASSERT_EQ(run.status, 0) << run.output;
    // Each fragment is matched on its own, so only the order of fields within a fragment is fixed.
    for (const char* part :
         {"{\"index\": 0, \"idcode\": \"0x025130DD\", \"ir_length\": 10, \"variant\": \"EP2AGX95EF29C5\"",
          "{\"index\": 1, \"idcode\": \"0x24001093\", \"ir_length\": 6, \"variant\": null, \"candidates\": "
          "[], \"state\": null, \"state_code\": null, \"configured\": null}",
          "{\"index\": 2, \"idcode\": \"0x00000000\", \"ir_length\": 8, \"variant\": null",
          "{\"index\": 3, \"idcode\": \"0x025120DD\", \"ir_length\": 10, \"variant\": null, \"candidates\": "
          "[\"EP2AGX45CU17C4\"",
          // A device of the plug-in is asked its state even while its variant is not settled.
          "\"EP2AGX45CU17I5N\"], \"state\": \"not configured\", \"state_code\": 1, \"configured\": false}"})
        EXPECT_TRUE(Has(run.output, part)) << part << "\n" << run.output;
}

// Each device of the plug-in shows whether it holds a configuration: here the served one was started
// configured, the simulated one beside it was not.
TEST(VexloChain, OverRemoteBitbangToJtagsimServe) {
    const std::string rbf = ::testing::TempDir() + "vexlo_chain_" + std::to_string(::getpid()) + ".rbf";
    // The bitstream carries user code 1, and its path is quoted for the shell.
    ASSERT_EQ(vexlo_test::RunCommand(std::string(TARSEN_BUILD_DIR) +
                                     "/jtagsim bitstream --device EP2AGX125EF35C4 --usercode 1 --out '" +
                                     rbf + "'")
                  .status,
              0);
    hostjtag_test::JtagsimServer server("XC6SLX9,EP2AGX125EF35C4,EP2AGX45CU17C4", 120, false,
                                        {"--configured", "1:" + rbf});
    // --chain names only position 1. The empty first entry and the absent third leave positions 0
    // and 2 to be identified by ID code alone.
    const CommandRun run = Vexlo("chain --cable " + server.address() + " --chain ,EP2AGX125EF35C4");
    ASSERT_EQ(run.status, 0) << run.output;
    // A device outside the plug-in gets a dash where its state would be.
    EXPECT_TRUE(Has(run.output, "    0  0x24001093   6  -               (not a device of this plug-in)"))
        << run.output;
    EXPECT_TRUE(Has(run.output, "    1  0x025030DD  10  configured      EP2AGX125EF35C4\n")) << run.output;
    // Position 2's ID code matches 28 variants. The row gives the count, one example and how to
    // settle it, and still shows the device's state.
    EXPECT_TRUE(Has(run.output,
                    "    2  0x025120DD  10  not configured  (28 variants share this ID code, e.g. "
                    "EP2AGX45CU17C4; name one with --chain)\n"))
        << run.output;
    std::remove(rbf.c_str());
}

TEST(VexloChain, ProblemsAreOneLineAndExitStatusOne) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The cases are an unknown cable, an unknown part, a refused connection on port 1, an index
    // beyond the default sim chain's one device, and a chain with no plug-in device.
    const Case cases[] = {
        {"chain --cable usb", "unknown cable \"usb\""},
        {"chain --chain NOSUCHPART", "NOSUCHPART"},
        {"chain --chain EP2AGX45CU17C4 --cable remote_bitbang://127.0.0.1:1", "cannot connect"},
        {"pinstates --index 3", "--index 3: the chain holds 1 device"},
        {"pinstates --chain XC6SLX9", "no device of this plug-in on the chain"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Vexlo(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, c.message)) << c.arguments << "\n" << run.output;
        // Exactly one newline: the message is a single terminated line.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

// An unconfigured device leaves its balls to their pull-ups; output-only balls read what the idle core
// presents (0); power, ground and unconnected balls have no cell.
TEST(VexloPinStates, CapturesTheLevelsOfAnUnconfiguredDevice) {
    const CommandRun run = Vexlo("pinstates");
    ASSERT_EQ(run.status, 0) << run.output;
    // The summary adds up: 172 high + 6 low + 0 toggling + 180 without a cell = 358 pins.
    for (const char* part :
         {"EP2AGX45CU17C4 at chain index 0, 1 capture\n", "A17     IOA17                 1\n",
          "C16     ASDO                  0\n", "A19     GND                   -\n",
          "358 pins: 172 high, 6 low, 0 toggling, 180 without a boundary cell\n"})
        EXPECT_TRUE(Has(run.output, part)) << part << "\n" << run.output;
}

// End to end over remote_bitbang: program a design into the simulated device, then capture what it
// drives.
TEST(VexloPinStates, CapturesWhatAProgrammedDesignDrives) {
    const std::string rbf = std::string(TARSEN_BUILD_DIR) + "/tests/hostjtag/pinstates_design.rbf";
    // The design drives A17 and B1 low and A4 high; jtagsim's output is discarded.
    const std::string make = std::string(TARSEN_BUILD_DIR) + "/jtagsim bitstream --device EP2AGX45CU17C4 " +
                             "--pins 'A17=0;B1=0;A4=1' --out '" + rbf + "' > /dev/null";
    // std::system answers 0 only when the shell command exits with status 0.
    ASSERT_EQ(std::system(make.c_str()), 0);
    hostjtag_test::JtagsimServer server("EP2AGX45CU17C4");
    const std::string cable = " --cable " + server.address() + " --chain EP2AGX45CU17C4";
    // Programming has to succeed first, because the captured levels are meant to come from the
    // loaded design.
    const CommandRun program = Vexlo("program '" + rbf + "' --no-progress" + cable);
    ASSERT_EQ(program.status, 0) << program.output;
    const CommandRun run = Vexlo("--json pinstates --captures 2 --interval 0" + cable);
    ASSERT_EQ(run.status, 0) << run.output;
    // A5 is not named in --pins and reads high. GND has no boundary cell, so both its level and
    // code are null.
    for (const char* part : {"{\"pin\": \"A17\", \"name\": \"IOA17\", \"level\": \"low\", \"level_code\": 0}",
                             "{\"pin\": \"B1\", \"name\": \"IOB1\", \"level\": \"low\", \"level_code\": 0}",
                             "{\"pin\": \"A4\", \"name\": \"IOA4\", \"level\": \"high\", \"level_code\": 1}",
                             "{\"pin\": \"A5\", \"name\": \"IOA5\", \"level\": \"high\", \"level_code\": 1}",
                             "{\"pin\": \"A19\", \"name\": \"GND\", \"level\": null, \"level_code\": null}"})
        EXPECT_TRUE(Has(run.output, part)) << part << "\n" << run.output;
    std::remove(rbf.c_str());
}

} // namespace
