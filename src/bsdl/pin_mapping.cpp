/*
 * Exposes a TPinMapping to the host through a dispatch interface. TPinMappingImpl reads the
 * mapping's pin name, pin number and scan pin on each call, so the host sees whatever the setters
 * last stored. Each mapping attaches one implementation, made through the entity, in its
 * constructor. StorageSize counts both objects together.
 */
#include "bsdl/pin_mapping.h"

#include "bsdl/bsdl_entity.h"
#include "bsdl/scan_pin.h"
#include "platform/dispatch_table.h"

namespace tarsen {

using namespace com;

namespace {

// IPinMapping. Both descriptions of a mapping are empty.
class TPinMappingImpl final : public TBSDLObjectImpl {
public:
    explicit TPinMappingImpl(TPinMapping& mapping)
        : TBSDLObjectImpl(mapping, "PinMapping"), FMapping(mapping) {}

    std::string GetPinName() { return FMapping.PinName(); }
    std::string GetPinNumber() { return FMapping.PinNumber(); }
    DispatchPtr GetScanPin() { return DispatchOf(FMapping.ScanPin()); }

protected:
    std::optional<HRESULT> InvokeOwn(DISPID member, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) override {
        // Static, so the table is built once and shared by every TPinMappingImpl; Invoke picks the
        // entry by member ID.
        static const DispatchTable<TPinMappingImpl> Members = {
            {503498, Member<&TPinMappingImpl::GetPinName>},
            {503499, Member<&TPinMappingImpl::GetPinNumber>},
            {503500, Member<&TPinMappingImpl::GetScanPin>},
        };
        return Members.Invoke(*this, member, params, result, excepInfo, argErr);
    }

private:
    // A reference, so the implementation must not outlive the mapping it was made for.
    TPinMapping& FMapping;
};

} // namespace

TPinMapping::TPinMapping(TBSDLEntity& entity) : TBSDLObject(entity) {
    AddOwnImplementation(entity.Make<TPinMappingImpl>(*this));
}

size_t TPinMapping::StorageSize() {
    return TBSDLEntity::StorageSizeOf<TPinMapping>() + TBSDLEntity::StorageSizeOf<TPinMappingImpl>();
}

// The only public way to make a mapping, as the constructor is private.
TPinMapping* TPinMapping::Create(TBSDLEntity& entity) {
    return entity.CreateObject<TPinMapping>();
}

} // namespace tarsen
