// Reads a BSDL description (the IEEE 1149.1 subset of VHDL) into the host's model, as a host does for a
// device that brings no built-in boundary-scan data: entity, ports, pin map, test-access-port
// attributes, instructions, IDCODE register, register access, boundary register, and the pin types of
// the VEXLO_PIN_TYPES extension when the description carries it.
//
// Pins come in pin-map order (a vector port's elements in their listed order); each pin's mapping is
// its pin-map entry. A cell serves the pin its port names; a control cell targets the first cell that
// names it; a pin's cells are those that name its port, in register order. Instruction values are the
// opcodes of the instructions the entity interface names. Any text that is not such a description
// raises BsdlError with the line and what was expected.
#pragma once

#include "hostkit/bsdl/model.h"

#include <string>
#include <string_view>

namespace hostkit::bsdl {

// `filename` becomes the model's file name.
Entity parse_bsdl(std::string_view text, const std::string& filename = "");
Entity read_bsdl_file(const std::string& path);

} // namespace hostkit::bsdl
