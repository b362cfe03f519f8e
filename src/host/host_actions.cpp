/*
 * Lists the host's actions by position, each with whether this driver family supports it;
 * ActionIndexOf returns positions in this table.
 */
#include "host/host_actions.h"

namespace tarsen {

// The order must follow the host's action list and hold exactly kHostActionCount entries, since a
// position identifies the action; entry 0, "None", is also the answer for unknown names.
const TSupportedAction kHostActions[kHostActionCount] = {
    {"None", true},
    {"PauseProcessor", false},
    {"ContinueProcessor", false},
    {"ResetProcessor", false},
    {"SingleStepProcessor", false},
    {"CompileProgram", false},
    {"DownloadProgram", false},
    {"StartDebug", false},
    {"StartAttach", false},
    {"EndDebug", false},
    {"ShowAboutDialog", true},
    {"ResetDevice", true},
    {"DownloadToDevice", true},
    {"ShowViewer", true},
    {"ChooseAndDownload", true},
    {"ProcessorMenu", false},
    {"ConfigureJTAGIdMapping", true},
    {"Flash_ResetDevice", false},
    {"Flash_ConfigureDevice", false},
    {"Flash_DownloadDevice", false},
    {"Flash_ChooseAndDownload", false},
    {"WriteToFlash", true},
    {"ConfigureFpgaProject", true},
    {"ShowConfiguration", true},
    {"ShowCurrentSense", true},
    {"CustomAction", true},
    {"OnDblClick", true},
    {"HideViewer", true},
    {"UpdateFirmware", true},
    {"ToggleFirmwareAutoUpdate", true},
    {"VerifyProgram", false},
};

} // namespace tarsen
