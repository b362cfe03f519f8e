/*
 * Represents a device pin for boundary scan and exposes it to the host through a dispatch
 * interface that both reads and writes. The host can set the pin's current value, and the
 * implementation also answers to the service name BSDLValueHolder. Every read and write goes
 * straight through to the TScanPin, so a value the host sets is seen by C++ callers at once.
 * Boundary cells are appended with AddBoundaryCell and read by index. Two text forms, padded and
 * compact, describe the pin.
 */
#include "bsdl/scan_pin.h"

#include "bsdl/boundary_cell.h"
#include "bsdl/bsdl_entity.h"
#include "bsdl/pin_mapping.h"
#include "platform/dispatch_table.h"
#include "platform/files.h"

#include <stdexcept>

namespace tarsen {

using namespace com;

namespace {

// IScanPin: the host's view of a scan pin, which also holds a live value.
class TScanPinImpl final : public TBSDLObjectImpl {
public:
    explicit TScanPinImpl(TScanPin& pin) : TBSDLObjectImpl(pin, "ScanPin"), FPin(pin) {}

    bool SupportsServiceName(const std::string& name) const override {
        // The name is matched without regard to case; any other name falls back to the base
        // class's answer.
        return platform::SameTextIgnoringCase(name, "BSDLValueHolder") ||
               TBSDLObjectImpl::SupportsServiceName(name);
    }

    // Direction and kind reach the host as plain int32_t values of their enums.
    int32_t GetDirection() { return FPin.Direction(); }
    std::string GetPinName() { return FPin.PinName(); }
    std::string GetPinNumber() { return FPin.PinNumber(); }
    int32_t GetKind() { return FPin.Kind(); }
    DispatchPtr GetPinMapping() { return DispatchOf(FPin.PinMapping()); }
    int32_t GetBoundaryCellCount() { return static_cast<int32_t>(FPin.BoundaryCells().size()); }
    DispatchPtr GetBoundaryCell(int32_t index) { return DispatchOf(ItemAt(FPin.BoundaryCells(), index)); }
    int32_t GetCurrentValue() { return FPin.CurrentValue(); }
    // The host's value is stored as given, with no range check.
    void SetCurrentValue(int32_t value) { FPin.SetCurrentValue(value); }

protected:
    std::optional<HRESULT> InvokeOwn(DISPID member, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) override {
        // Getters and the one setter share a single table; Invoke picks the entry by member ID.
        static const DispatchTable<TScanPinImpl> Members = {
            {503490, Member<&TScanPinImpl::GetDirection>},
            {503491, Member<&TScanPinImpl::GetPinName>},
            {503492, Member<&TScanPinImpl::GetPinNumber>},
            {503493, Member<&TScanPinImpl::GetKind>},
            {503494, Member<&TScanPinImpl::GetPinMapping>},
            {503495, Member<&TScanPinImpl::GetBoundaryCellCount>},
            {503496, Member<&TScanPinImpl::GetBoundaryCell>},
            {503497, Member<&TScanPinImpl::GetCurrentValue>},
            {509024, Member<&TScanPinImpl::SetCurrentValue>},
        };
        return Members.Invoke(*this, member, params, result, excepInfo, argErr);
    }

private:
    TScanPin& FPin;
};

} // namespace

TScanPin::TScanPin(TBSDLEntity& entity) : TBSDLObject(entity) {
    AddOwnImplementation(entity.Make<TScanPinImpl>(*this));
}

size_t TScanPin::StorageSize() {
    // Counts the pin and its implementation together, matching the two objects the constructor
    // brings into the entity.
    return TBSDLEntity::StorageSizeOf<TScanPin>() + TBSDLEntity::StorageSizeOf<TScanPinImpl>();
}

TScanPin* TScanPin::Create(TBSDLEntity& entity) {
    return entity.CreateObject<TScanPin>();
}

void TScanPin::AddBoundaryCell(TBoundaryCell* cell) {
    // A null cell throws instead of being stored; the message names the pin by its number.
    if (!cell) throw std::invalid_argument("scan pin " + FPinNumber + ": no boundary cell to add");
    FBoundaryCells.push_back(cell);
}

std::string TScanPin::GetDescription() const {
    // For example, name TDI and number 5 give " Pin Name:" + TDI padded to 12 + " Number:" + 5
    // padded to 12 + " IO:" + the direction's name.
    return " Pin Name:" + PadRight(FPinName, 12) + " Number:" + PadRight(FPinNumber, 12) +
           " IO:" + PinElectricalName(FDirection);
}

std::string TScanPin::GetShortDescription() const {
    // The compact form has no padding; for example, TDI(5)- followed by the direction's name.
    return FPinName + "(" + FPinNumber + ")-" + PinElectricalName(FDirection);
}

} // namespace tarsen
