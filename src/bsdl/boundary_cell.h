// TBoundaryCell: one cell of the boundary register, its links to the pin it serves, to the cell that
// controls it and to the cell it controls, and the live value the host writes into it.
#pragma once

#include "bsdl/bsdl_object.h"
#include "bsdl/bsdl_types.h"

namespace tarsen {

class TScanPin;

class TBoundaryCell : public TBSDLObject {
public:
    static TBoundaryCell* Create(TBSDLEntity& entity);
    // The entity storage one object takes, its own implementation included.
    static size_t StorageSize();

    int32_t CellNumber() const { return FCellNumber; }
    TCellKind CellKind() const { return FCellKind; }
    const std::string& PortId() const { return FPortId; }
    TBitValue SafeBit() const { return FSafeBit; }
    // -1 when the cell has no control cell.
    int32_t ControlCellNumber() const { return FControlCellNumber; }
    TBitValue DisableValue() const { return FDisableValue; }
    TDisableResult DisableResult() const { return FDisableResult; }
    TScanPin* Pin() const { return FPin; }
    TBoundaryCell* ControlCell() const { return FControlCell; }
    TBoundaryCell* TargetCell() const { return FTargetCell; }
    TCellFunction CellFunction() const { return FCellFunction; }
    int32_t CurrentValue() const { return FCurrentValue; }

    void SetCellNumber(int32_t value) { FCellNumber = value; }
    void SetCellKind(TCellKind value) { FCellKind = value; }
    void SetPortId(const std::string& value) { FPortId = value; }
    void SetCellFunction(TCellFunction value) { FCellFunction = value; }
    void SetSafeBit(TBitValue value) { FSafeBit = value; }
    void SetControlCellNumber(int32_t value) { FControlCellNumber = value; }
    void SetDisableValue(TBitValue value) { FDisableValue = value; }
    void SetDisableResult(TDisableResult value) { FDisableResult = value; }
    void SetPin(TScanPin* value) { FPin = value; }
    void SetControlCell(TBoundaryCell* value) { FControlCell = value; }
    void SetTargetCell(TBoundaryCell* value) { FTargetCell = value; }
    void SetCurrentValue(int32_t value) { FCurrentValue = value; }

    // A cell has one description, given for both forms.
    std::string GetDescription() const override;
    std::string GetShortDescription() const override { return GetDescription(); }

private:
    friend class TBSDLEntity;
    explicit TBoundaryCell(TBSDLEntity& entity);

    // Numbers and the one-byte kinds side by side: a device has thousands of cells.
    int32_t FCellNumber = -1;
    int32_t FControlCellNumber = -1;
    int32_t FCurrentValue = 0;
    TCellKind FCellKind = eCellKind_Undefined;
    TCellFunction FCellFunction = eCellFunction_Undefined;
    TBitValue FSafeBit = eBit_X;
    TBitValue FDisableValue = eBit_0;
    TDisableResult FDisableResult = eDisableResult_Undefined;
    std::string FPortId = "*";
    TScanPin* FPin = nullptr;
    TBoundaryCell* FControlCell = nullptr;
    TBoundaryCell* FTargetCell = nullptr;
};

} // namespace tarsen
