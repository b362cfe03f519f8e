// What the hard device viewer needs of its pins panel. The panel of live pin states plugs in here: it
// derives from TViewerPinsPanel and CreateHardDevicePinsPanel makes it. Without a panel the viewer's
// "JTAG Viewer Panel" button shows nothing.
#pragma once

#include "platform/com_ptr.h"

#include <memory>
#include <string>

class QWidget;

namespace tarsen {

class TViewerPinsPanel {
public:
    virtual ~TViewerPinsPanel() = default;
    virtual void SetState_Controls() = 0;
    virtual void ReceiveNotification(com::DispatchPtr notification) = 0;
    virtual void SetProjectDetails(const std::string& path, const std::string& target) = 0;
    virtual bool LiveUpdateNet(com::DispatchPtr net, bool enabled) = 0;
    virtual void SetHidden() = 0;
    virtual void SetVisible() = 0;
    // The panel's window; null when it has none.
    virtual QWidget* Widget() = 0;
};

// The pins panel for a host device and its JTAG device; null while there is none to make.
std::unique_ptr<TViewerPinsPanel> CreateHardDevicePinsPanel(com::DispatchPtr device,
                                                            com::DispatchPtr jtagDevice);

} // namespace tarsen
