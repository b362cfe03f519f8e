// The pin assignments of an FPGA project as the vendor keeps them: a ".qsf" settings file or a Tcl
// constraints file of assignment commands,
//
//     set_location_assignment PIN_V13 -to led[0]
//     set_instance_assignment -name IO_STANDARD "2.5 V" -to led[0]
//     set_instance_assignment -name SLEW_RATE 2 -to led[0]
//     set_instance_assignment -name CURRENT_STRENGTH_NEW 8MA -to led[0]
//
// read by evaluating the file as Tcl with the assignment commands alone (the vendor's own reading, so
// loops and variables work as there). A later assignment of the same kind to the same port replaces the
// earlier one, as in the vendor's tools.
//
// Nothing here throws for what the file says: a Tcl error keeps what was assigned before it, and a
// location that is not a pin, a ball the package lacks or a ball given to two ports leaves that port
// unplaced; each is one warning naming the file and what was left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hostkit {

struct PinAssignment {
    std::string port;           // "led[0]", as the assignment's target names it
    std::string ball;           // "V13"; empty when the port is not placed
    std::string io_standard;    // IO_STANDARD
    std::string slew_rate;      // SLEW_RATE
    std::string drive_strength; // CURRENT_STRENGTH_NEW, or the older CURRENT_STRENGTH
};

struct PinAssignments {
    std::string device;               // the DEVICE global assignment, when the file gives one
    std::vector<PinAssignment> ports; // placed ports in the order of their placing, then the others
    std::vector<std::string> warnings;

    const PinAssignment* find(std::string_view port) const;    // exact name, as Quartus compares
    const PinAssignment* at_ball(std::string_view ball) const; // case-insensitive
};

PinAssignments read_pin_assignments(std::string_view text, const std::string& file_name);

// Leaves unplaced, with a warning, every port on a ball that is not in `balls` (the package's balls) or
// on a ball an earlier port already has.
void check_balls(PinAssignments& assignments, const std::vector<std::string>& balls,
                 const std::string& package);

} // namespace hostkit
