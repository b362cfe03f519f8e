// The Altera build flow with fake Quartus installations: the five stages in order, their file names
// and parameters per Quartus version, the generated project script, the timing analyzer choice, the
// skipped timing analysis, the assembler's compressed mode with its backups, the summaries sent to the
// runner, and the file checks when Quartus synthesizes the design itself.
#include "altera_flow_fixture.h"

namespace alteraflow {
namespace {

// Option sections join a stage name to a tool name without a separator. The script stage reads
// TimeQuest and compression options from the first, and the timing stage reads its skip flag from
// the second.
const char* const kScriptSection = "Translate DesignQuartus_sh";
const char* const kTimingSection = "Timing AnalysisQuartus_Tan";

TEST_F(AlteraFlow, FiveStagesChainedInOrder) {
    // Stages are built inside Install, so a version must be installed before any stage can be
    // inspected.
    Install("9.1");
    const IProcessFlow root = flow->AsProcessFlow();
    EXPECT_EQ(root.StageName(), "Build");
    EXPECT_EQ(root.StageCaption(), "&Build");
    EXPECT_EQ(root.StageDescription(), "Build Raw Bit File");
    EXPECT_EQ(root.InputDescription(), "EDIF Files");
    EXPECT_EQ(root.OutputDescription(), "Raw Bit File");
    struct Expected {
        const char *name, *caption, *description, *dependency;
    };
    const Expected expected[] = {
        {"Translate Design", "&Translate Design", "Create project and translate options", nullptr},
        {"Map Design", "&Map Design", "Map Design To Vendor Primitives", "Translate Design"},
        {"Place and Route", "&Place and Route", "Place & Route", "Map Design"},
        {"Timing Analysis", "Timing &Analysis", "Timing Analysis", "Place and Route"},
        {"Make BIT File", "&Make BIT File", "Generate RBF file for programming FPGA", "Timing Analysis"},
    };
    // The count is asserted before the loop so that Stage(i) is never asked for a child that does
    // not exist.
    ASSERT_EQ(root.GetChildStageCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const IProcessFlow stage = Stage(i);
        EXPECT_EQ(stage.StageName(), expected[i].name);
        EXPECT_EQ(stage.StageCaption(), expected[i].caption);
        EXPECT_EQ(stage.StageDescription(), expected[i].description);
        EXPECT_TRUE(stage.GetParentStage().SameNode(root));
        // The first stage depends on nothing, and each later stage depends only on the one before
        // it, which makes the flow a single chain.
        if (!expected[i].dependency) {
            EXPECT_EQ(stage.GetDependenciesCount(), 0);
            continue;
        }
        ASSERT_EQ(stage.GetDependenciesCount(), 1);
        EXPECT_EQ(stage.GetDependency(0).StageName(), expected[i].dependency);
    }
}

TEST_F(AlteraFlow, FileNamesFollowTheQuartusVersion) {
    struct Case {
        const char* version;
        const char *scriptOut, *mapOut, *fitOut;
    };
    // Versions up to 5 chain the stages through equation files; version 3 names its project ".quartus".
    const Case cases[] = {
        {"3.0", "blinky.quartus_orig", "blinky.MAP.EQN", "blinky.FIT.EQN"},
        {"4.2", "blinky.qpf_orig", "blinky.MAP.EQN", "blinky.FIT.EQN"},
        {"5.1", "blinky.qpf_orig", "blinky.MAP.EQN", "blinky.FIT.EQN"},
        {"9.1", "blinky.qpf_orig", "blinky.MAP.RPT", "blinky.FIT.RPT"},
        {"10.1", "blinky.qpf_orig", "blinky.MAP.RPT", "blinky.FIT.RPT"},
    };
    // Each Install puts the fake in its own quartus-<version> folder and replaces the flow, so
    // every case sees stages built for its own version.
    for (const Case& c : cases) {
        Install(c.version);
        // The first stage has no input file, and each later stage reads the file the one before it
        // wrote. Both the timing and the assembler stages read the fitter's output, so the
        // assembler does not depend on a timing report.
        EXPECT_EQ(Stage(0).InputDescription(), "") << c.version;
        EXPECT_EQ(Stage(0).OutputDescription(), c.scriptOut) << c.version;
        EXPECT_EQ(Stage(1).InputDescription(), c.scriptOut) << c.version;
        EXPECT_EQ(Stage(1).OutputDescription(), c.mapOut) << c.version;
        EXPECT_EQ(Stage(2).InputDescription(), c.mapOut) << c.version;
        EXPECT_EQ(Stage(2).OutputDescription(), c.fitOut) << c.version;
        EXPECT_EQ(Stage(3).InputDescription(), c.fitOut) << c.version;
        EXPECT_EQ(Stage(4).InputDescription(), c.fitOut) << c.version;
        EXPECT_EQ(Stage(4).OutputDescription(), "blinky.RBF") << c.version;
    }
}

TEST_F(AlteraFlow, HostSynthesizedDesignRunsTheFiveToolsAndSendsTheSummaries) {
    Install("9.1");
    auto project = OpenProject();
    // TimeQuest is turned off so that the classic analyzer, quartus_tan, runs. ProjectChanged then
    // makes the flow read the new option.
    project->write_option(kScriptSection, "Use TimeQuest Timing Analyzer", "False");
    ProjectChanged();

    ASSERT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Success) << Messages();
    // The fake logs one line per tool call, so this expects each of the five tools exactly once,
    // in stage order.
    EXPECT_EQ(Calls(), "quartus_sh -t blinky_Script.tcl\n"
                       "quartus_map blinky\n"
                       "quartus_fit blinky\n"
                       "quartus_tan blinky\n"
                       "quartus_asm blinky --set=ON_CHIP_BITSTREAM_DECOMPRESSION=OFF\n");
    // The fake assembler's output records the decompression setting it was given, so OFF here
    // shows which run produced the raw bit file.
    EXPECT_EQ(Read("blinky.rbf"), "OFF\n");

