/*
 * Builds the ArriaPackage record of every device package from the driver's catalog and
 * boundary-scan tables, once, and answers lookups by name. packages() creates the list on first
 * use by calling build() for each catalog package in order. build() fills in the name, ID code and
 * CONFIG_IO length, then hands the boundary-scan table to fill_boundary(), which maps balls onto
 * cells. Lookups compare names without regard to case and fall back to the catalog's orderable
 * variant names, which lead to the same package records.
 */
#include "jtagsim/arria_package.h"

#include "driver/bsdl/data/bsdl_tables.h"
#include "driver/catalog/catalog.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace jtagsim {

namespace {

// Lengths are compared first, then each character after toupper; the cast to unsigned char keeps
// bytes above 127 from reaching toupper as negative values.
bool iequal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The CONFIG_IO register length follows the die size.
int iocsr_length_of(std::string_view base_name) {
    // Base names are matched by prefix, so letters after the size do not matter; any base name not
    // listed here gets the last and largest length.
    if (base_name.starts_with("EP2AGX45") || base_name.starts_with("EP2AGX65")) return 63206;
    if (base_name.starts_with("EP2AGX95") || base_name.starts_with("EP2AGX125")) return 80065;
    return 105523;
}

// Balls and boundary cells from the package's boundary-scan table: every scan pin is a ball, and each
// ball's input, output and control cells serve it.
void fill_boundary(ArriaPackage& package, const tarsen::TBSDLParameters& table) {
    package.boundary_length = table.BoundaryLength;
    package.status_cell = tarsen::ConfigStatusCell(table);
    package.cells.assign(static_cast<size_t>(table.BoundaryLength), BoundaryCellInfo{});
    // Cell numbers from the table may be -1 or past the register; those give nullptr, so a missing
    // input, output or control cell is skipped rather than indexed.
    auto cell_at = [&](int32_t number) -> BoundaryCellInfo* {
        return number >= 0 && number < table.BoundaryLength ? &package.cells[static_cast<size_t>(number)]
                                                            : nullptr;
    };
    for (int32_t p = 0; p < table.PinCount; ++p) {
        const char* ball_name = table.Pins[p].PinNumber;
        const int ball = static_cast<int>(package.balls.size());
        package.balls.emplace_back(ball_name);
        // A cell named by more than one ball keeps the entry of the last ball written.
        const tarsen::TBallCells cells = tarsen::BallCells(table, ball_name);
        if (BoundaryCellInfo* input = cell_at(cells.Input)) *input = {CellRole::Input, ball, -1, false};
        if (cells.Output == cells.Input) continue; // a bidirectional cell only observes here
        BoundaryCellInfo* output = cell_at(cells.Output);
        if (!output) continue;
        *output = {CellRole::Output, ball, cell_at(cells.Control) ? cells.Control : -1, false};
        // The disable value is written on the output cell; the control cell holds it.
        if (BoundaryCellInfo* control = cell_at(cells.Control))
            *control = {CellRole::Control, ball, -1,
                        table.BoundaryCells[cells.Output].DisableValue == tarsen::eBit_1};
    }
}

std::unique_ptr<ArriaPackage> build(tarsen::TDevicePackage device_package) {
    const tarsen::TDevicePackageParameters& row = tarsen::catalog::DevicePackage(device_package);
    auto package = std::make_unique<ArriaPackage>();
    // The boundary-scan file is named after the device package: "EP2AGX45CU17.bsd".
    std::string_view file = row.BSDL;
    package->name = std::string(file.substr(0, file.rfind('.')));
    package->base_name = tarsen::BaseNameIdTable[row.BaseName].Name;
    package->idcode = row.IdCode;
    package->iocsr_length = iocsr_length_of(package->base_name);
    fill_boundary(*package, tarsen::BSDLTable(device_package));
    return package;
}

// The static is initialised once, on the first call, and threads that call it at the same moment
// wait for that; a record's index equals its TDevicePackage value, which find_arria_package relies
// on.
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
    // A name that is no package name may be an orderable variant; the catalog maps it to its
    // package, whose position in packages() is the package value.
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
