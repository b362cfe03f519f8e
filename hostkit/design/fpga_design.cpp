/*
 * Turns yosys's RTLIL text into port shapes, then into the ports, nets and live objects of an FPGA
 * top document. read_rtlil_ports reads only the top module's wires that carry a port order.
 * build_fpga_top_document gives each shape a net, plus one net per bit for a bus, and parameters
 * joined from the pin assignments, with entry i always naming bit bit_of(shape, i).
 */
#include "hostkit/design/fpga_design.h"

#include <algorithm>
#include <fmt/format.h>
#include <sstream>
#include <stdexcept>

namespace hostkit {

namespace {

std::string bit_name(const DesignPort::Shape& port, int32_t bit) {
    return fmt::format("{}[{}]", port.name, bit);
}

// The port's bits in port order (i = 0 is the left index), as the design links count them.
int32_t bit_of(const DesignPort::Shape& port, int32_t i) {
    // Example: a descending port of width 4 with first index 3 gives bits 3, 2, 1, 0, while upto
    // with offset 2 gives 2, 3, 4, 5.
    return port.ascending ? port.first_index + i : port.first_index - i;
}

} // namespace

std::vector<DesignPort::Shape> read_rtlil_ports(const std::string& rtlil, const std::string& top) {
    std::vector<std::pair<int, DesignPort::Shape>> ports;
    std::istringstream in(rtlil);
    std::string line;
    bool inside = false, found = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "module") {
            std::string name;
            words >> name;
            // RTLIL module names carry a leading backslash; any other module turns inside off, and
            // found records that the top was seen.
            inside = name == "\\" + top;
            found = found || inside;
            continue;
        }
        if (word == "end" && inside) break;
        if (!inside || word != "wire") continue;
        DesignPort::Shape shape;
        // order stays -1 unless a direction keyword brings its number, which is what tells a port
        // from an internal wire.
        int offset = 0, order = -1;
        std::string token;
        while (words >> token) {
            if (token == "width")
                words >> shape.width;
            else if (token == "offset")
                words >> offset;
            else if (token == "upto")
                shape.ascending = true;
            else if (token == "input" || token == "output" || token == "inout") {
                shape.direction = token == "input" ? "Input" : token == "output" ? "Output" : "Bidirectional";
                words >> order;
            } else if (!token.empty() && token[0] == '\\')
                shape.name = token.substr(1);
        }
        if (order < 0 || shape.name.empty()) continue;
        // Example: "wire width 4 offset 0 output 3 \led" gives first index 0 + 4 - 1 = 3; with
        // upto the first index is the offset itself.
        shape.first_index = shape.ascending ? offset : offset + shape.width - 1;
        ports.emplace_back(order, shape);
    }
    if (!found) throw std::runtime_error(fmt::format("no module {} in the elaborated design", top));
    // stable_sort keeps text order among equal port orders.
    std::stable_sort(ports.begin(), ports.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DesignPort::Shape> out;
    for (auto& [order, shape] : ports)
        out.push_back(std::move(shape));
    return out;
}

void build_fpga_top_document(DesignDocument& document, DataModel& model,
                             const std::vector<DesignPort::Shape>& ports, const PinAssignments& pins) {
    for (const DesignPort::Shape& shape : ports) {
        // The live object and the port's net item share the identifier "port:<name>".
        const std::string id = "port:" + shape.name;
        model.add(id, shape.name, false);
        auto item = make_object<NetItem>(&document, shape.name, id, false);
        auto net = make_object<DesignNet>(&document, shape.name, "net:" + shape.name);
        net->add_item(item);
        // Each bit's net is a member of the port's net; the port shows on every bit.
        std::vector<const PinAssignment*> assigned;
        // Each bit net holds the same port item, and assigned keeps one lookup per bit in port
        // order, null when the bit has no assignment.
        if (shape.width > 1) {
            for (int32_t i = 0; i < shape.width; ++i) {
                const std::string name = bit_name(shape, bit_of(shape, i));
                auto bit = make_object<DesignNet>(&document, name, "net:" + name);
                bit->add_item(item);
                net->add_member(bit);
                document.add_net(bit);
                assigned.push_back(pins.find(name));
            }
        } else {
            assigned.push_back(pins.find(shape.name));
        }
        document.add_net(net);
        auto port = make_object<DesignPort>(shape, net);
        // list joins one field with commas, leaves an empty entry for a bit without it, and
        // returns empty when no bit has one; balls V13 on led[3] and W14 on led[1] of led[3:0]
        // give "V13,,W14,".
        const auto list = [&](std::string PinAssignment::*field) {
            std::string text;
            bool any = false;
            for (size_t i = 0; i < assigned.size(); ++i) {
                if (i) text += ",";
                if (assigned[i] && !(assigned[i]->*field).empty()) {
                    text += assigned[i]->*field;
                    any = true;
                }
            }
            return any ? text : std::string();
        };
        if (const std::string balls = list(&PinAssignment::ball); !balls.empty())
            port->add_parameter("FPGA_PINNUM", balls);
        if (const std::string v = list(&PinAssignment::io_standard); !v.empty())
            port->add_parameter("FPGA_IOSTANDARD", v);
        if (const std::string v = list(&PinAssignment::slew_rate); !v.empty())
            port->add_parameter("FPGA_SLEW", v);
        if (const std::string v = list(&PinAssignment::drive_strength); !v.empty())
            port->add_parameter("FPGA_DRIVE", v);
        document.add_port(port);
    }
}

} // namespace hostkit
