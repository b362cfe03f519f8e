// Builds a boundary-scan entity from one of the family's built-in tables. Objects are found or created
// through the driver's lookup lists, so a key that repeats in a table names one object.
#pragma once

#include "bsdl/boundary_cell.h"
#include "bsdl/bsdl_entity.h"
#include "bsdl/instruction_opcode.h"
#include "bsdl/pin_mapping.h"
#include "bsdl/register_association.h"
#include "bsdl/scan_pin.h"
#include "driver/bsdl/bsdl_lookup_list.h"
#include "driver/bsdl/data/bsdl_tables.h"

#include <memory>

namespace tarsen {

using TScanPinList = TObjectLookupList<TScanPin>;
using TBoundaryCellList = TObjectLookupList<TBoundaryCell>;
using TPinMappingList = TObjectLookupList<TPinMapping>;
using TOpCodeList = TObjectLookupList<TInstructionOpCode>;
using TRegisterAssociationList = TObjectLookupList<TRegisterAssociation>;

class TBSDLEntityBuilder {
public:
    // The lists receive the objects of the entity being built; they refer to them, the entity owns them.
    TBSDLEntityBuilder(TScanPinList& ScanPins, TBoundaryCellList& BoundaryCells, TPinMappingList& PinMappings,
                       TOpCodeList& OpCodes, TRegisterAssociationList& RegisterAssociations);

    // The entity of table T. When the build fails part way, the lists are emptied with it, so they never
    // refer to objects of an entity that is gone.
    std::unique_ptr<TBSDLEntity> Build(const TBSDLParameters& T);

private:
    void SetScalars(TBSDLEntity& entity, const TBSDLParameters& T);
    void AddCells(TBSDLEntity& entity, const TBSDLParameters& T);
    void AddPins(TBSDLEntity& entity, const TBSDLParameters& T);
    void SetTestAccessPort(TBSDLEntity& entity, const TBSDLParameters& T);
    void LinkCells(const TBSDLParameters& T);
    void AddInstructions(TBSDLEntity& entity, const TBSDLParameters& T);
    void AddRegisterAssociations(TBSDLEntity& entity, const TBSDLParameters& T);
    void ClearLists();

    TScanPinList& ScanPins;
    TBoundaryCellList& BoundaryCells;
    TPinMappingList& PinMappings;
    TOpCodeList& OpCodes;
    TRegisterAssociationList& RegisterAssociations;
};

} // namespace tarsen
