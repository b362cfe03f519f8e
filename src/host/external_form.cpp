/*
 * Wraps a plug-in form for the host: the dispatch table answers the window-handle and set-parent
 * members, and every other member falls through to the support-service base.
 */
#include "host/external_form.h"

namespace tarsen {

using namespace com;

TExternalForm::TExternalForm(TRackForm* form, bool AForceDestroy)
    : FForm(form), FForceDestroy(AForceDestroy) {}

TExternalForm::~TExternalForm() {
    // Only a form handed over with AForceDestroy is freed here; otherwise its owner frees it.
    if (FForceDestroy) delete FForm;
}

int32_t TExternalForm::GetWindowHandle() {
    // 0 when the wrapper holds no form.
    return FForm ? FForm->WindowHandle() : 0;
}

void TExternalForm::SetParent(DispatchPtr holder) {
    FParentHolder = std::move(holder);
}

HRESULT TExternalForm::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                      EXCEPINFO* excepInfo, uint32_t* argErr) {
    using T = TExternalForm;
    static const DispatchTable<T> Members = {
        {kExternalForm_WindowHandle, Member<&T::GetWindowHandle>},
        {kExternalForm_SetParent, Member<&T::SetParent>},
    };
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    return TAbstractSupportService::DispatchMember(member, params, result, excepInfo, argErr);
}

} // namespace tarsen
