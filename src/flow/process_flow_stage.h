// TProcessFlowStage: a leaf of a process flow that does one piece of work (ExecuteStage).
#pragma once

#include "flow/tarsen_abstract_process_flow.h"
#include "flow/tarsen_driver_holder.h"

#include <string>
#include <vector>

namespace tarsen {

class TProcessFlowStage : public TTarsenAbstractProcessFlow {
public:
    using TTarsenAbstractProcessFlow::TTarsenAbstractProcessFlow;

    bool CanRun() override { return true; }
    bool IsCategory() override { return false; }
    int32_t GetChildStageCount() override { return 0; }
    IProcessFlow GetChildStage(int32_t) override { return {}; }
    void ClearChildren() override {}
    void AddChildStage(IProcessFlow) override {}
    bool UpdateFlowState() override;

    // The stage's own work. Must answer Cancelled, Failure or Success.
    virtual TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) = 0;
    virtual ITarsenDriver StageDriver() { return {}; }
    virtual std::string StageToolVersion() { return ""; }
    // Fills the command and script lists (either may be absent); answers whether any was produced.
    virtual bool BuildCommandLines(std::vector<std::string>* Cmd, std::vector<std::string>* Scr,
                                   bool& ReadOnly, bool ReplaceMacros);

    // The flags of the request do not change a stage's work.
    TFlowRunResult PerformRun(IProcessFlowRunner Runner, bool ForceDependencies, bool WholeStage,
                              bool ForceThis) override;
};

} // namespace tarsen
