/*
 * Parses the text into an s-expression tree, collects the cells of every library and external
 * section with their ports and contents, then finds the cell the design names and hands it to
 * Builder. Builder works in a fixed order: it registers the top ports, records each instance in
 * the top cell's contents (each must be a simple gate), then reads the nets, creating a netlist
 * net for each and attaching it to instance pins or top port bits. Afterwards it gives unconnected
 * port bits their own nets and emits one netlist cell per instance. Every error is thrown through
 * fail, which tags it with the expression's source line.
 */
#include "vendorsim/edif_reader.h"

#include "vendorsim/sexpr.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <stdexcept>

namespace vendorsim {

using jtagsim::GateKind;
using jtagsim::NetId;
using jtagsim::Netlist;

namespace {

// Width limit for array ports, 65536, which keeps the per-bit net vectors of the top ports
// bounded.
constexpr int kMaxPortWidth = 1 << 16;

// Each parse error passes through here, so every message carries the source line of the expression
// it concerns.
[[noreturn]] void fail(const SExpr& where, const std::string& what) {
    throw std::invalid_argument(fmt::format("EDIF line {}: {}", where.line, what));
}

struct NameDef {
    std::string id;      // what references use
    std::string display; // the original name, from "(rename id "original")"
};

// A bare atom is its own id and display name; "(rename id "original")" gives a separate id and
// display name; any other list stops the parse.
NameDef name_of(const SExpr& e) {
    if (!e.is_list()) {
        return {e.text, e.text};
    }
    if (e.is("rename") && e.items.size() >= 3 && !e.items[1].is_list() && !e.items[2].is_list()) {
        return {e.items[1].text, e.items[2].text};
    }
    fail(e, "expected a name or (rename ...)");
}

// Bounds-checked access: a missing element becomes an error naming what was expected, never an
// out-of-range read.
const SExpr& item(const SExpr& list, size_t index, const char* what) {
    if (!list.is_list() || index >= list.items.size()) {
        fail(list, fmt::format("{} is missing", what));
    }
    return list.items[index];
}

std::string atom(const SExpr& e, const char* what) {
    if (e.is_list()) {
        fail(e, fmt::format("{} must be a name", what));
    }
    return e.text;
}

struct CellPort {
    NameDef name;
    bool input = false;
    bool output = false;
    int width = 0; // 0: a single bit, else the array's width
};

struct CellDef {
    NameDef name;
    std::vector<CellPort> ports;
    // Points into the parsed tree, so it is only valid while that tree lives; read_edif keeps the
    // tree alive until build returns.
    const SExpr* contents = nullptr;
};

using Library = std::map<std::string, CellDef>; // by cell id

CellPort read_port(const SExpr& port) {
    CellPort result;
    const SExpr& name = item(port, 1, "port name");
    if (name.is("array")) {
        result.name = name_of(item(name, 1, "array name"));
        const std::string width = atom(item(name, 2, "array width"), "array width");
        // At most six digits are allowed before stoi runs, so stoi cannot throw for out-of-range
        // text; the value must then lie within 1 to kMaxPortWidth: "8" passes, while "0", "12a"
        // and "" fail.
        if (width.empty() || width.size() > 6 || !std::all_of(width.begin(), width.end(), ::isdigit) ||
            std::stoi(width) < 1 || std::stoi(width) > kMaxPortWidth) {
            fail(name, fmt::format("array width \"{}\" is not a number from 1 to {}", width, kMaxPortWidth));
        }
        result.width = std::stoi(width);
        // The display name loses everything from the first bracket, so an original "led[3:0]"
        // becomes "led", the base for per-bit names such as "led[0]".
        result.name.display = result.name.display.substr(0, result.name.display.find('['));
    } else {
        result.name = name_of(name);
    }
    const SExpr* direction = port.child("direction");
    if (!direction) {
        fail(port, fmt::format("port {} has no direction", result.name.display));
    }
    std::string dir = atom(item(*direction, 1, "direction"), "direction");
    // Directions compare case-insensitively; INOUT sets both flags, and build rejects that
    // combination only on the top cell.
    std::transform(dir.begin(), dir.end(), dir.begin(), ::toupper);
    result.input = dir == "INPUT" || dir == "INOUT";
    result.output = dir == "OUTPUT" || dir == "INOUT";
    if (!result.input && !result.output) {
        fail(*direction, fmt::format("port {} has the unknown direction {}", result.name.display, dir));
    }
    return result;
}

CellDef read_cell(const SExpr& cell) {
    CellDef def;
    def.name = name_of(item(cell, 1, "cell name"));
    // Ports from every view's interface accumulate in order, while contents comes from the last
    // view that has any.
    for (const SExpr* view : cell.children("view")) {
        if (const SExpr* interface = view->child("interface")) {
            for (const SExpr* port : interface->children("port")) {
                def.ports.push_back(read_port(*port));
            }
        }
        if (const SExpr* contents = view->child("contents")) {
            def.contents = contents;
        }
    }
    return def;
}

// The gate a library cell stands for: "$_AND_" is AND, GND and VCC are the constants.
std::optional<GateKind> gate_of(const std::string& cell) {
    if (cell == "GND") {
        return GateKind::Const0;
    }
    if (cell == "VCC") {
        return GateKind::Const1;
    }
    // Strips the leading "$_" and the trailing "_", so "$_AND_" is looked up as "AND" and
    // "$_DFF_P_" as "DFF_P"; the length check leaves at least one character between them.
    if (cell.size() > 3 && cell.starts_with("$_") && cell.ends_with("_")) {
        return jtagsim::gate_kind_from_name(cell.substr(2, cell.size() - 3));
    }
    return std::nullopt;
}

// Which input slot a pin of a gate fills: -1 for the output, -2 for a pin the gate does not have.
int pin_slot(GateKind kind, const std::string& pin) {
    if (kind == GateKind::Const0 || kind == GateKind::Const1) {
        return -1; // their single port is the output, whatever it is called
    }
    if (pin == "Y" || pin == "Q") {
        return -1;
    }
    // Flip-flops take D in slot 0 and C in slot 1; any other pin name, apart from the outputs Y
    // and Q, is rejected.
    if (jtagsim::is_flip_flop(kind)) {
        return pin == "D" ? 0 : pin == "C" ? 1 : -2;
    }
    // A, B and S map to slots 0 to 2, but only within the gate's input count, so an S pin on a
    // two-input gate gives -2.
    const int slot = pin == "A" ? 0 : pin == "B" ? 1 : pin == "S" ? 2 : -2;
    return slot < jtagsim::gate_input_count(kind) ? slot : -2;
}

// Collects an instance's connections while the nets are read: each input slot and the output may
// be filled at most once, and where keeps the instance expression for later error messages.
struct Instance {
    NameDef name;
    GateKind kind;
    std::optional<NetId> pins[3];
    std::optional<NetId> output;
    const SExpr* where;
};

// A net's start-up level from its "init" property. yosys gives the init value of the whole wire the net
// belongs to: one bit of it after splitting nets, else the word, whose bit the net's "[N]" suffix picks.
std::optional<bool> init_of(const SExpr& net, const std::string& name) {
    // Properties that are not a usable init value are skipped, so a later property on the same net
    // can still answer; only a literal "0" or "1" is accepted for a non-integer value.
    for (const SExpr* property : net.children("property")) {
        if (property->items.size() < 3 || property->items[1].is_list() || property->items[1].text != "init") {
            continue;
        }
        const SExpr& value = property->items[2];
        if (!value.is_list() || value.items.size() < 2 || value.items[1].is_list()) {
            continue;
        }
        const std::string& text = value.items[1].text;
        if (value.is("integer")) {
            if (text == "0" || text == "1") {
                return text == "1";
            }
            const auto open = name.rfind('[');
            // A value of at most 18 digits cannot overflow stoll, and the index is limited to two
            // digits, so the shift below stays inside a 64-bit value.
            if (open == std::string::npos || !name.ends_with("]") || text.empty() || text.size() > 18 ||
                !std::all_of(text.begin(), text.end(), ::isdigit)) {
                continue;
            }
            const std::string index = name.substr(open + 1, name.size() - open - 2);
            if (index.empty() || index.size() > 2 || !std::all_of(index.begin(), index.end(), ::isdigit)) {
                continue;
            }
            const int bit = std::stoi(index);
            if (bit < 63) {
                // Picks one bit of the wire's word: an init value of 5 on net "q[2]" gives (5 >>
                // 2) & 1, which is 1.
                return ((std::stoll(text) >> bit) & 1) != 0;
            }
        } else if (text == "0" || text == "1") {
            return text == "1";
        }
    }
    return std::nullopt;
}

class Builder {
public:
    // Keeps a reference to the library map, which must outlive the Builder because cell pointers
    // and port pointers are taken from it.
    explicit Builder(const std::map<std::string, Library>& libraries) : libraries_(libraries) {}

