// A board's netlist as KiCad's schematic editor exports it (".net", the s-expression form "(export
// (version ...) (design ...) (components (comp ...) ...) (nets (net ...) ...))"): each component with its
// reference, value, footprint and library source, each net with its code, name and the component pins
// it joins. KiCad 5 writes the same lists with bare atoms, KiCad 6 and later with quoted strings; both
// read alike.
//
// The structure must be KiCad's (KicadError otherwise: another file, a truncated one). What a board
// engineer can get wrong inside a well-formed file is kept out with a warning naming the line, and the
// rest stays usable: a reference given to two components (the first keeps it), a net node naming a
// component that is not listed, a component pin placed on two nets (the first net keeps it).
#pragma once

#include "hostkit/kicad/sexpr.h"

#include <string>
#include <string_view>
#include <vector>

namespace hostkit::kicad {

struct NetlistComponent {
    std::string reference; // "U1"
    std::string value;
    std::string footprint;   // "Library:Name"
    std::string library;     // libsource lib
    std::string part;        // libsource part: the library reference
    std::string description; // libsource description
    std::string sheet;       // sheetpath names, "/" for the root sheet
    size_t line = 0;
};

struct NetlistNode {
    std::string reference;
    std::string pin;
    std::string pin_function; // the pin's name in the symbol, when KiCad wrote it
    std::string pin_type;     // "input", "output", "bidirectional", "passive", "power_in", ...
};

struct NetlistNet {
    std::string code;
    std::string name; // "/LED0", "GND", "Net-(D1-Pad2)"
    std::vector<NetlistNode> nodes;
    size_t line = 0;
};

struct Netlist {
    std::string source; // the schematic it was exported from, when given
    std::string tool;
    std::vector<NetlistComponent> components;
    std::vector<NetlistNet> nets;
    std::vector<std::string> warnings; // "line N: ..." for what was left out

    const NetlistComponent* component(std::string_view reference) const; // case-insensitive
    // The net a component pin is on; nullptr when it is on none.
    const NetlistNet* net_of(std::string_view reference, std::string_view pin) const;
    // The components whose library reference (libsource part) is `part`, case-insensitively.
    std::vector<const NetlistComponent*> components_of_part(std::string_view part) const;
};

Netlist read_netlist(std::string_view text, ParseLimits limits = {});

} // namespace hostkit::kicad
