// `vexlo report` as a person runs it: the items the stages would send for the real reports of the
// vendor's tools, for people and as JSON, and one clear line for a report that is not there.
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

namespace {

using vexlo_test::Count;
using vexlo_test::Vexlo;

const std::string kReports = std::string(TARSEN_SOURCE_DIR) + "/tests/flow/reports/";

TEST(VexloReport, TimingOfTheRealTimeQuestReportAsJson) {
    const auto run = Vexlo("report timing '" + kReports + "picorv32.sta.rpt' --json");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "[\n {\"section\": \"Design Statistics - Timing Summary\", \"name\": \"clk\", "
                          "\"value\": \"131.58 MHz\", \"file\": \"" +
                              kReports + "picorv32.sta.rpt\"}\n]\n");
}

TEST(VexloReport, FitOfTheRealFitterReportKeepsBlanks) {
    const auto run = Vexlo("report fit '" + kReports + "picorv32.fit.rpt'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Device Resources - Usage Summary ("), 1u) << run.output;
    // The texts go out as the report's columns leave them, blanks and all.
    EXPECT_NE(run.output.find("\" = \" 1 / 340           = < 1%\""), std::string::npos) << run.output;
}

TEST(VexloReport, ReaderChosenByFileNameOrFlag) {
    // The classic reader finds no clock-setup row in a TimeQuest report.
    const auto classic = Vexlo("report timing '" + kReports + "picorv32.sta.rpt' --classic --json");
    ASSERT_EQ(classic.status, 0) << classic.output;
    EXPECT_NE(classic.output.find("\"name\": \"No timing constraints.\", \"value\": \"\""), std::string::npos)
        << classic.output;
    const auto tan = Vexlo("report timing '" + kReports + "classic.tan.rpt'");
    ASSERT_EQ(tan.status, 0) << tan.output;
    EXPECT_NE(tan.output.find("\"pll|c0 (Constraint = 100.00 MHz)\" = \"  95.0 MHz\""), std::string::npos)
        << tan.output;
}

TEST(VexloReport, MissingReportIsOneLineAndAFailure) {
    const auto run = Vexlo("report fit '" + kReports + "none.fit.rpt'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Count(run.output, "\n"), 1u) << run.output;
    EXPECT_NE(run.output.find("no such report"), std::string::npos) << run.output;
}

} // namespace
