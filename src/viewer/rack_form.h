// The rack viewer form as the driver sees it: made for a host device, handed a new device when the host
// moves the driver, shown with Display.
#pragma once

#include "platform/com_ptr.h"

namespace tarsen {

class TRackForm {
public:
    virtual ~TRackForm() = default;
    virtual void SetTarsenDevice(com::DispatchPtr device) = 0;
    virtual void SetState_Controls() = 0;
    virtual void Display(com::DispatchPtr device) = 0;
};

} // namespace tarsen

#include <memory>

namespace tarsen {

// The hard device viewer form for a host device and its JTAG device; empty while this build has no
// viewer form to offer.
std::unique_ptr<TRackForm> CreateHardDeviceViewerForm(com::DispatchPtr device, com::DispatchPtr jtagDevice);

} // namespace tarsen
