/*
 * Answers lookups by device kind or device package from the family's constant tables, and proves
 * at compile time that those tables agree with one another. Each per-kind accessor goes through
 * DeviceParameters, whose CheckKind call throws std::out_of_range before any table is indexed. The
 * per-package accessors are guarded the same way by DevicePackage. The constexpr checks run inside
 * static_assert, so an edit to VariantTable, DevicePackageTable or BaseNameIdTable that breaks a
 * naming or ordering rule stops the build. Searches by name or identification code scan a table
 * from its start and keep its order.
 */
#include "driver/catalog/catalog.h"

#include <stdexcept>
#include <string>

namespace tarsen::catalog {

namespace {

// Constexpr so that the static_assert checks can use it. Only the ASCII letters A to Z are folded,
// every other byte must match exactly, and strings of different length never match.
constexpr bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Every kind's enumerator spells the full name the rule gives its row.
constexpr std::array<std::string_view, kDeviceKindCount> kKindNames = {
#define TARSEN_DEVICE_KIND_NAME(name) #name,
    TARSEN_DEVICE_KINDS(TARSEN_DEVICE_KIND_NAME)
#undef TARSEN_DEVICE_KIND_NAME
};

// Checks two things for each row i: that it carries Kind i, so VariantTable[kind] is the row of
// that kind, and that its full name is the stringized enumerator name.
constexpr bool RowsCarryTheirKindsNames() {
    for (int kind = 0; kind < kDeviceKindCount; ++kind)
        if (VariantTable[kind].Kind != kind || VariantTable[kind].FullName.View() != kKindNames[kind])
            return false;
    return true;
}
static_assert(RowsCarryTheirKindsNames(), "a device kind's name differs from the name its row is given");

// Compares every pair once, ignoring case as FindKind does, so FindKind can stop at its first
// match.
constexpr bool FullNamesAreDistinct() {
    for (int a = 0; a < kDeviceKindCount; ++a)
        for (int b = a + 1; b < kDeviceKindCount; ++b)
            if (SameTextIgnoringCase(VariantTable[a].FullName.View(), VariantTable[b].FullName.View()))
                return false;
    return true;
}
static_assert(FullNamesAreDistinct());

// A boundary-scan file is named after its base device and package.
constexpr bool BSDLNamesFollowTheirDevicePackage() {
    for (const TDevicePackageParameters& dp : DevicePackageTable) {
        const std::string_view base = BaseNameIdTable[dp.BaseName].Name;
        const std::string_view package = PackageIds[dp.Package];
        const std::string_view bsdl = dp.BSDL;
        // Example: base "EP2AGX45C" (9 characters) and package "U17" (3 characters) require a
        // 16-character name, "EP2AGX45CU17.bsd".
        if (bsdl.size() != base.size() + package.size() + 4 || bsdl.substr(0, base.size()) != base ||
            bsdl.substr(base.size(), package.size()) != package || bsdl.substr(bsdl.size() - 4) != ".bsd")
            return false;
    }
    return true;
}
static_assert(BSDLNamesFollowTheirDevicePackage());

constexpr bool PackageTypesMatchTheirPackages() {
    for (const TDevicePackageParameters& dp : DevicePackageTable)
        if ((dp.Package == ePackage_U17) != (dp.PackageType == ePackageType_U)) return false;
    return true;
}
static_assert(PackageTypesMatchTheirPackages());

// These fix the running offsets of the rule. Offset 8 before eEP2AGX65CU17 and 16 before the first
// F25 package fit eight kinds per U17 package, and 146 = 16 + 13 × 10 fits ten per other package,
// matching the order of TARSEN_DEVICE_KINDS.
static_assert(variant_rule::FirstKind(eEP2AGX65CU17) == 8);
static_assert(variant_rule::FirstKind(eEP2AGX45DF25) == 16);
static_assert(variant_rule::FirstKind(eEP2AGX260FF35) == 146);
static_assert(VariantTable[eEP2AGX45DF25I3].SpeedGrade == eSpeedGrade_3);
static_assert(VariantTable[eEP2AGX45DF25I3N].OptionDesignator == eOptionDesignator_N);

// Example message for kind 156: "device kind 156 is outside 0 to 155".
void CheckKind(int32_t kind) {
    if (kind < 0 || kind >= kDeviceKindCount)
        throw std::out_of_range("device kind " + std::to_string(kind) + " is outside 0 to " +
                                std::to_string(kDeviceKindCount - 1));
}

} // namespace

int VariantCount() {
    return kVariantCount;
}

const TDeviceParameters& DeviceParameters(int32_t kind) {
    CheckKind(kind);
    return VariantTable[kind];
}

TDevicePinSet PinSetOf(int32_t kind) {
    return DeviceParameters(kind).PinSet;
}

TDevicePackage DevicePackageOf(int32_t kind) {
    return DeviceParameters(kind).DevicePackage;
}

uint32_t IdCodeOf(int32_t kind) {
    return DeviceParameters(kind).IdCode;
}

std::string_view FullNameOf(int32_t kind) {
    return DeviceParameters(kind).FullName.View();
}

std::string_view BaseNameOf(int32_t kind) {
    return BaseNameIdTable[DeviceParameters(kind).BaseName].Name;
}

std::string_view BSDLFileNameOf(int32_t kind) {
    return DeviceParameters(kind).BSDL;
}

const TBaseNameIdParameters& BaseDeviceOf(int32_t kind) {
    return BaseNameIdTable[DeviceParameters(kind).BaseName];
}

const TDevicePackageResources& ResourcesOf(int32_t kind) {
    return DevicePackageResourcesTable[DeviceParameters(kind).DevicePackage];
}

const TDevicePackageParameters& DevicePackage(TDevicePackage devicePackage) {
    if (devicePackage >= kDevicePackageCount)
        throw std::out_of_range("device package " + std::to_string(int(devicePackage)));
    return DevicePackageTable[devicePackage];
}

int32_t FirstKindOf(TDevicePackage devicePackage) {
    // Called only for its range check, so a package past the end of the table throws before
    // variant_rule is consulted.
    DevicePackage(devicePackage);
    return variant_rule::FirstKind(devicePackage);
}

int32_t VariantCountOf(TDevicePackage devicePackage) {
    DevicePackage(devicePackage);
    return variant_rule::GradeCodeCount(devicePackage);
}

std::optional<TDeviceKind> FindKind(std::string_view fullName) {
    for (const TDeviceParameters& row : VariantTable)
        if (SameTextIgnoringCase(row.FullName.View(), fullName)) return row.Kind;
    return std::nullopt;
}

std::vector<TDeviceKind> KindsWithIdCode(uint32_t idCode) {
    std::vector<TDeviceKind> kinds;
    for (const TDeviceParameters& row : VariantTable)
        if (((row.IdCode ^ idCode) & ~kIdCodeVersionMask) == 0) kinds.push_back(row.Kind);
    return kinds;
}

std::vector<TDevicePackage> DevicePackagesWithIdCode(uint32_t idCode) {
    std::vector<TDevicePackage> packages;
    for (int dp = 0; dp < kDevicePackageCount; ++dp)
        if (((DevicePackageTable[dp].IdCode ^ idCode) & ~kIdCodeVersionMask) == 0)
            packages.push_back(static_cast<TDevicePackage>(dp));
    return packages;
}

} // namespace tarsen::catalog