    // The project script is a Quartus project script for the device, with the macros filled in.
    const std::string script = Read("blinky_Script.tcl");
    // The user id "$0x1A2B" reaches the script as 1A2B. The SDC line is searched with a leading
    // newline so that a commented-out "#set_global..." line does not match.
    for (const char* line :
         {"project_new blinky -overwrite", "set_global_assignment -name FAMILY \"Arria II GX\"",
          "set_global_assignment -name DEVICE EP2AGX45CU17C4",
          "set_global_assignment -name EDIF_FILE blinky.edf",
          "set_global_assignment -name STRATIX_JTAG_USER_CODE 1A2B",
          "set_global_assignment -name USE_TIMEQUEST_TIMING_ANALYZER OFF",
          "\nset_global_assignment -name SDC_FILE blinky_sta.sdc", "source blinky_UserConstraints.TCL",
          "project_close"})
        EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;
    // No ".Replace" left in the script shows that every macro was substituted.
    EXPECT_EQ(script.find(".Replace"), std::string::npos) << script;

    std::vector<std::string> summary;
    // Items are joined as section|item|value with the report's own spacing kept. The vector
    // comparison also checks their order, and the last item's name itself contains a '|'.
    for (const hostkit::SummaryItem& item : runner->summary())
        summary.push_back(item.section + "|" + item.item + "|" + item.value);
    EXPECT_EQ(summary,
              (std::vector<std::string>{
                  "Device Resources - Usage Summary|Total registers |     24 /   1,000 ( 2%)",
                  "Design Statistics - Timing Summary|Minimum input required time before clock|   4.5 ns",
                  "Design Statistics - Timing Summary|Maximum output delay after clock| 7.100 ns",
                  "Design Statistics - Timing Summary|Minimum clock hold time|-2.250 ns",
                  "Design Statistics - Timing Summary|clk (Constraint = None)|250.00 MHz",
                  "Design Statistics - Timing Summary|pll|c0 (Constraint = 100.00 MHz)|  95.0 MHz",
              }));

