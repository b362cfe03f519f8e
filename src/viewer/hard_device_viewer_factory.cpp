/*
 * Finds the hard device viewer's create entry in the forms library and turns its null result and
 * error text into an exception.
 */
#include "options/fpga_options_dialog.h"
#include "viewer/rack_form.h"

#include <dlfcn.h>
#include <stdexcept>

namespace tarsen {

std::unique_ptr<TRackForm> CreateHardDeviceViewerForm(com::DispatchPtr device, com::DispatchPtr jtagDevice) {
    auto entry =
        reinterpret_cast<TCreateHardDeviceViewerEntry>(dlsym(FormsLibrary(), kCreateHardDeviceViewerEntry));
    if (!entry)
        throw std::runtime_error(std::string("the forms library has no entry ") +
                                 kCreateHardDeviceViewerEntry);
    // The buffer starts empty and the entry fills it with a null-terminated message only on
    // failure.
    char error[512] = "";
    std::unique_ptr<TRackForm> form(entry(device.get(), jtagDevice.get(), error, sizeof error));
    // The returned form belongs to the caller from here on.
    if (!form) throw std::runtime_error(std::string("hard device viewer: ") + error);
    return form;
}

} // namespace tarsen
