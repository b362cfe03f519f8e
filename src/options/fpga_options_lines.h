// The rules of the options dialog's two line boxes, apart from the pixels: the script and command lines
// the stage builds from the options while the boxes follow them, the user's own text once they stop
// following, and what OK writes back into the option set.
#pragma once

#include "options/fpga_options.h"
#include "options/fpga_options_stage.h"

#include <functional>
#include <string>

namespace tarsen {

class TFPGAOptionsLines {
public:
    // The boxes follow the options when the set holds no custom text. Nothing is filled until Fill.
    TFPGAOptionsLines(TFPGAOptions& options, IFPGAOptionsStage& stage);

    // The stage's lines into the two boxes (skipped while a fill is running). The form shows them in
    // OnFilled, which runs while the fill is still under way, so its own box changes are not edits.
    void Fill();
    std::function<void()> OnFilled;
    // A value changed: the boxes follow it when synchronized.
    void OptionChanged();
    // The user edited Memo_Cmd (cmdBox) or Memo_Scr; a change made by a fill does not count.
    void BoxEdited(bool cmdBox, const std::string& text);
    // "Reset From &Options": drop the custom texts and follow the options again.
    void ResetFromOptions();
    // OK: the custom texts become empty when synchronized, otherwise the boxes' texts.
    void WriteBack() const;

    bool Synchronized() const { return FOptionsSynchronized; }
    bool Updating() const { return FCmdLineUpdating; }
    bool ResetEnabled() const { return !FOptionsSynchronized; }
    bool BoxesEnabled() const { return FEditable; }
    // The text of Memo_Cmd (tab "Script": the stage's first list) and of Memo_Scr (tab "Command Line").
    const std::string& CmdText() const { return FCmd; }
    const std::string& ScrText() const { return FScr; }

private:
    TFPGAOptions& FOptions;
    IFPGAOptionsStage& FFlow;
    bool FOptionsSynchronized;
    bool FCmdLineUpdating = false;
    bool FEditable = false;
    std::string FCmd, FScr;
};

// Lines joined with CR LF, as a text box holds them.
std::string JoinTextLines(const TStringList& lines);

} // namespace tarsen
