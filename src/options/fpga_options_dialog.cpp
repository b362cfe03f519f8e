/*
 * Loads the forms library once, from the folder of the module holding this code, then looks up its
 * dialog entry and calls it with the option set, the stage, the host's owner window and a 512-byte
 * error buffer. A Failed result becomes std::runtime_error with the library's text; OK gives true,
 * and Cancel or any other result gives false.
 */
#include "options/fpga_options_dialog.h"

#include "host/client.h"
#include "platform/files.h"
#include "platform/host_services.h"

#include <dlfcn.h>
#include <stdexcept>

namespace tarsen {

namespace {

// The host's main window, which the dialog is centred on; 0 when unknown.
long long OwnerWindowNow() {
    const THostObject client = HostClient();
    if (client.Assigned()) return client.Call<int32_t>(0x1E6);
    return platform::OwnerWindow();
}

} // namespace

void* FormsLibrary() {
    // If loading throws, the static stays uninitialised, so the next call tries to load the
    // library again.
    static void* library = [] {
        const std::string path =
            platform::ModuleFolderOf(reinterpret_cast<const void*>(&FormsLibrary)) + kFormsLibraryName;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            throw std::runtime_error("cannot load the forms library " + path + ": " +
                                     (error ? error : "unknown error"));
        }
        return handle;
    }();
    return library;
}

bool ShowFPGAOptionsForm(TFPGAOptions& options, IFPGAOptionsStage& stage) {
    auto entry = reinterpret_cast<TShowOptionsDialogEntry>(dlsym(FormsLibrary(), kShowOptionsDialogEntry));
    if (!entry)
        throw std::runtime_error(std::string("the forms library has no entry ") + kShowOptionsDialogEntry);
    char error[512] = "";
    const int32_t result = entry(&options, &stage, OwnerWindowNow(), error, sizeof error);
    if (result == eForms_Failed) throw std::runtime_error(std::string("options dialog: ") + error);
    return result == eForms_OK;
}

} // namespace tarsen
