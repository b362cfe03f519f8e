// The instrument views as the host calls them, the rack form's registers, mouse presses and core
// information, and the plug-in's own rack viewer on a simulated chain.
#include "fake_host_device.h"
#include "offscreen_app.h"

#include "controls/instrument_controls.h"
#include "hostkit/host.h"
#include "hostkit/journal.h"
#include "hostkit/jtag/jtag_session.h"
#include "hostkit/plugin.h"
#include "hostkit/window_messages.h"
#include "hostkit/workbench.h"
#include "platform/dispatch_call.h"
#include "viewer/forms/hard_device_viewer_form.h"
#include "viewer/instrument_view.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarsen;
using namespace viewer_test;
using com::Call;
using com::DispatchPtr;

namespace {

// A form that notes what its view asks of it.
class RecordingForm : public TRackForm {
public:
    // The form keeps a reference to the caller's log, so the log must outlive the form. The
    // destructor appends "destroyed", which shows when a view releases its form.
    explicit RecordingForm(std::vector<std::string>& log) : FLog(log) {}
    ~RecordingForm() override { FLog.push_back("destroyed"); }
    void SetTarsenDevice(DispatchPtr) override {}
    void Display(DispatchPtr) override {}
    void SetState_Controls() override {}
    // Records whether a notification pointer was given or empty; the first test passes the view
    // itself, so it expects "notification".
    void ReceiveNotification(DispatchPtr n) override {
        FLog.push_back(n ? "notification" : "empty notification");
    }
    void Hidden() override { FLog.push_back("hidden"); }
    void SetProjectDetails(const std::string& p, const std::string& t) override {
        // The refused project throws before anything is logged, so the failing call in the first
        // test leaves no entry in the expected list.
        if (p == "fail") throw std::runtime_error("refused");
        FLog.push_back("project " + p + " " + t);
    }
    void UpdateCoreInformation() override { FLog.push_back("core"); }
    void ForceDisplayUpdate() override { FLog.push_back("display"); }
    // The rack view reports this preferred height as its own height, 97, but takes its width from
    // elsewhere (724).
    int32_t GetPreferredHeight() override { return 97; }
    bool LiveUpdateNet(DispatchPtr, bool enabled) override { return enabled; }
    void SetParentWindow(DispatchPtr holder) override { FLog.push_back(holder ? "parent" : "no parent"); }
    // Only the plain view passes these bounds through unchanged; the rack view answers with 0, 0,
    // 724 and the preferred height.
    TFormBounds GetBounds() override { return {5, 6, 300, 40}; }
    void SetBounds(const TFormBounds& b) override { FLog.push_back("bounds " + std::to_string(b.Width)); }

private:
    std::vector<std::string>& FLog;
};

// Stands in for the host's slot window: its one dispatch member returns the handle 4242, which the
// mouse test registers as the receiver of window messages.
class Holder : public hostkit::TableObject<Holder> {
public:
    Holder() : TableObject("SlotHolder") {}
    static const com::DispatchTable<Holder>& members() {
        static const com::DispatchTable<Holder> table = {{0x45, com::Member<&Holder::Handle>}};
        return table;
    }
    int32_t Handle() { return 4242; }
};

TEST(InstrumentView, RackViewAnswersTheHostByMember) {
    std::vector<std::string> log;
    {
        // The view takes the form, and the form is destroyed when this pointer leaves the inner
        // scope; that is why "destroyed" comes last in the expected log.
        DispatchPtr view = MakeRackInstrumentView(new RecordingForm(log));
        int32_t l = -1, t = -1, w = -1, h = -1;
        Call(view.get(), 0x7AF94, com::Ref(l), com::Ref(t), com::Ref(w), com::Ref(h));
        EXPECT_EQ(std::vector<int32_t>({l, t, w, h}), std::vector<int32_t>({0, 0, 724, 97}));

        // Both outputs are filled with "x" and "y" first, so the check proves the call overwrote
        // them with empty strings.
        std::string path = "x", target = "y";
        Call(view.get(), 0x7AF92, com::Ref(path), com::Ref(target));
        EXPECT_EQ(path + "|" + target, "|") << "empty at creation";
        Call(view.get(), 0x7AF93, std::string("P.PrjFpg"), std::string("T"));
        Call(view.get(), 0x7AF92, com::Ref(path), com::Ref(target));
        EXPECT_EQ(path + "|" + target, "P.PrjFpg|T");

        // Traced against the expected log, refresh writes "core" then "display". The notification
        // with the view itself writes "notification", 0x7AF98 writes "hidden", and the bounds call
        // logs only the width, 333 of 1, 2, 333, 4.
        Call(view.get(), 0x7AF91);
        // The rack view passes live update on to the form, which returns the enabled flag, true
        // here. The plain view in the next test answers false to the same call.
        EXPECT_TRUE(Call<bool>(view.get(), 0x7AF96, static_cast<com::IDispatch*>(nullptr), true));
        Call(view.get(), 0x7AF97, static_cast<com::IDispatch*>(view.get()));
        Call(view.get(), 0x7AF98);
        Call(view.get(), 0x7AF95, int32_t{1}, int32_t{2}, int32_t{333}, int32_t{4});
        auto holder = hostkit::make_object<Holder>();
        Call(view.get(), kExternalForm_SetParent, static_cast<com::IDispatch*>(holder.get()));
        // Asks whether the view is of the named kind. "instrumentview" here and "InstrumentView"
        // in the last test both answer true, so the comparison ignores case.
        EXPECT_TRUE(Call<bool>(view.get(), 0x3FF, std::string("instrumentview")));
        EXPECT_FALSE(Call<bool>(view.get(), 0x3FF, std::string("ProcessFlow")));
        // An error inside an operation comes back as an error status, and the view goes on working.
        EXPECT_THROW(Call(view.get(), 0x7AF93, std::string("fail"), std::string("")), std::exception);
        Call(view.get(), 0x7AF98);
    }
    // "hidden" appears twice because 0x7AF98 is called both before and after the refused project,
    // which shows that the view still works after the error.
    const std::vector<std::string> expected = {
        "project P.PrjFpg T", "core",   "display", "notification", "hidden",
        "bounds 333",         "parent", "hidden",  "destroyed"};
    EXPECT_EQ(log, expected);
}

TEST(InstrumentView, PlainViewGivesTheFormsOwnBoundsAndNoLiveUpdate) {
    std::vector<std::string> log;
    // A plain view built directly around the form, without the rack wrapper that fixes width and
    // height.
    auto* view = new TInstrumentView(new RecordingForm(log));
    DispatchPtr ref(static_cast<com::IDispatch*>(view));
    int32_t l = 0, t = 0, w = 0, h = 0;
    Call(ref.get(), 0x7AF94, com::Ref(l), com::Ref(t), com::Ref(w), com::Ref(h));
    // The plain view returns the form's own bounds 5, 6, 300, 40 rather than the rack's 0, 0, 724,
    // 97.
    EXPECT_EQ(std::vector<int32_t>({l, t, w, h}), std::vector<int32_t>({5, 6, 300, 40}));
    EXPECT_FALSE(Call<bool>(ref.get(), 0x7AF96, static_cast<com::IDispatch*>(nullptr), true));
    Call(ref.get(), 0x7AF91);
    EXPECT_TRUE(log.empty()) << "refresh of a plain view does nothing";
}

// Host and Journal are singletons, so each test resets them before it runs. Each test also gets a
// new FakeDevice, at chain index 0 until it sets one.
class RackForm : public ::testing::Test, public forms_test::AppFirst {
protected:
    void SetUp() override {
        hostkit::Host::instance().reset();
        hostkit::Journal::instance().clear();
    }
    com::ComPtr<FakeDevice> device = hostkit::make_object<FakeDevice>();
};

// The caption shows the stored chain index as it is, 2 giving "JTAG Index: 2", unlike the flow
// server's Index, which counts from 1.
TEST_F(RackForm, DisplayCaptionCarriesTheChainIndexWithoutOffset) {
    device->index = 2;
    // Built with no device, so it is Display that supplies the device; afterwards GetTarsenDevice
    // returns that same object.
    THardDeviceViewerForm form{DispatchPtr(), DispatchPtr()};
    form.Display(DispatchPtr(device.get()));
    EXPECT_EQ(form.windowTitle(), "  JTAG Index: 2");
    EXPECT_EQ(form.GetTarsenDevice().get(), static_cast<com::IDispatch*>(device.get()));
}

TEST_F(RackForm, MouseButtonsGoToTheRackSlot) {
    THardDeviceViewerForm form(DispatchPtr(device.get()), DispatchPtr());
    form.show();
    std::vector<std::string> got;
    // The receiver is keyed by the Holder's handle 4242. It records each message number with its
    // x,y so that order and coordinates can be compared.
    hostkit::WindowMessages::instance().set_receiver(4242, [&](unsigned m, long long x, long long y) {
        got.push_back(std::to_string(m) + " " + std::to_string(x) + "," + std::to_string(y));
        return 0LL;
    });
    // Without a slot nothing is sent.
    QTest::mousePress(form.Panel_Background, Qt::LeftButton, {}, QPoint(30, 10));
    // No parent window has been set yet, so the form has no slot handle and sends nothing.
    EXPECT_TRUE(got.empty());
    auto holder = hostkit::make_object<Holder>();
    form.SetParentWindow(DispatchPtr(holder.get()));
    QTest::mousePress(form.Panel_Background, Qt::LeftButton, {}, QPoint(30, 10));
    // The left and right presses carry different message numbers. The middle press that follows
    // produces no entry in the expected list.
    QTest::mousePress(form.Panel_Background, Qt::RightButton, {}, QPoint(400, 90));
    QTest::mousePress(form.Panel_Background, Qt::MiddleButton, {}, QPoint(5, 5));
    // A press on the form outside the panel is forwarded too, with the form's own coordinates
    // 100,110.
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(100, 110)); // below the panel: the form itself
    // Removed before got leaves scope, since the receiver's lambda captures got by reference.
    hostkit::WindowMessages::instance().remove_receiver(4242);
    const std::vector<std::string> expected = {std::to_string(0x201) + " 30,10",
                                               std::to_string(0x204) + " 400,90",
                                               std::to_string(0x201) + " 100,110"};
    EXPECT_EQ(got, expected);
}

