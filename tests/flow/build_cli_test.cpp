// `vexlo build` as a person runs it, with a fake Quartus installation named through the environment:
// every stage's messages, the summaries and the result; a second build finds everything up to date;
// one clear line for a project that is missing or names no device.
#include "../support/vexlo_run.h"
#include "fake_quartus.h"

#include <gtest/gtest.h>

namespace {

using vexlo_test::Count;
using vexlo_test::Vexlo;

// Each test gets a fresh temp root. Quartus 9.1 is installed under root/quartus, and every tool
// call is logged to calls.log. The blinky project in the design folder names a device and a user
// id.
class VexloBuild : public ::testing::Test {
protected:
    void SetUp() override {
        bin = alteraflow::InstallFakeQuartus(root.path() / "quartus", "9.1", root.path() / "calls.log");
        project = root.str() + "design/blinky.PrjFpg";
        testing_support::write_file(project,
                                    "; Vexlo project\n[Project]\nDevice=EP2AGX45CU17C4\nUserID=$0x12AB\n");
    }
    vexlo_test::CommandRun Build(const std::string& arguments) {
        // The tool folder reaches vexlo only through VEXLO_TOOLS_ALTERA. The project path is
        // quoted in single quotes so that a path with spaces stays one shell word.
        return Vexlo("build '" + project + "' " + arguments, "VEXLO_TOOLS_ALTERA='" + bin.string() + "'");
    }

    testing_support::TempFolder root;
    std::filesystem::path bin;
    std::string project;
};

// Each of the five stages must print its "== name" heading exactly once. The summary must carry
// the register line from the fit report and the clock frequency from the copied timing report.
TEST_F(VexloBuild, BuildsTheFiveStagesThenFindsThemUpToDate) {
    const auto first = Build("");
    ASSERT_EQ(first.status, 0) << first.output;
    for (const char* stage :
         {"Translate Design", "Map Design", "Place and Route", "Timing Analysis", "Make BIT File"})
        EXPECT_EQ(Count(first.output, std::string("\n== ") + stage + "\n"), 1u) << stage << "\n"
                                                                                << first.output;
    EXPECT_NE(first.output.find("Quartus_Asm - Completed Successfully"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("\"Total registers \" = \"     24 /   1,000 ( 2%)\""), std::string::npos)
        << first.output;
    EXPECT_NE(first.output.find("\"clk\" = \"131.58 MHz\""), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("RunIfOutOfDate: Success"), std::string::npos) << first.output;
    // The assembler writes OFF unless its second argument ends in "=ON", so this shows how the
    // build called it.
    EXPECT_EQ(testing_support::ReadFile(root.path() / "design" / "blinky.rbf"), "OFF\n");

    // The second build finds every output newer than its inputs: five up-to-date lines and no tool
    // started.
    const auto second = Build("");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(Count(second.output, ": up to date\n"), 5u) << second.output;
    EXPECT_EQ(Count(second.output, "Running ["), 0u) << second.output;

    // run-all runs every stage again.
    const auto again = Build("--request run-all");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(Count(again.output, "Running ["), 5u) << again.output;
}

TEST_F(VexloBuild, FailedStageEndsTheBuildWithStatusOne) {
    // This marker makes the assembler exit with code 3. The script looks for it by a relative
    // path, so the check only works if the assembler runs with the design folder as its working
    // directory. The build itself still answers status 1.
    testing_support::write_file(root.path() / "design" / "fail_asm_OFF", "");
    const auto run = Build("");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Error: assembler stopped (OFF)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("RunIfOutOfDate: Failure"), std::string::npos) << run.output;
}

// Each usage error must produce status 1 and exactly one newline, that is, a single line of
// output.
TEST_F(VexloBuild, UsageErrorsAreOneLine) {
    struct Case {
        std::string arguments, message;
    };
    // This project has no Device key, so it names no device.
    testing_support::write_file(root.path() / "nodevice.PrjFpg", "; Vexlo project\n[Project]\nUserID=1\n");
    const Case cases[] = {
        {"build '" + root.str() + "none.PrjFpg'", "no such project"},
        {"build '" + root.str() + "nodevice.PrjFpg'", "names no device"},
        {"build '" + project + "' --request sometimes", "unknown request"},
        {"build '" + project + "' --tool-version 0.1", "no Quartus 0.1 installation"},
    };
    for (const Case& c : cases) {
        // No environment is passed here, so these runs name no tool folder.
        const auto run = Vexlo(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.output;
        EXPECT_EQ(Count(run.output, "\n"), 1u) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

} // namespace
