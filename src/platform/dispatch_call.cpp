/*
 * Performs the raw IDispatch::Invoke that the typed Call template builds on and turns a failed
 * call into a DispatchError.
 */
#include "platform/dispatch_call.h"

#include "platform/guids.h"

#include <cstdio>

namespace com {

namespace {
// For DISP_E_EXCEPTION the message shows the callee's own status; otherwise it shows what Invoke
// returned.
std::string Describe(DISPID member, HRESULT status, HRESULT scode) {
    char buf[128];
    if (status == DISP_E_EXCEPTION)
        std::snprintf(buf, sizeof buf, "member %X failed with status 0x%08X", static_cast<unsigned>(member),
                      static_cast<unsigned>(scode));
    else
        std::snprintf(buf, sizeof buf, "member %X answered 0x%08X", static_cast<unsigned>(member),
                      static_cast<unsigned>(status));
    return buf;
}
} // namespace

DispatchError::DispatchError(DISPID member, HRESULT status, HRESULT scode, uint32_t argErr)
    : std::runtime_error(Describe(member, status, scode)), member_(member), status_(status), scode_(scode),
      argErr_(argErr) {}

Variant Invoke(IDispatch* object, DISPID member, std::vector<VARIANT>& args) {
    if (!object) throw DispatchError(member, E_POINTER, 0, 0);
    // Arguments travel last-first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<uint32_t>(reversed.size()), 0};
    Variant result;
    EXCEPINFO info{};
    uint32_t argErr = 0;
    // The call has no named arguments, and member ids are taken for the default interface
    // (IID_NULL) and locale 0.
    const HRESULT hr = object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                      &result, &info, &argErr);
    // The callee may have written back through by-reference arguments; copy the (shallow) variants back.
    for (size_t k = 0; k < args.size(); ++k)
        args[k] = reversed[args.size() - 1 - k];
    if (hr < 0) {
        // On failure the callee's exception strings are freed and only the codes are kept in the
        // thrown error.
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        throw DispatchError(member, hr, hr == DISP_E_EXCEPTION ? info.scode : hr, argErr);
    }
    return result;
}

} // namespace com
