// A board's schematic and PCB documents made from its KiCad netlist: every component with its pins on
// both, every net on both. On the schematic a net shows as one net label named after it (KiCad's
// automatic names "Net-(...)" and "unconnected-(...)" carry the item flag), which shows the live level
// as text; on the PCB a net has one pad item per node and is highlighted as a whole.
#pragma once

#include "hostkit/design/design_objects.h"
#include "hostkit/kicad/netlist.h"

#include <map>

namespace hostkit {

void build_board_documents(DesignDocument& schematic, DesignDocument& pcb, DataModel& model,
                           const kicad::Netlist& netlist);

// The pads of the components placed with footprint `footprint_name` (the name after "Library:") whose
// nets are highlighted in the model: pad -> highlight (1 low, 2 high); the PCB documents of the open
// projects whose file is `pcb_file` are searched.
std::map<std::string, int32_t> lit_pads(const std::string& pcb_file, const std::string& footprint_name);

// A net's name as a label shows it: the sheet path before the last "/" dropped ("/LED0" -> "LED0").
std::string net_label(const std::string& net_name);

} // namespace hostkit
