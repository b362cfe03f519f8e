/*
 * Gives a leaf stage its flow state, its empty default command lines and its run. The state comes
 * from its output's presence and date against its dependencies, and a run executes the stage and
 * then adds its reports.
 */
#include "flow/process_flow_stage.h"

namespace tarsen {

bool TProcessFlowStage::UpdateFlowState() {
    const TProcessFlowState old = FFlowState;
    if (!ThisStage_OutputExists())
        FFlowState = eFlowState_Missing;
    else if (!DependenciesUpToDate() || !DependencyOutputsExist())
        FFlowState = eFlowState_OutOfDate;
    else if (ThisStage_DateTimeUpdated() >= DependencyDateTime())
        FFlowState = eFlowState_UpToDate;
    else
        FFlowState = eFlowState_OutOfDate;
    return FFlowState != old;
}

bool TProcessFlowStage::BuildCommandLines(std::vector<std::string>*, std::vector<std::string>*,
                                          bool& ReadOnly, bool) {
    ReadOnly = true;
    return false;
}

TFlowRunResult TProcessFlowStage::PerformRun(IProcessFlowRunner Runner, bool, bool, bool) {
    const TFlowRunResult result = ExecuteStage(Runner);
    // Reports are added whatever the result, including failure or cancel.
    AddReportsToProject();
    return result;
}

} // namespace tarsen
