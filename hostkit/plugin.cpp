/*
 * Loads a device-driver plug-in as a shared library, resolves its two exported entry points and
 * calls them on demand, closing the library when the object is destroyed. The constructor either
 * completes or throws: if either symbol is absent, the library is closed again and the error names
 * the file.
 */
#include "hostkit/plugin.h"

#include "platform/files.h"

#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

namespace hostkit {

Plugin::Plugin(const std::string& path) : path_(path) {
    // The library stays mapped after dlclose (its objects are still freed at process exit), so that
    // leak and error reports name the plug-in's code instead of an unmapped address.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    // RTLD_NOW resolves every symbol at load, so missing imports fail here; dlerror may give null,
    // and then a fixed text stands in for the reason.
    if (!handle_) {
        const char* why = dlerror();
        throw std::runtime_error("cannot load plug-in \"" + path + "\": " + (why ? why : "unknown error"));
    }
    get_driver_ = reinterpret_cast<DriverEntry>(dlsym(handle_, "GetTarsenDriver_Plugin"));
    get_count_ = reinterpret_cast<CountEntry>(dlsym(handle_, "GetTarsenDriverCount"));
    if (!get_driver_ || !get_count_) {
        dlclose(handle_);
        handle_ = nullptr;
        throw std::runtime_error(
            "\"" + path +
            "\" is not a device-driver plug-in (missing GetTarsenDriver_Plugin or GetTarsenDriverCount)");
    }
}

Plugin::~Plugin() {
    if (handle_) dlclose(handle_);
}

int32_t Plugin::driver_count() const {
    int32_t count = 0;
    const com::HRESULT status = get_count_(&count);
    // Any non-zero status throws, so a count is returned only on success.
    if (status != 0) throw std::runtime_error("GetTarsenDriverCount failed");
    return count;
}

com::DispatchPtr Plugin::driver(uint32_t index, com::HRESULT* status) const {
    com::IDispatch* raw = nullptr;
    const com::HRESULT s = get_driver_(index, &raw);
    if (status) *status = s;
    // raw stays null when the export writes nothing, which gives an empty pointer.
    return com::DispatchPtr::Adopt(raw);
}

std::string Plugin::default_path() {
    char exe[4096];
    // readlink does not add a terminating zero, hence the explicit length n and the one byte kept
    // spare; on failure the plug-in is looked for in the current folder.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string folder = n > 0 ? platform::ExtractFilePath(std::string(exe, size_t(n))) : "./";
    return folder + "Device_Arria2GX.TSN";
}

} // namespace hostkit
