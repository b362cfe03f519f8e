/*
 * Holds a data register and the instruction opcodes that select it, and exposes both to the host
 * through a dispatch interface. The host reads the opcodes by count and by index. AddOpCode stores
 * each opcode with its instruction name as it is at that moment. GetDescription builds its text
 * from those stored names and the opcodes' current patterns.
 */
#include "bsdl/register_association.h"

#include "bsdl/bsdl_entity.h"
#include "bsdl/bsdl_types.h"
#include "bsdl/instruction_opcode.h"
#include "platform/dispatch_table.h"

#include <stdexcept>

namespace tarsen {

using namespace com;

namespace {

// IRegisterAssociation.
class TRegisterAssociationImpl final : public TBSDLObjectImpl {
public:
    explicit TRegisterAssociationImpl(TRegisterAssociation& association)
        : TBSDLObjectImpl(association, "RegisterAssociation"), FAssociation(association) {}

    std::string GetRegisterName() { return FAssociation.RegisterName(); }
    int32_t GetRegisterLength() { return FAssociation.RegisterLength(); }
    int32_t GetInstructionOpcodeCount() {
        // Narrowed from size_t to int32_t for the host interface.
        return static_cast<int32_t>(FAssociation.InstructionOpCodes().size());
    }
    DispatchPtr GetInstructionOpcode(int32_t index) {
        return DispatchOf(FAssociation.InstructionOpCodeAt(index));
    }

protected:
    std::optional<HRESULT> InvokeOwn(DISPID member, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) override {
        static const DispatchTable<TRegisterAssociationImpl> Members = {
            {503515, Member<&TRegisterAssociationImpl::GetRegisterName>},
            {503516, Member<&TRegisterAssociationImpl::GetRegisterLength>},
            {503517, Member<&TRegisterAssociationImpl::GetInstructionOpcodeCount>},
            {503518, Member<&TRegisterAssociationImpl::GetInstructionOpcode>},
        };
        return Members.Invoke(*this, member, params, result, excepInfo, argErr);
    }

private:
    TRegisterAssociation& FAssociation;
};

} // namespace

TRegisterAssociation::TRegisterAssociation(TBSDLEntity& entity) : TBSDLObject(entity) {
    AddOwnImplementation(entity.Make<TRegisterAssociationImpl>(*this));
}

TRegisterAssociation* TRegisterAssociation::Create(TBSDLEntity& entity) {
    return entity.CreateObject<TRegisterAssociation>();
}

TInstructionOpCode* TRegisterAssociation::InstructionOpCodeAt(int32_t index) const {
    // Negative indices and indices at or past the end give nullptr rather than failing; for
    // example, index 3 on a list of 3.
    if (index < 0 || static_cast<size_t>(index) >= FInstructionOpCodes.size()) return nullptr;
    return FInstructionOpCodes[static_cast<size_t>(index)].second;
}

void TRegisterAssociation::AddOpCode(TInstructionOpCode* opcode) {
    // A null opcode throws instead of being stored, so every stored pointer can be dereferenced in
    // GetDescription.
    if (!opcode) throw std::invalid_argument("register " + FRegisterName + ": no opcode to add");
    // The name is copied now, so renaming the opcode later changes neither this entry nor the
    // description. Adding the same opcode twice gives two entries.
    FInstructionOpCodes.emplace_back(opcode->InstructionName(), opcode);
}

std::string TRegisterAssociation::GetDescription() const {
    // For example, name BSR with length 4 and one opcode EXTEST with pattern 0000 gives BSR padded
    // to 10 characters, then [4] (EXTEST(0000)).
    std::string text = PadRight(FRegisterName, 10);
    // A length of 0 or less leaves out the bracket part entirely.
    if (FRegisterLength > 0) text += "[" + std::to_string(FRegisterLength) + "]";
    text += " (";
    for (size_t i = 0; i < FInstructionOpCodes.size(); ++i) {
        // Commas go only between entries; with no opcodes the text ends in " ()".
        if (i > 0) text += ",";
        text += FInstructionOpCodes[i].first + "(" + FInstructionOpCodes[i].second->OpCodePattern() + ")";
    }
    return text + ")";
}

} // namespace tarsen
