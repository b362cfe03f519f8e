// TPinMapping: the package pin that a scan pin's port is mapped to.
#pragma once

#include "bsdl/bsdl_object.h"

namespace tarsen {

class TScanPin;

class TPinMapping : public TBSDLObject {
public:
    static TPinMapping* Create(TBSDLEntity& entity);
    // The entity storage one object takes, its own implementation included.
    static size_t StorageSize();

    const std::string& PinName() const { return FPinName; }
    const std::string& PinNumber() const { return FPinNumber; }
    TScanPin* ScanPin() const { return FScanPin; }

    void SetPinName(const std::string& value) { FPinName = value; }
    void SetPinNumber(const std::string& value) { FPinNumber = value; }
    void SetScanPin(TScanPin* value) { FScanPin = value; }

private:
    friend class TBSDLEntity;
    explicit TPinMapping(TBSDLEntity& entity);

    std::string FPinName;
    std::string FPinNumber;
    TScanPin* FScanPin = nullptr;
};

} // namespace tarsen
