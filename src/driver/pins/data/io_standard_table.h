// The family's I/O standards: 47 standards, each a place in the shared I/O-standard vocabulary (the
// names every family of the host uses), a set of slew rates and a set of drive strengths.
#pragma once

#include "driver/pins/data/set_member.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace tarsen {

enum TDeviceIOStandardID : uint8_t {
    sSSTL2II,
    sSSTL2I,
    sSSTL18II,
    sSSTL18I,
    sSSTL15I,
    sRSDS25_E_3R,
    sRSDS25_E_1R,
    sRSDS25,
    sPCML25,
    sPCML15,
    sPCML12,
    sPCIX_30,
    sPCI33_30,
    sMiniLVDS25_E_3R,
    sMiniLVDS25,
    sLVTTL33,
    sLVTTL30,
    sLVPECL,
    sLVDS_E_3R,
    sLVDS,
    sLVCMOS33,
    sLVCMOS30,
    sLVTTL25,
    sLVCMOS25,
    sLVCMOS18,
    sLVTTL18,
    sLVCMOS15,
    sLVCMOS12,
    sHSTL_12,
    sHSTLI_18,
    sHSTLII_18,
    sHSTLII_12,
    sHSTLII,
    sHSTLI,
    sHCSL,
    sDSSTL25II,
    sDSSTL25I,
    sDSSTL18II,
    sDSSTL18I,
    sDSSTL15I,
    sDHSTLII,
    sDHSTLI,
    sDHSTL12II,
    sDHSTL12I,
    sDHSTL18II,
    sDHSTL18I,
    sBLVDS25,
};
inline constexpr int kDeviceIOStandardCount = 47;

// A set over TDeviceIOStandardID: bit n stands for standard n.
using TDeviceIOStandardSet = uint64_t;
inline constexpr TDeviceIOStandardSet kAllDeviceIOStandards =
    (TDeviceIOStandardSet{1} << kDeviceIOStandardCount) - 1;

constexpr TDeviceIOStandardSet IOStandardSet(std::initializer_list<TDeviceIOStandardID> ids) {
    TDeviceIOStandardSet set = 0;
    for (TDeviceIOStandardID id : ids)
        set |= TDeviceIOStandardSet{1} << id;
    return set;
}
constexpr TDeviceIOStandardSet AllIOStandardsExcept(std::initializer_list<TDeviceIOStandardID> ids) {
    return kAllDeviceIOStandards & ~IOStandardSet(ids);
}

// The shared vocabularies: bit n of a drive set selects drive-strength name n, bit n of a slew set
// slew-rate name n.
inline constexpr int kIOStandardVocabularyCount = 189;
inline constexpr int kDriveStrengthCount = 21;
inline constexpr int kSlewRateCount = 3;
inline constexpr std::array<const char*, kDriveStrengthCount> kDriveStrengthNames = {
    "2mA",  "3mA",  "4mA",  "6mA",   "7mA", "8mA",  "10mA", "12mA", "14mA", "16mA", "17mA",
    "18mA", "20mA", "24mA", "3.5mA", "5mA", "15mA", "21mA", "25mA", "33mA", "35mA"};
inline constexpr std::array<const char*, kSlewRateCount> kSlewRateNames = {"SLOW", "FAST", "VERY_SLOW"};

// The drive set naming these strengths; an unknown name stops the compilation of a constant table.
constexpr uint32_t DriveSet(std::initializer_list<std::string_view> names) {
    uint32_t set = 0;
    for (std::string_view name : names) {
        int position = 0;
        while (position < kDriveStrengthCount && name != kDriveStrengthNames[position])
            ++position;
        if (position == kDriveStrengthCount) throw std::invalid_argument("unknown drive strength");
        set |= uint32_t{1} << position;
    }
    return set;
}

inline constexpr uint8_t kSlowAndFast = 0b011;

struct TIOStandardParameters {
    uint8_t StandardIndex; // place in the shared vocabulary, 0 to 188
    uint8_t SlewSet;       // bits 0 to 2
    uint32_t DriveSet;     // bits 0 to 20
};

