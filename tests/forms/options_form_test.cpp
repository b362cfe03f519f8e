// The FPGA options dialog through its real widgets (offscreen): what it shows, editing in the grid,
// conditions, advanced options, reset, the line boxes, OK and Cancel.
#include "offscreen_app.h"
#include "options_fixture.h"

#include "options/forms/fpga_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarsen;

namespace {

// Effort is offered only while MODE is not fast, Seed is advanced, and Pack has no kind and is set
// to True or False below; project_open heads the lines.
const char* kSet = R"(<options><command pos="head">project_open</command>
  <section Id="Analysis">
    <option id="MODE"><kind>enum</kind><flag>MODE</flag><values>fast,slow</values>
      <default_value>slow</default_value><command_default>mode $MODE.Value</command_default><script_default>--mode=$MODE.Value</script_default></option>
    <option id="Effort"><kind>integer</kind><flag>EFFORT</flag><min_value>1</min_value><max_value>9</max_value>
      <default_value>3</default_value><option_if>MODE != fast</option_if><command_default>effort $EFFORT.Value</command_default></option>
  </section>
  <section Id="Fitter">
    <option id="Pack"><flag>PACK</flag><default_value>False</default_value><command_default>pack $PACK.Value</command_default></option>
    <option id="Seed"><kind>integer</kind><advanced/><flag>SEED</flag><min_value>1</min_value>
      <max_value>100</max_value><default_value>1</default_value><command_default>seed $SEED.Value</command_default></option>
  </section>
</options>)";

// Its lines come from the stored custom text when there is any; otherwise the option set generates
// them for version 9.1.
class Stage : public IFPGAOptionsStage {
public:
    explicit Stage(TFPGAOptions& options) : options_(options) {}
    std::string StageName() const override { return "Translate Design"; }
    std::string DeviceName() const override { return ""; }
    std::string GetVendorToolVersion() const override { return "9.1"; }
    bool BuildCommandLines(TStringList* Cmd, TStringList* Scr, bool& ReadOnly, bool) override {
        // Read-only lines leave the command memo disabled, as the first test checks.
        ReadOnly = true;
        *Cmd = options_.CustomUser_Cmd.empty() ? Lines(true) : SplitTextLines(options_.CustomUser_Cmd);
        *Scr = options_.CustomUser_Scr.empty() ? Lines(false) : SplitTextLines(options_.CustomUser_Scr);
        return true;
    }

private:
    // Generated by the option set for version 9.1: command lines when cmd is true, script lines
    // otherwise.
    TStringList Lines(bool cmd) const {
        TStringList lines;
        options_.GetLines(cmd, lines, "", "9.1");
        return lines;
    }
    TFPGAOptions& options_;
};

// The application is created in the constructor body, before any form opens; stage holds a
// reference to the set, so options is declared before it.
struct Form : ::testing::Test {
    Form() { forms_test::OffscreenApp(); }
    std::unique_ptr<TFPGAOptions> options = testing_support::options_from(kSet, "", "9.1");
    Stage stage{*options};

    // Waits until the form is active so that the key presses sent by the helpers reach it.
    std::unique_ptr<TFPGAOptionsForm> Open() {
        auto form = std::make_unique<TFPGAOptionsForm>(*options, stage);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    static TPropertyGrid& Grid(TFPGAOptionsForm& form) { return *form.FAdvancedOptionsFrame->Inspector; }
    // Opens a row's editor with F2, as a person would; if focus stays on the grid, no editor
    // opened, as happens for a grey row, and null is returned.
    static QWidget* Edit(TFPGAOptionsForm& form, const QString& caption) {
        TPropertyGrid& grid = Grid(form);
        QTreeWidgetItem* row = grid.FindRow(caption);
        if (!row) return nullptr;
        grid.setFocus();
        grid.setCurrentItem(row, 1);
        QTest::keyClick(&grid, Qt::Key_F2);
        return QApplication::focusWidget() == &grid ? nullptr : QApplication::focusWidget();
    }
    // The combo's starting item is unknown, so the helper walks down and then up until the value
    // shows; Return commits the choice through a queued call, which CommitQueued lets run.
    static void Choose(TFPGAOptionsForm& form, const QString& caption, const QString& value) {
        auto* combo = qobject_cast<QComboBox*>(Edit(form, caption));
        ASSERT_NE(combo, nullptr) << caption.toStdString();
        while (combo->currentText() != value && combo->currentIndex() + 1 < combo->count())
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentText() != value && combo->currentIndex() > 0)
            QTest::keyClick(combo, Qt::Key_Up);
        ASSERT_EQ(combo->currentText(), value);
        QTest::keyClick(combo, Qt::Key_Return);
        forms_test::CommitQueued();
    }
    // A missing row reads "<no row>", so the failure message says so.
    static QString Value(TFPGAOptionsForm& form, const QString& caption) {
        QTreeWidgetItem* row = Grid(form).FindRow(caption);
        return row ? row->text(1) : QString("<no row>");
    }
};

