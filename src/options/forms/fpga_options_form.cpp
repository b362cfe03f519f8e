/*
 * Builds the options dialog's widgets and relays between two objects. The options frame edits
 * single option values, and the lines object turns the option set into the script and command-line
 * texts shown in the two boxes. Frame changes reach the lines object through OptionChanged, the
 * lines object reports each fill through OnFilled to ShowLines, and edits in the boxes go back to
 * it in CRLF form. Nothing reaches the option set until WriteBack, which the forms entry point
 * runs only after the dialog is accepted.
 */
#include "options/forms/fpga_options_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarsen {

TFPGAOptionsForm::TFPGAOptionsForm(TFPGAOptions& options, IFPGAOptionsStage& stage, QWidget* owner)
    : QDialog(owner), FOptions(options), FFlow(stage), FLines(options, stage) {
    setObjectName("FPGAOptionsForm");
    setWindowTitle(QString::fromStdString("Options for " + stage.StageName()));
    setFont(QFont("Segoe UI", 9));
    resize(566, 741);

    auto* layout = new QVBoxLayout(this);
    auto* topPanel = new QWidget(this);
    topPanel->setFixedHeight(453);
    auto* topLayout = new QVBoxLayout(topPanel);
    topLayout->setContentsMargins(0, 0, 0, 0);
    FAdvancedOptionsFrame =
        new TFPGAOptionsFrame(topPanel, [this](TFPGAOption_Abstract* option) { OptionChanged(option); });
    topLayout->addWidget(FAdvancedOptionsFrame);
    layout->addWidget(topPanel);

    auto* optionsRow = new QHBoxLayout();
    CheckBox_ShowAdvanced = new QCheckBox("Show Advanced Options", this);
    Button_ResetToDefaults = new QPushButton("&Reset To Defaults", this);
    optionsRow->addWidget(CheckBox_ShowAdvanced);
    optionsRow->addStretch();
    optionsRow->addWidget(Button_ResetToDefaults);
    layout->addLayout(optionsRow);

    PageControl_Lines = new QTabWidget(this);
    Memo_Cmd = new QPlainTextEdit(PageControl_Lines);
    Memo_Scr = new QPlainTextEdit(PageControl_Lines);
    Memo_Cmd->setObjectName("Memo_Cmd");
    Memo_Scr->setObjectName("Memo_Scr");
    for (QPlainTextEdit* memo : {Memo_Cmd, Memo_Scr}) {
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setFont(QFont("Monospace", 9));
    }
    PageControl_Lines->addTab(Memo_Cmd, "Script");
    PageControl_Lines->addTab(Memo_Scr, "Command Line");
    layout->addWidget(PageControl_Lines, 1);

    auto* buttons = new QHBoxLayout();
    Button_ResetFromOptions = new QPushButton("Reset From &Options", this);
    Button_OK = new QPushButton("OK", this);
    Button_Cancel = new QPushButton("Cancel", this);
    Button_OK->setDefault(true);
    buttons->addWidget(Button_ResetFromOptions);
    buttons->addStretch();
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);

    // The frame gets the option set before its advanced visibility is set, so the visibility
    // applies to rows built from these options.
    FAdvancedOptionsFrame->SetState_Controls(&options, stage.DeviceName(), stage.GetVendorToolVersion());
    CheckBox_ShowAdvanced->setChecked(options.AdvancedMode);
    FAdvancedOptionsFrame->SetState_Advanced_Visible(options.AdvancedMode);

    // OnFilled is assigned before the first Fill so the boxes show the initial texts. The
    // textChanged handlers are connected only afterwards, so that first display is never passed to
    // BoxEdited as an edit.
    FLines.OnFilled = [this] { ShowLines(); };
    FLines.Fill();

    // Only the frame's rows react to the toggle. AdvancedMode is written in WriteBack, so Cancel
    // leaves it as it was.
    connect(CheckBox_ShowAdvanced, &QCheckBox::toggled, this,
            [this](bool checked) { FAdvancedOptionsFrame->SetState_Advanced_Visible(checked); });
    connect(Button_ResetToDefaults, &QPushButton::clicked, this,
            [this] { FAdvancedOptionsFrame->SetState_Default(); });
    connect(Button_ResetFromOptions, &QPushButton::clicked, this, [this] {
        FLines.ResetFromOptions();
        Button_ResetFromOptions->setEnabled(FLines.ResetEnabled());
    });
    connect(Memo_Cmd, &QPlainTextEdit::textChanged, this, [this] {
        // The box holds "\n" line ends and the lines object holds "\r\n". For example, "a\nb" is
        // passed on as "a\r\nb", the reverse of what ShowLines does.
        FLines.BoxEdited(true, Memo_Cmd->toPlainText().replace("\n", "\r\n").toStdString());
        Button_ResetFromOptions->setEnabled(FLines.ResetEnabled());
    });
    connect(Memo_Scr, &QPlainTextEdit::textChanged, this, [this] {
        FLines.BoxEdited(false, Memo_Scr->toPlainText().replace("\n", "\r\n").toStdString());
        Button_ResetFromOptions->setEnabled(FLines.ResetEnabled());
    });
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFPGAOptionsForm::OptionChanged(TFPGAOption_Abstract*) {
    FLines.OptionChanged();
}

void TFPGAOptionsForm::ShowLines() {
    // Runs inside the fill: the box changes below are not the user's edits.
    Memo_Cmd->setPlainText(QString::fromStdString(FLines.CmdText()).replace("\r\n", "\n"));
    Memo_Scr->setPlainText(QString::fromStdString(FLines.ScrText()).replace("\r\n", "\n"));
    Memo_Cmd->setEnabled(FLines.BoxesEnabled());
    Memo_Scr->setEnabled(FLines.BoxesEnabled());
    Button_ResetFromOptions->setEnabled(FLines.ResetEnabled());
}

// The frame's controls are read into the option set before the lines object writes its texts.
void TFPGAOptionsForm::WriteBack() {
    FAdvancedOptionsFrame->GetState_Controls();
    FOptions.AdvancedMode = CheckBox_ShowAdvanced->isChecked();
    FLines.WriteBack();
}

} // namespace tarsen
