/*
 * Walks the pins once, mapping each upper-cased name to the index of its port, so a port keeps the
 * spelling of its first pin and lists its pins in pin order. by_reference is keyed by the
 * upper-cased reference, while pin_reference keeps the written spelling.
 */
#include "hostkit/bsdl/ports.h"

namespace hostkit::bsdl {

PortLayout lay_out_ports(const Entity& entity) {
    PortLayout layout;
    std::map<std::string, size_t> port_of_name;
    for (size_t i = 0; i < entity.pins.size(); ++i) {
        const std::string key = upper(entity.pins[i].name);
        auto [it, added] = port_of_name.emplace(key, layout.ports.size());
        if (added) layout.ports.push_back(Port{entity.pins[i].name, {}, false});
        layout.ports[it->second].pins.push_back(i);
    }
    layout.pin_reference.resize(entity.pins.size());
    for (Port& port : layout.ports) {
        port.vector = port.pins.size() > 1;
        for (size_t k = 0; k < port.pins.size(); ++k) {
            // Example: pins D, CLK, d give port D with references D(1) and D(2) for pins 0 and 2,
            // and CLK for pin 1.
            const std::string ref = port.vector ? port.name + "(" + std::to_string(k + 1) + ")" : port.name;
            layout.pin_reference[port.pins[k]] = ref;
            layout.by_reference[upper(ref)] = port.pins[k];
        }
    }
    return layout;
}

} // namespace hostkit::bsdl