TEST_F(Form, ShowsTheStageTheGridAndTheLines) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Options for Translate Design");
    EXPECT_EQ(form->size(), QSize(566, 741));
    TPropertyGrid& grid = Grid(*form);
    ASSERT_EQ(grid.topLevelItemCount(), 2);
    EXPECT_EQ(grid.topLevelItem(0)->text(0), "Analysis");
    EXPECT_TRUE(grid.topLevelItem(0)->isExpanded());
    // The default slow is shown as Unspecified, while the lines still carry "mode slow".
    EXPECT_EQ(Value(*form, "MODE"), "Unspecified");
    EXPECT_EQ(grid.FindRow("Seed"), nullptr) << "advanced mode is off in the set";
    EXPECT_EQ(form->PageControl_Lines->tabText(0), "Script");
    EXPECT_EQ(form->PageControl_Lines->tabText(1), "Command Line");
    EXPECT_EQ(form->Memo_Cmd->toPlainText(), "project_open\nmode slow\neffort 3\npack False\nseed 1")
        << "advanced options give lines though they are not shown";
    EXPECT_FALSE(form->Memo_Cmd->isEnabled()) << "the stage's lines are read-only";
    // No custom text is stored, so there is nothing to reset from.
    EXPECT_FALSE(form->Button_ResetFromOptions->isEnabled());
    EXPECT_TRUE(form->Button_OK->isDefault());
}

TEST_F(Form, AChoiceRegeneratesTheLinesAndIsDrawnBold) {
    auto form = Open();
    Choose(*form, "MODE", "fast");
    // The choice goes into TemporaryValue, and both memos are regenerated at once.
    EXPECT_EQ(options->GetOption("MODE")->TemporaryValue, "fast");
    EXPECT_TRUE(form->Memo_Cmd->toPlainText().contains("mode fast"));
    EXPECT_TRUE(form->Memo_Scr->toPlainText().contains("--mode=fast"));
    EXPECT_TRUE(Grid(*form).FindRow("MODE")->font(1).bold());
}

TEST_F(Form, ADisabledRowIsGreyAndBecomesEditableWhenItsConditionHoldsAgain) {
    auto form = Open();
    Choose(*form, "MODE", "fast");
    QTreeWidgetItem* effort = Grid(*form).FindRow("Effort");
    // Grey (192, 192, 192) means the condition MODE != fast does not hold, and the row then opens
    // no editor.
    EXPECT_EQ(effort->foreground(1).color(), QColor(192, 192, 192));
    EXPECT_EQ(Edit(*form, "Effort"), nullptr);
    Choose(*form, "MODE", "slow");
    auto* spin = qobject_cast<QSpinBox*>(Edit(*form, "Effort"));
    ASSERT_NE(spin, nullptr);
    // The old figure is selected so that typing replaces it.
    spin->selectAll();
    QTest::keyClicks(spin, "7");
    QTest::keyClick(spin, Qt::Key_Return);
    forms_test::CommitQueued();
    EXPECT_EQ(Value(*form, "Effort"), "7");
    EXPECT_TRUE(form->Memo_Cmd->toPlainText().contains("effort 7"));
}

