// What the Arria II GX model needs to know about one base device in one package: its ID code, its
// boundary register cell by cell, and where the configuration status appears in the CHECK_STATUS
// capture. Filled from the device data the plug-in is built from, so model and driver agree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jtagsim {

enum class CellRole : uint8_t {
    Internal, // not connected to a ball
    Input,    // captures the ball's level
    Output,   // drives the ball while its control cell enables it
    Control,  // enables an output cell
};

struct BoundaryCellInfo {
    CellRole role = CellRole::Internal;
    int ball = -1;          // index into ArriaPackage::balls, -1 for none
    int control = -1;       // an output cell's control cell, -1 for none
    bool disable_value = 0; // a control cell's value that puts its output in high impedance
};

struct ArriaPackage {
    std::string name;      // "EP2AGX45CU17"
    std::string base_name; // "EP2AGX45C"
    uint32_t idcode = 0;
    int boundary_length = 0;
    int iocsr_length = 0; // the register CONFIG_IO selects
    int status_cell = 0;  // the cell that CHECK_STATUS loads with the configuration status
    std::vector<std::string> balls;
    std::vector<BoundaryCellInfo> cells; // boundary_length entries, cell 0 nearest TDO

    // Index of a ball by name (any case), -1 when the package has no such ball.
    int ball_index(std::string_view ball) const;
};

// The sixteen packages, by package name ("EP2AGX45CU17") or orderable variant name ("EP2AGX45CU17C4N"),
// compared without regard to case; nullptr for another name.
const ArriaPackage* find_arria_package(std::string_view name);

// The sixteen package names in catalog order.
std::vector<std::string> arria_package_names();

} // namespace jtagsim
