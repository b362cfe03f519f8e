// Enumerations of the family's catalog: packages, grades, base devices, device packages, pin sets and
// device kinds.
#pragma once

#include "driver/catalog/device_kinds.h"

#include <cstdint>

namespace tarsen {

enum TPackage : uint8_t { ePackage_F25, ePackage_F29, ePackage_F35, ePackage_U17 };
enum TPackageType : uint8_t { ePackageType_F, ePackageType_U };
enum TSpeedGrade : uint8_t { eSpeedGrade_3, eSpeedGrade_4, eSpeedGrade_5, eSpeedGrade_6 };
enum TTemperatureGrade : uint8_t { eTemperatureGrade_C, eTemperatureGrade_I };
enum TOptionDesignator : uint8_t { eOptionDesignator_N, eOptionDesignator_None };

enum TBaseNameId : uint8_t {
    eEP2AGX45C,
    eEP2AGX45D,
    eEP2AGX65C,
    eEP2AGX65D,
    eEP2AGX95D,
    eEP2AGX95E,
    eEP2AGX125D,
    eEP2AGX125E,
    eEP2AGX190E,
    eEP2AGX190F,
    eEP2AGX260E,
    eEP2AGX260F,
};

// One value per base device in one package.
enum TDevicePackage : uint8_t {
    eEP2AGX45CU17,
    eEP2AGX65CU17,
    eEP2AGX45DF25,
    eEP2AGX65DF25,
    eEP2AGX95DF25,
    eEP2AGX125DF25,
    eEP2AGX45DF29,
    eEP2AGX65DF29,
    eEP2AGX95EF29,
    eEP2AGX125EF29,
    eEP2AGX190EF29,
    eEP2AGX260EF29,
    eEP2AGX95EF35,
    eEP2AGX125EF35,
    eEP2AGX190FF35,
    eEP2AGX260FF35,
};
inline constexpr int kDevicePackageCount = 16;

// The sixteen pin tables (note: a different order from TDevicePackage).
enum TDevicePinSet : uint8_t {
    ePinSet_EP2AGX45CU17,
    ePinSet_EP2AGX45DF25,
    ePinSet_EP2AGX45DF29,
    ePinSet_EP2AGX65CU17,
    ePinSet_EP2AGX65DF25,
    ePinSet_EP2AGX65DF29,
    ePinSet_EP2AGX95DF25,
    ePinSet_EP2AGX95EF29,
    ePinSet_EP2AGX95EF35,
    ePinSet_EP2AGX125DF25,
    ePinSet_EP2AGX125EF29,
    ePinSet_EP2AGX125EF35,
    ePinSet_EP2AGX190EF29,
    ePinSet_EP2AGX190FF35,
    ePinSet_EP2AGX260EF29,
    ePinSet_EP2AGX260FF35,
};
inline constexpr int kDevicePinSetCount = 16;

} // namespace tarsen