TEST_F(Form, ShowAdvancedOptionsAddsTheirRows) {
    auto form = Open();
    // The click lands five pixels in, on the box itself, at half the check box's height.
    QTest::mouseClick(form->CheckBox_ShowAdvanced, Qt::LeftButton, {},
                      QPoint(5, form->CheckBox_ShowAdvanced->height() / 2));
    EXPECT_TRUE(form->CheckBox_ShowAdvanced->isChecked());
    EXPECT_NE(Grid(*form).FindRow("Seed"), nullptr);
    // WriteBack carries the shown check box into AdvancedMode.
    form->WriteBack();
    EXPECT_TRUE(options->AdvancedMode);
}

TEST_F(Form, ResetToDefaultsShowsUnspecifiedAgain) {
    auto form = Open();
    Choose(*form, "Pack", "True");
    EXPECT_TRUE(form->Memo_Cmd->toPlainText().contains("pack True"));
    // Reset turns the row back to Unspecified and the lines back to the default False.
    QTest::mouseClick(form->Button_ResetToDefaults, Qt::LeftButton);
    EXPECT_EQ(Value(*form, "Pack"), "Unspecified");
    EXPECT_TRUE(form->Memo_Cmd->toPlainText().contains("pack False"));
}

TEST_F(Form, UnspecifiedOnOKStoresTheDefaultNotActive) {
    auto form = Open();
    Choose(*form, "Pack", "True");
    Choose(*form, "Pack", "Unspecified");
    form->WriteBack();
    TFPGAOption_Abstract& pack = *options->GetOption("Pack");
    // Unspecified on write back leaves the option inactive, holding its default False.
    EXPECT_FALSE(pack.TemporaryActive);
    EXPECT_EQ(pack.GetValue(), "False");
}

TEST_F(Form, StoredCustomTextIsShownEnablesResetFromOptionsAndIsKeptOnOK) {
    // Custom text stored with CR LF is shown with plain line ends, and when it is not edited it is
    // written back unchanged.
    options->CustomUser_Cmd = "my\r\nown";
    auto form = Open();
    EXPECT_EQ(form->Memo_Cmd->toPlainText(), "my\nown");
    EXPECT_TRUE(form->Button_ResetFromOptions->isEnabled());
    form->WriteBack();
    EXPECT_EQ(options->CustomUser_Cmd, "my\r\nown");
    // Reset from options drops the custom text: the lines are generated again, starting with the
    // head command, and the next write back stores no custom text.
    QTest::mouseClick(form->Button_ResetFromOptions, Qt::LeftButton);
    EXPECT_FALSE(form->Button_ResetFromOptions->isEnabled());
    EXPECT_TRUE(form->Memo_Cmd->toPlainText().startsWith("project_open"));
    form->WriteBack();
    EXPECT_TRUE(options->CustomUser_Cmd.empty());
}

TEST_F(Form, OpensOnBadOptionsWithoutCrashing) {
    // The set has enum values that are all empty, non-numeric limits, one condition with no
    // operator and one naming an absent option, and a 10000-character tooltip.
    options = testing_support::options_from(R"(<options><section Id="S">
      <option id="E"><kind>enum</kind><flag>E</flag><values>,,</values><command>e</command></option>
      <option id="N"><kind>integer</kind><flag>N</flag><min_value>a</min_value><max_value>b</max_value><command>n</command></option>
      <option id="C"><kind>string</kind><flag>C</flag><option_if>no operator</option_if><option_if>Gone=1</option_if>
        <tooltip>)" + std::string(10000, 't') + R"(</tooltip><command>c</command></option>
    </section></options>)",
                                            "", "9.1");
    // A stage over the new set, which replaced the fixture's set above.
    Stage badStage(*options);
    TFPGAOptionsForm form(*options, badStage);
    form.show();
    TPropertyGrid& grid = *form.FAdvancedOptionsFrame->Inspector;
    ASSERT_NE(grid.FindRow("C"), nullptr);
    // The option whose conditions cannot be used is read-only.
    EXPECT_TRUE(grid.IsReadOnly(grid.FindRow("C")));
    EXPECT_EQ(grid.FindRow("C")->toolTip(1).size(), 10000);
    // Empty enum values leave only Unspecified to choose.
    EXPECT_EQ(TPropertyGrid::ListItems(grid.FindRow("E")), QStringList{"Unspecified"});
    // The form must still draw.
    EXPECT_FALSE(form.grab().isNull());
}

} // namespace
