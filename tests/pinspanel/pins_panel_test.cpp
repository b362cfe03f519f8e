// The pins panel through its real widgets, offscreen, on a hand-made device whose capture writes the
// levels each test sets: rows and cells, the description drop-down, passes and ticks, live update per
// pin and for the panel, the popup menu, the column entries and their settings, cross-probing with the
// pictures.
#include "../forms/offscreen_app.h"
#include "fake_jtag_device.h"
#include "hostkit/message_loop.h"
#include "hostkit/options_manager.h"
#include "viewer/forms/hard_device_pins_panel.h"
#include "viewer/pins_panel_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "controls/banded_tree_list.h"
#include "controls/collapse_section.h"

using namespace tarsen;
using namespace viewer_test;

namespace {

// A picture that records the pin lists it is given.
struct RecordingPainter : TPinViewPainter {
    // Both painters share one log, so the order of calls across the two pictures can be checked in
    // a single vector.
    std::vector<std::string>* log;
    // Prefixes every entry ("sym" or "pcb"), which is how one log tells the two pictures apart.
    std::string name;
    RecordingPainter(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    // Each override logs one line, "name verb list", with the list passed unchanged, so an
    // expected string shows exactly the pin list the panel sent.
    void SetModel(const std::string& n, const std::string& f) override {
        log->push_back(name + " model " + n + " " + f);
    }
    void DrawModel() override { log->push_back(name + " draw"); }
    void RenameSpecifiedPins(const std::string& l) override { log->push_back(name + " labels " + l); }
    void HighlightPins(const std::string& l) override { log->push_back(name + " highlight " + l); }
    void ShowAllPins() override { log->push_back(name + " all"); }
    void ShowSpecifiedPinsOnly(const std::string& l) override { log->push_back(name + " only " + l); }
    void ShowPinsAsSelected(const std::string& l) override { log->push_back(name + " selected " + l); }
    // Show and Hide log nothing, so showing or hiding the panel adds no lines to the expected
    // logs.
    void Show() override {}
    void Hide() override {}
};

class PinsPanel : public testing::Test, public forms_test::AppFirst {
protected:
    // The entity is built in the constructor; the scan pins and cells below are created inside it
    // and the raw pointers point into it.
    TBSDLEntity entity;
    TScanPin *led, *sw, *clk, *gnd;
    TBoundaryCell *ledCell, *ledControl, *swCell;
    // Gives per-pin facts keyed by the numeric pin number: an I/O bank and four flags, which the
    // panel shows as "True"/"False" columns.
    com::ComPtr<FakeDeviceInformation> info;
    com::ComPtr<FakeJtagDevice> jtag;
    // Made at once by a default initializer, unlike info and jtag, which need the entity to be
    // filled first.
    com::ComPtr<FakeTarsenDevice> device = hostkit::make_object<FakeTarsenDevice>();
    std::unique_ptr<THardDevicePinsPanel> panel;
    std::vector<std::string> log;

