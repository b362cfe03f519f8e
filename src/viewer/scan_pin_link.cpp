/*
 * Builds the link for one scan pin and passes work on to its net links. The constructor reads the
 * pin number once and derives the numeric form from it. The other methods pass resets and
 * deactivation on to every net link the link holds.
 */
#include "viewer/scan_pin_link.h"

#include "viewer/design_links.h"

namespace tarsen {

// At least one digit is needed: "P12" gives "12", while "P", "P1A" and "12" all give "".
std::string NumberAfterLeadingP(const std::string& pinNumber) {
    if (pinNumber.size() < 2 || pinNumber[0] != 'P') return {};
    for (size_t i = 1; i < pinNumber.size(); ++i)
        if (pinNumber[i] < '0' || pinNumber[i] > '9') return {};
    return pinNumber.substr(1);
}

TScanPinLink::TScanPinLink(IScanPin scanPin, bool useFullPinNumberOnly, IDevicePin devicePin)
    : FScanPin(std::move(scanPin)), FDevicePin(std::move(devicePin)),
      FUseFullPinNumberOnly(useFullPinNumberOnly) {
    FPinNumber_Full = FScanPin.GetPinNumber();
    // If full numbers are forced, or the number is not "P" followed by digits, the numeric form is
    // the full number; "P12" becomes "12" only when that mode is off.
    const std::string numeric = FUseFullPinNumberOnly ? std::string() : NumberAfterLeadingP(FPinNumber_Full);
    FPinNumber_Numeric = numeric.empty() ? FPinNumber_Full : numeric;
}

TScanPinLink::~TScanPinLink() = default;

void TScanPinLink::ResetAllObjectsLiveHighlightValue() {
    for (const auto& link : NetLinks)
        link->ResetLiveHighlight();
}

void TScanPinLink::ClearNetLinks() {
    NetLinks.clear();
}

void TScanPinLink::DeActivateNetLinks() {
    for (const auto& link : NetLinks)
        link->DeActivate();
}

void TScanPinLink::SetUpdateEnabled(bool value) {
    FUpdateEnabled = value;
    if (!value) ResetAllObjectsLiveHighlightValue();
}

} // namespace tarsen
