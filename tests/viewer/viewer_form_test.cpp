// The hard device viewer through its real widgets, offscreen, on a stand-in host device: layout and
// texts, the commands each button sends, the lamps and their timer, the project line.
#include "fake_host_device.h"
#include "offscreen_app.h"

#include "controls/instrument_controls.h"
#include "hostkit/device_manager.h"
#include "hostkit/host.h"
#include "hostkit/journal.h"
#include "hostkit/process_launcher.h"
#include "hostkit/timer_manager.h"
#include "platform/guids.h"
#include "viewer/forms/hard_device_viewer_form.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarsen;
using namespace viewer_test;

namespace {

class ViewerForm : public ::testing::Test, public forms_test::AppFirst {
protected:
    // Clears the host singleton and the journal, so each test starts without devices, launches or
    // journal lines left by an earlier test.
    void SetUp() override {
        hostkit::Host::instance().reset();
        hostkit::Journal::instance().clear();
    }
    // Each form wraps the fixture's `device`, with an empty second dispatch pointer, so tests
    // change the form's behaviour through `device->driver` and `device` fields.
    std::unique_ptr<THardDeviceViewerForm> Make() {
        return std::make_unique<THardDeviceViewerForm>(com::DispatchPtr(device.get()), com::DispatchPtr());
    }
    // Returns the launcher's record of launches so far. Tests reset the launcher when they need to
    // count from zero.
    std::vector<hostkit::Launch> Launches() const { return hostkit::ProcessLauncher::instance().launches(); }

    com::ComPtr<FakeDevice> device = hostkit::make_object<FakeDevice>();
};

TEST_F(ViewerForm, LayoutTextsAndFonts) {
    auto form = Make();
    // The form is 32 pixels taller than its background panel. The preferred height reported to the
    // rack is the panel's 97.
    EXPECT_EQ(form->size(), QSize(724, 129));
    EXPECT_EQ(form->Panel_Background->geometry(), QRect(0, 0, 724, 97));
    EXPECT_EQ(form->GetPreferredHeight(), 97);
    EXPECT_EQ(form->Panel_Background->Title(), "Discrete Device Controller");
    EXPECT_EQ(form->Panel_Background->PortID(), -1);
    EXPECT_EQ(form->GetMainPanel(), form->Panel_Background);

    const std::pair<QPushButton*, QString> buttons[] = {
        {form->Button_ResetHardDevice, "Reset"},
        {form->Button_Download, "Download"},
        {form->Button_CompileAndDownload, "Compile & Download"},
        {form->Button_DeviceInformation, "Device Information"},
        {form->Button_ChooseAndDownload, "Choose & Download"},
        {form->Button_ShowPinsState, "JTAG Viewer Panel"},
    };
    for (const auto& [button, shown] : buttons) {
        // What a person reads on the button: "&&" shows one ampersand.
        QString text = button->text();
        // Strips Qt mnemonics the way a button shows them: "&&" is shielded as \x01, lone '&'
        // markers are removed, then \x01 becomes '&'. For example, "Compile && Download" becomes
        // "Compile & Download".
        text.replace("&&", "\x01").remove('&').replace("\x01", "&");
        EXPECT_EQ(text, shown);
    }
    for (QLabel* heading : {static_cast<QLabel*>(form->Header_DeviceActions),
                            static_cast<QLabel*>(form->Header_DeviceStatus)}) {
        EXPECT_EQ(heading->font().family(), "Arial Black");
        EXPECT_EQ(heading->font().pixelSize(), 12);
        EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(164, 164, 175));
    }
    EXPECT_EQ(form->Header_DeviceActions->text(), "DEVICE ACTIONS");
    EXPECT_EQ(form->Header_DeviceStatus->text(), "DEVICE STATUS");
    for (QLabel* lamp : {form->Label_Programmed, form->Label_Reset}) {
        EXPECT_TRUE(lamp->font().bold() && lamp->font().italic());
        EXPECT_EQ(lamp->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    EXPECT_EQ(form->Label_Programmed->text(), "Programmed");
    EXPECT_EQ(form->Label_Reset->text(), "Reset");
    EXPECT_EQ(form->Label_Status->font().pixelSize(), 11);
    EXPECT_EQ(form->Label_Status->palette().color(QPalette::WindowText), QColor(48, 56, 90));
    EXPECT_EQ(form->Label_Status->text(), "");
}

TEST_F(ViewerForm, LampsCannotBeClicked) {
    auto form = Make();
    form->show();
    // State 1 lights the Reset lamp. Clicks must change neither lamp, whether lit or dark.
    device->driver->state = 1;
    form->SetState_Controls();
    ASSERT_TRUE(form->CheckBox_LEDReset->isChecked());
    QTest::mouseClick(form->CheckBox_LEDReset, Qt::LeftButton);
    QTest::mouseClick(form->CheckBox_LEDProgrammed, Qt::LeftButton);
    EXPECT_TRUE(form->CheckBox_LEDReset->isChecked());
    EXPECT_FALSE(form->CheckBox_LEDProgrammed->isChecked());
}

TEST_F(ViewerForm, ButtonsSendTheirCommandsWithTheChainIndexPlusOne) {
    struct Case {
        const char* button;
        const char* process;
        const char* parameters;
    };
    const Case cases[] = {
        {"Button_ResetHardDevice", "FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index="},
        {"Button_Download", "FPGAFlow:FlowAction", "Action=DownloadExistingHardDeviceFile|Index="},
        {"Button_CompileAndDownload", "FPGAFlow:FlowAction",
         "Action=CompileHardDeviceFileAndDownload|Index="},
        {"Button_ChooseAndDownload", "FPGAFlow:DeviceAction",
         "Target=HardDevice|Action=ChooseAndDownload|Index="},
    };
    // The launched parameters carry the chain index plus one: index 0 sends `Index=1` and index 2
    // sends `Index=3`.
    for (int32_t index : {0, 2}) {
        device->index = index;
        auto form = Make();
        form->show();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + " at chain index " + std::to_string(index));
            // The launcher is cleared before each click, so the one expected launch belongs to
            // this button.
            hostkit::ProcessLauncher::instance().reset();
            const int before = device->driver->checks;
            QTest::mouseClick(form->findChild<QPushButton*>(c.button), Qt::LeftButton);
            ASSERT_EQ(Launches().size(), 1u);
            EXPECT_EQ(Launches()[0].process, c.process);
            EXPECT_EQ(Launches()[0].parameters, c.parameters + std::to_string(index + 1));
            // Each command is followed by one lamp update, which makes two state checks on the
            // driver. This matches the count in the lamp test below.
            EXPECT_EQ(device->driver->checks - before, 2) << "the lamps follow at once";
        }
    }
}