    PinsPanel() {
        // Resetting the options keeps column and check box settings written by an earlier test's
        // panel out of this one.
        hostkit::OptionsManager::instance().reset();
        entity.SetName("FAKE1_P4");
        entity.SetInstructionLength(10);
        entity.SetIdCode(0x0ABCD0DD);
        entity.SetInstruction_SAMPLE(5);
        led = AddScanPin(entity, "P1", "LED0");
        led->SetDirection(TPinElectrical(2));
        // sw gets a blank name and then an empty one, so its row has to take its name from its
        // cell's port "SW0".
        sw = AddScanPin(entity, "P2", " ");
        sw->SetPinName("");
        clk = AddScanPin(entity, "P3", "CLK");
        // Designator "P10" gives the numeric number "10", which sorts as text after "1" and before
        // "3" in the lists sent to the pictures.
        gnd = AddScanPin(entity, "P10", "GND");
        gnd->SetKind(eScanPinKind_Ground);
        ledCell = Cell(3, "LED0", led);
        // A cell with port "*" and no pin; made the control cell of led's cell, it shows as a
        // child of that cell's row.
        ledControl = Cell(4, "*", nullptr);
        ledCell->SetControlCell(ledControl);
        swCell = Cell(5, "SW0", sw);
        // Facts are keyed "1", "2", "3", "10" while the designators are "P1"…"P10", so the panel
        // has to match them through the numeric number ("3A" shows on led's row).
        info = hostkit::make_object<FakeDeviceInformation>(
            std::vector<FakePinFacts>{{"1", "3A", true, false, false, false},
                                      {"2", "3A", true, true, false, false},
                                      {"3", "4B", false, false, true, false},
                                      {"10", "", false, false, false, true}});
        jtag = hostkit::make_object<FakeJtagDevice>(entity, com::DispatchPtr(info.get()));
    }
    // The panel is reset here because members are destroyed in reverse order of declaration, so
    // `log` would otherwise go before the panel whose painters still point at it.
    ~PinsPanel() override { panel.reset(); }

    // Creates a BC_1 cell in the entity and adds it to the entity's cell list; it is added to a
    // pin's list only when pin is not null, which is how a control cell with no pin is made.
    TBoundaryCell* Cell(int32_t number, const std::string& port, TScanPin* pin) {
        TBoundaryCell* cell = TBoundaryCell::Create(entity);
        cell->SetCellNumber(number);
        cell->SetCellKind(eCellKind_BC_1);
        cell->SetPortId(port);
        entity.AddBoundaryCell(cell);
        if (pin) pin->AddBoundaryCell(cell);
        return cell;
    }

