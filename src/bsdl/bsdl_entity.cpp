/*
 * TBSDLEntity keeps a BSDL device's parsed objects, the lists the host reads them from, and the
 * answers to the host's dispatch and service queries. Objects are built through the entity, and
 * its destructor runs the destructor of each object in FObjects in place rather than deleting it.
 * Dispatch calls go from Invoke to the private TBSDLEntityImpl, which maps member ids to getters
 * over the entity's fields and lists. The Add methods accept only objects made by this entity, so
 * a list never points at another entity's objects.
 */
#include "bsdl/bsdl_entity.h"

#include "bsdl/boundary_cell.h"
#include "bsdl/instruction_opcode.h"
#include "bsdl/pin_mapping.h"
#include "bsdl/register_association.h"
#include "bsdl/scan_pin.h"
#include "platform/bstr.h"
#include "platform/dispatch_table.h"
#include "platform/files.h"
#include "platform/guids.h"

#include <stdexcept>

namespace tarsen {

using namespace com;

namespace {

// IBSDLEntity: the host's view of an entity.
class TBSDLEntityImpl final : public TBSDLImplementation {
public:
    explicit TBSDLEntityImpl(TBSDLEntity& entity) : FEntity(entity) {}

    // Ids missing from the table answer E_NOTIMPL; unlike the cell's implementation, nothing else
    // is consulted.
    HRESULT Invoke(DISPID member, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                   uint32_t* argErr) override {
        // Ids 503458 to 503489 run in step with the getters; kSupportsServiceMember routes the
        // host's service query through SupportsServiceMember.
        static const DispatchTable<TBSDLEntityImpl> Members = {
            {503458, Member<&TBSDLEntityImpl::GetName>},
            {503459, Member<&TBSDLEntityImpl::GetInstructionLength>},
            {503460, Member<&TBSDLEntityImpl::GetIdCode>},
            {503461, Member<&TBSDLEntityImpl::GetBoundaryLength>},
            {503462, Member<&TBSDLEntityImpl::GetPin>},
            {503463, Member<&TBSDLEntityImpl::GetPinMapping>},
            {503464, Member<&TBSDLEntityImpl::GetBoundaryCell>},
            {503465, Member<&TBSDLEntityImpl::GetInstructionOpcode>},
            {503466, Member<&TBSDLEntityImpl::GetRegisterAssociation>},
            {503467, Member<&TBSDLEntityImpl::GetPinCount>},
            {503468, Member<&TBSDLEntityImpl::GetPinMappingCount>},
            {503469, Member<&TBSDLEntityImpl::GetBoundaryCellCount>},
            {503470, Member<&TBSDLEntityImpl::GetInstructionOpcodeCount>},
            {503471, Member<&TBSDLEntityImpl::GetRegisterAssociationCount>},
            {503472, Member<&TBSDLEntityImpl::GetPin_TDI>},
            {503473, Member<&TBSDLEntityImpl::GetPin_TDO>},
            {503474, Member<&TBSDLEntityImpl::GetPin_TMS>},
            {503475, Member<&TBSDLEntityImpl::GetPin_TCK>},
            {503476, Member<&TBSDLEntityImpl::GetPin_TRST>},
            {503477, Member<&TBSDLEntityImpl::GetInstruction_BYPASS>},
            {503478, Member<&TBSDLEntityImpl::GetInstruction_EXTEST>},
            {503479, Member<&TBSDLEntityImpl::GetInstruction_SAMPLE>},
            {503480, Member<&TBSDLEntityImpl::GetInstruction_IDCODE>},
            {503481, Member<&TBSDLEntityImpl::GetInstruction_USERCODE>},
            {503482, Member<&TBSDLEntityImpl::GetInstruction_CLAMP>},
            {503483, Member<&TBSDLEntityImpl::GetInstruction_HIGHZ>},
            {503484, Member<&TBSDLEntityImpl::GetScanClockMaxSpeed>},
            {503485, Member<&TBSDLEntityImpl::GetScanClockHaltMode>},
            {503486, Member<&TBSDLEntityImpl::GetConformanceStatement>},
            {503487, Member<&TBSDLEntityImpl::GetCompliancePattern>},
            {503488, Member<&TBSDLEntityImpl::GetDesignWarning>},
            {503489, Member<&TBSDLEntityImpl::GetFilename>},
            {kSupportsServiceMember, Member<&TBSDLEntityImpl::SupportsServiceMember>},
        };
        if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
        return E_NOTIMPL;
    }

