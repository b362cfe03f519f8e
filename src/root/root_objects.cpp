/*
 * Implements the reference counting and interface lookup of the root objects, together with the
 * stub dispatch members of TDispatchObject. QueryInterface splits its decision between two virtual
 * hooks: ImplementsInterface says whether an identifier is supported, and InterfacePointer
 * supplies the pointer. TDispatchObject therefore only overrides those two hooks to add IDispatch.
 * Add-reference and release are virtual, which lets TDispatchObjectNoRef turn both into no-ops.
 */
#include "root/root_objects.h"

#include "platform/guids.h"

#include <cstdio>

namespace tarsen {

using namespace com;

TReferencedObject::~TReferencedObject() {
    if (FRefCount.load() != 0) std::fprintf(stderr, "Invalid Pointer\n");
}

bool TReferencedObject::ImplementsInterface(const GUID& iid) const {
    return iid == IID_IUnknown;
}

void* TReferencedObject::InterfacePointer(const GUID&) {
    return static_cast<IUnknown*>(this);
}

HRESULT TReferencedObject::QueryInterface(const GUID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!ImplementsInterface(iid)) return E_NOINTERFACE;
    *object = InterfacePointer(iid);
    // The call is virtual, so for TDispatchObjectNoRef the returned pointer adds no count.
    AddRef();
    return S_OK;
}

ULONG TReferencedObject::AddRef() {
    return static_cast<ULONG>(FRefCount.fetch_add(1) + 1);
}

ULONG TReferencedObject::Release() {
    const int32_t count = FRefCount.fetch_sub(1) - 1;
    // Only the call whose own decrement reaches zero deletes.
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

bool TDispatchObject::ImplementsInterface(const GUID& iid) const {
    return iid == IID_IUnknown || iid == IID_IDispatch;
}

// The dispatch interface is the object's identity for both IUnknown and IDispatch.
void* TDispatchObject::InterfacePointer(const GUID&) {
    return static_cast<IDispatch*>(this);
}

HRESULT TDispatchObject::GetTypeInfoCount(uint32_t* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
}

HRESULT TDispatchObject::GetTypeInfo(uint32_t, LCID, void** typeInfo) {
    if (typeInfo) *typeInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT TDispatchObject::GetIDsOfNames(const GUID&, char16_t**, uint32_t, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT TDispatchObject::Invoke(DISPID, const GUID&, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                uint32_t*) {
    // Answers E_NOTIMPL for every member until a class overrides Invoke.
    return E_NOTIMPL;
}

} // namespace tarsen
