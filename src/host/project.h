// Holder of a host project, called by member identifier.
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

// A document of a project; its file name (7A26B) is the full path of its file.
inline std::string DocumentFileName(const THostObject& document) {
    return document.Call<std::string>(0x7A26B);
}

class IProject : public THostObject {
public:
    using THostObject::THostObject;

    void AddGeneratedFile(const std::string& fullPath) const { Call(0x7A158, fullPath); }
    std::string FullPath() const { return Call<std::string>(0x7A15E); }
    std::string UserIdText() const { return Call<std::string>(0x7A171); }
    int32_t DocumentCount() const { return Call<int32_t>(0x7A14F); }
    THostObject Document(int32_t index) const { return THostObject(Call<com::DispatchPtr>(0x7A147, index)); }
    // The project that owns this one; empty when it has none.
    IProject OwnerProject() const { return IProject(Call<com::DispatchPtr>(0x7A1A6)); }
};

} // namespace tarsen