TEST_F(RackForm, CoreInformationInTheBackgroundPanel) {
    struct Case {
        bool channel, core;
        int port;
        const char* name;
    };
    // Without a channel the port is -1. A channel with no core gives port 3 from FakePort and the
    // caption "(name )". A core registered on the workbench replaces that with "Nios II (cpu_0)".
    const Case cases[] = {
        {false, false, -1, "(EP2AGX45CU17C4 )"},
        {true, false, 3, "(EP2AGX45CU17C4 )"},
        {true, true, 3, "Nios II (cpu_0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = hostkit::make_object<FakeDevice>();
        d->index = 1;
        if (c.channel) d->channel = hostkit::make_object<FakeChannel>();
        // The workbench is reset for each case, so the core added in one case cannot show up in a
        // later one.
        hostkit::Workbench::instance().reset();
        if (c.core) hostkit::Workbench::instance().add_core(d.get(), "Nios II", "cpu_0");
        THardDeviceViewerForm form(DispatchPtr(d.get()), DispatchPtr());
        form.UpdateCoreInformation();
        // JtagID is the device's chain index, 1 in every case, whatever the channel or core.
        EXPECT_EQ(form.Panel_Background->JtagID(), 1);
        EXPECT_EQ(form.Panel_Background->PortID(), c.port);
        EXPECT_EQ(form.Panel_Background->CoreName().toStdString(), c.name);
    }
    // Without a device nothing changes.
    THardDeviceViewerForm empty{DispatchPtr(), DispatchPtr()};
    empty.UpdateCoreInformation();
    // With no device, UpdateCoreInformation leaves the panel at its initial JtagID of -1.
    EXPECT_EQ(empty.Panel_Background->JtagID(), -1);
}

TEST_F(RackForm, RegistersAreReadOnceAtATimeAndWrittenWhenOnline) {
    auto reg = hostkit::make_object<FakeRegister>();
    reg->value = 0x55;
    device->registers[3] = reg;
    THardDeviceViewerForm form(DispatchPtr(device.get()), DispatchPtr());
    EXPECT_EQ(form.ReadRegister(3), 0x55);
    // The device has no register 4, so the lookup returns an empty pointer and the read yields 0.
    EXPECT_EQ(form.ReadRegister(4), 0) << "no register at that index";
    // A read that comes back in while one is in progress gets 0; the busy flag is down afterwards.
    int32_t inner = -1;
    // The hook calls ReadRegister again while the first read holds DeviceBusy. The inner call
    // returns 0 without touching the register, and the outer call returns the hook's 0x66.
    reg->on_read = [&] {
        EXPECT_TRUE(form.DeviceBusy);
        inner = form.ReadRegister(3);
        return 0x66;
    };
    EXPECT_EQ(form.ReadRegister(3), 0x66);
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(form.DeviceBusy);
    // A failing read still lowers the flag.
    reg->on_read = []() -> int32_t { throw std::runtime_error("bus error"); };
    EXPECT_THROW(form.ReadRegister(3), std::exception);
    EXPECT_FALSE(form.DeviceBusy);
    reg->on_read = nullptr;
    // The write does not check the flag.
    bool busyDuringWrite = false;
    reg->on_write = [&] { busyDuringWrite = form.DeviceBusy; };
    // The test raises the flag itself. The write goes ahead anyway, the hook sees it still raised,
    // and the flag is down once the write returns.
    form.DeviceBusy = true;
    form.WriteRegister(3, 0x77);
    EXPECT_EQ(reg->value, 0x77);
    EXPECT_TRUE(busyDuringWrite);
    EXPECT_FALSE(form.DeviceBusy);

    // A form with no device returns 0 from a read and ignores a write without raising an error.
    THardDeviceViewerForm offline{DispatchPtr(), DispatchPtr()};
    EXPECT_EQ(offline.ReadRegister(3), 0);
    offline.WriteRegister(3, 1); // nothing to write to, nothing raised
}

// The plug-in's own rack viewer, as a host gets it: the driver on a simulated device makes the strip,
// fills it and wraps it in a rack view; dropping the device releases both.
TEST_F(RackForm, DriverHandsTheHostAFilledStrip) {
    hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    // A chain of one simulated device, which starts unconfigured, as the LED checks below expect.
    hostkit::JtagSession session(plugin, "sim", "EP2AGX45CU17C4");
    hostkit::HostDevice* hostDevice = session.host_device(0);
    ASSERT_NE(hostDevice, nullptr);
    com::IDispatch* driver = hostDevice->driver().get();
    Call(driver, 0x7AFCF);
    // The driver hands back a rack view around its strip; the 724 by 97 bounds below match the
    // rack view in the first test.
    DispatchPtr view = Call<DispatchPtr>(driver, 0x7AFD0);
    ASSERT_TRUE(view);
    EXPECT_TRUE(Call<bool>(view.get(), 0x3FF, std::string("InstrumentView")));
    int32_t l = 0, t = 0, w = 0, h = 0;
    Call(view.get(), 0x7AF94, com::Ref(l), com::Ref(t), com::Ref(w), com::Ref(h));
    EXPECT_EQ(w, 724);
    EXPECT_EQ(h, 97);

    // The view's window handle resolves through QWidget::find to the strip widget itself, which
    // makes its caption and check boxes readable.
    QWidget* strip = QWidget::find(WId(Call<int32_t>(view.get(), kExternalForm_WindowHandle)));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->windowTitle(), "  JTAG Index: 0");
    // Filled before the host saw it: the simulated device starts unconfigured.
    EXPECT_TRUE(strip->findChild<QCheckBox*>("CheckBox_LEDReset")->isChecked());
    EXPECT_FALSE(strip->findChild<QCheckBox*>("CheckBox_LEDProgrammed")->isChecked());

    const int32_t handle = Call<int32_t>(view.get(), kExternalForm_WindowHandle);
    // Giving the driver an empty device makes it stop returning a view, but the view and form live
    // on while this test still holds view.
    Call(driver, 0x7AFCA, static_cast<com::IDispatch*>(nullptr)); // SetTarsenDevice(empty)
    EXPECT_FALSE(Call<DispatchPtr>(driver, 0x7AFD0));
    EXPECT_NE(QWidget::find(WId(handle)), nullptr) << "the host still holds the view, which holds the form";
    // Releasing the last reference here destroys the form, so its window handle no longer resolves
    // to a widget.
    view.reset();
    EXPECT_EQ(QWidget::find(WId(handle)), nullptr);
}

} // namespace