    // The implementation knows only "BSDLEntity", case-insensitive; SupportsServiceMember asks the
    // entity, which asks this in turn, so both paths give the same answer.
    bool SupportsServiceName(const std::string& name) const override {
        return platform::SameTextIgnoringCase(name, "BSDLEntity");
    }
    bool SupportsServiceMember(const std::string& name) { return FEntity.SupportsServiceName(name); }

    std::string GetName() { return FEntity.Name(); }
    int32_t GetInstructionLength() { return FEntity.InstructionLength(); }
    uint32_t GetIdCode() { return FEntity.IdCode(); }
    int32_t GetBoundaryLength() { return FEntity.BoundaryLength(); }
    // The host's index goes to ItemAt unchanged.
    DispatchPtr GetPin(int32_t index) { return DispatchOf(ItemAt(FEntity.Pins(), index)); }
    DispatchPtr GetPinMapping(int32_t index) { return DispatchOf(ItemAt(FEntity.PinMappings(), index)); }
    DispatchPtr GetBoundaryCell(int32_t index) { return DispatchOf(ItemAt(FEntity.BoundaryCells(), index)); }
    DispatchPtr GetInstructionOpcode(int32_t index) {
        return DispatchOf(ItemAt(FEntity.InstructionOpCodes(), index));
    }
    DispatchPtr GetRegisterAssociation(int32_t index) {
        return DispatchOf(ItemAt(FEntity.RegisterAssociations(), index));
    }
    int32_t GetPinCount() { return Count(FEntity.Pins()); }
    int32_t GetPinMappingCount() { return Count(FEntity.PinMappings()); }
    int32_t GetBoundaryCellCount() { return Count(FEntity.BoundaryCells()); }
    int32_t GetInstructionOpcodeCount() { return Count(FEntity.InstructionOpCodes()); }
    int32_t GetRegisterAssociationCount() { return Count(FEntity.RegisterAssociations()); }
    DispatchPtr GetPin_TDI() { return DispatchOf(FEntity.TAP_TDI()); }
    DispatchPtr GetPin_TDO() { return DispatchOf(FEntity.TAP_TDO()); }
    DispatchPtr GetPin_TMS() { return DispatchOf(FEntity.TAP_TMS()); }
    DispatchPtr GetPin_TCK() { return DispatchOf(FEntity.TAP_TCK()); }
    DispatchPtr GetPin_TRST() { return DispatchOf(FEntity.TAP_TRST()); }
    uint32_t GetInstruction_BYPASS() { return FEntity.Instruction_BYPASS(); }
    uint32_t GetInstruction_EXTEST() { return FEntity.Instruction_EXTEST(); }
    uint32_t GetInstruction_SAMPLE() { return FEntity.Instruction_SAMPLE(); }
    uint32_t GetInstruction_IDCODE() { return FEntity.Instruction_IDCODE(); }
    uint32_t GetInstruction_USERCODE() { return FEntity.Instruction_USERCODE(); }
    uint32_t GetInstruction_CLAMP() { return FEntity.Instruction_CLAMP(); }
    uint32_t GetInstruction_HIGHZ() { return FEntity.Instruction_HIGHZ(); }
    double GetScanClockMaxSpeed() { return FEntity.ScanClockMaxSpeed(); }
    int32_t GetScanClockHaltMode() { return FEntity.ScanClockHaltMode(); }
    std::string GetConformanceStatement() { return FEntity.ConformanceStatement(); }
    std::string GetCompliancePattern() { return FEntity.CompliancePattern(); }
    std::string GetDesignWarning() { return FEntity.DesignWarning(); }
    std::string GetFilename() { return FEntity.Filename(); }

private:
    // Narrows the list's size_t size to the host's 32-bit count.
    template <class T> static int32_t Count(const std::vector<T*>& list) {
        return static_cast<int32_t>(list.size());
    }

