// The forms library's entry for the rack viewer, looked up by the plug-in when the host asks for it.
#include "viewer/forms/hard_device_viewer_form.h"

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <exception>

extern "C" __attribute__((visibility("default"))) tarsen::TRackForm*
TarsenForms_CreateHardDeviceViewer(com::IDispatch* device, com::IDispatch* jtagDevice, char* error,
                                   uint32_t errorSize) {
    std::string problem;
    try {
        // Forms live in the host's windows: without its application object there is nowhere to show them.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("the host has no window system running");
        return new tarsen::THardDeviceViewerForm(com::DispatchPtr(device), com::DispatchPtr(jtagDevice));
    } catch (const std::exception& e) {
        problem = e.what();
    } catch (...) {
        problem = "unknown failure";
    }
    if (error && errorSize > 0) {
        const size_t n = std::min<size_t>(problem.size(), errorSize - 1);
        std::memcpy(error, problem.data(), n);
        error[n] = '\0';
    }
    return nullptr;
}
