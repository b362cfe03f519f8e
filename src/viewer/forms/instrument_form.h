// The instrument forms: TInstrumentForm, the base of every instrument, with the host device it shows
// and a dispatch identity of its own; TRackInstrumentForm, a borderless strip of the host's rack that
// reads and writes processor registers, passes mouse presses to its rack slot and shows the core's
// identity in its background panel.
#pragma once

#include "jtag/jtag_holders.h"
#include "viewer/rack_form.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace tarsen {

class TInstrumentBackground;

class TInstrumentForm : public QWidget, public TRackForm {
public:
    // Create(device)
    explicit TInstrumentForm(com::DispatchPtr device, QWidget* parent = nullptr);
    ~TInstrumentForm() override;

    com::DispatchPtr GetTarsenDevice() override { return FTarsenDevice.Ptr(); }
    void SetTarsenDevice(com::DispatchPtr device) override {
        FTarsenDevice = ITarsenDevice(std::move(device));
    }
    void ReceiveNotification(com::DispatchPtr) override {}
    void Display(com::DispatchPtr device) override;
    void Hidden() override {}
    void SetProjectDetails(const std::string&, const std::string&) override {}
    void SetState_Controls() override {}

    int32_t WindowHandle() override;
    TFormBounds GetBounds() override;
    void SetBounds(const TFormBounds& bounds) override;

    // The form's own dispatch identity (not counted: it lives as long as the form).
    com::IDispatch* DispatchIdentity() const;

protected:
    friend class TFormIdentity;
    // A call on the form's identity; E_NOTIMPL unless a derived form handles it.
    virtual com::HRESULT DispatchCall(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                      com::EXCEPINFO* excepInfo, uint32_t* argErr);

    ITarsenDevice FTarsenDevice;

private:
    std::unique_ptr<class TFormIdentity> FIdentity;
};

class TRackInstrumentForm : public TInstrumentForm {
public:
    using TMouseHandler = std::function<void(Qt::MouseButton button, QPoint position)>;

    explicit TRackInstrumentForm(com::DispatchPtr device, QWidget* parent = nullptr);

    int32_t ReadRegister(int32_t index) override;
    void WriteRegister(int32_t index, int32_t value) override;
    void ForceDisplayUpdate() override {}
    int32_t GetPreferredHeight() override = 0;
    // Routes a mouse press on the form's main area to `handler`.
    virtual void SetMouseHandler(TMouseHandler handler) = 0;
    bool LiveUpdateNet(com::DispatchPtr, bool) override { return false; }
    void SetParentWindow(com::DispatchPtr holder) override { FParentWindowHolder = std::move(holder); }
    // The first child that is an instrument background panel; null without one.
    virtual TInstrumentBackground* GetMainPanel();

    bool DeviceOnline() const { return FTarsenDevice.Assigned(); }
    // A left press sends the rack slot's window 0x201, a right press 0x204, with the coordinates.
    void MouseButtonDown(Qt::MouseButton button, QPoint position);
    void UpdateCoreInformation() override;

    bool DeviceBusy = false;

protected:
    // Finishes construction once the derived form has built its controls (the main area exists).
    void RouteMouseToRack();
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    com::DispatchPtr FParentWindowHolder;
};

} // namespace tarsen
