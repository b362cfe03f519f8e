/*
 * TBoundaryCell holds one boundary-register cell's parsed fields and links, and this file gives it
 * a host-facing dispatch implementation and a text description. Construction attaches a
 * TBoundaryCellImpl that keeps a reference to the cell and forwards each dispatched getter and the
 * one setter to the cell's accessors, so the host reads and writes the same fields the parser
 * filled. Cells are built through the entity, whose storage is sized with StorageSize.
 */
#include "bsdl/boundary_cell.h"

#include "bsdl/bsdl_entity.h"
#include "bsdl/scan_pin.h"
#include "platform/dispatch_table.h"
#include "platform/files.h"

namespace tarsen {

using namespace com;

namespace {

// IBoundaryCell: the host's view of a cell, which also holds a live value.
class TBoundaryCellImpl final : public TBSDLObjectImpl {
public:
    explicit TBoundaryCellImpl(TBoundaryCell& cell) : TBSDLObjectImpl(cell, "BoundaryCell"), FCell(cell) {}

    // Case-insensitive, and falls back to the base's names, so a cell also answers for everything
    // the base accepts.
    bool SupportsServiceName(const std::string& name) const override {
        return platform::SameTextIgnoringCase(name, "BSDLValueHolder") ||
               TBSDLObjectImpl::SupportsServiceName(name);
    }

    int32_t GetCellNumber() { return FCell.CellNumber(); }
    // Enum-typed fields widen to int32_t for the host.
    int32_t GetCellKind() { return FCell.CellKind(); }
    std::string GetPortId() { return FCell.PortId(); }
    int32_t GetCellFunction() { return FCell.CellFunction(); }
    int32_t GetSafeBit() { return FCell.SafeBit(); }
    int32_t GetControlCellNumber() { return FCell.ControlCellNumber(); }
    int32_t GetDisableValue() { return FCell.DisableValue(); }
    int32_t GetDisableResult() { return FCell.DisableResult(); }
    // Pin, ControlCell and TargetCell are null when the cell has no such link.
    DispatchPtr GetPin() { return DispatchOf(FCell.Pin()); }
    DispatchPtr GetControlCell() { return DispatchOf(FCell.ControlCell()); }
    DispatchPtr GetTargetCell() { return DispatchOf(FCell.TargetCell()); }
    // CurrentValue is the one field the host can also write, through member 509024.
    int32_t GetCurrentValue() { return FCell.CurrentValue(); }
    void SetCurrentValue(int32_t value) { FCell.SetCurrentValue(value); }

protected:
    std::optional<HRESULT> InvokeOwn(DISPID member, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) override {
        // Built once, on the first call, and shared by every cell's implementation.
        static const DispatchTable<TBoundaryCellImpl> Members = {
            {503501, Member<&TBoundaryCellImpl::GetCellNumber>},
            {503502, Member<&TBoundaryCellImpl::GetCellKind>},
            {503503, Member<&TBoundaryCellImpl::GetPortId>},
            {503504, Member<&TBoundaryCellImpl::GetCellFunction>},
            {503505, Member<&TBoundaryCellImpl::GetSafeBit>},
            {503506, Member<&TBoundaryCellImpl::GetControlCellNumber>},
            {503507, Member<&TBoundaryCellImpl::GetDisableValue>},
            {503508, Member<&TBoundaryCellImpl::GetDisableResult>},
            {503509, Member<&TBoundaryCellImpl::GetPin>},
            {503510, Member<&TBoundaryCellImpl::GetControlCell>},
            {503511, Member<&TBoundaryCellImpl::GetTargetCell>},
            {503512, Member<&TBoundaryCellImpl::GetCurrentValue>},
            {509024, Member<&TBoundaryCellImpl::SetCurrentValue>},
        };
        return Members.Invoke(*this, member, params, result, excepInfo, argErr);
    }

private:
    TBoundaryCell& FCell;
};

} // namespace

TBoundaryCell::TBoundaryCell(TBSDLEntity& entity) : TBSDLObject(entity) {
    // The implementation is made through the entity, as the cell is, which is why StorageSize
    // counts both.
    AddOwnImplementation(entity.Make<TBoundaryCellImpl>(*this));
}

size_t TBoundaryCell::StorageSize() {
    // Both sizes together let an entity reserve room for a cell and its implementation at once.
    return TBSDLEntity::StorageSizeOf<TBoundaryCell>() + TBSDLEntity::StorageSizeOf<TBoundaryCellImpl>();
}

TBoundaryCell* TBoundaryCell::Create(TBSDLEntity& entity) {
    return entity.CreateObject<TBoundaryCell>();
}

// "num (kind, port, function, safe" and, for a controlled cell, ", control, disable value, disable
// result," followed by the pin's name when the cell serves one. There is no closing parenthesis.
std::string TBoundaryCell::GetDescription() const {
    // Fields are padded with PadRight to fixed widths so the lines of many cells line up in
    // columns.
    std::string text = PadRight(std::to_string(FCellNumber), 4) + "(" +
                       PadRight(CellKindName(FCellKind), 10) + "," + PadRight(FPortId, 10) + "," +
                       PadRight(CellFunctionName(FCellFunction), 10) + "," +
                       PadRight(BitValueName(FSafeBit), 2);
    // A negative control cell number, -1 by default, means no control cell: the text stops after
    // the safe bit, with no pin name even when a pin is linked.
    if (FControlCellNumber < 0) return text;
    text += "," + PadRight(std::to_string(FControlCellNumber), 4) + "," +
            PadRight(BitValueName(FDisableValue), 2) + "," + PadRight(DisableResultName(FDisableResult), 10) +
            ",";
    // The pin name follows the trailing comma only when a pin is linked.
    if (FPin) text += " Pin:" + FPin->PinName();
    return text;
}

} // namespace tarsen
