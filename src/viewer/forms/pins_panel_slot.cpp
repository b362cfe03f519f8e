#include "viewer/forms/pins_panel_slot.h"

namespace tarsen {

// No pins panel in this build yet.
std::unique_ptr<TViewerPinsPanel> CreateHardDevicePinsPanel(com::DispatchPtr, com::DispatchPtr) {
    return nullptr;
}

} // namespace tarsen
