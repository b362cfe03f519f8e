/*
 * Implements the root of the service chain: reference counting, interface lookup, and the dispatch
 * and support-service entry points that derived services build on. QueryInterface asks the virtual
 * FindInterface for a pointer and adds a reference through it, while Release deletes the object
 * when the atomic count reaches zero. Invoke hands every call to the virtual DispatchMember, whose
 * root layer answers only kSupportsServiceId. That route and SupportsService both end in the
 * virtual SupportsServiceName, which here recognizes no names.
 */
#include "root/abstract_support_service.h"

#include "platform/bstr.h"
#include "platform/guids.h"

#include <cstdio>

namespace tarsen {

using namespace com;

namespace {
// The dispatch identifier at which the root's table answers SupportsServiceName.
constexpr DISPID kSupportsServiceId = 0x3FF;
}

TAbstractSupportService::~TAbstractSupportService() {
    // A reference-counted object freed with references still counted: reported, never thrown.
    if (FRefCount.load() != 0 && FChecksCountOnDestroy) std::fprintf(stderr, "Invalid Pointer\n");
}

void* TAbstractSupportService::FindInterface(const GUID& iid) {
    // IUnknown and IDispatch requests get the same IDispatch pointer, so the object's identity
    // compares equal whichever was asked for.
    if (iid == IID_IUnknown || iid == IID_IDispatch) return static_cast<IDispatch*>(this);
    if (iid == IID_ISupportService) return static_cast<ISupportService*>(this);
    return nullptr;
}

HRESULT TAbstractSupportService::QueryInterface(const GUID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = FindInterface(iid);
    // On failure, *object has already been set to the null that FindInterface returned.
    if (!*object) return E_NOINTERFACE;
    static_cast<IUnknown*>(*object)->AddRef();
    return S_OK;
}

ULONG TAbstractSupportService::AddRef() {
    return static_cast<ULONG>(FRefCount.fetch_add(1) + 1);
}

ULONG TAbstractSupportService::Release() {
    // The new count comes from fetch_sub's own result rather than a second load, so only the call
    // that drops it to zero deletes.
    const int32_t count = FRefCount.fetch_sub(1) - 1;
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

HRESULT TAbstractSupportService::GetTypeInfoCount(uint32_t* count) {
    // The count is zeroed so that a caller who reads it despite E_NOTIMPL sees no type
    // information.
    if (count) *count = 0;
    return E_NOTIMPL;
}

HRESULT TAbstractSupportService::GetTypeInfo(uint32_t, LCID, void** typeInfo) {
    if (typeInfo) *typeInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT TAbstractSupportService::GetIDsOfNames(const GUID&, char16_t**, uint32_t, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT TAbstractSupportService::Invoke(DISPID member, const GUID&, LCID, uint16_t, DISPPARAMS* params,
                                        VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) {
    // Identifier, locale and flags are ignored; the member goes to the most-derived
    // DispatchMember, which falls back to this root's layer.
    return DispatchMember(member, params, result, excepInfo, argErr);
}

bool TAbstractSupportService::SupportsServiceName(const std::string&) {
    return false;
}

HRESULT TAbstractSupportService::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                                EXCEPINFO* excepInfo, uint32_t* argErr) {
    // Built once and shared by all instances; a result that tests false means the identifier is
    // not in the table.
    static const DispatchTable<TAbstractSupportService> Members = {
        {kSupportsServiceId, Member<&TAbstractSupportService::SupportsServiceName>},
    };
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    return E_NOTIMPL;
}

HRESULT TAbstractSupportService::SupportsService(BSTR name, VARIANT_BOOL* result) {
    // Set to false first, so the result holds a defined value even if reading the name or the
    // lookup throws.
    if (result) *result = VARIANT_FALSE;
    try {
        const bool answer = SupportsServiceName(BStrToUtf8(name));
        if (result) *result = answer ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    } catch (...) {
        // Every exception becomes a status code, because exceptions must not cross the interface
        // boundary to the host.
        return STATUS_OPERATION_FAILED;
    }
}

} // namespace tarsen
