// TDeviceData: the table-driven driver of the Arria II GX family. Answers catalog, pin, I/O-standard and
// boundary-scan questions from the family's tables, indexed by the device kind it is bound to for life.
#pragma once

#include "bsdl/bsdl_entity.h"
#include "driver/bsdl/entity_builder.h"
#include "driver/catalog/catalog.h"
#include "driver/pins/device_pin_data.h"
#include "driver/tarsen_driver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarsen {

class TDeviceData : public TTarsenDriver {
public:
    TDeviceData(TDeviceKind kind, const std::string& coreExt);
    // The generic part goes first (pictures, rack viewer), then the pins.
    ~TDeviceData() override { ReleaseAtDestruction(); }

    TDeviceKind Kind() const { return FKind; }
    // The variant row of the driver's kind.
    const TDeviceParameters& Row() const { return *FRow; }

    uint32_t GetIdCode() override;
    std::string GetDeviceName() override;
    std::string GetDeviceDescription() override;
    std::string GetFamilyName() override;
    std::string GetFamilyDescription() override;
    std::string GetLibraryName() override;
    std::string GetBaseName() override;
    int32_t GetEquivalentGatesForBase() override;
    int32_t GetMaxIOForBase() override;
    std::string GetPackageTypeId() override;
    std::string GetPackageTypeName() override;
    std::string GetPackageTypeDescription() override;
    std::string GetPackageId() override;
    std::string GetPackageName() override;
    std::string GetPackageDescription() override;
    std::string GetPackageDimensions() override;
    std::string GetTemperatureGradeId() override;
    std::string GetTemperatureGradeName() override;
    std::string GetTemperatureGradeDescription() override;
    std::string GetSpeedGradeId() override;
    std::string GetSpeedGradeName() override;
    std::string GetSpeedGradeDescription() override;
    std::string GetOptionDesignatorId() override;
    std::string GetOptionDesignatorName() override;
    std::string GetOptionDesignatorDescription() override;
    std::string GetBSDLFilename() override;
    int32_t GetInstructionLength() override;
    // The entity of the variant's boundary-scan file, built from the built-in table on the first call
    // (device_data_bsdl.cpp); handed out without counting a reference, as the driver owns it.
    com::DispatchPtr GetBSDLEntity() override;
    int32_t GetDSPMultiplierCount() override;
    int32_t GetClockManagerCount() override;
    int32_t GetMemorySize() override;
    bool GetTerminationSupport() override;
    int32_t GetGlobalClockCount() override;
    int32_t GetConfigMemorySize() override;

    // Pins and I/O standards of the variant's pin table (device_data_pins.cpp).
    int32_t GetDevicePinCount() override;
    int32_t GetDeviceIOCount() override;
    com::DispatchPtr GetDevicePin(int32_t Index) override;
    int32_t GetDiffPairCount() override;
    int32_t GetHighSpeedDiffPairCount() override;
    int32_t GetIOStandardCount() override;
    com::DispatchPtr GetIOStandard(int32_t Index) override;

protected:
    bool SupportsCPLD() override;
    bool SupportsFPGA() override;
    bool SupportsPROM() override;

private:
    const TDevicePackageResources& Resources() const;

    const TPinSetParameters& PinTable() const;

    const TDeviceKind FKind;
    const TDeviceParameters* const FRow;

public:
    // The sixteen boundary-scan file names, each with its entity once built. The entries own the
    // entities; each entity owns its member objects, the pin mappings included.
    THashedStringList<std::unique_ptr<TBSDLEntity>> BSDLDataList;
    // The objects of the entity being built, by key (pin number, cell number in decimal, mapping pin
    // number, instruction name, register name). They refer to objects the entity owns.
    TScanPinList ScanPins;
    TBoundaryCellList BoundaryCells;
    TPinMappingList PinMappings;
    TOpCodeList OpCodes;
    TRegisterAssociationList RegisterAssociations;
    // The pin objects, one per row of the pin table; empty until the first GetDevicePin.
    std::vector<std::unique_ptr<TDevicePinData>> Pins;
};

} // namespace tarsen
