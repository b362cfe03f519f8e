// The FPGA options dialog: edits a stage's option set; true when the user accepted the changes.
#pragma once

namespace tarsen {

class TFPGAOptions;
class TFlowStage_VendorProcess;

bool ShowFPGAOptionsDialog(TFPGAOptions& options, TFlowStage_VendorProcess& stage);

} // namespace tarsen
