// The views through which the host talks to an instrument form: TInstrumentView for any instrument,
// TRackInstrumentView for a strip in the host's rack. The view calls its form when it has one, keeps
// the project details the host last set, answers the "InstrumentView" service, and owns the form.
#pragma once

#include "host/external_form.h"

#include <string>

namespace tarsen {

// The driver core's external-form view: wraps an existing form without taking its life.
class TTarsenInstrumentView : public TExternalForm {
public:
    explicit TTarsenInstrumentView(TRackForm* form) : TExternalForm(form, false) {}
};

class TInstrumentView : public TTarsenInstrumentView {
public:
    explicit TInstrumentView(TRackForm* form);
    // The view owns the form it wraps.
    ~TInstrumentView() override;

    bool SupportsServiceName(const std::string& name) override;

    virtual void Refresh();                                                               // 7AF91
    void GetProjectDetails(std::string& path, std::string& target);                       // 7AF92
    void SetProjectDetails(std::string path, std::string target);                         // 7AF93
    virtual void GetBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height); // 7AF94
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);             // 7AF95
    virtual bool LiveUpdateNet(com::DispatchPtr net, bool enabled);                       // 7AF96
    void Notification(com::DispatchPtr notification);                                     // 7AF97
    void Hidden();                                                                        // 7AF98

    // The host's notification handler (FNHandler) delivers here.
    void ReceiveNotification(com::DispatchPtr notification) { Notification(std::move(notification)); }

protected:
    com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) override;

    std::string FProjectPath, FTarget;
};

class TRackInstrumentView : public TInstrumentView {
public:
    using TInstrumentView::TInstrumentView;

    void Refresh() override;
    void GetBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height) override;
    bool LiveUpdateNet(com::DispatchPtr net, bool enabled) override;
    // After the base keeps the rack slot, the form learns it too.
    void SetParent(com::DispatchPtr holder) override;
};

// A new rack view around the form, handed out as the host's view reference.
com::DispatchPtr MakeRackInstrumentView(TRackForm* form);

} // namespace tarsen
