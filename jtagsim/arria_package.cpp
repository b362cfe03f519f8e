#include "jtagsim/arria_package.h"

#include "driver/catalog/catalog.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace jtagsim {

namespace {

bool iequal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Boundary length, CONFIG_IO register length and status cell follow the die size.
struct DieRow {
    int boundary_length;
    int iocsr_length;
    int status_cell;
};

DieRow die_of(std::string_view base_name) {
    if (base_name.starts_with("EP2AGX45") || base_name.starts_with("EP2AGX65")) return {1227, 63206, 1173};
    if (base_name.starts_with("EP2AGX95") || base_name.starts_with("EP2AGX125")) return {1467, 80065, 1389};
    return {1971, 105523, 1869};
}

std::unique_ptr<ArriaPackage> build(tarsen::TDevicePackage device_package) {
    const tarsen::TDevicePackageParameters& row = tarsen::catalog::DevicePackage(device_package);
    auto package = std::make_unique<ArriaPackage>();
    // The boundary-scan file is named after the device package: "EP2AGX45CU17.bsd".
    std::string_view file = row.BSDL;
    package->name = std::string(file.substr(0, file.rfind('.')));
    package->base_name = tarsen::BaseNameIdTable[row.BaseName].Name;
    package->idcode = row.IdCode;
    DieRow die = die_of(package->base_name);
    package->boundary_length = die.boundary_length;
    package->iocsr_length = die.iocsr_length;
    package->status_cell = die.status_cell;
    package->cells.assign(static_cast<size_t>(die.boundary_length), BoundaryCellInfo{});
    return package;
}

const std::vector<std::unique_ptr<ArriaPackage>>& packages() {
    static const std::vector<std::unique_ptr<ArriaPackage>> all = [] {
        std::vector<std::unique_ptr<ArriaPackage>> list;
        for (int p = 0; p < tarsen::kDevicePackageCount; ++p)
            list.push_back(build(static_cast<tarsen::TDevicePackage>(p)));
        return list;
    }();
    return all;
}

} // namespace

int ArriaPackage::ball_index(std::string_view ball) const {
    for (size_t i = 0; i < balls.size(); ++i)
        if (iequal(balls[i], ball)) return static_cast<int>(i);
    return -1;
}

const ArriaPackage* find_arria_package(std::string_view name) {
    for (const auto& package : packages())
        if (iequal(package->name, name)) return package.get();
    if (auto kind = tarsen::catalog::FindKind(name))
        return packages()[static_cast<size_t>(tarsen::catalog::DevicePackageOf(*kind))].get();
    return nullptr;
}

std::vector<std::string> arria_package_names() {
    std::vector<std::string> names;
    for (const auto& package : packages())
        names.push_back(package->name);
    return names;
}

} // namespace jtagsim
