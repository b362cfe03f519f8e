#include "platform/host_lookup.h"

#include <dlfcn.h>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

void* LookUpHostEntryPoint(const std::string& module, const std::string& symbol) {
    // RTLD_NOLOAD: only a module the host already has; never load one on the plug-in's behalf.
    if (void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        void* found = dlsym(handle, symbol.c_str());
        dlclose(handle);
        if (found) return found;
    }
    return dlsym(RTLD_DEFAULT, symbol.c_str());
}

} // namespace

void* FindHostEntryPoint(const std::string& module, const std::string& symbol) {
    // An entry point once found is kept: the host never unloads its modules while the plug-in is loaded,
    // and asking the dynamic loader again costs a search of its cache on every message or progress step.
    // One not found yet is looked for again, since the host may load its module later.
    static std::mutex lock;
    static std::unordered_map<std::string, void*> found;
    const std::string key = module + '\n' + symbol;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (auto it = found.find(key); it != found.end()) return it->second;
    }
    void* entry = LookUpHostEntryPoint(module, symbol);
    if (entry) {
        const std::lock_guard<std::mutex> guard(lock);
        found.emplace(key, entry);
    }
    return entry;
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
