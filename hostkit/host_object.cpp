/*
 * Implements the counted dispatch base that host objects share: interface queries, reference
 * counting with self-deletion, and Invoke, which hands each call to the subclass's dispatch and
 * journals it. Type information and name lookup are not offered, so callers must use numeric
 * member ids.
 */
#include "hostkit/host_object.h"

#include "hostkit/journal.h"
#include "platform/guids.h"

namespace hostkit {

using namespace com;

HRESULT HostObject::QueryInterface(const GUID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown and IDispatch both resolve to this object itself, and any other interface comes
    // from find_interface.
    if (iid == IID_IUnknown || iid == IID_IDispatch)
        *object = static_cast<IDispatch*>(this);
    else
        *object = find_interface(iid);
    if (!*object) return E_NOINTERFACE;
    // The reference is added through the returned pointer, so the caller receives a counted
    // reference.
    static_cast<IUnknown*>(*object)->AddRef();
    return S_OK;
}

ULONG HostObject::Release() {
    const ULONG count = --refs_;
    // The count is copied before the object deletes itself, so no member is read after deletion.
    if (count == 0) delete this;
    return count;
}

HRESULT HostObject::GetTypeInfoCount(uint32_t* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
}
HRESULT HostObject::GetTypeInfo(uint32_t, LCID, void** typeInfo) {
    if (typeInfo) *typeInfo = nullptr;
    return E_NOTIMPL;
}
HRESULT HostObject::GetIDsOfNames(const GUID&, char16_t**, uint32_t, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT HostObject::Invoke(DISPID member, const GUID&, LCID, uint16_t, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excepInfo, uint32_t* argErr) {
    const auto answer = dispatch(member, params, result, excepInfo, argErr);
    // When dispatch gives no answer, the member id is unknown; it is reported as
    // DISP_E_MEMBERNOTFOUND and still journaled.
    const HRESULT status = answer ? *answer : DISP_E_MEMBERNOTFOUND;
    Journal::instance().record_call(name_, member, params, status);
    return status;
}

} // namespace hostkit
