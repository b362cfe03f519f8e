/*
 * Loads the Qt windows library from the folder of the binary that holds start_gui. It then calls
 * the library's exported start function, which returns a session or fills the caller's error
 * buffer.
 */
#include "hostkit/gui_session.h"

#include "platform/files.h"

#include <dlfcn.h>
#include <stdexcept>

namespace hostkit {

namespace {

std::string own_folder() {
    Dl_info info{};
    // Taking start_gui's own address makes dladdr find the file this code was loaded from, so the
    // library is looked for beside it; when that fails, the current directory is used.
    if (dladdr(reinterpret_cast<void*>(&start_gui), &info) && info.dli_fname)
        return platform::ExtractFilePath(info.dli_fname);
    return "./";
}

using StartEntry = GuiSession* (*)(bool offscreen, char* error, unsigned error_size);

} // namespace

std::unique_ptr<GuiSession> start_gui(bool offscreen) {
    const std::string path = own_folder() + "libhostkit_gui.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        const char* error = dlerror();
        throw std::runtime_error("cannot load the host's windows (" + path +
                                 "): " + (error ? error : "unknown error"));
    }
    auto start = reinterpret_cast<StartEntry>(dlsym(library, "hostkit_gui_start"));
    if (!start) throw std::runtime_error(path + " has no entry hostkit_gui_start");
    char error[512] = "";
    // The buffer size is passed along so the library can bound its message; on success the session
    // is owned by the returned unique_ptr.
    GuiSession* session = start(offscreen, error, sizeof error);
    if (!session) throw std::runtime_error(error);
    return std::unique_ptr<GuiSession>(session);
}

} // namespace hostkit
