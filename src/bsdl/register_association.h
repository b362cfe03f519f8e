// TRegisterAssociation: a data register of the device and the instructions that select it, in the order
// they were added.
#pragma once

#include "bsdl/bsdl_object.h"

#include <utility>
#include <vector>

namespace tarsen {

class TInstructionOpCode;

class TRegisterAssociation : public TBSDLObject {
public:
    using TOpCodeEntry = std::pair<std::string, TInstructionOpCode*>;

    static TRegisterAssociation* Create(TBSDLEntity& entity);

    const std::string& RegisterName() const { return FRegisterName; }
    int32_t RegisterLength() const { return FRegisterLength; }
    // (instruction name, opcode) in insertion order; the entity owns the opcodes.
    const std::vector<TOpCodeEntry>& InstructionOpCodes() const { return FInstructionOpCodes; }
    TInstructionOpCode* InstructionOpCodeAt(int32_t index) const;

    void SetRegisterName(const std::string& value) { FRegisterName = value; }
    void SetRegisterLength(int32_t value) { FRegisterLength = value; }
    // Appends the opcode under its instruction name.
    void AddOpCode(TInstructionOpCode* opcode);

    // pad(name, 10), "[length]" when the length is above 0, then " (" + NAME(pattern),... + ")".
    std::string GetDescription() const override;
    std::string GetShortDescription() const override { return GetDescription(); }

private:
    friend class TBSDLEntity;
    explicit TRegisterAssociation(TBSDLEntity& entity);

    std::string FRegisterName;
    int32_t FRegisterLength = 0;
    std::vector<TOpCodeEntry> FInstructionOpCodes;
};

} // namespace tarsen
