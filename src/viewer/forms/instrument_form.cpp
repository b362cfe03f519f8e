/*
 * The instrument forms' shared behaviour: TInstrumentForm holds the host device and answers calls
 * on its own dispatch identity through TFormIdentity, while TRackInstrumentForm adds register
 * access, mouse forwarding to the rack slot and the core details in its background panel. Register
 * reads and writes share the DeviceBusy flag, which is set for the length of one host call. Mouse
 * presses reach the rack only after SetParentWindow has supplied the holder. UpdateCoreInformation
 * needs the derived form's background panel to exist, so it does nothing before the controls are
 * built.
 */
#include "viewer/forms/instrument_form.h"

#include "controls/instrument_controls.h"
#include "host/client.h"
#include "host/workbench.h"
#include "platform/host_services.h"
#include "root/root_objects.h"

#include <QCloseEvent>
#include <QMouseEvent>

namespace tarsen {

using namespace com;

// The form's dispatch identity: type information and names are not offered; calls go to the form.
class TFormIdentity : public TDispatchObjectNoRef {
public:
    explicit TFormIdentity(TInstrumentForm& form) : FForm(form) {}
    // The interface ID, locale and call flags are ignored, so every member ID, whatever kind of
    // call carries it, reaches the form's DispatchCall.
    HRESULT Invoke(DISPID member, const GUID&, LCID, uint16_t, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, uint32_t* argErr) override {
        return FForm.DispatchCall(member, params, result, excepInfo, argErr);
    }

private:
    TInstrumentForm& FForm;
};

TInstrumentForm::TInstrumentForm(DispatchPtr device, QWidget* parent)
    : QWidget(parent), FTarsenDevice(std::move(device)), FIdentity(std::make_unique<TFormIdentity>(*this)) {}

TInstrumentForm::~TInstrumentForm() = default;

IDispatch* TInstrumentForm::DispatchIdentity() const {
    return FIdentity.get();
}

HRESULT TInstrumentForm::DispatchCall(DISPID, DISPPARAMS*, VARIANT*, EXCEPINFO*, uint32_t*) {
    return E_NOTIMPL;
}

void TInstrumentForm::Display(DispatchPtr device) {
    // The window title follows the device's chain index, for example "  JTAG Index: 3"; with no
    // device it reads index 0.
    FTarsenDevice = ITarsenDevice(std::move(device));
    const int32_t index = FTarsenDevice.Assigned() ? FTarsenDevice.ChainIndex() : 0;
    setWindowTitle(QString("  JTAG Index: %1").arg(index));
}

int32_t TInstrumentForm::WindowHandle() {
    return static_cast<int32_t>(winId());
}

TFormBounds TInstrumentForm::GetBounds() {
    return {x(), y(), width(), height()};
}

void TInstrumentForm::SetBounds(const TFormBounds& b) {
    setGeometry(b.Left, b.Top, b.Width, b.Height);
}

// ---- rack form

TRackInstrumentForm::TRackInstrumentForm(DispatchPtr device, QWidget* parent)
    : TInstrumentForm(std::move(device), parent) {
    setWindowFlags(Qt::FramelessWindowHint); // a strip of the rack has no border
}

void TRackInstrumentForm::RouteMouseToRack() {
    SetMouseHandler([this](Qt::MouseButton button, QPoint position) { MouseButtonDown(button, position); });
}

void TRackInstrumentForm::mousePressEvent(QMouseEvent* event) {
    MouseButtonDown(event->button(), event->position().toPoint());
}

// Closing only hides the strip and ignores the close event, so the form object stays alive and can
// be shown again by its owner.
void TRackInstrumentForm::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore();
}

int32_t TRackInstrumentForm::ReadRegister(int32_t index) {
    // The result is 0 when there is no device, when another register call is in progress, or when
    // the register cannot be had, so 0 cannot be told apart from a real register value of 0.
    if (!DeviceOnline() || DeviceBusy) return 0;
    const THostObject reg(FTarsenDevice.ProcessorRegister(index));
    if (!reg.Assigned()) return 0;
    DeviceBusy = true;
    // The guard clears DeviceBusy on every exit from the call, including one left by an exception
    // from the host call.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{DeviceBusy};
    return reg.Call<int32_t>(0x7B01F);
}

// Unlike a read, a write goes ahead whatever DeviceBusy holds, but it still marks the device busy
// while the host call runs.
void TRackInstrumentForm::WriteRegister(int32_t index, int32_t value) {
    if (!DeviceOnline()) return;
    const THostObject reg(FTarsenDevice.ProcessorRegister(index));
    if (!reg.Assigned()) return;
    DeviceBusy = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{DeviceBusy};
    reg.Call(0x7B024, value);
}

TInstrumentBackground* TRackInstrumentForm::GetMainPanel() {
    // Only direct children are searched, so a background panel nested inside another widget is not
    // found.
    for (QObject* child : children())
        if (auto* panel = dynamic_cast<TInstrumentBackground*>(child)) return panel;
    return nullptr;
}

void TRackInstrumentForm::MouseButtonDown(Qt::MouseButton button, QPoint position) {
    unsigned message = 0;
    if (button == Qt::LeftButton)
        message = 0x201;
    else if (button == Qt::RightButton)
        message = 0x204;
    // Buttons other than left and right, and presses that come before a parent window holder has
    // been set, are dropped.
    if (message == 0 || !FParentWindowHolder) return;
    // The rack slot's window handle is asked of the holder at each press, so a change of slot
    // window is picked up on the next press.
    const long long window = Call<int32_t>(FParentWindowHolder.get(), 0x45);
    platform::SendWindowMessage(window, message, position.x(), position.y());
}

void TRackInstrumentForm::UpdateCoreInformation() {
    TInstrumentBackground* panel = GetMainPanel();
    if (!DeviceOnline() || !panel) return;
    panel->SetJtagID(FTarsenDevice.ChainIndex());
    const IJTagChannel channel = FTarsenDevice.Channel();
    // The port stays -1 when the device has no channel or the channel has no port.
    int32_t port = -1;
    if (channel.Assigned()) {
        const THostObject jtagPort(channel.GetPort());
        if (jtagPort.Assigned()) port = jtagPort.Call<int32_t>(kJtagPort_Number);
    }
    panel->SetPortID(port);
    const THostObject core = HostWorkbenchCore(FTarsenDevice.Ptr());
    // With a workbench core the name reads "first (second)" from the two core texts; without one
    // it falls back to the device name, for example "(X )" with a space before the bracket.
    if (core.Assigned())
        panel->SetCoreName(QString::fromStdString(core.Call<std::string>(kCore_FirstText) + " (" +
                                                  core.Call<std::string>(kCore_SecondText) + ")"));
    else
        panel->SetCoreName(QString::fromStdString("(" + FTarsenDevice.DeviceName() + " )"));
}

} // namespace tarsen
