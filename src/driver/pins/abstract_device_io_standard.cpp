/*
 * Gives I/O-standard objects their host face: a service-name check and an identifier table for six
 * getters. The Tarsen defaults read both names from the shared vocabulary and report no slew rates
 * or drive strengths.
 */
#include "driver/pins/abstract_device_io_standard.h"

#include "driver/pins/data/io_standard_table.h"
#include "platform/files.h"

namespace tarsen {

using namespace com;

// Accepts "DeviceIOStandard" through SameTextIgnoringCase, and otherwise defers to the root so the
// root's own names still answer.
bool TAbstractDeviceIOStandard::SupportsServiceName(const std::string& name) {
    return platform::SameTextIgnoringCase(name, "DeviceIOStandard") ||
           TAbstractSupportService::SupportsServiceName(name);
}

HRESULT TAbstractDeviceIOStandard::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                                  EXCEPINFO* excepInfo, uint32_t* argErr) {
    // Built on the first call and shared by every instance; for an identifier not listed, Invoke
    // returns empty and the root handles it.
    static const DispatchTable<TAbstractDeviceIOStandard> Members = {
        {0x7AEDF, Member<&TAbstractDeviceIOStandard::GetDisplayName>},
        {0x7AEE0, Member<&TAbstractDeviceIOStandard::GetParamName>},
        {0x7AEE1, Member<&TAbstractDeviceIOStandard::GetSlewCount>},
        {0x7AEE2, Member<&TAbstractDeviceIOStandard::GetSlewValue>},
        {0x7AEE3, Member<&TAbstractDeviceIOStandard::GetDriveCount>},
        {0x7AEE4, Member<&TAbstractDeviceIOStandard::GetDriveStrength>},
    };
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    return TAbstractSupportService::DispatchMember(member, params, result, excepInfo, argErr);
}

std::string TTarsenAbstractDeviceIOStandard::GetDisplayName() {
    // An index outside the vocabulary yields an empty string through the range check in
    // IOStandardDisplayName.
    return IOStandardDisplayName(GetStandardIndex());
}
std::string TTarsenAbstractDeviceIOStandard::GetParamName() {
    return IOStandardParamName(GetStandardIndex());
}
int32_t TTarsenAbstractDeviceIOStandard::GetSlewCount() {
    // With a count of zero no index is valid, so GetSlewValue ignores its argument and returns an
    // empty string.
    return 0;
}
std::string TTarsenAbstractDeviceIOStandard::GetSlewValue(int32_t) {
    return "";
}
int32_t TTarsenAbstractDeviceIOStandard::GetDriveCount() {
    return 0;
}
std::string TTarsenAbstractDeviceIOStandard::GetDriveStrength(int32_t) {
    return "";
}

} // namespace tarsen
