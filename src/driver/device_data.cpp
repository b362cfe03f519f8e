#include "driver/device_data.h"

#include <stdexcept>

namespace tarsen {

TDeviceData::TDeviceData(TDeviceKind kind, const std::string& coreExt) : TTarsenDriver(coreExt), FKind(kind) {
    if (kind < 0 || kind >= kDeviceKindCount) throw std::out_of_range("device kind " + std::to_string(kind));
}

std::string TDeviceData::GetDeviceDescription() {
    return GetVendorName() + " " + GetFamilyName() + " " + GetDeviceName();
}

std::string TDeviceData::GetFamilyName() {
    return "Arria2GX";
}
std::string TDeviceData::GetFamilyDescription() {
    return "Arria II GX FPGA";
}
std::string TDeviceData::GetLibraryName() {
    return "Altera Arria II GX.IntLib";
}
int32_t TDeviceData::GetInstructionLength() {
    return 10;
}
bool TDeviceData::GetTerminationSupport() {
    return true;
}
int32_t TDeviceData::GetConfigMemorySize() {
    return 0;
}

bool TDeviceData::SupportsCPLD() {
    return false;
}
bool TDeviceData::SupportsFPGA() {
    return true;
}
bool TDeviceData::SupportsPROM() {
    return false;
}

} // namespace tarsen
