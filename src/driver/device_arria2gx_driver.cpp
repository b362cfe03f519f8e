#include "driver/device_arria2gx_driver.h"

#include "jtag/device_register.h"
#include "jtag/device_state.h"
#include "jtag/program_bitstream.h"

namespace tarsen {

TDevice_Arria2GXDriver::TDevice_Arria2GXDriver(TDeviceKind kind) : TDeviceData(kind, ".VHD") {}

std::string TDevice_Arria2GXDriver::CoreGen_OutputExtension() {
    return ".VHD";
}

bool TDevice_Arria2GXDriver::ResetDevice() {
    return ResetConfiguration(GetBaseName(), DeviceChannel(), DeviceChainIndex());
}

int16_t TDevice_Arria2GXDriver::GetDeviceState() {
    return static_cast<int16_t>(QueryDeviceState(GetBaseName(), DeviceChannel(), DeviceChainIndex()));
}

int32_t TDevice_Arria2GXDriver::ProgramDevice(const std::string& FileName) {
    return ProgramBitstream(THostObject(AsDispatch()), FileName, DeviceChannel(), DeviceChainIndex());
}

uint32_t TDevice_Arria2GXDriver::ReadUserCode() {
    return static_cast<uint32_t>(ReadJTagUserCode(DeviceChannel(), DeviceChainIndex()));
}

// Kind 0 is the Altera build flow and kind 1 the download stage; both arrive with the build-flow
// module. Until then every kind yields an empty flow, as the generic factory does.
com::DispatchPtr TDevice_Arria2GXDriver::CreateProcessFlow(int32_t Kind) {
    return TDeviceData::CreateProcessFlow(Kind);
}

} // namespace tarsen