    TBSDLEntity& FEntity;
};

} // namespace

// FStorage gets max(storageSize, 1024): a request of 200 becomes 1024, one of 5000 stays 5000.
TBSDLEntity::TBSDLEntity(size_t storageSize)
    : FImpl(std::make_unique<TBSDLEntityImpl>(*this)), FStorage(std::max<size_t>(storageSize, 1024)) {}

TBSDLEntity::~TBSDLEntity() {
    // An explicit destructor call, not delete: the objects were built through the entity rather
    // than allocated one by one.
    for (TBSDLObject* object : FObjects)
        object->~TBSDLObject();
}

// The interface id, locale and flags are ignored; only the member id and arguments reach the
// implementation.
HRESULT TBSDLEntity::Invoke(DISPID member, const GUID&, LCID, uint16_t, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* excepInfo, uint32_t* argErr) {
    return FImpl->Invoke(member, params, result, excepInfo, argErr);
}

bool TBSDLEntity::SupportsServiceName(const std::string& name) const {
    return FImpl->SupportsServiceName(name);
}

HRESULT TBSDLEntity::SupportsService(BSTR name, VARIANT_BOOL* result) {
    // result is set to false first, so it reads false even when the call fails.
    if (result) *result = VARIANT_FALSE;
    try {
        // BStrToUtf8 or the lookup may throw; the catch turns any exception into a failure status,
        // so none crosses the host interface.
        const bool answer = SupportsServiceName(BStrToUtf8(name));
        if (result) *result = answer ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    } catch (...) {
        return STATUS_OPERATION_FAILED;
    }
}

bool TBSDLEntity::ImplementsInterface(const GUID& iid) const {
    // Adds ISupportService to the base's interfaces; InterfacePointer must agree, giving a pointer
    // for the same id.
    return iid == IID_ISupportService || TEntity::ImplementsInterface(iid);
}

void* TBSDLEntity::InterfacePointer(const GUID& iid) {
    // static_cast selects the ISupportService base subobject, whose address may differ from this.
    if (iid == IID_ISupportService) return static_cast<ISupportService*>(this);
    return TEntity::InterfacePointer(iid);
}

// An entity lists only objects it owns, so that freeing it frees exactly what it lists.
void TBSDLEntity::CheckOwned(const TBSDLObject* object, const char* what) const {
    // A null or foreign object throws invalid_argument naming the entity, and the list stays
    // unchanged.
    if (!object) throw std::invalid_argument(std::string("entity ") + Name() + ": no " + what + " to add");
    if (&object->Entity() != this)
        throw std::invalid_argument(std::string("entity ") + Name() + ": the " + what +
                                    " belongs to another entity");
}

void TBSDLEntity::AddPin(TScanPin* pin) {
    // Duplicates are not checked: adding the same pin twice lists it twice.
    CheckOwned(pin, "scan pin");
    FPins.push_back(pin);
}

void TBSDLEntity::AddBoundaryCell(TBoundaryCell* cell) {
    // Cells are listed in the order they are added, which is the order GetBoundaryCell's index
    // follows.
    CheckOwned(cell, "boundary cell");
    FBoundaryCells.push_back(cell);
}

void TBSDLEntity::AddInstructionOpCode(TInstructionOpCode* opcode) {
    CheckOwned(opcode, "instruction opcode");
    FInstructionOpCodes.push_back(opcode);
}

void TBSDLEntity::AddRegisterAssociation(TRegisterAssociation* association) {
    // Same ownership rule as the other Add methods.
    CheckOwned(association, "register association");
    FRegisterAssociations.push_back(association);
}

} // namespace tarsen
