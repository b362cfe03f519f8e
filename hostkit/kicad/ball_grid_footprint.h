// The footprint of a ball-grid package: one pad per ball, named after it, on the package's pitch with
// row A at the top and column 1 at the left (as seen from above); body outline on the fabrication and
// silk layers with ball A1's corner cut and a dot beside it; courtyard around the body.
#pragma once

#include "hostkit/kicad/device_component.h"
#include "hostkit/kicad/footprint.h"

#include <string>
#include <vector>

namespace hostkit::kicad {

// "Altera_FBGA-1152_35x35mm_P1.0mm". std::runtime_error for a package name or dimensions it cannot read
// or a package type whose pitch it does not know.
std::string footprint_name(const std::string& vendor, const DevicePackage& package);

// Row and column of a ball name ("AL29": row 29 of the JEDEC row letters A..Y without I, O, Q, S, X, Z,
// then AA, AB, ...; column 29), both from 0. std::runtime_error for a name that is not a ball.
struct GridPosition {
    int row = 0, column = 0;
};
GridPosition grid_position(const std::string& ball);

Footprint make_footprint(const std::string& vendor, const DevicePackage& package,
                         const std::vector<std::string>& balls);

} // namespace hostkit::kicad
