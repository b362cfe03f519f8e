/*
 * Binds a stage to one uncounted driver pointer. StageDriver wraps it anew on each call, and
 * StageToolVersion looks the version up by the driver's vendor name.
 */
#include "flow/flow_stage_with_driver.h"

#include "flow/toolchain.h"

namespace tarsen {

TFlowStage_WithDriver::TFlowStage_WithDriver(com::IDispatch* ADriver, const std::string& AName,
                                             const std::string& ACaption, const std::string& ADescription)
    : TProcessFlowStage(AName, ACaption, ADescription), FDriver(ADriver) {}

ITarsenDriver TFlowStage_WithDriver::StageDriver() {
    return ITarsenDriver(FDriver);
}

std::string TFlowStage_WithDriver::StageToolVersion() {
    ITarsenDriver driver = StageDriver();
    // With no driver there is no vendor to ask, so the version is empty.
    if (!driver.Assigned()) return "";
    return VendorToolVersion(driver.GetVendorName());
}

} // namespace tarsen
