/*
 * A rack instrument front for one hard device on the JTAG chain. Its buttons launch host flow
 * processes carrying the device's 1-based chain index. Two lamps show the reset and programmed
 * states, read from the device driver on a one-second host timer, and a status line shows the
 * project and target. The form owns the device's pins panel: it opens the panel on request and
 * forwards control-state, notification, project, live-update-net and hide calls to it. Timer calls
 * reach the form through its dispatch identity and go to the timer handler only when the base form
 * does not answer them.
 */
#include "viewer/forms/hard_device_viewer_form.h"

#include "controls/instrument_controls.h"
#include "host/client.h"
#include "host/device_manager.h"
#include "platform/files.h"

#include <QLabel>

namespace tarsen {

using namespace com;

namespace {

constexpr DISPID kDriver_GetDeviceState = 0x7AFEB;
constexpr int kStatusIntervalMs = 1000;

QFont LampLabelFont() {
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QLabel* LampLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(LampLabelFont());
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    return label;
}

} // namespace

THardDeviceViewerForm::THardDeviceViewerForm(DispatchPtr device, DispatchPtr jtagDevice, QWidget* parent)
    : TRackInstrumentForm(device, parent) {
    BuildControls();
    RouteMouseToRack();
    // The handler is created before the timer is registered, so DispatchCall finds it for the
    // first tick.
    FTimerHandler = std::make_unique<TMyTimerHandler>([this](uint32_t id) { Timer(id); });
    FPinStatesPanel = CreateHardDevicePinsPanel(device, jtagDevice);
    const ITimerManager timers = HostTimerManager();
    // Without a timer manager nothing is registered. The lamps then change only through
    // SetState_Controls and the action buttons.
    if (timers.Assigned())
        FStatusUpdateTimerID = timers.Register(DispatchIdentity(), kStatusIntervalMs, true);
    Label_Status->clear();
}

THardDeviceViewerForm::~THardDeviceViewerForm() {
    try {
        const ITimerManager timers = HostTimerManager();
        // The status timer is removed before the panel and handler are released, so no tick is
        // routed to a handler that is gone.
        if (timers.Assigned() && FStatusUpdateTimerID != 0) timers.Remove(FStatusUpdateTimerID);
    } catch (...) {
        // The host is going away with us; nothing is left to stop.
    }
    FPinStatesPanel.reset();
    FTimerHandler.reset();
}

void THardDeviceViewerForm::BuildControls() {
    // The layout is in fixed pixels. It has two rows of 22-pixel controls at y 40 and 67, with the
    // action buttons from x 8 and the status panel, pins button and lamps from x 336.
    setFixedSize(kClientWidth, kClientHeight);
    QPalette p = palette();
    p.setColor(QPalette::Window, InstrumentBackgroundColour().darker(150));
    setPalette(p);
    setAutoFillBackground(true);

    Panel_Background = new TInstrumentBackground(this);
    Panel_Background->setObjectName("Panel_Background");
    Panel_Background->setGeometry(0, 0, kClientWidth, kBackgroundHeight);
    Panel_Background->SetTitle("Discrete Device Controller");
    Panel_Background->SetPortID(-1);

    auto* bg = Panel_Background;
    const int row1 = 40, row2 = 67, h = 22;
    Header_DeviceActions = new TInstrumentCaption("DEVICE ACTIONS", bg);
    Header_DeviceActions->setObjectName("Header_DeviceActions");
    Header_DeviceActions->setGeometry(8, 21, 200, 17);
    Button_ResetHardDevice = new TInstrumentButton("Reset", bg);
    Button_ResetHardDevice->setObjectName("Button_ResetHardDevice");
    Button_ResetHardDevice->setGeometry(8, row1, 74, h);
    Button_Download = new TInstrumentButton("Download", bg);
    Button_Download->setObjectName("Button_Download");
    Button_Download->setGeometry(86, row1, 84, h);
    // "&&" shows one literal ampersand in the caption, since a single one marks a shortcut letter.
    Button_CompileAndDownload = new TInstrumentButton("Compile && Download", bg);
    Button_CompileAndDownload->setObjectName("Button_CompileAndDownload");
    Button_CompileAndDownload->setGeometry(174, row1, 140, h);
    Button_DeviceInformation = new TInstrumentButton("Device Information", bg);
    Button_DeviceInformation->setObjectName("Button_DeviceInformation");
    Button_DeviceInformation->setGeometry(8, row2, 162, h);
    Button_ChooseAndDownload = new TInstrumentButton("Choose && Download", bg);
    Button_ChooseAndDownload->setObjectName("Button_ChooseAndDownload");
    Button_ChooseAndDownload->setGeometry(174, row2, 140, h);

    const int right = 336;
    Header_DeviceStatus = new TInstrumentCaption("DEVICE STATUS", bg);
    Header_DeviceStatus->setObjectName("Header_DeviceStatus");
    Header_DeviceStatus->setGeometry(right, 21, 200, 17);
    Panel_Status = new TInstrumentPanel(bg);
    Panel_Status->setObjectName("Panel_Status");
    // The width is what remains of the client width to the right of x 336, less an 8-pixel margin.
    Panel_Status->setGeometry(right, row1, kClientWidth - right - 8, h);
    Label_Status = new QLabel(Panel_Status);
    Label_Status->setObjectName("Label_Status");
    Label_Status->setGeometry(4, 2, Panel_Status->width() - 8, h - 4);
    QFont statusFont("Arial");
    statusFont.setPixelSize(11);
    Label_Status->setFont(statusFont);
    QPalette sp = Label_Status->palette();
    sp.setColor(QPalette::WindowText, QColor(48, 56, 90));
    Label_Status->setPalette(sp);

    Button_ShowPinsState = new TInstrumentButton("JTAG Viewer Panel", bg);
    Button_ShowPinsState->setObjectName("Button_ShowPinsState");
    Button_ShowPinsState->setGeometry(right, row2, 140, h);
    CheckBox_LEDProgrammed = new TInstrumentLamp(QColor(40, 220, 70), bg);
    CheckBox_LEDProgrammed->setObjectName("CheckBox_LEDProgrammed");
    CheckBox_LEDProgrammed->move(right + 152, 64);
    Label_Programmed = LampLabel("Programmed", bg);
    Label_Programmed->setObjectName("Label_Programmed");
    Label_Programmed->setGeometry(right + 172, 63, 100, 17);
    CheckBox_LEDReset = new TInstrumentLamp(QColor(240, 170, 30), bg);
    CheckBox_LEDReset->setObjectName("CheckBox_LEDReset");
    CheckBox_LEDReset->move(right + 152, 80);
    Label_Reset = LampLabel("Reset", bg);
    Label_Reset->setObjectName("Label_Reset");
    Label_Reset->setGeometry(right + 172, 79, 100, 17);

    // Each flow action passes the chain index from CommandIndex and rereads the lamps straight
    // after launching the process.
    connect(Button_ResetHardDevice, &QPushButton::clicked, this, [this] {
        SendCommand("FPGAFlow:DeviceAction", "Target=HardDevice|Action=ResetDevice|Index=" + CommandIndex(),
                    true);
    });
    connect(Button_Download, &QPushButton::clicked, this, [this] {
        SendCommand("FPGAFlow:FlowAction", "Action=DownloadExistingHardDeviceFile|Index=" + CommandIndex(),
                    true);
    });
    connect(Button_CompileAndDownload, &QPushButton::clicked, this, [this] {
        SendCommand("FPGAFlow:FlowAction", "Action=CompileHardDeviceFileAndDownload|Index=" + CommandIndex(),
                    true);
    });
    connect(Button_ChooseAndDownload, &QPushButton::clicked, this, [this] {
        SendCommand("FPGAFlow:DeviceAction",
                    "Target=HardDevice|Action=ChooseAndDownload|Index=" + CommandIndex(), true);
    });
    connect(Button_DeviceInformation, &QPushButton::clicked, this, [this] { DeviceInformationClicked(); });
    connect(Button_ShowPinsState, &QPushButton::clicked, this, [this] {
        if (FPinStatesPanel) FPinStatesPanel->SetVisible();
    });
}

HRESULT THardDeviceViewerForm::DispatchCall(DISPID member, DISPPARAMS* params, VARIANT* result,
                                            EXCEPINFO* excepInfo, uint32_t* argErr) {
    // The base form answers first. Only members it reports as E_NOTIMPL go on to the timer
    // handler, and anything neither answers stays E_NOTIMPL.
    const HRESULT own = TRackInstrumentForm::DispatchCall(member, params, result, excepInfo, argErr);
    if (own != E_NOTIMPL || !FTimerHandler) return own;
    if (auto answer = FTimerHandler->Dispatch(member, params, result, excepInfo, argErr)) return *answer;
    return E_NOTIMPL;
}

void THardDeviceViewerForm::Timer(uint32_t id) {
    // Ticks of any other timer are ignored here.
    if (id == FStatusUpdateTimerID) UpdateLamps();
}

void THardDeviceViewerForm::SetState_Controls() {
    TRackInstrumentForm::SetState_Controls();
    UpdateLamps();
    SetButtonStates();
    if (FPinStatesPanel) FPinStatesPanel->SetState_Controls();
}

// Returns 0 when there is no device, no driver, or the driver call throws. Otherwise it returns
// the driver's own code, where 1 lights the reset lamp and 2 the programmed lamp.
int32_t THardDeviceViewerForm::CheckDeviceState() {
    try {
        if (!FTarsenDevice.Assigned()) return 0;
        const DispatchPtr driver = FTarsenDevice.Driver();
        if (!driver) return 0;
        return Call<int32_t>(driver.get(), kDriver_GetDeviceState);
    } catch (const std::exception&) {
        // A device that cannot be reached (cable gone, server stopped) is neither reset nor programmed.
        return 0;
    }
}

void THardDeviceViewerForm::UpdateLamps() {
    // Each lamp asks for itself: one update makes two state checks.
    CheckBox_LEDReset->setChecked(CheckDeviceState() == 1);
    CheckBox_LEDProgrammed->setChecked(CheckDeviceState() == 2);
}

bool THardDeviceViewerForm::IsGenericDevice() {
    return FTarsenDevice.Assigned() &&
           platform::SameTextIgnoringCase(FTarsenDevice.DeviceName(), "GenericDevice");
}

void THardDeviceViewerForm::SetButtonStates() {
    // For a device named "GenericDevice" the four flow actions are disabled. Device information
    // and the pins viewer stay available for every device.
    const bool enabled = !IsGenericDevice();
    Button_Download->setEnabled(enabled);
    Button_ResetHardDevice->setEnabled(enabled);
    Button_CompileAndDownload->setEnabled(enabled);
    Button_ChooseAndDownload->setEnabled(enabled);
    Button_DeviceInformation->setEnabled(true);
    Button_ShowPinsState->setEnabled(true);
}

std::string THardDeviceViewerForm::CommandIndex() {
    // The chain index is 0-based and commands take it 1-based, so index 2 gives "3". Without a
    // device, "1" is sent.
    const int32_t index = FTarsenDevice.Assigned() ? FTarsenDevice.ChainIndex() : 0;
    return std::to_string(index + 1);
}

void THardDeviceViewerForm::SendCommand(const char* process, const std::string& parameters,
                                        bool thenUpdateLamps) {
    HostLaunchProcess(process, parameters);
    if (thenUpdateLamps) UpdateLamps();
}

void THardDeviceViewerForm::DeviceInformationClicked() {
    // For a generic device the button launches the JTAG id mapping action and does not reread the
    // lamps. Otherwise the device manager is called through member 0x7B0C1 with the device name
    // and "Mode=Browse".
    if (IsGenericDevice()) {
        SendCommand("FPGAFlow:DeviceAction",
                    "Target=HardDevice|Action=ConfigureJTAGIdMapping|Index=" + CommandIndex(), false);
        return;
    }
    const IDeviceManager manager = HostDeviceManager();
    if (!manager.Assigned() || !FTarsenDevice.Assigned()) return;
    manager.Call(0x7B0C1, FTarsenDevice.DeviceName(), std::string("Mode=Browse"));
}

void THardDeviceViewerForm::ReceiveNotification(DispatchPtr notification) {
    // The base form handles the notification first; only then is the pointer moved on to the
    // panel.
    TRackInstrumentForm::ReceiveNotification(notification);
    if (FPinStatesPanel) FPinStatesPanel->ReceiveNotification(std::move(notification));
}

void THardDeviceViewerForm::SetProjectDetails(const std::string& path, const std::string& target) {
    // Either a path or a target is enough for the "path / target" text. For example, an empty
    // target gives the path text followed by " / ".
    if (!path.empty() || !target.empty())
        Label_Status->setText(QString::fromStdString(HostDisplayTextForPath(path) + " / " + target));
    else
        Label_Status->setText("No Compatible Project Configurations Found");
    if (FPinStatesPanel) FPinStatesPanel->SetProjectDetails(path, target);
}

bool THardDeviceViewerForm::LiveUpdateNet(DispatchPtr net, bool enabled) {
    // Returns false without a panel, telling the caller that no pin took the net.
    return FPinStatesPanel ? FPinStatesPanel->LiveUpdateNet(std::move(net), enabled) : false;
}

void THardDeviceViewerForm::Hidden() {
    if (FPinStatesPanel) FPinStatesPanel->SetHidden();
}

int32_t THardDeviceViewerForm::GetPreferredHeight() {
    // Uses the background's height rather than the form's fixed client height.
    return Panel_Background->height();
}

void THardDeviceViewerForm::SetMouseHandler(TMouseHandler handler) {
    // Mouse presses are taken by the background panel, which spans the full client width.
    Panel_Background->SetMouseDownHandler(std::move(handler));
}

} // namespace tarsen
