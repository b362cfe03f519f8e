/*
 * Turns the FPGA top document's port parameters back into one PinLink per placed ball, splitting
 * per-bit lists the way build_fpga_top_document wrote them. When given a board component, it also
 * names the board net on the matching pin. components_of_part finds components by library
 * reference, ignoring case.
 */
#include "hostkit/design/pin_links.h"

#include "platform/files.h"

#include <fmt/format.h>
#include <sstream>

namespace hostkit {

namespace {

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::string entry;
    std::istringstream in(text);
    while (std::getline(in, entry, ','))
        out.push_back(entry);
    // getline drops a final empty field, so this line makes "V13,,W14," split into four entries
    // rather than three; an empty text gives none.
    if (!text.empty() && text.back() == ',') out.emplace_back();
    return out;
}

std::string parameter(const DesignPort& port, const std::string& name) {
    for (const auto& p : port.parameter_list())
        if (platform::SameTextIgnoringCase(p->name(), name)) return p->value();
    return {};
}

// Entry i of a per-bit list, or the whole value when it is not one.
std::string entry(const std::string& value, size_t i, size_t width) {
    const std::vector<std::string> list = split(value);
    // A list whose length is not the width is used whole for every bit, so a single "2.5 V"
    // applies to each bit of a bus.
    return width > 1 && list.size() == width ? list[i] : value;
}

} // namespace

std::vector<PinLink> pin_links(const DesignDocument& fpga_top, const DesignComponent* board,
                               const std::string& default_io_standard) {
    std::vector<PinLink> links;
    for (const auto& port : fpga_top.port_list()) {
        const DesignPort::Shape& shape = port->shape();
        const std::string balls = parameter(*port.get(), "FPGA_PINNUM");
        const std::vector<std::string> list = split(balls);
        const size_t width = size_t(shape.width);
        // Without a matching per-bit list, the port yields one link carrying the whole ball text
        // under the port's name.
        const bool per_bit = width > 1 && list.size() == width;
        for (size_t i = 0; i < (per_bit ? width : 1); ++i) {
            PinLink link;
            link.ball = per_bit ? list[i] : balls;
            // Empty entries are unplaced bits and produce no link.
            if (link.ball.empty()) continue;
            const int32_t bit =
                shape.ascending ? shape.first_index + int32_t(i) : shape.first_index - int32_t(i);
            link.port = per_bit ? fmt::format("{}[{}]", shape.name, bit) : shape.name;
            link.direction = shape.direction;
            link.io_standard = entry(parameter(*port.get(), "FPGA_IOSTANDARD"), i, width);
            if (link.io_standard.empty()) link.io_standard = default_io_standard;
            link.slew_rate = entry(parameter(*port.get(), "FPGA_SLEW"), i, width);
            link.drive_strength = entry(parameter(*port.get(), "FPGA_DRIVE"), i, width);
            // A pin matches by case-insensitive designator; when several match, the last one with
            // a net sets board_net.
            if (board)
                for (const auto& pin : board->pin_list())
                    if (platform::SameTextIgnoringCase(pin->number(), link.ball) && pin->net_object())
                        link.board_net = pin->net_object()->net_name();
            links.push_back(std::move(link));
        }
    }
    return links;
}

std::vector<DesignComponent*> components_of_part(const DesignDocument& document, const std::string& part) {
    std::vector<DesignComponent*> found;
    for (const auto& c : document.component_list())
        if (platform::SameTextIgnoringCase(c->part(), part)) found.push_back(c.get());
    return found;
}

} // namespace hostkit
