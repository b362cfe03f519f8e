/*
 * Keeps the dialog's two box texts in step with the option set. Fill asks the stage for both line
 * lists and joins each with CR LF, and OptionChanged refills only while synchronized. A box edit
 * ends synchronization, and WriteBack stores the box texts as custom texts only once
 * synchronization has ended.
 */
#include "options/fpga_options_lines.h"

namespace tarsen {

std::string JoinTextLines(const TStringList& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

TFPGAOptionsLines::TFPGAOptionsLines(TFPGAOptions& options, IFPGAOptionsStage& stage)
    : FOptions(options), FFlow(stage),
      FOptionsSynchronized(options.CustomUser_Cmd.empty() && options.CustomUser_Scr.empty()) {}

void TFPGAOptionsLines::Fill() {
    if (FCmdLineUpdating) return;
    FCmdLineUpdating = true;
    try {
        TStringList cmd, scr;
        bool readOnly = true;
        FFlow.BuildCommandLines(&cmd, &scr, readOnly, false);
        FCmd = JoinTextLines(cmd);
        FScr = JoinTextLines(scr);
        FEditable = !readOnly;
        if (OnFilled) OnFilled();
    } catch (...) {
        // The updating flag is cleared on a throw as well, so a failed fill does not leave later
        // fills and box edits ignored.
        FCmdLineUpdating = false;
        throw;
    }
    FCmdLineUpdating = false;
}

void TFPGAOptionsLines::OptionChanged() {
    if (FOptionsSynchronized) Fill();
}

void TFPGAOptionsLines::BoxEdited(bool cmdBox, const std::string& text) {
    if (FCmdLineUpdating) return;
    FOptionsSynchronized = false;
    (cmdBox ? FCmd : FScr) = text;
}

void TFPGAOptionsLines::ResetFromOptions() {
    FOptions.CustomUser_Cmd.clear();
    FOptions.CustomUser_Scr.clear();
    FOptionsSynchronized = true;
    Fill();
}

void TFPGAOptionsLines::WriteBack() const {
    FOptions.CustomUser_Cmd = FOptionsSynchronized ? std::string() : FCmd;
    FOptions.CustomUser_Scr = FOptionsSynchronized ? std::string() : FScr;
}

} // namespace tarsen
