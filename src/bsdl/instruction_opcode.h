// TInstructionOpCode: one instruction of the device and its opcode pattern ('0'/'1' text).
#pragma once

#include "bsdl/bsdl_object.h"

namespace tarsen {

class TInstructionOpCode : public TBSDLObject {
public:
    // Objects come only from here or from TBSDLEntity, since the constructor is private and the
    // entity is its only friend.
    static TInstructionOpCode* Create(TBSDLEntity& entity);

    const std::string& InstructionName() const { return FInstructionName; }
    const std::string& OpCodePattern() const { return FOpCodePattern; }

    void SetInstructionName(const std::string& value) { FInstructionName = value; }
    void SetOpCodePattern(const std::string& value) { FOpCodePattern = value; }

    // "NAME(pattern)" for both forms.
    std::string GetDescription() const override { return FInstructionName + "(" + FOpCodePattern + ")"; }
    // The short form is the same text; for example, name SAMPLE with pattern 0001 gives
    // SAMPLE(0001) in both forms.
    std::string GetShortDescription() const override { return GetDescription(); }

private:
    friend class TBSDLEntity;
    explicit TInstructionOpCode(TBSDLEntity& entity);

    std::string FInstructionName;
    std::string FOpCodePattern;
};

} // namespace tarsen
