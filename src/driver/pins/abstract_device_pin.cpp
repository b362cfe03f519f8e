/*
 * Gives pin objects their host face: a service-name check and an identifier table that maps 25
 * identifiers to getters, plus Tarsen defaults. Each basic getter defaults to an empty string,
 * false, zero or an empty dispatch pointer. The three derived answers are built from virtual calls
 * to the basic getters, so a subclass that overrides only those gets consistent derived values.
 * Identifiers missing from the table fall through to the root dispatcher.
 */
#include "driver/pins/abstract_device_pin.h"

#include "platform/files.h"

namespace tarsen {

using namespace com;

// Accepts "DevicePin" through SameTextIgnoringCase, and otherwise defers to the root so the root's
// names still answer.
bool TAbstractDevicePin::SupportsServiceName(const std::string& name) {
    return platform::SameTextIgnoringCase(name, "DevicePin") ||
           TAbstractSupportService::SupportsServiceName(name);
}

HRESULT TAbstractDevicePin::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                           EXCEPINFO* excepInfo, uint32_t* argErr) {
    // Holds 25 entries, identifiers 0x7AEE5 to 0x7AEFD without gaps, one per getter the host layer
    // declares. It is built once and shared by every pin.
    static const DispatchTable<TAbstractDevicePin> Members = {
        {0x7AEE5, Member<&TAbstractDevicePin::GetPinNumber>},
        {0x7AEE6, Member<&TAbstractDevicePin::GetIOBank>},
        {0x7AEE7, Member<&TAbstractDevicePin::GetIsIOPin>},
        {0x7AEE8, Member<&TAbstractDevicePin::GetIsCLKPin>},
        {0x7AEE9, Member<&TAbstractDevicePin::GetIsVREFPin>},
        {0x7AEEA, Member<&TAbstractDevicePin::GetIsSpecialPin>},
        {0x7AEEB, Member<&TAbstractDevicePin::GetIOStandardCount>},
        {0x7AEEC, Member<&TAbstractDevicePin::GetIOStandard>},
        {0x7AEED, Member<&TAbstractDevicePin::GetIsInputOnlyPin>},
        {0x7AEEE, Member<&TAbstractDevicePin::GetIsDCIP_Pin>},
        {0x7AEEF, Member<&TAbstractDevicePin::GetIsDCIN_Pin>},
        {0x7AEF0, Member<&TAbstractDevicePin::GetIsDiffP_Pin>},
        {0x7AEF1, Member<&TAbstractDevicePin::GetIsDiffN_Pin>},
        {0x7AEF2, Member<&TAbstractDevicePin::GetIsHDiffP_Pin>},
        {0x7AEF3, Member<&TAbstractDevicePin::GetIsHDiffN_Pin>},
        {0x7AEF4, Member<&TAbstractDevicePin::GetIsTransmitDiffPin>},
        {0x7AEF5, Member<&TAbstractDevicePin::GetIsReceiveDiffPin>},
        {0x7AEF6, Member<&TAbstractDevicePin::GetIsClkDiffP_Pin>},
        {0x7AEF7, Member<&TAbstractDevicePin::GetIsClkDiffN_Pin>},
        {0x7AEF8, Member<&TAbstractDevicePin::GetIsDLLPin>},
        {0x7AEF9, Member<&TAbstractDevicePin::GetDifferentialId>},
        {0x7AEFA, Member<&TAbstractDevicePin::GetClkDifferentialId>},
        {0x7AEFB, Member<&TAbstractDevicePin::GetUniqueDifferentialID>},
        {0x7AEFC, Member<&TAbstractDevicePin::GetIsPosPinOfDiffPair>},
        {0x7AEFD, Member<&TAbstractDevicePin::GetIsNegPinOfDiffPair>},
    };
    // Invoke answers only for a listed identifier; any other goes to the root, so root-level
    // members stay reachable on a pin.
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    return TAbstractSupportService::DispatchMember(member, params, result, excepInfo, argErr);
}

std::string TTarsenAbstractDevicePin::GetPinNumber() {
    return "";
}
std::string TTarsenAbstractDevicePin::GetIOBank() {
    return "";
}
bool TTarsenAbstractDevicePin::GetIsIOPin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsCLKPin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsVREFPin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsSpecialPin() {
    return false;
}
int32_t TTarsenAbstractDevicePin::GetIOStandardCount() {
    // The count is zero, so GetIOStandard has no valid index and returns an empty pointer for any
    // argument.
    return 0;
}
DispatchPtr TTarsenAbstractDevicePin::GetIOStandard(int32_t) {
    return {};
}
bool TTarsenAbstractDevicePin::GetIsInputOnlyPin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsDCIP_Pin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsDCIN_Pin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsDiffP_Pin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsDiffN_Pin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsHDiffP_Pin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsHDiffN_Pin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsTransmitDiffPin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsReceiveDiffPin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsClkDiffP_Pin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsClkDiffN_Pin() {
    return false;
}
bool TTarsenAbstractDevicePin::GetIsDLLPin() {
    return false;
}
std::string TTarsenAbstractDevicePin::GetDifferentialId() {
    return "";
}
std::string TTarsenAbstractDevicePin::GetClkDifferentialId() {
    return "";
}

// Built from the three virtual getters, so overrides feed it. Example: bank "3", pair "L12P" and
// an empty clock pair give "3|L12P|", and the defaults give "||". The separators keep bank "1"
// with pair "23" apart from bank "12" with pair "3", as long as no name itself contains "|".
std::string TTarsenAbstractDevicePin::GetUniqueDifferentialID() {
    return GetIOBank() + "|" + GetDifferentialId() + "|" + GetClkDifferentialId();
}

// Stops at the first true flag; the transmit, receive and DLL flags are not consulted. With every
// default false, the answer is false.
bool TTarsenAbstractDevicePin::GetIsPosPinOfDiffPair() {
    return GetIsDiffP_Pin() || GetIsHDiffP_Pin() || GetIsDCIP_Pin() || GetIsClkDiffP_Pin();
}

// Mirrors the positive side over the same four pair kinds in the same order, so a pin that
// overrides a matching P/N pair of flags is classed consistently on both sides.
bool TTarsenAbstractDevicePin::GetIsNegPinOfDiffPair() {
    return GetIsDiffN_Pin() || GetIsHDiffN_Pin() || GetIsDCIN_Pin() || GetIsClkDiffN_Pin();
}

} // namespace tarsen
