// TScanPinLink: one scan pin of the device as the pins panel holds it, with the driver's pin of the
// same number, its live-update flag, the value seen at the last tick and what the design links fill in.
#pragma once

#include "viewer/scan_pin_holders.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarsen {

class TNetLink;

// "P" followed by a decimal integer (digits only): the part after the "P"; otherwise "".
std::string NumberAfterLeadingP(const std::string& pinNumber);

class TScanPinLink {
public:
    TScanPinLink(IScanPin scanPin, bool useFullPinNumberOnly, IDevicePin devicePin);
    ~TScanPinLink();
    TScanPinLink(const TScanPinLink&) = delete;
    TScanPinLink& operator=(const TScanPinLink&) = delete;

    const IScanPin& ScanPin() const { return FScanPin; }
    const IDevicePin& DevicePin() const { return FDevicePin; }
    const std::string& PinNumber_Full() const { return FPinNumber_Full; }
    const std::string& PinNumber_Numeric() const { return FPinNumber_Numeric; }

    bool UpdateEnabled() const { return FUpdateEnabled; }
    // Turning live update off also clears what this pin highlights in the linked designs.
    void SetUpdateEnabled(bool value);
    // Clears what this pin shows in the linked designs: PCB highlights to 0, schematic texts to empty.
    void ResetAllObjectsLiveHighlightValue();
    // The net links (design_links.h: adding them, which nets qualify, what they update).
    std::vector<std::unique_ptr<TNetLink>> NetLinks;
    void ClearNetLinks();
    // Tells each net link to deactivate, which does nothing.
    void DeActivateNetLinks();

    int32_t LastValue = -1;
    void* TreeNode = nullptr; // the pin's row of the list, owned by the list
    std::string NetName_FPGA, NetName_PCB;
    std::string PortDirection, IOStandard, SlewRate, DriveStrength;

private:
    bool FUpdateEnabled = true;
    IScanPin FScanPin;
    IDevicePin FDevicePin;
    bool FUseFullPinNumberOnly;
    // The scan pin's number never changes while the link lives: read once.
    std::string FPinNumber_Full, FPinNumber_Numeric;
};

} // namespace tarsen
