// Base of the host kit's objects: a counted dispatch object that answers its members from a table
// (see platform/dispatch_table.h) and records every call in the host's journal when recording is on.
#pragma once

#include "platform/dispatch_table.h"

#include <atomic>
#include <string>

namespace hostkit {

class HostObject : public com::IDispatch {
public:
    explicit HostObject(std::string name) : name_(std::move(name)) {}
    virtual ~HostObject() = default;

    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override;
    com::ULONG AddRef() override { return ++refs_; }
    com::ULONG Release() override;
    com::HRESULT GetTypeInfoCount(uint32_t* count) override;
    com::HRESULT GetTypeInfo(uint32_t, com::LCID, void** typeInfo) override;
    com::HRESULT GetIDsOfNames(const com::GUID&, char16_t**, uint32_t, com::LCID, com::DISPID*) override;
    com::HRESULT Invoke(com::DISPID member, const com::GUID& iid, com::LCID lcid, uint16_t flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* excepInfo,
                        uint32_t* argErr) override;

    const std::string& name() const { return name_; }
    com::ULONG ref_count() const { return refs_; }

protected:
    // Answers a member or nothing when the object has no such member.
    virtual std::optional<com::HRESULT> dispatch(com::DISPID member, com::DISPPARAMS* params,
                                                 com::VARIANT* result, com::EXCEPINFO* excepInfo,
                                                 uint32_t* argErr) = 0;
    // Further interfaces the object answers a query for (besides IUnknown and IDispatch).
    virtual void* find_interface(const com::GUID&) { return nullptr; }

private:
    std::string name_;
    std::atomic<com::ULONG> refs_{0};
};

// A host object whose members are the table Derived::members() returns.
template <class Derived> class TableObject : public HostObject {
public:
    using HostObject::HostObject;

protected:
    std::optional<com::HRESULT> dispatch(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                         com::EXCEPINFO* excepInfo, uint32_t* argErr) override {
        return Derived::members().Invoke(static_cast<Derived&>(*this), member, params, result, excepInfo,
                                         argErr);
    }
};

// Creates a host object and hands out the first counted reference.
template <class T, class... A> com::ComPtr<T> make_object(A&&... args) {
    return com::ComPtr<T>(new T(std::forward<A>(args)...));
}

} // namespace hostkit
