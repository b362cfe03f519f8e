/*
 * Implements the Timing Analysis stage, which runs either quartus_tan or quartus_sta.
 * TimeQuestChosen decides on each call from the device family, the installed version number and
 * the script stage's options. OutputExtension, ToolParameters and ExecuteStage each call it, so
 * they agree as long as those inputs do not change between calls. CanRun reads this stage's own
 * option set, and a skipped stage returns success without running. When TimeQuest is chosen,
 * ExecuteStage switches the tool, report name and report extensions. It then deletes the old
 * report, runs the base stage and sends the summary.
 */
#include "flow/flow_stage_altera_quartus_tan.h"

#include "flow/timing_summary.h"
#include "flow/toolchain.h"
#include "jtag/jtag_holders.h"
#include "platform/files.h"

namespace tarsen {

namespace {
// Families whose Quartus support has no classic analyzer.
constexpr const char* kTimeQuestOnlyFamilies[] = {"ArriaGX", "Cyclone4E", "Cyclone4GX"};
} // namespace

TFlowStage_Altera_QuartusTan::TFlowStage_Altera_QuartusTan(
    com::IDispatch* ATarsenDriver, TFlowStage_Altera_MakeScriptFile* AMakeScriptFile_Stage)
    : TFlowStage_Altera_QuartusTan(ATarsenDriver, AMakeScriptFile_Stage, InstalledQuartusVersion()) {}

TFlowStage_Altera_QuartusTan::TFlowStage_Altera_QuartusTan(
    com::IDispatch* ATarsenDriver, TFlowStage_Altera_MakeScriptFile* AMakeScriptFile_Stage,
    const std::string& AVersion)
    : TFlowStage_Altera_Abstract(IsOldQuartusVersion(AVersion) ? ".FIT.EQN" : ".FIT.RPT", ".TAN.RPT",
                                 ".TAN.RPT", "Timing Analysis", "Timing &Analysis", "Timing Analysis",
                                 "Quartus_Tan", ATarsenDriver, AVersion),
      FMakeScriptFile_Stage(AMakeScriptFile_Stage),
      FMakeScriptFile_Held(AMakeScriptFile_Stage ? AMakeScriptFile_Stage->AsProcessFlow() : IProcessFlow()) {}

bool TFlowStage_Altera_QuartusTan::CanRun() {
    const TFPGAOption_Abstract* skip = Options->GetOption("Skip Timing Analysis");
    // A missing option gives false, so the stage never runs without its option. Any case of "True"
    // skips the stage.
    return skip && !platform::SameTextIgnoringCase(skip->GetValue(), "True");
}

bool TFlowStage_Altera_QuartusTan::TimeQuestChosen() {
    const ITarsenDriver driver = StageDriver();
    if (driver.Assigned()) {
        const ITarsenDevice device(driver.GetTarsenDevice());
        if (device.Assigned()) {
            const std::string family = device.FamilyName();
            // The device family is checked first. A match returns true before the version or
            // options are looked at.
            for (const char* only : kTimeQuestOnlyFamilies)
                if (platform::SameTextIgnoringCase(family, only)) return true;
        }
    }
    // For example, 11.0 chooses TimeQuest whatever the option says, while 10.0 itself falls
    // through to the option.
    if (QuartusVersionNumber() > 10.0) return true;
    const TFPGAOption_Abstract* option =
        FMakeScriptFile_Stage ? FMakeScriptFile_Stage->FindOption("Use TimeQuest Timing Analyzer") : nullptr;
    // Here the value must be exactly "True", with case counting, unlike the check in CanRun.
    return option && option->GetValue() == "True";
}

std::string TFlowStage_Altera_QuartusTan::OutputExtension() {
    return TimeQuestChosen() ? ".STA.RPT" : ".TAN.RPT";
}

std::string TFlowStage_Altera_QuartusTan::ToolParameters() {
    const std::string project = ProjectName();
    // For example, project "top" with TimeQuest gives "top --sdc=top_sta.sdc".
    return TimeQuestChosen() ? project + " --sdc=" + project + "_sta.sdc" : project;
}

void TFlowStage_Altera_QuartusTan::ProjectChanged(const std::string& ProjectPath) {
    TFlowStage_Altera_Abstract::ProjectChanged(ProjectPath);
    // The flow state is recomputed once the base class has reloaded the options for the new
    // project.
    UpdateFlowState();
}

TFlowRunResult TFlowStage_Altera_QuartusTan::ExecuteStage(IProcessFlowRunner Runner) {
    // A stage that is skipped counts as done, so the assembler after it proceeds.
    if (!CanRun()) return eFlowRun_Success;
    std::string report = platform::ChangeFileExt(FBasePath, ".tan.rpt");
    const bool timeQuest = TimeQuestChosen();
    if (timeQuest) {
        // Both the tool's name and its path are switched, and the path is looked up again from the
        // vendor tool list.
        ApplicationName = "Quartus_Sta";
        ApplicationPath = FindVendorTool(eVendor_Altera, "Quartus_Sta");
        report = platform::ChangeFileExt(FBasePath, ".sta.rpt");
        // Only the TimeQuest report is listed, which replaces the ".TAN.RPT" set by the
        // constructor.
        FReportExtensions = {".STA.RPT"};
    }
    DeleteFileIgnoringCase(report);
    const TFlowRunResult result = TFlowStage_Altera_Abstract::ExecuteStage(Runner);
    // The summary is read from the new report even when the run failed.
    SendSummary(Runner, ReadTimingSummary(report, timeQuest ? eTimingReader_TimeQuest : eTimingReader_Classic,
                                          QuartusVersionNumber()));
    return result;
}

} // namespace tarsen