    // Painters are installed before SetState_Controls so the first fill is recorded; after
    // panel.reset a test may call this again to build a panel that reads the saved settings.
    void MakePanel() {
        panel = std::make_unique<THardDevicePinsPanel>(ITarsenDevice(com::DispatchPtr(device.get())),
                                                       IJTagDevice(com::DispatchPtr(jtag.get())));
        panel->SetPainters(std::make_unique<RecordingPainter>(&log, "sym"),
                           std::make_unique<RecordingPainter>(&log, "pcb"));
        panel->SetState_Controls();
        panel->show();
    }
    QTreeWidget* tree() { return panel->TreeList_Pins->Tree(); }
    // Finds a pin's row through the links by full number, and returns null when the pin has no
    // link.
    QTreeWidgetItem* row(TScanPin* pin) {
        for (const auto& link : panel->Links().UnSorted())
            if (link->PinNumber_Full() == pin->PinNumber()) return panel->RowOf(*link);
        return nullptr;
    }
    // Reads every column in enum order, so each expected vector holds ePinsColumn_Count entries.
    static std::vector<std::string> texts(QTreeWidgetItem* r) {
        std::vector<std::string> t;
        for (int i = 0; i < ePinsColumn_Count; ++i)
            t.push_back(r->text(i).toStdString());
        return t;
    }
    // Replaces the capture callback, applying values by position to led, sw, clk, gnd and to
    // ledCell, ledControl, swCell; shorter vectors leave the rest unchanged. The values only show
    // after the next capture.
    void levels(std::vector<int32_t> pins, std::vector<int32_t> cells) {
        jtag->on_capture = [this, pins, cells] {
            TScanPin* p[] = {led, sw, clk, gnd};
            for (size_t i = 0; i < pins.size(); ++i)
                p[i]->SetCurrentValue(pins[i]);
            TBoundaryCell* c[] = {ledCell, ledControl, swCell};
            for (size_t i = 0; i < cells.size(); ++i)
                c[i]->SetCurrentValue(cells[i]);
        };
    }
};

TEST_F(PinsPanel, RowsShowPinsWithDevicePinDataAndCellsUnderThem) {
    MakePanel();
    // Four scan pins give four top-level rows; cells are children, not top-level rows.
    ASSERT_EQ(tree()->topLevelItemCount(), 4);
    // led's facts ("3A", true, false, false, false) fill the bank and flag columns and "P1" the
    // pin number column; the value column is empty because nothing has been captured yet.
    EXPECT_EQ(texts(row(led)),
              (std::vector<std::string>{"LED0", "Output", "Normal", "3A", "True", "False", "False", "False",
                                        "True", "", "P1", "", "", "", "", ""}));
    // A pin without a name takes the port of its cell; a pin without cells has no children.
    EXPECT_EQ(row(sw)->text(ePinsColumn_PinName), "SW0");
    EXPECT_EQ(row(clk)->childCount(), 0);
    EXPECT_EQ(row(gnd)->text(ePinsColumn_Type), "Ground");
    EXPECT_EQ(row(gnd)->text(ePinsColumn_ConfigPin), "True");
    // Cell row, and its control-cell row under it.
    ASSERT_EQ(row(led)->childCount(), 1);
    QTreeWidgetItem* cell = row(led)->child(0);
    EXPECT_EQ(texts(cell), (std::vector<std::string>{"Cell 3", "LED0", "BC_1", "", "", "", "", "", "None", "",
                                                     "", "", "", "", "", ""}));
    ASSERT_EQ(cell->childCount(), 1);
    EXPECT_EQ(cell->child(0)->text(ePinsColumn_PinName), "Control Cell 4");
    // Cell rows carry no check box for live update; only pin rows can be ticked.
    EXPECT_EQ(cell->flags() & Qt::ItemIsUserCheckable, Qt::ItemFlags())
        << "a cell row's live update is not edited";

    // The entity name "FAKE1_P4" is shown as "FAKE1", with the ID code as eight hex digits.
    EXPECT_EQ(panel->TreeList_Pins->BandCaption(0), "From JTAG Device: FAKE1 (0x0ABCD0DD)");
    EXPECT_EQ(panel->windowTitle(), "FAKE1 Pin States on JTAG 2");
    EXPECT_EQ(panel->DescriptionField("ID-Code")->text(), "0ABCD0DD");
    // SAMPLE opcode 5 with instruction length 10 is formatted as in the texts test: "005H", then
    // ten bits in groups of four from the right.
    EXPECT_EQ(panel->DescriptionField("SAMPLE")->text(), "005H  00-0000-0101");
    EXPECT_EQ(panel->DescriptionField("Pin Count")->text(), "4");
    EXPECT_EQ(panel->PanelName().rfind("HardDeviceViewer_PinPanels_", 0), 0u);
}

TEST_F(PinsPanel, UpdateWritesLevelsOfEnabledRowsAndHighlightsPinsAtOne) {
    MakePanel();
    // This callback is replaced at the second levels call before any capture runs, so only that
    // one applies.
    levels({1, 2, 0, 1}, {1, 0, 0});
    panel->SetPainters(std::make_unique<RecordingPainter>(&log, "sym"),
                       std::make_unique<RecordingPainter>(&log, "pcb"));
    // Unticking clk's live update makes the pass skip clk's value cell.
    row(clk)->setCheckState(ePinsColumn_EnableLiveUpdate, Qt::Unchecked); // as a person unticks it
    log.clear();
    // clk is set to 1 directly, and the second callback also writes 1 to it, so "3" appears in the
    // highlight list although its row shows no value.
    clk->SetCurrentValue(1); // stays 1 after the capture: the pin counts for the pictures, not the list
    levels({1, 2, 1, 1}, {1, 0, 0});
    QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
    EXPECT_EQ(jtag->captures, 1);
    EXPECT_EQ(row(led)->text(ePinsColumn_Value), "1");
    // A level of 2 shows "2" with the tooltip "Toggling" and is left out of the highlights, which
    // take only pins at 1.
    EXPECT_EQ(row(sw)->text(ePinsColumn_Value), "2");
    EXPECT_EQ(row(sw)->data(ePinsColumn_Value, Qt::ToolTipRole).toString(), "Toggling");
    EXPECT_EQ(row(led)->child(0)->text(ePinsColumn_Value), "1") << "the cell's own level";
    EXPECT_EQ(row(led)->child(0)->child(0)->text(ePinsColumn_Value), "0");
    EXPECT_EQ(row(clk)->text(ePinsColumn_Value), "") << "live update off for this pin";
    // Numeric numbers in text order; the toggling pin is not highlighted.
    EXPECT_EQ(log, (std::vector<std::string>{"sym highlight ,1,10,3", "pcb highlight ,1,10,3"}));

    log.clear();
    // Folding the symbol section drops that picture from the next pass.
    panel->Section_SchSymbol->SetExpanded(false);
    panel->ScanPinStates();
    EXPECT_EQ(log, (std::vector<std::string>{"pcb highlight ,1,10,3"})) << "a folded picture is left alone";

    panel->hide();
    // Once the panel is hidden, ScanPinStates does not capture; the count stays at 2, from the
    // click and the direct call.
    panel->ScanPinStates();
    EXPECT_EQ(jtag->captures, 2) << "a hidden panel does not capture";
}

TEST_F(PinsPanel, TicksRunOnlyForItsTimerWithValidLinks) {
    MakePanel();
    levels({1, 0, 0, 0}, {});
    // A tick for any other timer id is ignored.
    panel->TimerCall(panel->CaptureTimerId() + 1);
    EXPECT_EQ(jtag->captures, 0);
    // After InvalidateLinks, ticks are skipped until Rebuild, while the Update button still
    // captures.
    panel->InvalidateLinks();
    panel->TimerCall(panel->CaptureTimerId());
    EXPECT_EQ(jtag->captures, 0) << "ticks wait for the rebuild";
    QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
    EXPECT_EQ(jtag->captures, 1) << "the button runs a pass anyway";
    panel->Rebuild();
    // The host's timer call comes in through the panel's dispatch identity.
    com::Call(panel->Dispatch(), kTimerHandler_Tick, panel->CaptureTimerId());
    EXPECT_EQ(jtag->captures, 2);
    EXPECT_EQ(row(led)->text(ePinsColumn_Value), "1");
}

TEST_F(PinsPanel, ACaptureThatFailsShowsNothingAndTheNextOneWorks) {
    MakePanel();
    levels({1, 1, 1, 1}, {});
    // With failing set, the pass leaves the values empty and sends nothing to the pictures;
    // clearing it lets the next click fill them.
    jtag->failing = true;
    QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
    EXPECT_EQ(row(led)->text(ePinsColumn_Value), "");
    EXPECT_TRUE(log.empty());
    jtag->failing = false;
    QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
    EXPECT_EQ(row(led)->text(ePinsColumn_Value), "1");
}

TEST_F(PinsPanel, LiveUpdateRunsTheTimerAndClearsHighlightsWhenOff) {
    MakePanel();
    levels({1, 0, 0, 0}, {});
    // Ticking live update starts the capture timer.
    QTest::mouseClick(panel->CheckBox_LiveUpdate, Qt::LeftButton);
    EXPECT_TRUE(panel->CaptureTimerEnabled());
    // The 100 ms capture timer, the host's or the panel's own: let both loops run until it ticks.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            hostkit::MessageLoop::instance().process_messages();
            return jtag->captures >= 2;
        },
        5000));
    EXPECT_EQ(row(led)->text(ePinsColumn_Value), "1");
    // Every LastValue is set to 7 to show that unticking resets each link to -1.
    for (const auto& link : panel->Links().UnSorted())
        link->LastValue = 7;
    log.clear();
    QTest::mouseClick(panel->CheckBox_LiveUpdate, Qt::LeftButton);
    EXPECT_FALSE(panel->CaptureTimerEnabled());
    // Turning live update off sends an empty highlight list to both pictures.
    EXPECT_EQ(log, (std::vector<std::string>{"sym highlight ", "pcb highlight "}));
    for (const auto& link : panel->Links().UnSorted())
        EXPECT_EQ(link->LastValue, -1);
    const int captures = jtag->captures;
    // 35 waits of 10 ms span more than three 100 ms periods, so a timer still running would have
    // ticked.
    for (int i = 0; i < 35; ++i) {
        QTest::qWait(10);
        hostkit::MessageLoop::instance().process_messages();
    }
    EXPECT_EQ(jtag->captures, captures) << "no ticks once it is off";
}

