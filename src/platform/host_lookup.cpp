#include "platform/host_lookup.h"

#include <dlfcn.h>

namespace platform {

void* FindHostEntryPoint(const std::string& module, const std::string& symbol) {
    // RTLD_NOLOAD: only a module the host already has; never load one on the plug-in's behalf.
    if (void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        void* found = dlsym(handle, symbol.c_str());
        dlclose(handle);
        if (found) return found;
    }
    return dlsym(RTLD_DEFAULT, symbol.c_str());
}

} // namespace platform

namespace platform {

com::DispatchPtr GetHostObject(const std::string& module, const std::string& symbol) {
    auto entry = reinterpret_cast<HostObjectEntry>(FindHostEntryPoint(module, symbol));
    if (!entry) return {};
    com::IDispatch* object = nullptr;
    if (entry(&object) < 0) return {};
    return com::DispatchPtr::Adopt(object);
}

} // namespace platform
