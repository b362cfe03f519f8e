// I/O-standard objects as the host sees them.
//
//   TAbstractDeviceIOStandard        host layer: the members 7AEDF to 7AEE4 and the support-service name
//                                    "DeviceIOStandard"; unknown identifiers go down to the root
//   TTarsenAbstractDeviceIOStandard  names from the shared vocabulary at the place GetStandardIndex
//                                    answers; no slews, no drives
#pragma once

#include "root/abstract_support_service.h"

#include <string>

namespace tarsen {

class TAbstractDeviceIOStandard : public TAbstractSupportService {
public:
    virtual std::string GetDisplayName() = 0;
    virtual std::string GetParamName() = 0;
    virtual int32_t GetSlewCount() = 0;
    virtual std::string GetSlewValue(int32_t Index) = 0;
    virtual int32_t GetDriveCount() = 0;
    virtual std::string GetDriveStrength(int32_t Index) = 0;

    bool SupportsServiceName(const std::string& name) override;

protected:
    com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) override;
};

class TTarsenAbstractDeviceIOStandard : public TAbstractDeviceIOStandard {
public:
    // May be freed while references are still counted: the count is cleared before the root's check,
    // which runs after this class is gone and so cannot ask it.
    ~TTarsenAbstractDeviceIOStandard() override { FRefCount = 0; }

    std::string GetDisplayName() override;
    std::string GetParamName() override;
    int32_t GetSlewCount() override;
    std::string GetSlewValue(int32_t Index) override;
    int32_t GetDriveCount() override;
    std::string GetDriveStrength(int32_t Index) override;

protected:
    // Place of the standard in the shared vocabulary.
    virtual int32_t GetStandardIndex() = 0;
};

} // namespace tarsen
