#include "platform/host_lookup.h"

#include "platform/files.h"

#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <strings.h>
#include <unordered_map>

namespace platform {

namespace {

struct ModuleSearch {
    std::string name; // file name wanted
    std::string path; // of the loaded module that has it
};

int MatchLoadedModule(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    if (!info->dlpi_name || !*info->dlpi_name) return 0;
    const std::string path = info->dlpi_name;
    if (strcasecmp(ExtractFileName(path).c_str(), search->name.c_str()) != 0) return 0;
    search->path = path;
    return 1;
}

void* LookUpHostEntryPoint(const std::string& module, const std::string& symbol) {
    // Only a module the host already has, found by its file name without regard to case (as module
    // names go on Windows); never one loaded on the plug-in's behalf. The loaded modules are walked in
    // memory: a dlopen(RTLD_NOLOAD) by bare name that finds nothing maps and unmaps the loader's cache
    // every time, and the entry points a host does not have are asked for again and again.
    ModuleSearch search{ExtractFileName(module), {}};
    if (!search.name.empty() && dl_iterate_phdr(MatchLoadedModule, &search) != 0) {
        if (void* handle = dlopen(search.path.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
            void* found = dlsym(handle, symbol.c_str());
            dlclose(handle);
            if (found) return found;
        }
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