TEST_F(ViewerForm, GenericDeviceHasFourActionsDisabledAndMapsItsIdentifier) {
    // The name "genericdevice" switches the form to its generic mode: the four device actions are
    // disabled, and Device Information launches the JTAG identifier mapping action instead of
    // browsing in the device manager.
    device->name = "genericdevice";
    auto form = Make();
    form->show();
    form->SetState_Controls();
    for (QPushButton* b : {form->Button_Download, form->Button_ResetHardDevice,
                           form->Button_CompileAndDownload, form->Button_ChooseAndDownload})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form->Button_DeviceInformation->isEnabled());
    EXPECT_TRUE(form->Button_ShowPinsState->isEnabled());
    QTest::mouseClick(form->Button_DeviceInformation, Qt::LeftButton);
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_EQ(Launches()[0].process, "FPGAFlow:DeviceAction");
    EXPECT_EQ(Launches()[0].parameters, "Target=HardDevice|Action=ConfigureJTAGIdMapping|Index=1");
    EXPECT_TRUE(hostkit::Journal::instance().lines("devicemanager").empty());
}

TEST_F(ViewerForm, DeviceInformationBrowsesTheDeviceInTheDeviceManager) {
    auto form = Make();
    form->show();
    form->SetState_Controls();
    EXPECT_TRUE(form->Button_Download->isEnabled());
    // For a named device, Device Information goes to the device manager (recorded in the journal)
    // and launches nothing.
    QTest::mouseClick(form->Button_DeviceInformation, Qt::LeftButton);
    EXPECT_TRUE(Launches().empty());
    EXPECT_EQ(hostkit::Journal::instance().lines("devicemanager"),
              std::vector<std::string>{"browse EP2AGX45CU17C4 Mode=Browse"});

    // Without a device manager nothing happens, and nothing fails.
    hostkit::Journal::instance().clear();
    // The device manager is made available again right after the click, before the checks, so a
    // failing expectation cannot leave it off for later tests.
    hostkit::DeviceManager::instance().set_available(false);
    QTest::mouseClick(form->Button_DeviceInformation, Qt::LeftButton);
    hostkit::DeviceManager::instance().set_available(true);
    EXPECT_TRUE(hostkit::Journal::instance().lines("devicemanager").empty());
    EXPECT_TRUE(Launches().empty());
}

TEST_F(ViewerForm, LampsFollowTheDeviceStateWithTwoChecksPerUpdate) {
    struct Case {
        int32_t state;
        bool unreachable, reset, programmed;
    };
    const Case cases[] = {
        {0, false, false, false}, {1, false, true, false}, {2, false, false, true},
        {7, false, false, false}, {2, true, false, false}, // a device that cannot be reached lights nothing
    };
    auto form = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + (c.unreachable ? " unreachable" : ""));
        device->driver->state = c.state;
        device->driver->unreachable = c.unreachable;
        const int before = device->driver->checks;
        form->UpdateLamps();
        EXPECT_EQ(device->driver->checks - before, 2);
        EXPECT_EQ(form->CheckBox_LEDReset->isChecked(), c.reset);
        EXPECT_EQ(form->CheckBox_LEDProgrammed->isChecked(), c.programmed);
    }
}