    // add_instance must run for every instance before add_net, because connect_instance_pin looks
    // instances up by id; ports_ must be filled before the nets for the same reason.
    EdifDesign build(const CellDef& top, const std::string& top_library) {
        EdifDesign design;
        design.top = top.name.display;
        Netlist& netlist = design.netlist;
        for (const CellPort& port : top.ports) {
            if (port.input && port.output) {
                throw std::invalid_argument(fmt::format(
                    "EDIF: top-level port {} is bidirectional; the device runs inputs and outputs only",
                    port.name.display));
            }
            // Each top port gets one net slot per bit, with a single slot for a one-bit port; the
            // pointer refers into top.ports, which lives in the library map.
            ports_[port.name.id] = {&port, std::vector<std::optional<NetId>>(std::max(port.width, 1))};
        }
        if (top.contents) {
            for (const SExpr* instance : top.contents->children("instance")) {
                add_instance(*instance, top_library);
            }
            for (const SExpr* net : top.contents->children("net")) {
                add_net(*net, netlist);
            }
        }
        for (const CellPort& port : top.ports) {
            auto& bits = ports_[port.name.id].nets;
            for (int bit = 0; bit < static_cast<int>(bits.size()); ++bit) {
                // Member 0 of an array is its most significant bit.
                const int member = port.width ? port.width - 1 - bit : 0;
                const std::string name =
                    port.width ? fmt::format("{}[{}]", port.name.display, bit) : port.name.display;
                auto& net = bits[member];
                // A port bit no net joined still gets a fresh net, so every netlist port refers to
                // a net.
                if (!net) {
                    net = netlist.add_net(name);
                }
                netlist.ports.push_back(
                    {name, port.input ? jtagsim::PortDirection::Input : jtagsim::PortDirection::Output, "",
                     *net});
            }
        }
        for (Instance& instance : instances_) {
            jtagsim::NetlistCell cell;
            cell.kind = instance.kind;
            // Every input slot the gate has must be connected, while a missing output gets an
            // unnamed fresh net instead of an error.
            for (int slot = 0; slot < jtagsim::gate_input_count(instance.kind); ++slot) {
                if (!instance.pins[slot]) {
                    fail(*instance.where,
                         fmt::format("an input of {} is not connected", instance.name.display));
                }
                cell.inputs[slot] = *instance.pins[slot];
            }
            cell.output = instance.output ? *instance.output : netlist.add_net();
            // A start-up level is applied only to flip-flops whose output net had an init
            // property; init on any other net is ignored.
            if (jtagsim::is_flip_flop(cell.kind) && init_.count(cell.output)) {
                cell.init = init_[cell.output];
            }
            netlist.cells.push_back(cell);
        }
        return design;
    }

private:
    struct TopPort {
        const CellPort* port = nullptr;
        std::vector<std::optional<NetId>> nets; // by member index
    };

