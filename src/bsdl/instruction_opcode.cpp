/*
 * Defines the instruction opcode member object and its own implementation. That implementation
 * answers the name and pattern members from the opcode and falls back to the common members of
 * TBSDLObjectImpl.
 */
#include "bsdl/instruction_opcode.h"

#include "bsdl/bsdl_entity.h"
#include "platform/dispatch_table.h"

namespace tarsen {

using namespace com;

namespace {

// IInstructionOpCode.
class TInstructionOpCodeImpl final : public TBSDLObjectImpl {
public:
    explicit TInstructionOpCodeImpl(TInstructionOpCode& opcode)
        : TBSDLObjectImpl(opcode, "InstructionOpCode"), FOpCode(opcode) {}

    std::string GetInstructionName() { return FOpCode.InstructionName(); }
    std::string GetOpCodePattern() { return FOpCode.OpCodePattern(); }

protected:
    std::optional<HRESULT> InvokeOwn(DISPID member, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     uint32_t* argErr) override {
        static const DispatchTable<TInstructionOpCodeImpl> Members = {
            {503513, Member<&TInstructionOpCodeImpl::GetInstructionName>},
            {503514, Member<&TInstructionOpCodeImpl::GetOpCodePattern>},
        };
        // An identifier not in the table gives no answer, which sends TBSDLObjectImpl::Invoke on
        // to the common members.
        return Members.Invoke(*this, member, params, result, excepInfo, argErr);
    }

private:
    TInstructionOpCode& FOpCode;
};

} // namespace

TInstructionOpCode::TInstructionOpCode(TBSDLEntity& entity) : TBSDLObject(entity) {
    // Made in the entity's storage and registered in the constructor, so it is at index 0 before
    // anything can be added. The object's implementation list ends its life.
    AddOwnImplementation(entity.Make<TInstructionOpCodeImpl>(*this));
}

TInstructionOpCode* TInstructionOpCode::Create(TBSDLEntity& entity) {
    // Going through CreateObject lists the new object, so the entity destroys it.
    return entity.CreateObject<TInstructionOpCode>();
}

} // namespace tarsen
