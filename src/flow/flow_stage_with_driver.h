// TFlowStage_WithDriver: a stage bound to one driver object, which it holds without counting.
#pragma once

#include "flow/process_flow_stage.h"

namespace tarsen {

class TFlowStage_WithDriver : public TProcessFlowStage {
public:
    TFlowStage_WithDriver(com::IDispatch* ADriver, const std::string& AName, const std::string& ACaption,
                          const std::string& ADescription);

    ITarsenDriver StageDriver() override;
    // The version of the vendor tools named by the driver's vendor.
    std::string StageToolVersion() override;

protected:
    com::IDispatch* FDriver; // not counted: the driver outlives its flows
};

} // namespace tarsen