    // The cell's library is taken from libraryRef when present, else from the library passed in,
    // which is the top cell's own.
    const CellDef& find_cell(const SExpr& cell_ref, const std::string& default_library) {
        const std::string cell = atom(item(cell_ref, 1, "cell reference"), "cell reference");
        std::string library = default_library;
        if (const SExpr* library_ref = cell_ref.child("libraryRef")) {
            library = atom(item(*library_ref, 1, "library reference"), "library reference");
        }
        const auto lib = libraries_.find(library);
        if (lib == libraries_.end()) {
            fail(cell_ref, fmt::format("unknown library {}", library));
        }
        const auto def = lib->second.find(cell);
        if (def == lib->second.end()) {
            fail(cell_ref, fmt::format("unknown cell {} in library {}", cell, library));
        }
        return def->second;
    }

    void add_instance(const SExpr& instance, const std::string& top_library) {
        // GateKind::Buf is only a placeholder until the cell has been resolved to its gate below.
        Instance result{name_of(item(instance, 1, "instance name")), GateKind::Buf, {}, {}, &instance};
        const SExpr* view_ref = instance.child("viewRef");
        const SExpr* cell_ref = view_ref ? view_ref->child("cellRef") : nullptr;
        if (!cell_ref) {
            fail(instance, fmt::format("instance {} names no cell", result.name.display));
        }
        const CellDef& cell = find_cell(*cell_ref, top_library);
        const auto kind = gate_of(cell.name.display);
        if (!kind) {
            fail(instance, fmt::format("instance {} is a {}, which is not a simple gate", result.name.display,
                                       cell.name.display));
        }
        result.kind = *kind;
        // instance_index_ maps an instance id to its position in instances_, which is kept
        // parallel to instance_cells_; a repeated id is an error.
        if (!instance_index_.emplace(result.name.id, instances_.size()).second) {
            fail(instance, fmt::format("instance {} is defined twice", result.name.display));
        }
        instance_cells_.push_back(&cell);
        instances_.push_back(result);
    }