TEST_F(ViewerForm, StatusTimerUpdatesTheLampsUntilTheFormGoes) {
    auto& timers = hostkit::TimerManager::instance();
    uint32_t id = 0;
    {
        auto form = Make();
        // The form registers its status timer when it is built: enabled, firing every 1000 ms.
        id = form->FStatusUpdateTimerID;
        ASSERT_TRUE(timers.has_timer(id));
        EXPECT_TRUE(timers.enabled(id));
        EXPECT_EQ(timers.interval_ms(id), 1000);
        device->driver->state = 2;
        const auto now = hostkit::TimerManager::Clock::now();
        // At the moment of creation nothing is due. At +1001 ms the timer fires once and at +2002
        // ms once more, and each time the lamps follow the state set just before.
        EXPECT_EQ(timers.run_due(now), 0) << "not before its second";
        EXPECT_FALSE(form->CheckBox_LEDProgrammed->isChecked());
        EXPECT_EQ(timers.run_due(now + std::chrono::milliseconds(1001)), 1);
        EXPECT_TRUE(form->CheckBox_LEDProgrammed->isChecked());
        device->driver->state = 1;
        EXPECT_EQ(timers.run_due(now + std::chrono::milliseconds(2002)), 1);
        EXPECT_TRUE(form->CheckBox_LEDReset->isChecked());
        EXPECT_FALSE(form->CheckBox_LEDProgrammed->isChecked());
        // Another timer's identifier changes nothing.
        device->driver->state = 2;
        // `Timer` ignores any identifier other than its own, so the lamps keep the state read at
        // the last firing.
        form->Timer(id + 100);
        EXPECT_FALSE(form->CheckBox_LEDProgrammed->isChecked());
    }
    // Destroying the form removes its timer from the manager.
    EXPECT_FALSE(timers.has_timer(id));
}

TEST_F(ViewerForm, ProjectDetailsLine) {
    auto form = Make();
    // An empty path and device give the fallback message. Otherwise the line is the path's file
    // name, " / ", then the device, even when the path is empty.
    form->SetProjectDetails("", "");
    EXPECT_EQ(form->Label_Status->text(), "No Compatible Project Configurations Found");
    form->SetProjectDetails("/work/designs/blinky/Blinky.PrjFpg", "EP2AGX45CU17C4");
    EXPECT_EQ(form->Label_Status->text(), "Blinky.PrjFpg / EP2AGX45CU17C4");
    form->SetProjectDetails("", "Board");
    EXPECT_EQ(form->Label_Status->text(), " / Board");
}

TEST_F(ViewerForm, PinsPanelButtonShowsThePanelAndHidingTheViewerHidesIt) {
    auto form = Make();
    form->show();
    ASSERT_NE(form->PinStatesPanel(), nullptr);
    QWidget* panel = form->PinStatesPanel()->Widget();
    ASSERT_NE(panel, nullptr);
    // The pins panel exists from the start but stays hidden until its button is pressed. Showing
    // it launches no process.
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(form->Button_ShowPinsState, Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(Launches().empty());
    // `Hidden` hides the panel along with the viewer.
    form->Hidden();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ViewerForm, TimerCallsReachTheFormThroughItsIdentityOtherCallsAreNotImplemented) {
    auto form = Make();
    device->driver->state = 2;
    // A dispatch call carrying the form's status timer identifier reaches `Timer`, so the lamps
    // update as they would on a timer tick.
    com::Call(form->DispatchIdentity(), 0x10E, form->FStatusUpdateTimerID);
    EXPECT_TRUE(form->CheckBox_LEDProgrammed->isChecked());
    com::VARIANT result;
    com::VariantInit(&result);
    com::DISPPARAMS none{};
    // Any other dispatch identifier, and type-information queries, answer E_NOTIMPL.
    EXPECT_EQ(form->DispatchIdentity()->Invoke(0x123, com::IID_NULL, 0, 1, &none, &result, nullptr, nullptr),
              com::E_NOTIMPL);
    uint32_t count = 7;
    EXPECT_EQ(form->DispatchIdentity()->GetTypeInfoCount(&count), com::E_NOTIMPL);
}

TEST_F(ViewerForm, PictureOfTheStrip) {
    device->driver->state = 2;
    auto form = Make();
    form->SetState_Controls();
    form->SetProjectDetails("/work/designs/blinky/Blinky.PrjFpg", "EP2AGX45CU17C4");
    form->UpdateCoreInformation();
    const QImage image = form->grab().toImage();
    // The picture is kept in the build folder for a person to look at. The checks below read
    // pixels from the same grab.
    ASSERT_TRUE(image.save(TARSEN_BUILD_DIR "/viewer_strip.png"));
    // The programmed lamp is lit green, the reset lamp dark.
    const QPoint programmed = form->CheckBox_LEDProgrammed->geometry().center();
    const QPoint reset = form->CheckBox_LEDReset->geometry().center();
    // Samples the centre of each lamp box. In state 2 the programmed lamp should be strongly green
    // and the reset lamp not.
    const QColor lit = image.pixelColor(programmed), dark = image.pixelColor(reset);
    EXPECT_GT(lit.green(), 150);
    EXPECT_LT(dark.green(), 100);
}

} // namespace
