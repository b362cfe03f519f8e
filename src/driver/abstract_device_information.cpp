/*
 * Tells whether this object answers to a service name, and sends automation member calls to the
 * pure-virtual getters declared in the header. A call enters DispatchMember with an identifier. A
 * fixed table pairs each identifier from 0x7AE53 to 0x7AE80 with one getter. An identifier the
 * table does not hold goes on unchanged to TAbstractSupportService. SupportsServiceName is layered
 * the same way: this layer's own name first, then the base class's answer. The only state is that
 * table, built once and shared by every object.
 */
#include "driver/abstract_device_information.h"

#include "platform/files.h"

namespace tarsen {

using namespace com;

// True for "DeviceInformation", as platform::SameTextIgnoringCase compares it; any other name is
// left to the support-service layer, so an object of this class also answers to each name its base
// accepts.
bool TAbstractDeviceInformation::SupportsServiceName(const std::string& name) {
    // The || stops early: the base is asked only when this layer's own name did not match.
    return platform::SameTextIgnoringCase(name, "DeviceInformation") ||
           TAbstractSupportService::SupportsServiceName(name);
}

// Returns the table's HRESULT when the identifier belongs to this layer, and otherwise whatever
// the support-service layer returns for it; params, result, excepInfo and argErr go unchanged to
// whichever layer takes the call.
HRESULT TAbstractDeviceInformation::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                                   EXCEPINFO* excepInfo, uint32_t* argErr) {
    // A function-local static, built on the first dispatch and then shared by every later call and
    // every object, since its entries name member functions rather than instances. The identifiers
    // run one apart, in the order the getters are declared in the header, forty-six in all; a new
    // getter needs an entry here as well as a declaration, or a call for it falls through to the
    // base.
    static const DispatchTable<TAbstractDeviceInformation> Members = {
        {0x7AE53, Member<&TAbstractDeviceInformation::GetIdCode>},
        {0x7AE54, Member<&TAbstractDeviceInformation::GetDeviceName>},
        {0x7AE55, Member<&TAbstractDeviceInformation::GetDeviceDescription>},
        {0x7AE56, Member<&TAbstractDeviceInformation::GetFamilyName>},
        {0x7AE57, Member<&TAbstractDeviceInformation::GetFamilyDescription>},
        {0x7AE58, Member<&TAbstractDeviceInformation::GetLibraryName>},
        {0x7AE59, Member<&TAbstractDeviceInformation::GetVendorPrimitiveLibraryName>},
        {0x7AE5A, Member<&TAbstractDeviceInformation::GetBaseName>},
        {0x7AE5B, Member<&TAbstractDeviceInformation::GetEquivalentGatesForBase>},
        {0x7AE5C, Member<&TAbstractDeviceInformation::GetMaxIOForBase>},
        {0x7AE5D, Member<&TAbstractDeviceInformation::GetPackageTypeId>},
        {0x7AE5E, Member<&TAbstractDeviceInformation::GetPackageTypeName>},
        {0x7AE5F, Member<&TAbstractDeviceInformation::GetPackageTypeDescription>},
        {0x7AE60, Member<&TAbstractDeviceInformation::GetPackageId>},
        {0x7AE61, Member<&TAbstractDeviceInformation::GetPackageName>},
        {0x7AE62, Member<&TAbstractDeviceInformation::GetPackageDescription>},
        {0x7AE63, Member<&TAbstractDeviceInformation::GetPackageDimensions>},
        {0x7AE64, Member<&TAbstractDeviceInformation::GetTemperatureGradeId>},
        {0x7AE65, Member<&TAbstractDeviceInformation::GetTemperatureGradeName>},
        {0x7AE66, Member<&TAbstractDeviceInformation::GetTemperatureGradeDescription>},
        {0x7AE67, Member<&TAbstractDeviceInformation::GetSpeedGradeId>},
        {0x7AE68, Member<&TAbstractDeviceInformation::GetSpeedGradeName>},
        {0x7AE69, Member<&TAbstractDeviceInformation::GetSpeedGradeDescription>},
        {0x7AE6A, Member<&TAbstractDeviceInformation::GetOptionDesignatorId>},
        {0x7AE6B, Member<&TAbstractDeviceInformation::GetOptionDesignatorName>},
        {0x7AE6C, Member<&TAbstractDeviceInformation::GetOptionDesignatorDescription>},
        {0x7AE6D, Member<&TAbstractDeviceInformation::GetBSDLFilename>},
        {0x7AE6E, Member<&TAbstractDeviceInformation::GetBSDLEntity>},
        {0x7AE6F, Member<&TAbstractDeviceInformation::GetVendorName>},
        {0x7AE70, Member<&TAbstractDeviceInformation::GetInstructionLength>},
        {0x7AE71, Member<&TAbstractDeviceInformation::GetDevicePinCount>},
        {0x7AE72, Member<&TAbstractDeviceInformation::GetDeviceIOCount>},
        {0x7AE73, Member<&TAbstractDeviceInformation::GetDevicePin>},
        {0x7AE74, Member<&TAbstractDeviceInformation::GetDownloadFileExtensions>},
        {0x7AE75, Member<&TAbstractDeviceInformation::GetDSPMultiplierCount>},
        {0x7AE76, Member<&TAbstractDeviceInformation::GetClockManagerCount>},
        {0x7AE77, Member<&TAbstractDeviceInformation::GetMemorySize>},
        {0x7AE78, Member<&TAbstractDeviceInformation::GetTerminationSupport>},
        {0x7AE79, Member<&TAbstractDeviceInformation::GetGlobalClockCount>},
        {0x7AE7A, Member<&TAbstractDeviceInformation::GetConfigMemorySize>},
        {0x7AE7B, Member<&TAbstractDeviceInformation::GetDiffPairCount>},
        {0x7AE7C, Member<&TAbstractDeviceInformation::GetHighSpeedDiffPairCount>},
        {0x7AE7D, Member<&TAbstractDeviceInformation::GetIOStandardCount>},
        {0x7AE7E, Member<&TAbstractDeviceInformation::GetIOStandard>},
        {0x7AE7F, Member<&TAbstractDeviceInformation::GetDeviceDisplayName>},
        {0x7AE80, Member<&TAbstractDeviceInformation::GetDeviceParameter>},
    };
    // An answer that tests false means the identifier is not in this table, and only then does the
    // call go below; an identifier listed here therefore hides the same one in the base.
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    // Qualified call: it runs the base version directly, where an unqualified call would come back
    // into this override through the virtual dispatch and never end.
    return TAbstractSupportService::DispatchMember(member, params, result, excepInfo, argErr);
}

} // namespace tarsen
