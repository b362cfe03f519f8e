// TFlowStage_Altera_QuartusFit ("Place and Route"): quartus_fit places and routes the mapped design;
// its report's resource summary goes to the host's runner.
#pragma once

#include "flow/flow_stage_altera_abstract.h"

namespace tarsen {

class TFlowStage_Altera_QuartusFit : public TFlowStage_Altera_Abstract {
public:
    explicit TFlowStage_Altera_QuartusFit(com::IDispatch* ATarsenDriver);

    std::string ToolParameters() override { return ProjectName(); }
    TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) override;

private:
    TFlowStage_Altera_QuartusFit(com::IDispatch* ATarsenDriver, const std::string& AVersion);
};

} // namespace tarsen
