// Reads an EDIF 2 0 0 netlist of simple gates, as yosys writes it after mapping to its internal gate
// library ("$_AND_", "$_DFF_P_", ... and the GND/VCC constant cells), into the gate-level netlist the
// device runs. The top cell is the one the "design" names; its ports become the netlist's ports, one
// per bit: an array port "(array led 4)" gives led[3] ... led[0], member 0 being the most significant
// bit, as yosys numbers them. A net's "init" property on a flip-flop's output becomes that flip-flop's
// start-up level. Ports get no balls here: placing them is the fitter's work.
#pragma once

#include "jtagsim/netlist.h"

#include <string>
#include <string_view>

namespace vendorsim {

struct EdifDesign {
    std::string top;          // the top cell's name
    jtagsim::Netlist netlist; // ports without balls, no clock chosen yet
};

// Throws std::invalid_argument naming what is wrong and where: a syntax error, a cell that is not a
// simple gate, a reference to an unknown cell, instance or port, a bidirectional top port.
EdifDesign read_edif(std::string_view text);

} // namespace vendorsim