// Rows in TDeviceIOStandardID order.
inline constexpr std::array<TIOStandardParameters, kDeviceIOStandardCount> IOStandardTable = {{
    {17, kSlowAndFast, DriveSet({"16mA"})},                                            // sSSTL2II
    {16, kSlowAndFast, DriveSet({"8mA", "12mA"})},                                     // sSSTL2I
    {19, kSlowAndFast, DriveSet({"12mA", "16mA"})},                                    // sSSTL18II
    {18, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                             // sSSTL18I
    {130, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                            // sSSTL15I
    {138, kSlowAndFast, 0},                                                            // sRSDS25_E_3R
    {137, kSlowAndFast, 0},                                                            // sRSDS25_E_1R
    {79, kSlowAndFast, 0},                                                             // sRSDS25
    {164, kSlowAndFast, 0},                                                            // sPCML25
    {54, kSlowAndFast, 0},                                                             // sPCML15
    {101, kSlowAndFast, 0},                                                            // sPCML12
    {127, kSlowAndFast, 0},                                                            // sPCIX_30
    {126, kSlowAndFast, 0},                                                            // sPCI33_30
    {136, kSlowAndFast, 0},                                                            // sMiniLVDS25_E_3R
    {93, kSlowAndFast, 0},                                                             // sMiniLVDS25
    {3, kSlowAndFast, DriveSet({"4mA", "8mA", "12mA"})},                               // sLVTTL33
    {124, kSlowAndFast, DriveSet({"4mA", "8mA", "12mA", "16mA"})},                     // sLVTTL30
    {70, kSlowAndFast, 0},                                                             // sLVPECL
    {140, kSlowAndFast, 0},                                                            // sLVDS_E_3R
    {69, kSlowAndFast, 0},                                                             // sLVDS
    {7, kSlowAndFast, DriveSet({"2mA"})},                                              // sLVCMOS33
    {123, kSlowAndFast, DriveSet({"4mA", "8mA", "12mA", "16mA"})},                     // sLVCMOS30
    {2, kSlowAndFast, DriveSet({"4mA", "8mA", "12mA", "16mA"})},                       // sLVTTL25
    {6, kSlowAndFast, 0},                                                              // sLVCMOS25
    {5, kSlowAndFast, 0},                                                              // sLVCMOS18
    {1, kSlowAndFast, DriveSet({"2mA", "4mA", "6mA", "8mA", "10mA", "12mA", "16mA"})}, // sLVTTL18
    {4, kSlowAndFast, DriveSet({"2mA", "4mA", "6mA", "8mA", "10mA", "12mA", "16mA"})}, // sLVCMOS15
    {35, kSlowAndFast, DriveSet({"2mA", "4mA", "6mA", "8mA", "10mA", "12mA"})},        // sLVCMOS12
    {26, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                             // sHSTL_12
    {27, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                             // sHSTLI_18
    {28, kSlowAndFast, DriveSet({"16mA"})},                                            // sHSTLII_18
    {125, kSlowAndFast, DriveSet({"16mA"})},                                           // sHSTLII_12
    {23, kSlowAndFast, DriveSet({"16mA"})},                                            // sHSTLII
    {22, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                             // sHSTLI
    {163, kSlowAndFast, 0},                                                            // sHCSL
    {166, kSlowAndFast, DriveSet({"16mA"})},                                           // sDSSTL25II
    {165, kSlowAndFast, DriveSet({"8mA", "12mA"})},                                    // sDSSTL25I
    {72, kSlowAndFast, DriveSet({"12mA", "16mA"})},                                    // sDSSTL18II
    {71, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                             // sDSSTL18I
    {133, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                            // sDSSTL15I
    {47, kSlowAndFast, 0},                                                             // sDHSTLII
    {46, kSlowAndFast, 0},                                                             // sDHSTLI
    {129, kSlowAndFast, DriveSet({"16mA"})},                                           // sDHSTL12II
    {128, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                            // sDHSTL12I
    {50, kSlowAndFast, DriveSet({"16mA"})},                                            // sDHSTL18II
    {49, kSlowAndFast, DriveSet({"8mA", "10mA", "12mA"})},                             // sDHSTL18I
    {77, kSlowAndFast, DriveSet({"8mA", "12mA", "16mA"})},                             // sBLVDS25
}};

// Names at a place of the shared vocabulary; "" outside 0 to 188.
const char* IOStandardParamName(int vocabularyIndex);
const char* IOStandardDisplayName(int vocabularyIndex);

// The names of standard `id` of this family; "" for an id outside the family.
const char* ParamNameOf(int id);
const char* DisplayNameOf(int id);

// The family's standard whose parameter name equals `name` ignoring case; -1 when none.
int FindIOStandard(std::string_view name);

// The Index-th slew-rate or drive-strength name of a standard's sets; "" when there is none.
const char* SlewRateName(uint8_t slewSet, int32_t index);
const char* DriveStrengthName(uint32_t driveSet, int32_t index);

} // namespace tarsen
