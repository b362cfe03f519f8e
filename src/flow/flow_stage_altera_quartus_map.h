// TFlowStage_Altera_QuartusMap ("Map Design"): quartus_map maps the design to vendor primitives. When
// Quartus synthesizes the design itself, its state follows the script stage and it only checks its file.
#pragma once

#include "flow/flow_stage_altera_abstract.h"

namespace tarsen {

class TFlowStage_Altera_QuartusMap : public TFlowStage_Altera_Abstract {
public:
    explicit TFlowStage_Altera_QuartusMap(com::IDispatch* ATarsenDriver);

    std::string ToolParameters() override { return ProjectName(); }
    TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) override;
    bool UpdateFlowState() override;

    std::string ProjectExtension;

private:
    TFlowStage_Altera_QuartusMap(com::IDispatch* ATarsenDriver, const std::string& AVersion);
};

} // namespace tarsen
