// TDevice_Arria2GXDriver: the concrete driver handed to the host, one per variant index. Binds the
// device kind and the core extension ".VHD"; the JTAG device operations and the flow factory are its own.
#pragma once

#include "driver/device_data.h"

namespace tarsen {

class TDevice_Arria2GXDriver : public TDeviceData {
public:
    explicit TDevice_Arria2GXDriver(TDeviceKind kind);

    // JTAG device operations on the device the host placed this driver on.
    bool ResetDevice() override;
    int16_t GetDeviceState() override;
    int32_t ProgramDevice(const std::string& FileName) override;
    uint32_t ReadUserCode() override;

protected:
    com::DispatchPtr CreateProcessFlow(int32_t Kind) override;
};

} // namespace tarsen
