// The host's GUI manager, reached through the client object (client member 1EA): panels and the status
// bar of the host's main window.
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

class IGUIManager : public THostObject {
public:
    using THostObject::THostObject;

    void ShowPanel(const std::string& panelName, bool visible) const { Call(0xA7, panelName, visible); }
    // The text of one panel of the host's status bar.
    void SetStatusBarText(int32_t panelIndex, const std::string& text) const { Call(0xAA, panelIndex, text); }
};

// The GUI manager; empty without a client or when the client has none.
IGUIManager HostGUIManager();

} // namespace tarsen
