// Holder of a host project, called by member identifier.
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

class IProject : public THostObject {
public:
    using THostObject::THostObject;

    void AddGeneratedFile(const std::string& fullPath) const { Call(0x7A158, fullPath); }
    std::string FullPath() const { return Call<std::string>(0x7A15E); }
    std::string UserIdText() const { return Call<std::string>(0x7A171); }
    // The project that owns this one; empty when it has none.
    IProject OwnerProject() const { return IProject(Call<com::DispatchPtr>(0x7A1A6)); }
};

} // namespace tarsen