    // Nothing is out of date afterwards: a second request runs no tool.
    flow->AsProcessFlow().UpdateFlowState();
    EXPECT_EQ(flow->AsProcessFlow().FlowState(), eFlowState_UpToDate);
    const std::string before = Calls();
    EXPECT_EQ(Run(hostkit::FlowRequest::run_if_out_of_date), eFlowRun_Success);
    EXPECT_EQ(Calls(), before);
}

TEST_F(AlteraFlow, TimeQuestChosenByVersionOrOption) {
    struct Case {
        const char* version;
        const char* option; // nullptr: the option's default (TimeQuest for this family)
        bool timeQuest;
    };
    // Under 9.1 the option decides, and removing the option gives TimeQuest. Under 10.1 TimeQuest
    // is used even when the option says False.
    const Case cases[] = {
        {"9.1", "False", false},
        {"9.1", "True", true},
        {"9.1", nullptr, true},
        {"10.1", "False", true},
    };
    for (const Case& c : cases) {
        // Clears the call log so that Calls shows only this case's tools.
        std::filesystem::remove(log());
        Install(c.version);
        auto project = OpenProject();
        if (c.option)
            project->write_option(kScriptSection, "Use TimeQuest Timing Analyzer", c.option);
        else
            project->remove_option(kScriptSection, "Use TimeQuest Timing Analyzer");
        ProjectChanged();
        ASSERT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Success) << c.version << Messages();
        const std::string calls = Calls();
        if (c.timeQuest) {
            EXPECT_NE(calls.find("quartus_sta blinky --sdc=blinky_sta.sdc\n"), std::string::npos) << calls;
            // With TimeQuest, the timing stage's output becomes the STA report, and the last
            // summary item comes from that report.
            EXPECT_EQ(Stage(3).OutputDescription(), "blinky.STA.RPT");
            const auto summary = runner->summary();
            ASSERT_FALSE(summary.empty());
            EXPECT_EQ(summary.back().item, "clk");
            EXPECT_EQ(summary.back().value, "131.58 MHz");
        } else {
            EXPECT_NE(calls.find("quartus_tan blinky\n"), std::string::npos) << calls;
            EXPECT_EQ(calls.find("quartus_sta"), std::string::npos) << calls;
        }
        // Empties the summary so the next case's items are not mixed with this one's.
        runner->clear();
    }
}

TEST_F(AlteraFlow, Version51CommentsOutTheTimeQuestFileAndChainsThroughEquationFiles) {
    Install("5.1");
    auto project = OpenProject();
    project->write_option(kScriptSection, "Use TimeQuest Timing Analyzer", "False");
    ProjectChanged();
    ASSERT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Success) << Messages();
    // Under 5.1 the SDC assignment is written but commented out with '#'.
    EXPECT_NE(Read("blinky_Script.tcl").find("#set_global_assignment -name SDC_FILE blinky_sta.sdc"),
              std::string::npos);
    EXPECT_TRUE(Exists("blinky.MAP.EQN"));
    EXPECT_TRUE(Exists("blinky.FIT.EQN"));
}

TEST_F(AlteraFlow, SkippedTimingAnalysisStillAssembles) {
    Install("9.1");
    auto project = OpenProject();
    project->write_option(kTimingSection, "Skip Timing Analysis", "true");
    ProjectChanged();
    // With the skip flag set, the timing stage reports that it cannot run, yet run_all still
    // succeeds and reaches the assembler, so a skipped stage does not block the stage after it.
    EXPECT_FALSE(Stage(3).CanRun());
    ASSERT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Success) << Messages();
    EXPECT_EQ(Calls().find("quartus_tan"), std::string::npos);
    EXPECT_EQ(Calls().find("quartus_sta"), std::string::npos);
    EXPECT_NE(Calls().find("quartus_asm"), std::string::npos);
}

