#include "jtagsim/arria_package.h"

#include <algorithm>
#include <array>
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

struct PackageRow {
    const char* name;
    const char* base_name;
    uint32_t idcode;
};

// Base device, package and ID code of each device package.
constexpr std::array<PackageRow, 16> kPackages = {{
    {"EP2AGX45CU17", "EP2AGX45C", 0x025120DD},
    {"EP2AGX65CU17", "EP2AGX65C", 0x025020DD},
    {"EP2AGX45DF25", "EP2AGX45D", 0x025120DD},
    {"EP2AGX65DF25", "EP2AGX65D", 0x025020DD},
    {"EP2AGX95DF25", "EP2AGX95D", 0x025130DD},
    {"EP2AGX125DF25", "EP2AGX125D", 0x025030DD},
    {"EP2AGX45DF29", "EP2AGX45D", 0x025120DD},
    {"EP2AGX65DF29", "EP2AGX65D", 0x025020DD},
    {"EP2AGX95EF29", "EP2AGX95E", 0x025130DD},
    {"EP2AGX125EF29", "EP2AGX125E", 0x025030DD},
    {"EP2AGX190EF29", "EP2AGX190E", 0x025140DD},
    {"EP2AGX260EF29", "EP2AGX260E", 0x025040DD},
    {"EP2AGX95EF35", "EP2AGX95E", 0x025130DD},
    {"EP2AGX125EF35", "EP2AGX125E", 0x025030DD},
    {"EP2AGX190FF35", "EP2AGX190F", 0x025140DD},
    {"EP2AGX260FF35", "EP2AGX260F", 0x025040DD},
}};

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

std::unique_ptr<ArriaPackage> build(const PackageRow& row) {
    auto package = std::make_unique<ArriaPackage>();
    package->name = row.name;
    package->base_name = row.base_name;
    package->idcode = row.idcode;
    DieRow die = die_of(row.base_name);
    package->boundary_length = die.boundary_length;
    package->iocsr_length = die.iocsr_length;
    package->status_cell = die.status_cell;
    package->cells.assign(static_cast<size_t>(die.boundary_length), BoundaryCellInfo{});
    return package;
}

const std::vector<std::unique_ptr<ArriaPackage>>& packages() {
    static const std::vector<std::unique_ptr<ArriaPackage>> all = [] {
        std::vector<std::unique_ptr<ArriaPackage>> list;
        for (const auto& row : kPackages)
            list.push_back(build(row));
        return list;
    }();
    return all;
}

// An orderable variant is the package name followed by a grade code: C4, C5, C6, I3 (not in U17) or
// I5, with an optional N for lead-free.
bool is_grade_code(std::string_view package, std::string_view grade) {
    if (!grade.empty() && (grade.back() == 'N' || grade.back() == 'n')) grade.remove_suffix(1);
    static constexpr std::array<std::string_view, 5> grades = {"C4", "C5", "C6", "I3", "I5"};
    for (auto g : grades)
        if (iequal(grade, g)) return !(iequal(g, "I3") && package.ends_with("U17"));
    return false;
}

} // namespace

int ArriaPackage::ball_index(std::string_view ball) const {
    for (size_t i = 0; i < balls.size(); ++i)
        if (iequal(balls[i], ball)) return static_cast<int>(i);
    return -1;
}

const ArriaPackage* find_arria_package(std::string_view name) {
    for (const auto& package : packages()) {
        if (iequal(package->name, name)) return package.get();
        if (name.size() > package->name.size() &&
            iequal(name.substr(0, package->name.size()), package->name) &&
            is_grade_code(package->name, name.substr(package->name.size())))
            return package.get();
    }
    return nullptr;
}

std::vector<std::string> arria_package_names() {
    std::vector<std::string> names;
    for (const auto& package : packages())
        names.push_back(package->name);
    return names;
}

} // namespace jtagsim
