// The rack viewer form as the driver and its view see it: the operations of an instrument form and of
// a rack form, and the window the host places in its rack. The forms themselves live in the forms
// library; the driver reaches them only through this interface, so it never links the window system.
#pragma once

#include "platform/com_ptr.h"

#include <cstdint>
#include <string>

namespace tarsen {

// Position and client size of a form, in pixels.
struct TFormBounds {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

class TRackForm {
public:
    virtual ~TRackForm() = default;

    // The instrument form's operations (nothing unless a form says otherwise).
    virtual void SetTarsenDevice(com::DispatchPtr device) = 0;
    virtual com::DispatchPtr GetTarsenDevice() { return {}; }
    virtual void ReceiveNotification(com::DispatchPtr /*notification*/) {}
    virtual void Display(com::DispatchPtr device) = 0;
    virtual void Hidden() {}
    virtual void SetProjectDetails(const std::string& /*path*/, const std::string& /*target*/) {}
    virtual void SetState_Controls() = 0;

    // The rack form's operations.
    virtual int32_t ReadRegister(int32_t /*index*/) { return 0; }
    virtual void WriteRegister(int32_t /*index*/, int32_t /*value*/) {}
    virtual void ForceDisplayUpdate() {}
    virtual int32_t GetPreferredHeight() { return 0; }
    virtual bool LiveUpdateNet(com::DispatchPtr /*net*/, bool /*enabled*/) { return false; }
    virtual void SetParentWindow(com::DispatchPtr /*holder*/) {}
    virtual void UpdateCoreInformation() {}

    // The window: its native handle (0 without one), bounds and client size.
    virtual int32_t WindowHandle() { return 0; }
    virtual TFormBounds GetBounds() { return {}; }
    virtual void SetBounds(const TFormBounds& /*bounds*/) {}
};

} // namespace tarsen

#include <memory>

namespace tarsen {

// The hard device viewer form for a host device and its JTAG device, made by the forms library with
// its controls filled (SetState_Controls). Raises an error when the forms cannot be shown (no forms
// library, no window system in the host).
std::unique_ptr<TRackForm> CreateHardDeviceViewerForm(com::DispatchPtr device, com::DispatchPtr jtagDevice);

// The forms library's entry that makes the viewer form; null with a one-line error on failure.
using TCreateHardDeviceViewerEntry = TRackForm* (*)(com::IDispatch* device, com::IDispatch* jtagDevice,
                                                    char* error, uint32_t errorSize);
inline constexpr const char* kCreateHardDeviceViewerEntry = "TarsenForms_CreateHardDeviceViewer";

} // namespace tarsen
