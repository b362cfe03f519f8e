/*
 * Adapts a rack form to the host's external-form dispatch interface. TInstrumentView stores the
 * project details, forwards bounds, notifications and hiding to the form, and deletes the form
 * when it is destroyed. TRackInstrumentView reports a fixed rack-strip geometry, refreshes the
 * core details and passes the parent window holder on to the form. Member IDs outside the view's
 * own table fall through to TExternalForm.
 */
#include "viewer/instrument_view.h"

#include "platform/files.h"

namespace tarsen {

using namespace com;

namespace {
// The rack gives every strip its full width.
constexpr int32_t kRackStripWidth = 724;
} // namespace

TInstrumentView::TInstrumentView(TRackForm* form) : TTarsenInstrumentView(form) {}

TInstrumentView::~TInstrumentView() {
    delete FForm;
}

bool TInstrumentView::SupportsServiceName(const std::string& name) {
    // The name is compared without regard to case, so "instrumentview" matches too; any other name
    // is left to the base class.
    return platform::SameTextIgnoringCase(name, "InstrumentView") || TExternalForm::SupportsServiceName(name);
}

void TInstrumentView::Refresh() {}

void TInstrumentView::GetProjectDetails(std::string& path, std::string& target) {
    path = FProjectPath;
    target = FTarget;
}

void TInstrumentView::SetProjectDetails(std::string path, std::string target) {
    // The details are kept even when there is no form, so GetProjectDetails still returns them
    // later.
    FProjectPath = std::move(path);
    FTarget = std::move(target);
    if (FForm) FForm->SetProjectDetails(FProjectPath, FTarget);
}

void TInstrumentView::GetBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    // Without a form every bound reads 0.
    left = top = width = height = 0;
    if (!FForm) return;
    const TFormBounds b = FForm->GetBounds();
    left = b.Left;
    top = b.Top;
    width = b.Width;
    height = b.Height;
}

void TInstrumentView::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (FForm) FForm->SetBounds({left, top, width, height});
}

bool TInstrumentView::LiveUpdateNet(DispatchPtr, bool) {
    return false;
}

void TInstrumentView::Notification(DispatchPtr notification) {
    if (FForm) FForm->ReceiveNotification(std::move(notification));
}

void TInstrumentView::Hidden() {
    if (FForm) FForm->Hidden();
}

HRESULT TInstrumentView::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                        EXCEPINFO* excepInfo, uint32_t* argErr) {
    using T = TInstrumentView;
    // The table is built once, on the first call, and is shared by all views.
    static const DispatchTable<T> Members = {
        {0x7AF91, Member<&T::Refresh>},           {0x7AF92, Member<&T::GetProjectDetails>},
        {0x7AF93, Member<&T::SetProjectDetails>}, {0x7AF94, Member<&T::GetBounds>},
        {0x7AF95, Member<&T::SetBounds>},         {0x7AF96, Member<&T::LiveUpdateNet>},
        {0x7AF97, Member<&T::Notification>},      {0x7AF98, Member<&T::Hidden>},
    };
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    return TExternalForm::DispatchMember(member, params, result, excepInfo, argErr);
}

void TRackInstrumentView::Refresh() {
    if (!FForm) return;
    FForm->UpdateCoreInformation();
    FForm->ForceDisplayUpdate();
}

void TRackInstrumentView::GetBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    // A rack strip always sits at 0,0 at full rack width, and its height is whatever the form asks
    // for; with no form the height is 0.
    left = top = 0;
    width = kRackStripWidth;
    height = FForm ? FForm->GetPreferredHeight() : 0;
}

bool TRackInstrumentView::LiveUpdateNet(DispatchPtr net, bool enabled) {
    return FForm ? FForm->LiveUpdateNet(std::move(net), enabled) : false;
}

void TRackInstrumentView::SetParent(DispatchPtr holder) {
    // The base class gets the holder first; the form receives it afterwards and uses it to send
    // mouse presses to the rack slot.
    TExternalForm::SetParent(holder);
    if (FForm) FForm->SetParentWindow(std::move(holder));
}

DispatchPtr MakeRackInstrumentView(TRackForm* form) {
    return DispatchPtr(static_cast<IDispatch*>(new TRackInstrumentView(form)));
}

} // namespace tarsen
