#include "bsdl/bsdl_implementation.h"

#include "platform/bstr.h"
#include "platform/dispatch_table.h"
#include "platform/variant.h"

namespace tarsen {

using namespace com;

HRESULT InvokeImplementations(const TBSDLImplementations& implementations, DISPID member, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) {
    HRESULT status = E_NOTIMPL;
    for (const auto& implementation : implementations) {
        status = implementation->Invoke(member, params, result, excepInfo, argErr);
        if (status >= 0) return status;
    }
    return status;
}

bool ImplementationsSupportService(const TBSDLImplementations& implementations, const std::string& name) {
    for (const auto& implementation : implementations)
        if (implementation->SupportsServiceName(name)) return true;
    return false;
}

HRESULT AnswerSupportsService(const TBSDLImplementations& implementations, BSTR name, VARIANT_BOOL* result) {
    if (result) *result = VARIANT_FALSE;
    try {
        const bool answer = ImplementationsSupportService(implementations, BStrToUtf8(name));
        if (result) *result = answer ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    } catch (...) {
        return STATUS_OPERATION_FAILED;
    }
}

} // namespace tarsen
