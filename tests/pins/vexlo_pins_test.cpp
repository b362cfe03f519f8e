// What a person sees of a variant's pins through `vexlo pins`.
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using vexlo_test::CommandRun;
using vexlo_test::Count;
using vexlo_test::Vexlo;

TEST(VexloPins, ListsEveryPinWithBankPairFlagsAndStandards) {
    const CommandRun run = Vexlo("pins EP2AGX45CU17C4");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("358 pins, 160 I/O, 65 differential pairs, 8 high-speed pairs"),
              std::string::npos);
    std::istringstream lines(run.output);
    std::string header, columns, first;
    std::getline(lines, header);
    std::getline(lines, columns);
    std::getline(lines, first);
    EXPECT_EQ(first, "    0  V13    3A    1T     -             42  IO DIFF+ TX");
    EXPECT_EQ(Count(run.output, "\n"), 2u + 358u);
}

TEST(VexloPins, KindSelectsTransceiverPinsAsJson) {
    const CommandRun run = Vexlo("--json pins 155 --kind gxb");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "\"row\""), 64u);
    EXPECT_NE(run.output.find(
                  "{\"row\": 628, \"ball\": \"AM31\", \"bank\": \"\", \"pair\": \"0T\", \"clock_pair\": "
                  "\"\", \"flags\": [\"HDIFF+\", \"TX\"], \"standards\": 0}"),
              std::string::npos)
        << run.output.substr(0, 400);
    EXPECT_EQ(Count(Vexlo("--json pins 155 --kind io").output, "\"row\""), 628u);
    EXPECT_EQ(Count(Vexlo("--json pins 155 --kind diff").output, "\"row\""), 2u * 289u);
}

TEST(VexloPins, UnknownKindOrDeviceFails) {
    EXPECT_NE(Vexlo("pins 0 --kind bogus").status, 0);
    const CommandRun run = Vexlo("pins 156");
    EXPECT_EQ(run.status, 1) << run.output;
}

} // namespace