    void connect_instance_pin(const SExpr& ref, const std::string& pin_id, const std::string& instance_id,
                              NetId net) {
        const auto found = instance_index_.find(instance_id);
        if (found == instance_index_.end()) {
            fail(ref, fmt::format("unknown instance {}", instance_id));
        }
        Instance& instance = instances_[found->second];
        const CellDef& cell = *instance_cells_[found->second];
        // The pin is matched by port id, but its slot comes from the port's display name, which is
        // what pin_slot compares against.
        const auto port = std::find_if(cell.ports.begin(), cell.ports.end(),
                                       [&](const CellPort& p) { return p.name.id == pin_id; });
        if (port == cell.ports.end()) {
            fail(ref, fmt::format("cell {} has no port {}", cell.name.display, pin_id));
        }
        const int slot = pin_slot(instance.kind, port->name.display);
        if (slot == -2) {
            fail(ref, fmt::format("{} has no pin {}", cell.name.display, port->name.display));
        }
        // Output and input pins share one check: a pin already attached to a net fails rather than
        // being overwritten.
        std::optional<NetId>& target = slot == -1 ? instance.output : instance.pins[slot];
        if (target) {
            fail(ref, fmt::format("pin {} of {} is on two nets", port->name.display, instance.name.display));
        }
        target = net;
    }

