// How the pins of a model become the ports of a description: pins that share a name (compared as
// VHDL identifiers) become one bit_vector port, indexed from 1 in the pins' order.
#pragma once

#include "hostkit/bsdl/model.h"

#include <map>
#include <string>
#include <vector>

namespace hostkit::bsdl {

struct Port {
    std::string name;
    std::vector<size_t> pins; // indices into Entity::pins
    bool vector = false;
};

struct PortLayout {
    std::vector<Port> ports;
    std::vector<std::string> pin_reference; // per pin: "NAME" or "NAME(i)"
    // Upper-cased port reference -> pin index.
    std::map<std::string, size_t> by_reference;
};

PortLayout lay_out_ports(const Entity& entity);

} // namespace hostkit::bsdl
