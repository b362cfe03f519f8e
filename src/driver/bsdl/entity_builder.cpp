#include "driver/bsdl/entity_builder.h"

#include <algorithm>
#include <string>

namespace tarsen {

namespace {

// Boundary cells are listed under their number written in decimal.
std::string CellKey(int32_t CellNumber) {
    return std::to_string(CellNumber);
}

// The object under `key`; when there is none, one made for the entity, set up by `setUp` and listed.
template <class T, class SetUp>
T* FindOrCreate(TObjectLookupList<T>& list, const std::string& key, TBSDLEntity& entity, SetUp&& setUp) {
    if (T* found = list.Find(key)) return found;
    T* made = T::Create(entity);
    setUp(*made);
    list.Add(key, made);
    return made;
}

} // namespace

TBSDLEntityBuilder::TBSDLEntityBuilder(TScanPinList& ScanPins, TBoundaryCellList& BoundaryCells,
                                       TPinMappingList& PinMappings, TOpCodeList& OpCodes,
                                       TRegisterAssociationList& RegisterAssociations)
    : ScanPins(ScanPins), BoundaryCells(BoundaryCells), PinMappings(PinMappings), OpCodes(OpCodes),
      RegisterAssociations(RegisterAssociations) {}

std::unique_ptr<TBSDLEntity> TBSDLEntityBuilder::Build(const TBSDLParameters& T) {
    // Room for every row up front: the storage is one block of the size the rows take, and the lists
    // and the entity's object list grow once, not by doubling and copying through thousands of rows.
    const auto cells = static_cast<size_t>(std::max(T.BoundaryCellCount, 0));
    const auto pins = static_cast<size_t>(std::max(T.PinCount, 0));
    auto entity = std::make_unique<TBSDLEntity>(
        cells * TBoundaryCell::StorageSize() + pins * (TScanPin::StorageSize() + TPinMapping::StorageSize()) +
        4 * 1024); // the few opcodes and registers
    try {
        BoundaryCells.Reserve(static_cast<size_t>(BoundaryCells.Count()) + cells);
        ScanPins.Reserve(static_cast<size_t>(ScanPins.Count()) + pins);
        PinMappings.Reserve(static_cast<size_t>(PinMappings.Count()) + pins);
        entity->ReserveObjects(cells + 2 * pins + static_cast<size_t>(std::max(T.OpCodeCount, 0)) +
                               static_cast<size_t>(std::max(T.RegisterAssociationCount, 0)));
        SetScalars(*entity, T);
        AddCells(*entity, T);
        AddPins(*entity, T);
        SetTestAccessPort(*entity, T);
        LinkCells(T);
        AddInstructions(*entity, T);
        AddRegisterAssociations(*entity, T);
    } catch (...) {
        ClearLists();
        throw;
    }
    return entity;
}

// Only what the table gives; the instruction length, ID code, design warning and the other
// instruction values keep the entity's defaults.
void TBSDLEntityBuilder::SetScalars(TBSDLEntity& entity, const TBSDLParameters& T) {
    entity.SetName(T.Name);
    entity.SetBoundaryLength(T.BoundaryLength);
    entity.SetScanClockMaxSpeed(T.ScanClockMaxSpeed);
    entity.SetScanClockHaltMode(T.ScanClockHaltMode);
    entity.SetConformanceStatement(T.ConformanceStatement);
    entity.SetCompliancePattern(T.CompliancePattern);
    entity.SetFilename(T.Filename);
    entity.SetInstruction_SAMPLE(static_cast<uint32_t>(T.Instruction_SAMPLE));
}

// First pass over the cells: every cell made and added in table order, before anything links to it.
void TBSDLEntityBuilder::AddCells(TBSDLEntity& entity, const TBSDLParameters& T) {
    for (int32_t row = 0; row < T.BoundaryCellCount; ++row) {
        const TBoundaryCellParameters& P = T.BoundaryCells[row];
        entity.AddBoundaryCell(
            FindOrCreate(BoundaryCells, CellKey(P.CellNumber), entity, [&](TBoundaryCell& cell) {
                cell.SetCellNumber(P.CellNumber);
                cell.SetCellKind(P.CellKind);
                cell.SetPortId(P.PortId);
                cell.SetCellFunction(P.CellFunction);
                cell.SetSafeBit(P.SafeBit);
                cell.SetControlCellNumber(P.ControlCellNumber);
                cell.SetDisableValue(P.DisableValue);
                cell.SetDisableResult(P.DisableResult);
                cell.SetPin(nullptr);
            }));
    }
}

void TBSDLEntityBuilder::AddPins(TBSDLEntity& entity, const TBSDLParameters& T) {
    for (int32_t row = 0; row < T.PinCount; ++row) {
        const TScanPinParameters& P = T.Pins[row];
        TScanPin* pin = FindOrCreate(ScanPins, P.PinNumber, entity, [&](TScanPin& made) {
            made.SetDirection(P.Direction);
            made.SetPinName(P.PinName);
            made.SetPinNumber(P.PinNumber);
            made.SetKind(P.Kind);
        });
        pin->SetPinMapping(
            FindOrCreate(PinMappings, P.PinMapping.PinNumber, entity, [&](TPinMapping& mapping) {
                mapping.SetPinName(P.PinMapping.PinName);
                mapping.SetPinNumber(P.PinMapping.PinNumber);
                mapping.SetScanPin(pin);
            }));
        for (int32_t k = 0; k < P.BoundaryCellCount && k < 2; ++k)
            if (TBoundaryCell* cell = BoundaryCells.Find(CellKey(P.BoundaryCells[k])))
                pin->AddBoundaryCell(cell);
        entity.AddPin(pin);
    }
}

// A ball that is not a scan pin, '' included, leaves the reference empty.
void TBSDLEntityBuilder::SetTestAccessPort(TBSDLEntity& entity, const TBSDLParameters& T) {
    entity.SetTAP_TDI(ScanPins.Find(T.PinNumber_TDI));
    entity.SetTAP_TDO(ScanPins.Find(T.PinNumber_TDO));
    entity.SetTAP_TMS(ScanPins.Find(T.PinNumber_TMS));
    entity.SetTAP_TCK(ScanPins.Find(T.PinNumber_TCK));
    entity.SetTAP_TRST(ScanPins.Find(T.PinNumber_TRST));
}

// Second pass: every cell now exists, so each link finds its cell.
void TBSDLEntityBuilder::LinkCells(const TBSDLParameters& T) {
    for (int32_t row = 0; row < T.BoundaryCellCount; ++row) {
        const TBoundaryCellParameters& P = T.BoundaryCells[row];
        TBoundaryCell* cell = BoundaryCells.Find(CellKey(P.CellNumber));
        if (!cell) continue;
        cell->SetPin(ScanPins.Find(P.PinNumber));
        if (P.ControlCellNumber != -1) cell->SetControlCell(BoundaryCells.Find(CellKey(P.ControlCellNumber)));
        if (P.TargetCellNumber != -1) cell->SetTargetCell(BoundaryCells.Find(CellKey(P.TargetCellNumber)));
    }
}

void TBSDLEntityBuilder::AddInstructions(TBSDLEntity& entity, const TBSDLParameters& T) {
    for (int32_t row = 0; row < T.OpCodeCount; ++row) {
        const TOpCodeParameters& P = T.OpCodes[row];
        entity.AddInstructionOpCode(
            FindOrCreate(OpCodes, P.InstructionName, entity, [&](TInstructionOpCode& opcode) {
                opcode.SetInstructionName(P.InstructionName);
                opcode.SetOpCodePattern(P.OpCodePattern);
            }));
    }
}

// An instruction name that is not among the opcodes adds nothing, as a missing cell number does.
void TBSDLEntityBuilder::AddRegisterAssociations(TBSDLEntity& entity, const TBSDLParameters& T) {
    for (int32_t row = 0; row < T.RegisterAssociationCount; ++row) {
        const TRegisterAssociationParameters& P = T.RegisterAssociations[row];
        entity.AddRegisterAssociation(FindOrCreate(
            RegisterAssociations, P.RegisterName, entity, [&](TRegisterAssociation& association) {
                association.SetRegisterName(P.RegisterName);
                association.SetRegisterLength(P.RegisterLength);
                for (int32_t k = 0; k < P.OpCodeCount && k < 2; ++k)
                    if (TInstructionOpCode* opcode = OpCodes.Find(P.OpCodes[k].InstructionName))
                        association.AddOpCode(opcode);
            }));
    }
}

void TBSDLEntityBuilder::ClearLists() {
    ScanPins.Clear();
    BoundaryCells.Clear();
    PinMappings.Clear();
    OpCodes.Clear();
    RegisterAssociations.Clear();
}

} // namespace tarsen
