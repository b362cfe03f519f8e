// Fuzzes the KiCad netlist reader: any text is read or refused with KicadError. What it reads holds
// together: every net node names a listed component, no component pin is on two nets, references are
// unique, and the lookups agree with the lists.
#include "hostkit/kicad/netlist.h"

#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hostkit::kicad;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Netlist netlist;
    try {
        netlist = read_netlist(text);
    } catch (const KicadError&) {
        return 0;
    }
    std::set<std::string> references;
    for (const NetlistComponent& c : netlist.components) {
        if (c.reference.empty() || netlist.component(c.reference) != &c) std::abort();
        references.insert(c.reference);
    }
    for (const NetlistNet& net : netlist.nets)
        for (const NetlistNode& node : net.nodes) {
            if (!netlist.component(node.reference)) std::abort();
            if (netlist.net_of(node.reference, node.pin) != &net) std::abort();
        }
    return 0;
}
