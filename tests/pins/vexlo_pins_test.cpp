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

// The listing opens with a summary line and a column-heading line, followed by one line per pin.
TEST(VexloPins, ListsEveryPinWithBankPairFlagsAndStandards) {
    // The variant is named here, while the JSON tests below pick device 155 by number.
    const CommandRun run = Vexlo("pins EP2AGX45CU17C4");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("358 pins, 160 I/O, 65 differential pairs, 8 high-speed pairs"),
              std::string::npos);
    // Reads the summary, the column headings and the first pin's row, in that order.
    std::istringstream lines(run.output);
    std::string header, columns, first;
    std::getline(lines, header);
    std::getline(lines, columns);
    std::getline(lines, first);
    // The row is compared exactly, spacing included, so any change in column widths or column
    // order fails here.
    EXPECT_EQ(first, "    0  V13    IOV13         3A    1T     -             42  IO DIFF+ TX");
    // Every line ends in a newline, so 358 pins plus the two heading lines make 360.
    EXPECT_EQ(Count(run.output, "\n"), 2u + 358u);
}

// Each JSON pin object holds exactly one "row" key, so counting that key counts the pins listed.
TEST(VexloPins, KindSelectsTransceiverPinsAsJson) {
    const CommandRun run = Vexlo("--json pins 155 --kind gxb");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "\"row\""), 64u);
    // A transceiver pin shows an empty bank and clock pair, and 0 standards.
    EXPECT_NE(
        run.output.find("{\"row\": 628, \"pin\": \"AM31\", \"name\": \"GXB_TX0p\", \"bank\": \"\", \"pair\": "
                        "\"0T\", \"clock_pair\": \"\", \"flags\": [\"HDIFF+\", \"TX\"], \"standards\": 0}"),
        std::string::npos)
        << run.output.substr(0, 400);
    EXPECT_EQ(Count(Vexlo("--json pins 155 --kind io").output, "\"row\""), 628u);
    // Each differential pair lists both of its pins, so 289 pairs give 578 rows.
    EXPECT_EQ(Count(Vexlo("--json pins 155 --kind diff").output, "\"row\""), 2u * 289u);
}

// The configuration and test-access-port balls carry their names from the boundary-scan description,
// under the field names `pinstates` uses.
TEST(VexloPins, NamesComeFromTheBoundaryScanDescription) {
    // Only the fragments are searched, so the other special pins and the field order around them
    // are not checked.
    const CommandRun run = Vexlo("--json pins EP2AGX45CU17C4 --kind special");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* part :
         {"\"pin\": \"F16\", \"name\": \"CONF_DONE\"", "\"pin\": \"C17\", \"name\": \"TDI\"",
          "\"pin\": \"E16\", \"name\": \"nCONFIG\""})
        EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
}

// Kinds and banks are lists; a bank is named (3A) or numbered (3: 3A and 3B); a bank the variant does
// not have is refused with the ones it has.
TEST(VexloPins, KindsAndBanksFilterTogether) {
    // Each case gives the filter text added to the command, the exit status, the number of pins
    // listed and a fragment the output must contain, which is either the echoed filter or the
    // refusal.
    struct Case {
        std::string filter;
        int status;
        size_t rows; // pins listed under --json
        std::string says;
    } cases[] = {
        {"--kind clock", 0, 20, "\"kind\": [\"clock\"], \"bank\": []"},
        {"--kind clock --bank 3A", 0, 4, "\"name\": \"CLK0\""},
        {"--kind clock --bank 3a,8A", 0, 8, "\"bank\": [\"3a\", \"8A\"]"},
        {"--kind io,clock --bank 3", 0, 31, "\"bank\": \"3B\""},
        {"--kind clock,io --bank 3", 0, 31, "\"bank\": \"3A\""},
        {"--bank 9", 2, 0, "--bank 9: EP2AGX45CU17C4 has no such bank (its banks: 3A, 3B, 4A"},
        {"--kind io,bogus", 2, 0, "bogus not in {all,io,clock,diff,gxb,special,other}"},
    };
    // The case table also covers several other rules: a refused filter exits with 2 and lists
    // nothing, and a bank list is echoed with its case as typed. Swapping io and clock keeps the
    // same 31 pins.
    for (const Case& c : cases) {
        const CommandRun run = Vexlo("--json pins EP2AGX45CU17C4 " + c.filter);
        EXPECT_EQ(run.status, c.status) << c.filter << "\n" << run.output;
        EXPECT_EQ(Count(run.output, "\"row\""), c.rows) << c.filter << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.filter << "\n" << run.output;
    }
}

// A bad kind only has to fail, but an unknown device must exit with exactly 1, not the 2 given for
// a refused filter.
TEST(VexloPins, UnknownKindOrDeviceFails) {
    EXPECT_NE(Vexlo("pins 0 --kind bogus").status, 0);
    const CommandRun run = Vexlo("pins 156");
    EXPECT_EQ(run.status, 1) << run.output;
}

} // namespace
