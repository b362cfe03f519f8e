/*
 * Answers the catalog questions for one device kind by indexing shared tables with fields of the
 * variant row that FRow points to. Name, id code, BSDL name and instruction length come straight
 * from the row. Base-name figures come from BaseNameIdTable. Package, grade and option texts come
 * from per-enum arrays, and resources come from DevicePackageResourcesTable through the row's
 * device package. The constructor also fills BSDLDataList with every BSDL file name, each with a
 * null entity, so that GetBSDLEntity can find its entry by name and build the entity on first use.
 */
#include "driver/device_data.h"

namespace tarsen {

// The row lookup rejects a kind outside the catalog before anything is built on it.
TDeviceData::TDeviceData(TDeviceKind kind, const std::string& coreExt)
    : TTarsenDriver(coreExt), FKind(kind), FRow(&catalog::DeviceParameters(kind)) {
    BSDLDataList.Reserve(BSDLFileNames.size());
    for (const char* name : BSDLFileNames)
        BSDLDataList.Add(name, nullptr);
}

const TDevicePackageResources& TDeviceData::Resources() const {
    // Resources are keyed by device package, not by kind, so every grade row of one package (8 for
    // U17, 10 otherwise) reports the same counts.
    return DevicePackageResourcesTable[Row().DevicePackage];
}

uint32_t TDeviceData::GetIdCode() {
    return Row().IdCode;
}
std::string TDeviceData::GetDeviceName() {
    // View stops at the first zero byte. The rows start zeroed, and Append refuses to fill the
    // last of the 24 bytes, so a terminator is always there. For example, "EP2AGX45C" plus "U17"
    // plus "C4" gives 14 characters.
    return std::string(Row().FullName.View());
}
std::string TDeviceData::GetDeviceDescription() {
    // GetVendorName is inherited. The three parts are joined with single spaces.
    return GetVendorName() + " " + GetFamilyName() + " " + GetDeviceName();
}

std::string TDeviceData::GetFamilyName() {
    return catalog::kFamilyName;
}
std::string TDeviceData::GetFamilyDescription() {
    return "Arria II GX FPGA";
}
std::string TDeviceData::GetLibraryName() {
    return "Altera Arria II GX.IntLib";
}

std::string TDeviceData::GetBaseName() {
    return BaseNameIdTable[Row().BaseName].Name;
}
int32_t TDeviceData::GetEquivalentGatesForBase() {
    return BaseNameIdTable[Row().BaseName].EquivalentGates;
}
int32_t TDeviceData::GetMaxIOForBase() {
    return BaseNameIdTable[Row().BaseName].MaxIO;
}

std::string TDeviceData::GetPackageTypeId() {
    return PackageTypeIds[Row().PackageType];
}
std::string TDeviceData::GetPackageTypeName() {
    return PackageTypeNames[Row().PackageType];
}
std::string TDeviceData::GetPackageTypeDescription() {
    return PackageTypeDescriptions[Row().PackageType];
}

std::string TDeviceData::GetPackageId() {
    return PackageIds[Row().Package];
}
std::string TDeviceData::GetPackageName() {
    return PackageNames[Row().Package];
}
std::string TDeviceData::GetPackageDescription() {
    return PackageDescriptions[Row().Package];
}
std::string TDeviceData::GetPackageDimensions() {
    return PackageDimensions[Row().Package];
}

std::string TDeviceData::GetTemperatureGradeId() {
    return TemperatureGradeIds[Row().TemperatureGrade];
}
std::string TDeviceData::GetTemperatureGradeName() {
    return TemperatureGradeNames[Row().TemperatureGrade];
}
std::string TDeviceData::GetTemperatureGradeDescription() {
    return TemperatureGradeDescriptions[Row().TemperatureGrade];
}

std::string TDeviceData::GetSpeedGradeId() {
    return SpeedGradeIds[Row().SpeedGrade];
}
std::string TDeviceData::GetSpeedGradeName() {
    return SpeedGradeNames[Row().SpeedGrade];
}
std::string TDeviceData::GetSpeedGradeDescription() {
    return SpeedGradeDescriptions[Row().SpeedGrade];
}

std::string TDeviceData::GetOptionDesignatorId() {
    return OptionDesignatorIds[Row().OptionDesignator];
}
std::string TDeviceData::GetOptionDesignatorName() {
    return OptionDesignatorNames[Row().OptionDesignator];
}
std::string TDeviceData::GetOptionDesignatorDescription() {
    return OptionDesignatorDescriptions[Row().OptionDesignator];
}

std::string TDeviceData::GetBSDLFilename() {
    // The same name is the key that GetBSDLEntity looks up in BSDLDataList.
    return Row().BSDL;
}
int32_t TDeviceData::GetInstructionLength() {
    // Every variant row carries kInstructionLength, so this is 10 for each kind.
    return Row().InstructionLength;
}

int32_t TDeviceData::GetDSPMultiplierCount() {
    return Resources().DSPMultiplierCount;
}
int32_t TDeviceData::GetClockManagerCount() {
    return Resources().ClockManagerCount;
}
int32_t TDeviceData::GetMemorySize() {
    return Resources().MemorySize;
}
bool TDeviceData::GetTerminationSupport() {
    return Resources().TerminationSupport;
}
int32_t TDeviceData::GetGlobalClockCount() {
    return Resources().GlobalClockCount;
}
int32_t TDeviceData::GetConfigMemorySize() {
    return Resources().ConfigMemorySize;
}

// The family answers as an FPGA only: this returns false, SupportsFPGA true and SupportsPROM
// false.
bool TDeviceData::SupportsCPLD() {
    return false;
}
bool TDeviceData::SupportsFPGA() {
    return true;
}
bool TDeviceData::SupportsPROM() {
    return false;
}

} // namespace tarsen
