#include "options/fpga_options_dialog.h"

namespace tarsen {

// No dialog yet: nothing is edited, so nothing is to be stored.
bool ShowFPGAOptionsDialog(TFPGAOptions&, TFlowStage_VendorProcess&) {
    return false;
}

} // namespace tarsen
