// The host's device manager ("GetDeviceManager" of the host library "TarsenManager.dll"), its family
// manager and the family records with their parameters. Each holder may be empty.
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

class IDeviceFamily : public THostObject {
public:
    using THostObject::THostObject;

    std::string ParameterText(const std::string& name) const { return Call<std::string>(0x7B0AF, name); }
    bool HasParameter(const std::string& name) const { return Call<bool>(0x7B0B8, name); }
    // The parameter read as a boolean, as the host reads it (false when absent).
    bool ParameterBoolean(const std::string& name) const { return Call<bool>(0x7B0B0, name); }
    // The parameter read as an integer; asked only when HasIntegerParameter holds.
    int32_t ParameterInteger(const std::string& name) const { return Call<int32_t>(0x7B0B1, name); }
    bool HasIntegerParameter(const std::string& name) const { return Call<bool>(0x7B0B9, name); }
};

class IFamilyManager : public THostObject {
public:
    using THostObject::THostObject;

    // The family record of that name; empty when the host knows no such family.
    IDeviceFamily FamilyByName(const std::string& name) const {
        return IDeviceFamily(Call<com::DispatchPtr>(0x7B0BC, name));
    }
};

class IDeviceManager : public THostObject {
public:
    using THostObject::THostObject;

    IFamilyManager FamilyManager() const { return IFamilyManager(Call<com::DispatchPtr>(0x7B0CE)); }
};

// The host's device manager, asked of the host on every call; empty without one.
IDeviceManager HostDeviceManager();
// The family record of `familyName`; empty without a device manager, a family manager or such a family.
IDeviceFamily HostDeviceFamily(const std::string& familyName);

} // namespace tarsen
