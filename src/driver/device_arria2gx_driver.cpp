#include "driver/device_arria2gx_driver.h"

namespace tarsen {

TDevice_Arria2GXDriver::TDevice_Arria2GXDriver(TDeviceKind kind) : TDeviceData(kind, ".VHD") {}

std::string TDevice_Arria2GXDriver::CoreGen_OutputExtension() {
    return ".VHD";
}

// Kind 0 is the Altera build flow and kind 1 the download stage; both arrive with the build-flow
// module. Until then every kind yields an empty flow, as the generic factory does.
com::DispatchPtr TDevice_Arria2GXDriver::CreateProcessFlow(int32_t Kind) {
    return TDeviceData::CreateProcessFlow(Kind);
}

} // namespace tarsen
