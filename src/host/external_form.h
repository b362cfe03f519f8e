// The host layer's wrapper of a plug-in form that the host shows inside one of its own windows: the host
// asks it for the form's window (member 7AF8E, our choice) and places it in a holder of its own (member
// 7AF8F, the holder object; our choice). The wrapper keeps the holder; it never frees the form unless it
// was made to (AForceDestroy).
#pragma once

#include "root/abstract_support_service.h"
#include "viewer/rack_form.h"

namespace tarsen {

constexpr com::DISPID kExternalForm_WindowHandle = 0x7AF8E;
constexpr com::DISPID kExternalForm_SetParent = 0x7AF8F;

class TExternalForm : public TAbstractSupportService {
public:
    TExternalForm(TRackForm* form, bool AForceDestroy);
    ~TExternalForm() override;

    TRackForm* Form() const { return FForm; }
    const com::DispatchPtr& ParentHolder() const { return FParentHolder; }

    int32_t GetWindowHandle();
    virtual void SetParent(com::DispatchPtr holder);

protected:
    com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) override;
    TRackForm* FForm;
    bool FForceDestroy;
    com::DispatchPtr FParentHolder;
};

} // namespace tarsen
