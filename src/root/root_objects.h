// Root classes of the host-visible objects the plug-in makes for itself.
//
//   TReferencedObject     IUnknown with an atomic count; starts at 1 during construction (so a
//                         constructor may hand out references to itself) and is 0 once constructed
//   TDispatchObject       adds IDispatch; the four members answer E_NOTIMPL until a class overrides Invoke
//   TDispatchObjectNoRef  add-reference and release answer 0 and change nothing: owners free these objects
#pragma once

#include "platform/com.h"

#include <atomic>

namespace tarsen {

class TReferencedObject : public com::IUnknown {
public:
    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;

    int32_t RefCount() const { return FRefCount.load(); }
    // Ends construction: the count drops from 1 to 0. Factories call it once the object is whole.
    template <class T, class... A> static T* Create(A&&... args) {
        T* object = new T(std::forward<A>(args)...);
        object->AfterConstruction();
        return object;
    }

protected:
    TReferencedObject() = default;
    // A count other than 0 at destruction is an error ("Invalid Pointer"); it is reported, never thrown
    // out of a destructor.
    virtual ~TReferencedObject();
    virtual bool ImplementsInterface(const com::GUID& iid) const;
    virtual void* InterfacePointer(const com::GUID& iid);
    virtual void AfterConstruction() { FRefCount.fetch_sub(1); }

    std::atomic<int32_t> FRefCount{1};
};

class TDispatchObject : public TReferencedObject, public com::IDispatch {
public:
    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override {
        return TReferencedObject::QueryInterface(iid, object);
    }
    com::ULONG AddRef() override { return TReferencedObject::AddRef(); }
    com::ULONG Release() override { return TReferencedObject::Release(); }

    com::HRESULT GetTypeInfoCount(uint32_t* count) override;
    com::HRESULT GetTypeInfo(uint32_t index, com::LCID lcid, void** typeInfo) override;
    com::HRESULT GetIDsOfNames(const com::GUID& iid, char16_t** names, uint32_t count, com::LCID lcid,
                               com::DISPID* ids) override;
    com::HRESULT Invoke(com::DISPID member, const com::GUID& iid, com::LCID lcid, uint16_t flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* excepInfo,
                        uint32_t* argErr) override;

    com::IDispatch* AsDispatch() { return this; }

protected:
    bool ImplementsInterface(const com::GUID& iid) const override;
    void* InterfacePointer(const com::GUID& iid) override;
};

class TDispatchObjectNoRef : public TDispatchObject {
public:
    com::ULONG AddRef() override { return 0; }
    com::ULONG Release() override { return 0; }
    ~TDispatchObjectNoRef() override = default;

protected:
    // Owned objects are made with plain new: their count is 0 from the start.
    TDispatchObjectNoRef() { FRefCount = 0; }
    void AfterConstruction() override {}
};

} // namespace tarsen