TEST_F(PinsPanel, PopupMenuEnablesAndDisablesPinRows) {
    MakePanel();
    // aboutToShow recomputes which items are enabled from the selection; with nothing selected,
    // Enable Selected and Clear Selections are off.
    Q_EMIT panel->PopupMenu_Pins->aboutToShow();
    EXPECT_FALSE(panel->MenuItem_EnableSelected->isEnabled());
    EXPECT_FALSE(panel->MenuItem_ClearSelections->isEnabled());
    // A cell row alone cannot be disabled, but it can be cleared.
    row(led)->child(0)->setSelected(true); // a cell row alone
    Q_EMIT panel->PopupMenu_Pins->aboutToShow();
    EXPECT_FALSE(panel->MenuItem_DisableSelected->isEnabled());
    EXPECT_TRUE(panel->MenuItem_ClearSelections->isEnabled());
    row(sw)->setSelected(true);
    row(gnd)->setSelected(true);
    Q_EMIT panel->PopupMenu_Pins->aboutToShow();
    // Selecting the pin rows of sw and gnd turns Disable Selected on.
    ASSERT_TRUE(panel->MenuItem_DisableSelected->isEnabled());
    for (const auto& link : panel->Links().UnSorted())
        link->LastValue = 1;

    log.clear();
    // Disabling greys sw's row, unticks it, resets its LastValue to -1 and shows only the enabled
    // pins: sw ("2") and gnd ("10") go, leaving "1" and "3".
    panel->MenuItem_DisableSelected->trigger();
    EXPECT_EQ(row(sw)->text(ePinsColumn_EnableLiveUpdate), "False");
    EXPECT_EQ(row(sw)->checkState(ePinsColumn_EnableLiveUpdate), Qt::Unchecked);
    EXPECT_EQ(row(sw)->foreground(ePinsColumn_PinNumber).color(),
              panel->palette().color(QPalette::Disabled, QPalette::Text))
        << "grey row";
    EXPECT_NE(row(led)->foreground(ePinsColumn_PinNumber).color(),
              panel->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(panel->Links().FindByDesignator("P2")->LastValue, -1);
    EXPECT_EQ(panel->Links().FindByDesignator("P1")->LastValue, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"sym only ,1,3", "pcb only ,1,3"}));

    log.clear();
    // Disable All leaves an empty show-only list; Enable All turns update back on for every link.
    panel->MenuItem_DisableAll->trigger();
    EXPECT_EQ(log, (std::vector<std::string>{"sym only ", "pcb only "}));
    panel->MenuItem_EnableAll->trigger();
    for (const auto& link : panel->Links().UnSorted())
        EXPECT_TRUE(link->UpdateEnabled());

    log.clear();
    // Clear Selections empties the tree's selection and sends empty selection lists to both
    // pictures.
    panel->MenuItem_ClearSelections->trigger();
    EXPECT_TRUE(tree()->selectedItems().isEmpty());
    EXPECT_EQ(log, (std::vector<std::string>{"sym selected ", "pcb selected "}));
}

