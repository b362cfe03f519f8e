#include "viewer/rack_form.h"

namespace tarsen {

// The viewer strip and its pins panel are not part of this build yet: no form, so no rack viewer.
std::unique_ptr<TRackForm> CreateHardDeviceViewerForm(com::DispatchPtr, com::DispatchPtr) {
    return nullptr;
}

} // namespace tarsen
