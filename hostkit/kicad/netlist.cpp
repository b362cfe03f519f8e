/*
 * Turns the text of a KiCad netlist export into a Netlist. It checks the root is (export ...),
 * then reads the design fields, then components, then nets. Components must come first: the
 * upper-cased reference map they build is what each net node is checked against. A second map
 * records every (reference, pin) once, so a pin stays on the first net that names it. Malformed
 * structure throws KicadError; bad content inside well-formed lists is dropped with a warning. The
 * lookup methods scan the vectors linearly, comparing case-insensitively.
 */
#include "hostkit/kicad/netlist.h"

#include "platform/files.h"

#include <fmt/format.h>
#include <map>
#include <set>

namespace hostkit::kicad {

namespace {

// The text of "(token text)" inside `node`; "" when there is no such item or it holds a list.
std::string field(const Node& node, std::string_view token) {
    const Node* item = node.child(token);
    // Item 0 is the token and item 1 its value. A missing value and a nested list both give "".
    if (!item || item->items.size() < 2 || item->items[1].list) return {};
    return item->items[1].text;
}

// The cast to unsigned char keeps bytes above 127 valid for std::toupper. Upper-casing makes "u1"
// and "U1" the same key in both maps.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Unlike field, a missing components or nets list is fatal.
const Node& section(const Node& root, std::string_view token) {
    const Node* found = root.child(token);
    if (!found)
        throw KicadError(fmt::format("{}the netlist has no ({} ...) list: the file is cut short or not "
                                     "an export of KiCad's schematic editor",
                                     root.where(), token));
    return *found;
}

NetlistComponent read_component(const Node& comp) {
    NetlistComponent c;
    // The line is kept so a later duplicate's warning can name where the first holder was.
    c.line = comp.line;
    c.reference = field(comp, "ref");
    c.value = field(comp, "value");
    c.footprint = field(comp, "footprint");
    // A component without libsource keeps an empty library, part and description.
    if (const Node* source = comp.child("libsource")) {
        c.library = field(*source, "lib");
        c.part = field(*source, "part");
        c.description = field(*source, "description");
    }
    if (const Node* sheet = comp.child("sheetpath")) c.sheet = field(*sheet, "names");
    return c;
}

} // namespace

Netlist read_netlist(std::string_view text, ParseLimits limits) {
    const Node root = parse_sexpr(text, limits);
    if (!root.is("export")) {
        // This text only serves the message. It is "" when the root is empty or starts with a
        // nested list.
        const std::string first = !root.items.empty() && !root.items[0].list ? root.items[0].text : "";
        throw KicadError(fmt::format("{}not a KiCad netlist: the file's list is ({} ...), a netlist's is "
                                     "(export ...)",
                                     root.where(), first));
    }
    Netlist netlist;
    if (const Node* design = root.child("design")) {
        netlist.source = field(*design, "source");
        netlist.tool = field(*design, "tool");
    }

    std::map<std::string, size_t> by_reference; // upper-case reference -> index
    for (const Node* comp : section(root, "components").children("comp")) {
        NetlistComponent c = read_component(*comp);
        // Only a missing reference is checked here; an empty value or footprint is kept.
        if (c.reference.empty()) {
            netlist.warnings.push_back(comp->where() + "a component without a reference is left out");
            continue;
        }
        // The index stored is this component's position in components, and it stays right because
        // only accepted components are pushed. A later "u1" after "U1" fails to add and is
        // dropped.
        const auto [at, added] = by_reference.emplace(upper(c.reference), netlist.components.size());
        if (!added) {
            netlist.warnings.push_back(fmt::format("{}reference {} is given to a second component; the "
                                                   "one on line {} keeps it",
                                                   comp->where(), c.reference,
                                                   netlist.components[at->second].line));
            continue;
        }
        netlist.components.push_back(std::move(c));
    }

    std::map<std::pair<std::string, std::string>, std::string> placed; // (REF, PIN) -> net name
    for (const Node* net : section(root, "nets").children("net")) {
        NetlistNet n;
        n.line = net->line;
        n.code = field(*net, "code");
        n.name = field(*net, "name");
        for (const Node* node : net->children("node")) {
            NetlistNode pin{field(*node, "ref"), field(*node, "pin"), field(*node, "pinfunction"),
                            field(*node, "pintype")};
            // Checks the reference and pin only; function and type may be empty.
            if (pin.reference.empty() || pin.pin.empty()) {
                netlist.warnings.push_back(node->where() +
                                           "a net node without a reference or pin is left out");
                continue;
            }
            // A node naming an unlisted reference is dropped, but the rest of the net is still
            // read.
            if (!by_reference.contains(upper(pin.reference))) {
                netlist.warnings.push_back(fmt::format("{}net \"{}\" names component {}, which is not in the "
                                                       "component list; the node is left out",
                                                       node->where(), n.name, pin.reference));
                continue;
            }
            // The pin is upper-cased too, so "a1" and "A1" on the same component collide. The
            // first net to name a pin keeps it.
            const auto [at, added] =
                placed.emplace(std::make_pair(upper(pin.reference), upper(pin.pin)), n.name);
            if (!added) {
                netlist.warnings.push_back(fmt::format("{}pin {} of {} is already on net \"{}\"; it stays "
                                                       "there and is left out of net \"{}\"",
                                                       node->where(), pin.pin, pin.reference, at->second,
                                                       n.name));
                continue;
            }
            n.nodes.push_back(std::move(pin));
        }
        // A net is kept even when all its nodes were dropped, and also when its name or code is
        // empty.
        netlist.nets.push_back(std::move(n));
    }
    return netlist;
}

// Returns the first case-insensitive match, or nullptr.
const NetlistComponent* Netlist::component(std::string_view reference) const {
    for (const NetlistComponent& c : components)
        if (platform::SameTextIgnoringCase(c.reference, std::string(reference))) return &c;
    return nullptr;
}

// Walks every node of every net and returns the first net holding the pin, or nullptr.
const NetlistNet* Netlist::net_of(std::string_view reference, std::string_view pin) const {
    for (const NetlistNet& net : nets)
        for (const NetlistNode& node : net.nodes)
            if (platform::SameTextIgnoringCase(node.reference, std::string(reference)) &&
                platform::SameTextIgnoringCase(node.pin, std::string(pin)))
                return &net;
    return nullptr;
}

// Components read without a libsource have an empty part, so an empty query returns them.
std::vector<const NetlistComponent*> Netlist::components_of_part(std::string_view part) const {
    std::vector<const NetlistComponent*> found;
    for (const NetlistComponent& c : components)
        if (platform::SameTextIgnoringCase(c.part, std::string(part))) found.push_back(&c);
    return found;
}

} // namespace hostkit::kicad