TEST_F(PinsPanel, ColumnEntriesShowAndHideColumnsAndAreKeptInTheSettings) {
    MakePanel();
    EXPECT_TRUE(tree()->isColumnHidden(ePinsColumn_IOBank));
    EXPECT_FALSE(tree()->isColumnHidden(ePinsColumn_PinNumber));
    // Showing a column through its entry is immediate.
    panel->MenuItem_Columns[ePinsColumn_IOBank]->trigger();
    EXPECT_FALSE(tree()->isColumnHidden(ePinsColumn_IOBank));
    // Hiding one only takes effect at the next SetState_Controls refill.
    panel->MenuItem_Columns[ePinsColumn_PinNumber]->trigger();
    EXPECT_FALSE(tree()->isColumnHidden(ePinsColumn_PinNumber)) << "applies at the next refill";
    panel->SetState_Controls();
    EXPECT_TRUE(tree()->isColumnHidden(ePinsColumn_PinNumber));
    // The design parameters' columns need an FPGA project besides their check.
    panel->MenuItem_Columns[ePinsColumn_IOStandard]->trigger();
    EXPECT_FALSE(panel->MenuItem_Columns[ePinsColumn_IOStandard]->isVisible());
    EXPECT_TRUE(tree()->isColumnHidden(ePinsColumn_IOStandard));
    // An FPGA project path makes the entry and the column appear; the band still says no project
    // because no workspace project has that path.
    panel->SetProjectDetails("/projects/blinky/Blinky.PrjFpg", "Config1");
    EXPECT_TRUE(panel->MenuItem_Columns[ePinsColumn_IOStandard]->isVisible());
    EXPECT_FALSE(tree()->isColumnHidden(ePinsColumn_IOStandard));
    // No workspace project at that path: the band says so (the example's project is linked in
    // design_links_test.cpp).
    EXPECT_EQ(panel->TreeList_Pins->BandCaption(2), "No Project Assigned");
    panel->CheckBox_AutoInstall->setChecked(false);

    // Destroying the panel writes the settings under "TarsenManager"/"Pin States Panel", keyed by
    // column caption and check box name.
    panel.reset(); // settings written
    const auto& options = hostkit::OptionsManager::instance();
    EXPECT_EQ(options.boolean("TarsenManager", "Pin States Panel", "IO Bank #"), true);
    EXPECT_EQ(options.boolean("TarsenManager", "Pin States Panel", "Pin Number"), false);
    EXPECT_EQ(options.boolean("TarsenManager", "Pin States Panel", "Auto Install Library"), false);
    EXPECT_EQ(options.boolean("TarsenManager", "Pin States Panel", "Pin Name"), true);
    MakePanel(); // and read back
    EXPECT_FALSE(tree()->isColumnHidden(ePinsColumn_IOBank));
    EXPECT_TRUE(tree()->isColumnHidden(ePinsColumn_PinNumber));
    EXPECT_FALSE(panel->CheckBox_AutoInstall->isChecked());
}

