#include "viewer/forms/pins_panel_slot.h"

#include "viewer/forms/hard_device_pins_panel.h"

namespace tarsen {

// The create routine: the panel, its view registered with the host client under the panel's name, and
// the size it asks for.
std::unique_ptr<TViewerPinsPanel> CreateHardDevicePinsPanel(com::DispatchPtr device,
                                                            com::DispatchPtr jtagDevice) {
    auto panel = std::make_unique<THardDevicePinsPanel>(ITarsenDevice(std::move(device)),
                                                        IJTagDevice(std::move(jtagDevice)));
    panel->RegisterView();
    return panel;
}

} // namespace tarsen
