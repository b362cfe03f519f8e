/*
 * Forwards each JTAG operation to a free routine, passing the base name or the driver's own
 * dispatch together with the channel and chain index of this driver's device. CreateProcessFlow
 * builds its own flow objects for kinds 0 and 1 and leaves every other kind to the inherited
 * factory.
 */
#include "driver/device_arria2gx_driver.h"

#include "flow/flow_stage_download.h"
#include "flow/process_flow_altera_fpga.h"
#include "jtag/device_register.h"
#include "jtag/device_state.h"
#include "jtag/program_bitstream.h"

namespace tarsen {

TDevice_Arria2GXDriver::TDevice_Arria2GXDriver(TDeviceKind kind) : TDeviceData(kind, ".VHD") {}

bool TDevice_Arria2GXDriver::ResetDevice() {
    return ResetConfiguration(GetBaseName(), DeviceChannel(), DeviceChainIndex());
}

int16_t TDevice_Arria2GXDriver::GetDeviceState() {
    return static_cast<int16_t>(QueryDeviceState(GetBaseName(), DeviceChannel(), DeviceChainIndex()));
}

int32_t TDevice_Arria2GXDriver::ProgramDevice(const std::string& FileName) {
    // The driver's own dispatch, wrapped as a THostObject, goes to the programming routine along
    // with the file name and the JTAG position.
    return ProgramBitstream(THostObject(AsDispatch()), FileName, DeviceChannel(), DeviceChainIndex());
}

uint32_t TDevice_Arria2GXDriver::ReadUserCode() {
    return static_cast<uint32_t>(ReadJTagUserCode(DeviceChannel(), DeviceChainIndex()));
}

// Kind 0 is the Altera build flow, kind 1 the download stage for ".RBF" files.
com::DispatchPtr TDevice_Arria2GXDriver::CreateProcessFlow(int32_t Kind) {
    if (Kind == 0) {
        auto flow = TAbstractProcessFlow::Create<TProcessFlow_AlteraFPGA>(AsDispatch());
        return com::DispatchPtr(flow->AsDispatch());
    }
    if (Kind == 1) {
        auto stage = TAbstractProcessFlow::Create<TFlowStage_DownloadFPGA>(".RBF", AsDispatch());
        return com::DispatchPtr(stage->AsDispatch());
    }
    // Any kind other than 0 or 1 falls through to the inherited implementation.
    return TDeviceData::CreateProcessFlow(Kind);
}

} // namespace tarsen
