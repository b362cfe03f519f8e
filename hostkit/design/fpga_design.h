// An FPGA project's top-level "schematic": the top module's ports as yosys elaborates them (buses with
// their range and direction), each with the parameters a board engineer would set on a schematic port,
// taken from the project's pin assignments: "FPGA_PINNUM" (the ball; for a bus the balls of its bits in
// port order, left index first, an unplaced bit as an empty entry), and where the assignments give them
// "FPGA_IOSTANDARD", "FPGA_SLEW" and "FPGA_DRIVE" (per bit for a bus, as the pins list).
#pragma once

#include "hostkit/design/design_objects.h"
#include "hostkit/design/pin_assignments.h"

#include <string>
#include <vector>

namespace hostkit {

// The top module's ports in declaration order from yosys's RTLIL text ("wire width 4 upto offset 2
// output 3 \led"); std::runtime_error when the module is not in the text.
std::vector<DesignPort::Shape> read_rtlil_ports(const std::string& rtlil, const std::string& top);

// Fills `document` (kind "SCH") with the ports, their nets and parameters; the data model gets one live
// object per port, which shows the port's level (a bus in hexadecimal).
void build_fpga_top_document(DesignDocument& document, DataModel& model,
                             const std::vector<DesignPort::Shape>& ports, const PinAssignments& pins);

} // namespace hostkit
