// The FPGA options dialog of a vendor tool stage. Its windows live in a companion library beside the
// plug-in ("Device_Arria2GX_Forms.so"), loaded on the first call, so that loading the plug-in and
// answering device questions never load the window toolkit.
#pragma once

#include "options/fpga_options.h"
#include "options/fpga_options_stage.h"

#include <string>

namespace tarsen {

// Shows the dialog modally on the option set of a stage; true when the user pressed OK, which has written
// the values, the advanced mode and the custom texts back into the set. Cancel changes no value. Raises
// std::runtime_error when the forms library cannot be loaded or no window can be shown.
bool ShowFPGAOptionsForm(TFPGAOptions& options, IFPGAOptionsStage& stage);

// The companion library's file name and its entry point (C linkage), with its results.
inline constexpr const char* kFormsLibraryName = "Device_Arria2GX_Forms.so";
inline constexpr const char* kShowOptionsDialogEntry = "TarsenForms_ShowFPGAOptionsDialog";
enum TFormsResult : int32_t { eForms_Cancel = 0, eForms_OK = 1, eForms_Failed = -1 };
using TShowOptionsDialogEntry = int32_t (*)(TFPGAOptions* options, IFPGAOptionsStage* stage,
                                            long long ownerWindow, char* error, uint32_t errorSize);

// The forms library beside the module that holds this code; loaded once and kept.
void* FormsLibrary();

} // namespace tarsen
