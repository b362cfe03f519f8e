// The FPGA options dialog of a vendor tool stage: the options frame on top, "Show Advanced Options" and
// "&Reset To Defaults" under it, the stage's script and command lines in two tabs, and OK / Cancel.
#pragma once

#include "options/forms/fpga_options_frame.h"
#include "options/fpga_options_lines.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tarsen {

class TFPGAOptionsForm : public QDialog {
public:
    TFPGAOptionsForm(TFPGAOptions& options, IFPGAOptionsStage& stage, QWidget* owner = nullptr);

    // After OK: the values, the advanced mode and the custom texts into the option set.
    void WriteBack();

    TFPGAOptionsFrame* FAdvancedOptionsFrame = nullptr;
    QCheckBox* CheckBox_ShowAdvanced = nullptr;
    QPushButton* Button_ResetToDefaults = nullptr;
    QTabWidget* PageControl_Lines = nullptr;
    QPlainTextEdit* Memo_Cmd = nullptr;
    QPlainTextEdit* Memo_Scr = nullptr;
    QPushButton* Button_ResetFromOptions = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;

    const TFPGAOptionsLines& Lines() const { return FLines; }

private:
    void OptionChanged(TFPGAOption_Abstract* option);
    void ShowLines();

    TFPGAOptions& FOptions;
    IFPGAOptionsStage& FFlow;
    TFPGAOptionsLines FLines;
};

} // namespace tarsen
