// What a person sees of the catalog through the `vexlo` command line.
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

using vexlo_test::CommandRun;
using vexlo_test::Vexlo;

TEST(VexloCatalog, DescribeShowsTheVariantRowByName) {
    const CommandRun run = Vexlo("--json describe ep2agx260ff35i5n");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* field :
         {"\"index\": 155", "\"GetDeviceName\": \"EP2AGX260FF35I5N\"", "\"GetIdCode\": 38813917",
          "\"GetBaseName\": \"EP2AGX260F\"", "\"GetMaxIOForBase\": 612", "\"GetDSPMultiplierCount\": 736",
          "\"GetMemorySize\": 11756", "\"GetOptionDesignatorName\": \"N\"",
          "\"GetBSDLFilename\": \"EP2AGX260FF35.bsd\"", "\"GetInstructionLength\": 10"})
        EXPECT_NE(run.output.find(field), std::string::npos) << field << "\n" << run.output;
}

TEST(VexloCatalog, UnknownDeviceIsOneLineAndExitStatusOne) {
    const CommandRun run = Vexlo("iostandards EP2AGX45CU17I3");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no device named \"EP2AGX45CU17I3\""), std::string::npos) << run.output;
    EXPECT_EQ(Vexlo("describe 156").status, 1);
}

} // namespace