TEST_F(AlteraFlow, CompressionAssemblesTwiceAndKeepsTheEarlierCompressedFile) {
    Install("9.1");
    auto project = OpenProject();
    project->write_option(kScriptSection, "On-Chip Bitstream Compression", "True");
    ProjectChanged();
    // An existing compressed file, which the run must move to the backup name before assembling.
    testing_support::write_file(design() + "blinky_cpb.RBF", "earlier\n");

    ASSERT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Success) << Messages();
    const std::string calls = Calls();
    // The ON run comes first and writes blinky_cpb.RBF. The OFF run follows and writes the plain
    // raw bit file, and the earlier compressed file survives as blinky_cpb.~.RBF.
    EXPECT_NE(calls.find("quartus_asm blinky --set=ON_CHIP_BITSTREAM_DECOMPRESSION=ON\n"
                         "quartus_asm blinky --set=ON_CHIP_BITSTREAM_DECOMPRESSION=OFF\n"),
              std::string::npos)
        << calls;
    EXPECT_EQ(Read("blinky.rbf"), "OFF\n");
    EXPECT_EQ(Read("blinky_cpb.RBF"), "ON\n");
    EXPECT_EQ(Read("blinky_cpb.~.RBF"), "earlier\n");
}

TEST_F(AlteraFlow, FailedCompressedRunKeepsTheBackupAndStops) {
    Install("9.1");
    auto project = OpenProject();
    project->write_option(kScriptSection, "On-Chip Bitstream Compression", "True");
    ProjectChanged();
    testing_support::write_file(design() + "blinky_cpb.RBF", "earlier\n");
    // This marker file makes the fake's ON assembly fail, as the Failure result below shows.
    testing_support::write_file(design() + "fail_asm_ON", "");

    EXPECT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Failure);
    // After the failed ON run, no OFF run follows, the backup keeps the earlier contents, and
    // neither raw bit file is left behind.
    EXPECT_EQ(Calls().find("DECOMPRESSION=OFF"), std::string::npos) << Calls();
    EXPECT_EQ(Read("blinky_cpb.~.RBF"), "earlier\n");
    EXPECT_FALSE(Exists("blinky_cpb.RBF"));
    EXPECT_FALSE(Exists("blinky.RBF"));
}

TEST_F(AlteraFlow, QuartusSynthesisOnlyChecksTheProjectAndMapFiles) {
    // Without a host project, the stages only check for files and do not run the tools they would
    // otherwise call.
    Install("9.1"); // no host project: Quartus synthesizes
    EXPECT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Failure);
    EXPECT_NE(Messages().find("Project File: " + design() + "blinky.qpf missing."), std::string::npos)
        << Messages();

    testing_support::write_file(design() + "blinky.qpf", "");
    // The messages are cleared before each run so that each search sees only that run's output.
    hostkit::Workspace::instance().reset();
    EXPECT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Failure);
    EXPECT_NE(Messages().find("Output File: " + design() + "blinky.qpf_orig missing."), std::string::npos)
        << Messages();

    testing_support::write_file(design() + "blinky.qpf_orig", "");
    hostkit::Workspace::instance().reset();
    EXPECT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Failure);
    // With both project files present, the script stage is skipped, and the map stage then fails
    // on its missing report.
    EXPECT_NE(Messages().find("Skipping Translate Design phase."), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("File " + design() + "blinky.MAP.RPT does not exist."), std::string::npos)
        << Messages();

    // The map stage's state follows the script stage's, whatever its own file says.
    flow->AsProcessFlow().UpdateFlowState();
    // Stage 1's state follows stage 0's, whatever its own file says.
    EXPECT_EQ(Stage(1).FlowState(), Stage(0).FlowState());

    // Written in lower case: the flow still finds it as blinky.MAP.RPT, and the Read below shows
    // it was not overwritten.
    testing_support::write_file(design() + "blinky.map.rpt", "kept\n");
    hostkit::Workspace::instance().reset();
    // Without a project there are no options: the timing stage cannot run and counts as done.
    EXPECT_EQ(Run(hostkit::FlowRequest::run_all), eFlowRun_Success) << Messages();
    EXPECT_NE(Messages().find("Skipping Map Design phase."), std::string::npos) << Messages();
    EXPECT_EQ(Read("blinky.map.rpt"), "kept\n");
    // Only the fitter and the assembler run: the first two stages are skipped, and the timing
    // stage cannot run.
    EXPECT_EQ(Calls(), "quartus_fit blinky\nquartus_asm blinky --set=ON_CHIP_BITSTREAM_DECOMPRESSION=OFF\n");
}

} // namespace
} // namespace alteraflow
