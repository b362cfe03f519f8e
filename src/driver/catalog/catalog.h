// The family's catalog: the variant row of every device kind and the tables its indices point into.
// Plain data, shared by the driver and the simulated hardware.
#pragma once

#include "driver/catalog/catalog_tables.h"
#include "driver/catalog/variant_table.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tarsen::catalog {

inline constexpr int kVariantCount = kDeviceKindCount;
inline constexpr const char* kFamilyName = "Arria2GX";

int VariantCount();

// The variant row of a kind; std::out_of_range for a kind outside 0 to 155.
const TDeviceParameters& DeviceParameters(int32_t kind);
TDevicePinSet PinSetOf(int32_t kind);
TDevicePackage DevicePackageOf(int32_t kind);
uint32_t IdCodeOf(int32_t kind);
std::string_view FullNameOf(int32_t kind);
std::string_view BaseNameOf(int32_t kind);
std::string_view BSDLFileNameOf(int32_t kind);

// The rows a variant's indices point at.
const TBaseNameIdParameters& BaseDeviceOf(int32_t kind);
const TDevicePackageResources& ResourcesOf(int32_t kind);

// A device package's row and its variants: the first kind and how many follow it.
const TDevicePackageParameters& DevicePackage(TDevicePackage devicePackage);
int32_t FirstKindOf(TDevicePackage devicePackage);
int32_t VariantCountOf(TDevicePackage devicePackage);

// The kind with this full name, ignoring case; nothing when there is none.
std::optional<TDeviceKind> FindKind(std::string_view fullName);

// The kinds whose identification code matches `idCode`, in kind order. The version field (bits 31 to 28)
// is not compared: a device reports its silicon revision there, the catalog stores 0.
std::vector<TDeviceKind> KindsWithIdCode(uint32_t idCode);
// The device packages whose code matches the same way, in TDevicePackage order.
std::vector<TDevicePackage> DevicePackagesWithIdCode(uint32_t idCode);

inline constexpr uint32_t kIdCodeVersionMask = 0xF0000000u;

} // namespace tarsen::catalog