TEST_F(PinsPanel, HideUnassignedDropsRowsOfPinsWithoutAPortAndTurnsTheirUpdateOff) {
    MakePanel();
    // Giving P1 an FPGA net name makes it the only pin with a port; hiding unassigned pins drops
    // the other rows, clears their TreeNode and turns their update off, and unticking restores all
    // four rows with update on.
    panel->Links().FindByDesignator("P1")->NetName_FPGA = "led(0)";
    QTest::mouseClick(panel->CheckBox_HideUnassigned, Qt::LeftButton);
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->text(ePinsColumn_PortName), "led(0)");
    EXPECT_FALSE(panel->Links().FindByDesignator("P2")->UpdateEnabled());
    EXPECT_EQ(panel->Links().FindByDesignator("P2")->TreeNode, nullptr);
    QTest::mouseClick(panel->CheckBox_HideUnassigned, Qt::LeftButton);
    EXPECT_EQ(tree()->topLevelItemCount(), 4);
    EXPECT_TRUE(panel->Links().FindByDesignator("P2")->UpdateEnabled());
}

TEST_F(PinsPanel, SelectionsCrossProbeBetweenListAndPictures) {
    MakePanel();
    // Selecting rows sends nothing by itself; the mouse release on the viewport is what sends the
    // selection to both pictures.
    row(sw)->setSelected(true);
    row(gnd)->setSelected(true);
    EXPECT_TRUE(log.empty()) << "a selection change waits for the key or mouse release";
    QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(log.size(), 2u);
    // The list is parsed into a set because the order of the numbers is not fixed.
    EXPECT_EQ(ParsePinList(log[0].substr(std::string("sym selected ").size())), (TPinNumberSet{"2", "10"}));
    EXPECT_EQ(log[1].rfind("pcb selected ,", 0), 0u);

    log.clear();
    // A list from this listener selects the matching rows, makes the last match current and is
    // echoed only to the "pcb" painter; the following mouse release does not send it back.
    com::Call(panel->Dispatch(), kComponentPinSelectionListener_PinsSelected, std::string(",1,3"));
    EXPECT_TRUE(row(led)->isSelected());
    EXPECT_TRUE(row(clk)->isSelected());
    EXPECT_FALSE(row(sw)->isSelected());
    EXPECT_EQ(tree()->currentItem(), row(clk));
    EXPECT_EQ(log, (std::vector<std::string>{"pcb selected ,1,3"})) << "echoed to the other picture only";
    QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(log.size(), 1u) << "a selection set from a picture is not sent back";

    log.clear();
    // From the model editor listener, an empty list clears the selection and is echoed only to the
    // "sym" painter.
    com::Call(panel->Dispatch(), kModelEditorSelectionListener_PinsSelected, std::string(""));
    EXPECT_TRUE(tree()->selectedItems().isEmpty());
    EXPECT_EQ(log, (std::vector<std::string>{"sym selected "}));
}

