// What a person sees of the catalog through the `vexlo` command line.
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vexlo_test::CommandRun;
using vexlo_test::Vexlo;

// The lowercase name on the command line finds the row whose device name is uppercase. Each listed
// field must appear in the JSON output.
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

// Selects the device by index in text mode and by name in JSON mode. Each text row holds the index
// and parameter name, then the display name, then the slews followed by the drives.
TEST(VexloCatalog, IOStandardsListsEveryStandardWithSlewsAndDrives) {
    const CommandRun run = Vexlo("iostandards 0");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Device EP2AGX45CU17C4 (index 0): 47 I/O standards"), std::string::npos);
    for (const char* line : {"   25  LVTTL18  ", "LVTTL 1.8V", "SLOW FAST   2mA 4mA 6mA 8mA 10mA 12mA 16mA\n",
                             "   19  LVDS  ", "   46  BLVDS25  "})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

    const CommandRun json = Vexlo("--json iostandards EP2AGX260FF35I5N");
    ASSERT_EQ(json.status, 0) << json.output;
    // One display_name key per standard shows that all 47 are listed. DSSTL25II keeps the display
    // name it shares with DSSTL25I.
    EXPECT_EQ(vexlo_test::Count(json.output, "\"display_name\""), 47u);
    EXPECT_NE(json.output.find("{\"index\": 35, \"name\": \"DSSTL25II\", \"display_name\": \"Differential "
                               "2.5-V SSTL Class I\", \"drive_strengths\": [\"16mA\"], \"slew_rates\": "
                               "[\"SLOW\", \"FAST\"]}"),
              std::string::npos)
        << json.output;
    EXPECT_NE(json.output.find("\"name\": \"LVDS\", \"display_name\": \"LVDS\", \"drive_strengths\": []"),
              std::string::npos);
}

// An unknown device name gives exit status 1 and a one-line message quoting the name. Index 156 in
// describe is refused the same way.
TEST(VexloCatalog, UnknownDeviceIsOneLineAndExitStatusOne) {
    const CommandRun run = Vexlo("iostandards EP2AGX45CU17I3");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no device named \"EP2AGX45CU17I3\""), std::string::npos) << run.output;
    EXPECT_EQ(Vexlo("describe 156").status, 1);
}

} // namespace
