// TScanPin: one device pin known to boundary scan, with the cells that serve it and the live value the
// host writes into it.
#pragma once

#include "bsdl/bsdl_object.h"
#include "bsdl/bsdl_types.h"

#include <vector>

namespace tarsen {

class TPinMapping;
class TBoundaryCell;

class TScanPin : public TBSDLObject {
public:
    static TScanPin* Create(TBSDLEntity& entity);
    // The entity storage one object takes, its own implementation included.
    static size_t StorageSize();

    TPinElectrical Direction() const { return FDirection; }
    const std::string& PinName() const { return FPinName; }
    const std::string& PinNumber() const { return FPinNumber; }
    TScanPinKind Kind() const { return FKind; }
    TPinMapping* PinMapping() const { return FPinMapping; }
    int32_t CurrentValue() const { return FCurrentValue; }
    // The cells that serve the pin; the entity owns them.
    const std::vector<TBoundaryCell*>& BoundaryCells() const { return FBoundaryCells; }

    void SetDirection(TPinElectrical value) { FDirection = value; }
    void SetPinName(const std::string& value) { FPinName = value; }
    void SetPinNumber(const std::string& value) { FPinNumber = value; }
    void SetKind(TScanPinKind value) { FKind = value; }
    void SetPinMapping(TPinMapping* value) { FPinMapping = value; }
    void SetCurrentValue(int32_t value) { FCurrentValue = value; }
    void AddBoundaryCell(TBoundaryCell* cell);

    std::string GetDescription() const override;
    std::string GetShortDescription() const override;

private:
    friend class TBSDLEntity;
    explicit TScanPin(TBSDLEntity& entity);

    TPinElectrical FDirection = eElectricPassive;
    std::string FPinName;
    std::string FPinNumber;
    TScanPinKind FKind = eScanPinKind_Normal;
    TPinMapping* FPinMapping = nullptr;
    int32_t FCurrentValue = 0;
    std::vector<TBoundaryCell*> FBoundaryCells;
};

} // namespace tarsen