TEST_F(PinsPanel, BSDLInformationIsOfferedOnlyWhenTheDevicesFileExists) {
    MakePanel();
    EXPECT_FALSE(panel->Button_BSDLInformation->isEnabled()) << "FAKE1.bsd is nowhere";
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pins_panel_" + std::to_string(::getpid()) + ".bsd");
    std::ofstream(file) << "entity FAKE1 is end FAKE1;";
    info->bsdl_file_name = file.string();
    // Hiding and showing makes the panel look for the file again, this time at the name the device
    // information now reports.
    panel->hide();
    panel->show();
    EXPECT_TRUE(panel->Button_BSDLInformation->isEnabled());
    std::filesystem::remove(file);
}

TEST_F(PinsPanel, PinListsFromAPictureWithUnknownRepeatedOrManyNumbersSelectWhatExists) {
    MakePanel();
    std::string many;
    // 10000 entries from 1000 to 5999, each repeated, none matching a pin; the ",10" appended
    // after them still selects gnd.
    for (int i = 0; i < 10000; ++i)
        many += "," + std::to_string(i % 5000 + 1000);
    const std::vector<std::pair<std::string, std::vector<TScanPin*>>> cases = {
        {",77,X9,,1", {led}},
        {",2,2,02", {sw}},
        {many + ",10", {gnd}},
        {"", {}},
    };
    for (const auto& [list, expected] : cases) {
        log.clear();
        panel->SelectPinsFromFootprint(list);
        std::vector<TScanPin*> selected;
        for (TScanPin* pin : {led, sw, clk, gnd})
            if (row(pin)->isSelected()) selected.push_back(pin);
        EXPECT_EQ(selected, expected) << list.substr(0, 40);
        // Whatever it holds, the list is echoed to the "sym" painter unchanged.
        EXPECT_EQ(log, (std::vector<std::string>{"sym selected " + list}));
    }
}

TEST_F(PinsPanel, WithoutAnEntityThePanelIsEmptyAndUsable) {
    // Empty holders give no entity: the panel has no rows or links, and clicking Update and Live
    // update must still run.
    panel = std::make_unique<THardDevicePinsPanel>(ITarsenDevice(), IJTagDevice());
    panel->SetState_Controls();
    panel->show();
    QTest::mouseClick(panel->Button_Update, Qt::LeftButton);
    QTest::mouseClick(panel->CheckBox_LiveUpdate, Qt::LeftButton);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(panel->Links().UnSorted().empty());
}

} // namespace
