#include "flow/flow_stage_with_driver.h"

namespace tarsen {

TFlowStage_WithDriver::TFlowStage_WithDriver(com::IDispatch* ADriver, const std::string& AName,
                                             const std::string& ACaption, const std::string& ADescription)
    : TProcessFlowStage(AName, ACaption, ADescription), FDriver(ADriver) {}

ITarsenDriver TFlowStage_WithDriver::StageDriver() {
    return ITarsenDriver(FDriver);
}

std::string TFlowStage_WithDriver::StageToolVersion() {
    // The toolchain lookup (vendor-tool manager, accepted versions) is not part of this module yet: no
    // version can be determined, which the stages read as "unknown".
    return "";
}

} // namespace tarsen