    void connect_top_port(const SExpr& ref, const SExpr& port_name, NetId net) {
        std::string id;
        size_t member = 0;
        // "(member led 0)" picks one bit of an array port by member index; a bare name means
        // member 0, which is the only slot of a single-bit port.
        if (port_name.is("member")) {
            id = atom(item(port_name, 1, "member port"), "member port");
            const std::string index = atom(item(port_name, 2, "member index"), "member index");
            if (index.empty() || index.size() > 6 || !std::all_of(index.begin(), index.end(), ::isdigit)) {
                fail(ref, fmt::format("member index \"{}\" is not a number", index));
            }
            member = std::stoul(index);
        } else {
            id = atom(port_name, "port");
        }
        const auto port = ports_.find(id);
        if (port == ports_.end()) {
            fail(ref, fmt::format("the top cell has no port {}", id));
        }
        // The index is checked against the port's slot count, so naming a member of a single-bit
        // port other than 0 fails.
        if (member >= port->second.nets.size()) {
            fail(ref, fmt::format("port {} has no member {}", id, member));
        }
        if (port->second.nets[member]) {
            fail(ref, fmt::format("port {} is on two nets", id));
        }
        port->second.nets[member] = net;
    }

    void add_net(const SExpr& net, Netlist& netlist) {
        const NameDef name = name_of(item(net, 1, "net name"));
        // The netlist net is created before the joined list is read, so a net that joins nothing
        // still appears in the netlist under its display name.
        const NetId id = netlist.add_net(name.display);
        if (const auto init = init_of(net, name.display)) {
            init_[id] = *init;
        }
        const SExpr* joined = net.child("joined");
        if (!joined) {
            return;
        }
        for (const SExpr* ref : joined->children("portRef")) {
            const SExpr& port_name = item(*ref, 1, "port reference");
            // A portRef with an instanceRef attaches an instance pin; without one it names a port
            // of the top cell.
            if (const SExpr* instance_ref = ref->child("instanceRef")) {
                connect_instance_pin(*ref, atom(port_name, "instance port"),
                                     atom(item(*instance_ref, 1, "instance reference"), "instance reference"),
                                     id);
            } else {
                connect_top_port(*ref, port_name, id);
            }
        }
    }

    const std::map<std::string, Library>& libraries_;
    std::map<std::string, TopPort> ports_;
    std::vector<Instance> instances_;
    std::vector<const CellDef*> instance_cells_;
    std::map<std::string, size_t> instance_index_;
    // Start-up levels by netlist net id, read by build once all cells are known.
    std::map<NetId, bool> init_;
};

} // namespace

EdifDesign read_edif(std::string_view text) {
    // The tree stays alive until this function returns, and the CellDef contents pointers and
    // Instance where pointers refer into it.
    const SExpr edif = parse_sexpr(text);
    if (!edif.is("edif")) {
        throw std::invalid_argument("EDIF: the file does not start with (edif ...)");
    }
    std::map<std::string, Library> libraries;
    for (const SExpr& section : edif.items) {
        // Both library and external sections hold cells, and each is filed under its id; a
        // repeated library id merges into one map, and a repeated cell id replaces the earlier
        // definition.
        if (!section.is("library") && !section.is("external")) {
            continue;
        }
        Library& library = libraries[name_of(item(section, 1, "library name")).id];
        for (const SExpr* cell : section.children("cell")) {
            CellDef def = read_cell(*cell);
            const std::string id = def.name.id;
            library[id] = std::move(def);
        }
    }
    const SExpr* design = edif.child("design");
    const SExpr* top_ref = design ? design->child("cellRef") : nullptr;
    if (!top_ref) {
        throw std::invalid_argument("EDIF: no (design ...) names the top cell");
    }
    const std::string top = atom(item(*top_ref, 1, "top cell"), "top cell");
    const SExpr* library_ref = top_ref->child("libraryRef");
    // Without a libraryRef the top cell is looked up under an empty library id.
    const std::string library = library_ref ? atom(item(*library_ref, 1, "library"), "library") : "";
    const auto lib = libraries.find(library);
    if (lib == libraries.end() || !lib->second.count(top)) {
        fail(*top_ref, fmt::format("the top cell {} is not defined", top));
    }
    // The builder keeps pointers into the libraries, which stay put from here on.
    return Builder(libraries).build(lib->second.at(top), library);
}

} // namespace vendorsim
