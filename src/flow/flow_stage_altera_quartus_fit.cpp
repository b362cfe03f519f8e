/*
 * Implements the Place and Route stage. The private constructor chooses equation or report files
 * by Quartus version. ExecuteStage removes the old fit report and runs quartus_fit through the
 * base class. When a runner is given, it then sends that runner the resource summary read from the
 * new report.
 */
#include "flow/flow_stage_altera_quartus_fit.h"

#include "flow/fit_resource_summary.h"
#include "platform/files.h"

namespace tarsen {

TFlowStage_Altera_QuartusFit::TFlowStage_Altera_QuartusFit(com::IDispatch* ATarsenDriver)
    : TFlowStage_Altera_QuartusFit(ATarsenDriver, InstalledQuartusVersion()) {}

TFlowStage_Altera_QuartusFit::TFlowStage_Altera_QuartusFit(com::IDispatch* ATarsenDriver,
                                                           const std::string& AVersion)
    : TFlowStage_Altera_Abstract(IsOldQuartusVersion(AVersion) ? ".MAP.EQN" : ".MAP.RPT",
                                 IsOldQuartusVersion(AVersion) ? ".FIT.EQN" : ".FIT.RPT", ".FIT.RPT",
                                 "Place and Route", "&Place and Route", "Place & Route", "Quartus_Fit",
                                 ATarsenDriver, AVersion) {}

TFlowRunResult TFlowStage_Altera_QuartusFit::ExecuteStage(IProcessFlowRunner Runner) {
    // A report left by an earlier run must not be read as this run's.
    const std::string report = platform::ChangeFileExt(FBasePath, ".Fit.Rpt");
    // For example, base "top.vhd" names "top.Fit.Rpt". The lookup ignores case, so "TOP.FIT.RPT"
    // is removed too.
    DeleteFileIgnoringCase(report);
    const TFlowRunResult result = TFlowStage_Altera_Abstract::ExecuteStage(Runner);
    // The summary is sent whatever the run returned, even after a failure.
    if (Runner.Assigned()) SendSummary(Runner, ReadFitResourceSummary(report));
    return result;
}

} // namespace tarsen
