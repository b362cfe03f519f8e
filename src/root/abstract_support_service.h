// Host-layer root of the plug-in's services (drivers, pins, I/O standards): a reference-counted object
// with the dispatch interface and the support-service interface. Dispatch falls through the layers of
// the class chain: each layer answers the identifiers of its own table and hands the rest down; this
// root answers identifier 3FF with SupportsService and every other identifier with E_NOTIMPL.
#pragma once

#include "platform/dispatch_table.h"
#include "platform/interfaces.h"

#include <atomic>
#include <string>

namespace tarsen {

class TAbstractSupportService : public com::IDispatch, public com::ISupportService {
public:
    // IUnknown (one identity for every interface of the object)
    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;

    // IDispatch
    com::HRESULT GetTypeInfoCount(uint32_t* count) override;
    com::HRESULT GetTypeInfo(uint32_t index, com::LCID lcid, void** typeInfo) override;
    com::HRESULT GetIDsOfNames(const com::GUID& iid, char16_t** names, uint32_t count, com::LCID lcid,
                               com::DISPID* ids) override;
    com::HRESULT Invoke(com::DISPID member, const com::GUID& iid, com::LCID lcid, uint16_t flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* excepInfo,
                        uint32_t* argErr) override;

    // ISupportService
    com::HRESULT SupportsService(com::BSTR name, com::VARIANT_BOOL* result) override;

    // The service names this object answers to; the root knows none.
    virtual bool SupportsServiceName(const std::string& name);

    com::IDispatch* AsDispatch() { return this; }

    virtual ~TAbstractSupportService();

protected:
    TAbstractSupportService() = default;

    // One dispatch layer: answer the member or hand it to the layer below.
    virtual com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                        com::EXCEPINFO* excepInfo, uint32_t* argErr);
    // Interfaces beyond IUnknown, IDispatch and the support service.
    virtual void* FindInterface(const com::GUID& iid);
    // Whether destruction with references still counted is an error (the root's check). A plain flag,
    // not a virtual: the base destructor that reads it can no longer reach a derived override.
    bool FChecksCountOnDestroy = true;

    std::atomic<int32_t> FRefCount{0};
};

} // namespace tarsen
