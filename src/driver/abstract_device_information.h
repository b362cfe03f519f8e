// Host layer of the device-information members (identifiers 7AE53 to 7AE80): declares them and
// dispatches them; identifiers it does not know go down to the support-service layer.
#pragma once

#include "platform/com_ptr.h"
#include "root/abstract_support_service.h"

#include <string>

namespace tarsen {

// Abstract, because every getter is pure virtual: only a subclass that defines all forty-six can
// be created. DispatchMember reaches them through the virtual table, so a dispatched call lands on
// the subclass's own definition.
class TAbstractDeviceInformation : public TAbstractSupportService {
public:
    virtual uint32_t GetIdCode() = 0;
    virtual std::string GetDeviceName() = 0;
    virtual std::string GetDeviceDescription() = 0;
    virtual std::string GetFamilyName() = 0;
    virtual std::string GetFamilyDescription() = 0;
    virtual std::string GetLibraryName() = 0;
    virtual std::string GetVendorPrimitiveLibraryName() = 0;
    virtual std::string GetBaseName() = 0;
    virtual int32_t GetEquivalentGatesForBase() = 0;
    virtual int32_t GetMaxIOForBase() = 0;
    virtual std::string GetPackageTypeId() = 0;
    virtual std::string GetPackageTypeName() = 0;
    virtual std::string GetPackageTypeDescription() = 0;
    virtual std::string GetPackageId() = 0;
    virtual std::string GetPackageName() = 0;
    virtual std::string GetPackageDescription() = 0;
    virtual std::string GetPackageDimensions() = 0;
    virtual std::string GetTemperatureGradeId() = 0;
    virtual std::string GetTemperatureGradeName() = 0;
    virtual std::string GetTemperatureGradeDescription() = 0;
    virtual std::string GetSpeedGradeId() = 0;
    virtual std::string GetSpeedGradeName() = 0;
    virtual std::string GetSpeedGradeDescription() = 0;
    virtual std::string GetOptionDesignatorId() = 0;
    virtual std::string GetOptionDesignatorName() = 0;
    virtual std::string GetOptionDesignatorDescription() = 0;
    virtual std::string GetBSDLFilename() = 0;
    // Unlike the string and number getters around it, this one and GetDevicePin and GetIOStandard
    // hand back a com::DispatchPtr rather than a plain value.
    virtual com::DispatchPtr GetBSDLEntity() = 0;
    virtual std::string GetVendorName() = 0;
    virtual int32_t GetInstructionLength() = 0;
    virtual int32_t GetDevicePinCount() = 0;
    virtual int32_t GetDeviceIOCount() = 0;
    // Takes an index and sits beside GetDevicePinCount; the interface sets no range for Index, so
    // what an index outside the count gives is up to each implementation.
    virtual com::DispatchPtr GetDevicePin(int32_t Index) = 0;
    virtual std::string GetDownloadFileExtensions() = 0;
    virtual int32_t GetDSPMultiplierCount() = 0;
    virtual int32_t GetClockManagerCount() = 0;
    virtual int32_t GetMemorySize() = 0;
    virtual bool GetTerminationSupport() = 0;
    virtual int32_t GetGlobalClockCount() = 0;
    virtual int32_t GetConfigMemorySize() = 0;
    virtual int32_t GetDiffPairCount() = 0;
    virtual int32_t GetHighSpeedDiffPairCount() = 0;
    virtual int32_t GetIOStandardCount() = 0;
    // Indexed like GetDevicePin and paired with GetIOStandardCount in the same way; the range of
    // Index is again the implementation's to decide.
    virtual com::DispatchPtr GetIOStandard(int32_t Index) = 0;
    virtual std::string GetDeviceDisplayName() = 0;
    // Looked up by name rather than by index; the interface leaves what an unknown name returns to
    // the subclass.
    virtual std::string GetDeviceParameter(const std::string& Name) = 0;

    // Adds "DeviceInformation" to the chain of names; a subclass that overrides it again must call
    // this version, as TAbstractTarsenDriver does, to keep both this name and the base's.
    bool SupportsServiceName(const std::string& name) override;

protected:
    // Protected entry point of the layered dispatch: a subclass puts its own table in front and
    // then calls this version for identifiers it does not know.
    com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) override;
};

} // namespace tarsen
