// TBSDLObject: base of every member object of a boundary-scan entity (scan pins, pin mappings, boundary
// cells, instruction opcodes, register associations). Its lifetime belongs to its entity, never to
// references: add-reference and release change nothing. The host's calls go to the object's list of
// implementations; the object's own implementation is added when it is created.
#pragma once

#include "bsdl/bsdl_implementation.h"
#include "platform/com_ptr.h"
#include "platform/interfaces.h"
#include "root/root_objects.h"

#include <optional>
#include <string>
#include <vector>

namespace tarsen {

class TBSDLEntity;

class TBSDLObject : public TDispatchObjectNoRef, public com::ISupportService {
public:
    ~TBSDLObject() override;
    TBSDLObject(const TBSDLObject&) = delete;
    TBSDLObject& operator=(const TBSDLObject&) = delete;

    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override {
        return TDispatchObjectNoRef::QueryInterface(iid, object);
    }
    com::ULONG AddRef() override { return 0; }
    com::ULONG Release() override { return 0; }
    com::HRESULT Invoke(com::DISPID member, const com::GUID& iid, com::LCID lcid, uint16_t flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* excepInfo,
                        uint32_t* argErr) override;
    com::HRESULT SupportsService(com::BSTR name, com::VARIANT_BOOL* result) override;

    bool SupportsServiceName(const std::string& name) const;
    virtual std::string GetDescription() const;
    virtual std::string GetShortDescription() const;

    TBSDLEntity& Entity() const { return FEntity; }
    // The most recently registered implementation (the object's own unless more were added).
    TBSDLImplementation* GetImpl() const;
    void AddImplementation(std::unique_ptr<TBSDLImplementation> implementation);
    size_t ImplementationCount() const { return FImplementators.size(); }

protected:
    explicit TBSDLObject(TBSDLEntity& entity);
    // The object's own implementation, made in its entity's storage (TBSDLEntity::Make).
    void AddOwnImplementation(TBSDLImplementation* implementation);
    bool ImplementsInterface(const com::GUID& iid) const override;
    void* InterfacePointer(const com::GUID& iid) override;

private:
    TBSDLImplementations FImplementators;
    TBSDLEntity& FEntity;
};

// The members every member object answers (description, short description, owning entity, service
// query), followed by those of the object's own interface.
class TBSDLObjectImpl : public TBSDLImplementation {
public:
    com::HRESULT Invoke(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                        com::EXCEPINFO* excepInfo, uint32_t* argErr) final;
    bool SupportsServiceName(const std::string& name) const override;

    std::string GetDescription();
    std::string GetShortDescription();
    com::DispatchPtr GetEntity();
    bool SupportsServiceMember(const std::string& name);

protected:
    // kindService: the service name of the object's own kind ("ScanPin", "BoundaryCell", ...), a text
    // that lives as long as the program (a device has thousands of objects of a few kinds).
    TBSDLObjectImpl(TBSDLObject& object, const char* kindService);
    // The members of the object's own interface; nothing when the identifier is not one of them.
    virtual std::optional<com::HRESULT> InvokeOwn(com::DISPID member, com::DISPPARAMS* params,
                                                  com::VARIANT* result, com::EXCEPINFO* excepInfo,
                                                  uint32_t* argErr) = 0;

private:
    TBSDLObject& FObject;
    const char* FKindService;
};

// An object member answers the target's dispatch interface, empty when there is none.
template <class T> com::DispatchPtr DispatchOf(T* object) {
    return object ? com::DispatchPtr(object->AsDispatch()) : com::DispatchPtr();
}

// The item at a 0-based index; none for an index below 0 or at or beyond the count.
template <class T> T* ItemAt(const std::vector<T*>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

} // namespace tarsen
