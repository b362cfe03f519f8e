// The family's constant catalog tables: base devices, device packages, resources, and the parallel
// text tables of packages, package types, grades and option designators.
#pragma once

#include "driver/catalog/catalog_types.h"

#include <array>
#include <cstdint>

namespace tarsen {

// Rows are reached by TBaseNameId index, through BaseNameOf and BaseDeviceOf. Name is the prefix
// that the catalog's compile-time check requires of each BSDL file name.
struct TBaseNameIdParameters {
    const char* Name;
    // The two base devices of one size share this value, e.g. 42959 for both EP2AGX45C and
    // EP2AGX45D.
    int32_t EquivalentGates;
    // Differs within a size by the letter, e.g. 156 for EP2AGX45C and 364 for EP2AGX45D.
    int32_t MaxIO;
};

// Rows in TBaseNameId order.
inline constexpr std::array<TBaseNameIdParameters, 12> BaseNameIdTable = {{
    {"EP2AGX45C", 42959, 156},
    {"EP2AGX45D", 42959, 364},
    {"EP2AGX65C", 60214, 156},
    {"EP2AGX65D", 60214, 364},
    {"EP2AGX95D", 89178, 260},
    {"EP2AGX95E", 89178, 452},
    {"EP2AGX125D", 118143, 260},
    {"EP2AGX125E", 118143, 452},
    {"EP2AGX190E", 181165, 372},
    {"EP2AGX190F", 181165, 612},
    {"EP2AGX260E", 244188, 372},
    {"EP2AGX260F", 244188, 612},
}};

// Looked up by ResourcesOf through the variant row's DevicePackage index into
// DevicePackageResourcesTable.
struct TDevicePackageResources {
    int32_t DSPMultiplierCount;
    int32_t ClockManagerCount;
    int32_t MemorySize;
    // True in all six rows of the resources namespace, just as GlobalClockCount is 16 and
    // ConfigMemorySize is 0 in all six.
    bool TerminationSupport;
    int32_t GlobalClockCount;
    int32_t ConfigMemorySize;
};

// Resources depend only on the size of the base device.
namespace resources {
// Shared by every package of one base size: k45 fills indices 0, 2 and 6 of
// DevicePackageResourcesTable, which are the U17, F25 and F29 packages of the 45 devices.
inline constexpr TDevicePackageResources k45 = {232, 4, 3435, true, 16, 0};
inline constexpr TDevicePackageResources k65 = {312, 6, 5246, true, 16, 0};
inline constexpr TDevicePackageResources k95 = {448, 6, 6679, true, 16, 0};
inline constexpr TDevicePackageResources k125 = {576, 6, 8121, true, 16, 0};
inline constexpr TDevicePackageResources k190 = {656, 6, 9939, true, 16, 0};
inline constexpr TDevicePackageResources k260 = {736, 6, 11756, true, 16, 0};
} // namespace resources

// One base device in one package: everything its variants share.
struct TDevicePackageParameters {
    // Index into BaseNameIdTable. BSDL must be its Name, then PackageIds[Package], then ".bsd", a
    // rule the catalog checks at compile time.
    TBaseNameId BaseName;
    TPackage Package;
    // Must be ePackageType_U exactly when Package is ePackage_U17, which is also checked at
    // compile time.
    TPackageType PackageType;
    // Devices of one base size share a code, so 0x025120DD appears in three rows and
    // DevicePackagesWithIdCode returns three packages for it.
    uint32_t IdCode; // version field (bits 31 to 28) 0
    const char* BSDL;
    // Named explicitly because TDevicePinSet runs in a different order: eEP2AGX65CU17 is package
    // 1, but its pin set ePinSet_EP2AGX65CU17 is 3.
    TDevicePinSet PinSet;
};

// Rows in TDevicePackage order.
inline constexpr std::array<TDevicePackageParameters, kDevicePackageCount> DevicePackageTable = {{
    {eEP2AGX45C, ePackage_U17, ePackageType_U, 0x025120DD, "EP2AGX45CU17.bsd", ePinSet_EP2AGX45CU17},
    {eEP2AGX65C, ePackage_U17, ePackageType_U, 0x025020DD, "EP2AGX65CU17.bsd", ePinSet_EP2AGX65CU17},
    {eEP2AGX45D, ePackage_F25, ePackageType_F, 0x025120DD, "EP2AGX45DF25.bsd", ePinSet_EP2AGX45DF25},
    {eEP2AGX65D, ePackage_F25, ePackageType_F, 0x025020DD, "EP2AGX65DF25.bsd", ePinSet_EP2AGX65DF25},
    {eEP2AGX95D, ePackage_F25, ePackageType_F, 0x025130DD, "EP2AGX95DF25.bsd", ePinSet_EP2AGX95DF25},
    {eEP2AGX125D, ePackage_F25, ePackageType_F, 0x025030DD, "EP2AGX125DF25.bsd", ePinSet_EP2AGX125DF25},
    {eEP2AGX45D, ePackage_F29, ePackageType_F, 0x025120DD, "EP2AGX45DF29.bsd", ePinSet_EP2AGX45DF29},
    {eEP2AGX65D, ePackage_F29, ePackageType_F, 0x025020DD, "EP2AGX65DF29.bsd", ePinSet_EP2AGX65DF29},
    {eEP2AGX95E, ePackage_F29, ePackageType_F, 0x025130DD, "EP2AGX95EF29.bsd", ePinSet_EP2AGX95EF29},
    {eEP2AGX125E, ePackage_F29, ePackageType_F, 0x025030DD, "EP2AGX125EF29.bsd", ePinSet_EP2AGX125EF29},
    {eEP2AGX190E, ePackage_F29, ePackageType_F, 0x025140DD, "EP2AGX190EF29.bsd", ePinSet_EP2AGX190EF29},
    {eEP2AGX260E, ePackage_F29, ePackageType_F, 0x025040DD, "EP2AGX260EF29.bsd", ePinSet_EP2AGX260EF29},
    {eEP2AGX95E, ePackage_F35, ePackageType_F, 0x025130DD, "EP2AGX95EF35.bsd", ePinSet_EP2AGX95EF35},
    {eEP2AGX125E, ePackage_F35, ePackageType_F, 0x025030DD, "EP2AGX125EF35.bsd", ePinSet_EP2AGX125EF35},
    {eEP2AGX190F, ePackage_F35, ePackageType_F, 0x025140DD, "EP2AGX190FF35.bsd", ePinSet_EP2AGX190FF35},
    {eEP2AGX260F, ePackage_F35, ePackageType_F, 0x025040DD, "EP2AGX260FF35.bsd", ePinSet_EP2AGX260FF35},
}};

// Rows in TDevicePackage order.
inline constexpr std::array<TDevicePackageResources, kDevicePackageCount> DevicePackageResourcesTable = {
    resources::k45, resources::k65,  resources::k45,  resources::k65,  resources::k95,  resources::k125,
    resources::k45, resources::k65,  resources::k95,  resources::k125, resources::k190, resources::k260,
    resources::k95, resources::k125, resources::k190, resources::k260,
};

// Packages (TPackage order).
inline constexpr std::array<const char*, 4> PackageIds = {"F25", "F29", "F35", "U17"};
// Indexed by TPackage like PackageIds, so every array in this group must keep the order F25, F29,
// F35, U17.
inline constexpr std::array<const char*, 4> PackageNames = {"FBGA572", "FBGA780", "FBGA1152", "UBGA358"};
inline constexpr std::array<const char*, 4> PackageDescriptions = {
    "572-Ball FineLine Ball Grid Array (FBGA572) - Flip Chip",
    "780-Ball FineLine Ball Grid Array (FBGA780) - Flip Chip",
    "1152-Ball FineLine Ball Grid Array (FBGA1152) - Flip Chip",
    "358-Ball Ultra FineLine Ball Grid Array (UBGA358) - Flip Chip"};
// The number in each package id is the edge length given here, e.g. U17 at index 3 and "17 x 17
// mm".
inline constexpr std::array<const char*, 4> PackageDimensions = {"25 x 25 mm", "29 x 29 mm", "35 x 35 mm",
                                                                 "17 x 17 mm"};

// Package types (TPackageType order).
inline constexpr std::array<const char*, 2> PackageTypeIds = {"F", "U"};
// Indexed by TPackageType. Index 0 is the type of the F25, F29 and F35 packages, and index 1 is
// the type of U17.
inline constexpr std::array<const char*, 2> PackageTypeNames = {"FBGA", "UBGA"};
inline constexpr std::array<const char*, 2> PackageTypeDescriptions = {
    "FineLine Ball Grid Array (FBGA) - Flip Chip", "Ultra FineLine Ball Grid Array (UBGA) - Flip Chip"};

// Speed grades (TSpeedGrade order).
inline constexpr std::array<const char*, 4> SpeedGradeIds = {"3", "4", "5", "6"};
// Ids and names are the same digits. Index 0 is grade 3, so an enum value is the grade minus 3.
inline constexpr std::array<const char*, 4> SpeedGradeNames = {"3", "4", "5", "6"};
inline constexpr std::array<const char*, 4> SpeedGradeDescriptions = {
    "Speed Grade 3 (Fastest)", "Speed Grade 4", "Speed Grade 5", "Speed Grade 6 (Slowest)"};

// Temperature grades (TTemperatureGrade order).
inline constexpr std::array<const char*, 2> TemperatureGradeIds = {"C", "I"};
// Index 0 is commercial (C) and index 1 is industrial (I), the letters that precede the speed
// digit in each kind name.
inline constexpr std::array<const char*, 2> TemperatureGradeNames = {"Commercial", "Industrial"};
inline constexpr std::array<const char*, 2> TemperatureGradeDescriptions = {"Commercial Grade",
                                                                            "Industrial Grade"};

// Option designators (TOptionDesignator order).
inline constexpr std::array<const char*, 2> OptionDesignatorIds = {"N", "None"};
// Index 0 is eOptionDesignator_N, the designator of kinds whose name ends in N, such as
// eEP2AGX45DF25I3N.
inline constexpr std::array<const char*, 2> OptionDesignatorNames = {"N", "Standard"};
inline constexpr std::array<const char*, 2> OptionDesignatorDescriptions = {"Pb-Free",
                                                                            "Standard Configuration"};

} // namespace tarsen
