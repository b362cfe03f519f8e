/*
 * Answers the pin object interface from one row of a pin table, which is found once at
 * construction from the pin set and the row index and then kept as a pointer. Text answers copy
 * the row's fixed name fields, and flags test single option bits. The pin's standards are handed
 * out as the shared I/O-standard objects.
 */
#include "driver/pins/device_pin_data.h"

#include "driver/pins/device_io_standard_data.h"

#include <stdexcept>
#include <string>

namespace tarsen {

namespace {
// An index outside 0 to PinCount - 1 throws instead of pointing outside the rows; index 5 in a set
// of 4 pins gives "pin 5 outside a table of 4".
const TPinParameters* RowOf(TDevicePinSet pinSet, int32_t index) {
    const TPinSetParameters& set = PinSet(pinSet);
    if (index < 0 || index >= set.PinCount)
        throw std::out_of_range("pin " + std::to_string(index) + " outside a table of " +
                                std::to_string(set.PinCount));
    return &set.Pins[index];
}
} // namespace

// Because the row is resolved here, a bad index fails at construction, and the accessors below
// never check it again.
TDevicePinData::TDevicePinData(TDevicePinSet pinSet, int32_t index)
    : FPinSet(pinSet), FIndex(index), FRow(RowOf(pinSet, index)) {}

std::string TDevicePinData::GetPinNumber() {
    return Row().PinNumber;
}
std::string TDevicePinData::GetIOBank() {
    return Row().Bank;
}
bool TDevicePinData::GetIsIOPin() {
    return Option(ePinOption_IO);
}
bool TDevicePinData::GetIsCLKPin() {
    return Option(ePinOption_CLK);
}
bool TDevicePinData::GetIsVREFPin() {
    return Option(ePinOption_VREF);
}
bool TDevicePinData::GetIsSpecialPin() {
    return Option(ePinOption_Special);
}
int32_t TDevicePinData::GetIOStandardCount() {
    return IOStandardCountOf(Row().Standards);
}
// Index counts only the standards this pin accepts; for a pin with kSetE, Index 0 gives sPCML25.
com::DispatchPtr TDevicePinData::GetIOStandard(int32_t Index) {
    return IOStandardOf(Row().Standards, Index);
}
bool TDevicePinData::GetIsInputOnlyPin() {
    return Option(ePinOption_InputOnly);
}
bool TDevicePinData::GetIsDCIP_Pin() {
    return Option(ePinOption_DCIP);
}
bool TDevicePinData::GetIsDCIN_Pin() {
    return Option(ePinOption_DCIN);
}
bool TDevicePinData::GetIsDiffP_Pin() {
    return Option(ePinOption_DiffP);
}
bool TDevicePinData::GetIsDiffN_Pin() {
    return Option(ePinOption_DiffN);
}
bool TDevicePinData::GetIsHDiffP_Pin() {
    return Option(ePinOption_HDiffP);
}
bool TDevicePinData::GetIsHDiffN_Pin() {
    return Option(ePinOption_HDiffN);
}
bool TDevicePinData::GetIsTransmitDiffPin() {
    return Option(ePinOption_TransmitDiff);
}
bool TDevicePinData::GetIsReceiveDiffPin() {
    return Option(ePinOption_ReceiveDiff);
}
bool TDevicePinData::GetIsClkDiffP_Pin() {
    return Option(ePinOption_ClkDiffP);
}
bool TDevicePinData::GetIsClkDiffN_Pin() {
    return Option(ePinOption_ClkDiffN);
}
bool TDevicePinData::GetIsDLLPin() {
    return Option(ePinOption_DLL);
}
std::string TDevicePinData::GetDifferentialId() {
    return Row().DiffId;
}
std::string TDevicePinData::GetClkDifferentialId() {
    return Row().ClkDiffId;
}

} // namespace tarsen
