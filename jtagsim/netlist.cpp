/*
 * Describes the gate kinds through a table indexed by GateKind, validates a Netlist and orders its
 * combinational gates. check confirms every net index is in range and every net has at most one
 * driver, where cell outputs and input ports count as drivers. It also checks that ball names are
 * well formed and unique and that the clock port is a valid input with a frequency. It ends by
 * calling combinational_order, which sorts the non-flip-flop cells with Kahn's algorithm over
 * compact fan-out arrays. When the sort cannot finish, it walks back to a gate on the loop and
 * throws with that gate's output net.
 */
#include "jtagsim/netlist.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fmt/core.h>
#include <stdexcept>
#include <unordered_set>

namespace jtagsim {

namespace {

struct KindInfo {
    std::string_view name;
    int inputs;
};

// The index into this table is the GateKind value, so the rows must stay in enum order and number
// kGateKindCount.
constexpr std::array<KindInfo, kGateKindCount> kKinds = {{
    {"CONST_0", 0},
    {"CONST_1", 0},
    {"BUF", 1},
    {"NOT", 1},
    {"AND", 2},
    {"NAND", 2},
    {"OR", 2},
    {"NOR", 2},
    {"XOR", 2},
    {"XNOR", 2},
    {"ANDNOT", 2},
    {"ORNOT", 2},
    {"MUX", 3},
    {"DFF_P", 2},
    {"DFF_N", 2},
}};

const KindInfo& info(GateKind kind) {
    auto index = static_cast<size_t>(kind);
    // A GateKind cast from an out-of-range integer is refused instead of read past the table.
    if (index >= kKinds.size()) throw std::invalid_argument(fmt::format("gate kind {} is unknown", index));
    return kKinds[index];
}

bool is_ball_name(std::string_view ball) {
    return !ball.empty() && ball.size() <= 16 && std::all_of(ball.begin(), ball.end(), [](char c) {
        // Unlike the pin design parser, nothing is upper-cased here: lower-case letters are
        // refused outright.
        return std::isdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c));
    });
}

// Marks a net that neither a cell nor an input port drives.
constexpr uint32_t kNoDriver = UINT32_MAX;

std::string label_of(const Netlist& netlist, NetId net) {
    if (net >= netlist.nets.size() || netlist.nets[net].empty()) return fmt::format("net {}", net);
    return fmt::format("net {} ({})", net, netlist.nets[net]);
}

} // namespace

int gate_input_count(GateKind kind) {
    return info(kind).inputs;
}

bool is_flip_flop(GateKind kind) {
    return kind == GateKind::DffP || kind == GateKind::DffN;
}

std::string_view gate_kind_name(GateKind kind) {
    return info(kind).name;
}

std::optional<GateKind> gate_kind_from_name(std::string_view name) {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].name == name) return static_cast<GateKind>(i);
    return std::nullopt;
}

bool NetlistCell::operator==(const NetlistCell& other) const {
    return kind == other.kind && output == other.output && init == other.init &&
           std::equal(inputs, inputs + gate_input_count(kind), other.inputs);
}

NetId Netlist::add_net(std::string name) {
    nets.push_back(std::move(name));
    // Returns the new net's index, which is its position in nets.
    return static_cast<NetId>(nets.size() - 1);
}

void Netlist::check() const {
    auto net_label = [&](NetId net) { return label_of(*this, net); };
    auto in_range = [&](NetId net, const std::string& what) {
        // Every net index is checked here before claim uses it to index driver.
        if (net >= nets.size())
            throw std::invalid_argument(
                fmt::format("netlist: {} names net {}, but there are {} nets", what, net, nets.size()));
    };

    // Who drives each net: cell i as i, input port p as cells.size() + p.
    std::vector<uint32_t> driver(nets.size(), kNoDriver);
    auto claim = [&](NetId net, uint32_t who, const std::string& what) {
        // A second driver of a net is an error. Output ports only read their net and never claim
        // it.
        if (driver[net] != kNoDriver)
            throw std::invalid_argument(
                fmt::format("netlist: {} drives {}, which already has a driver", what, net_label(net)));
        driver[net] = who;
    };

    for (size_t i = 0; i < cells.size(); ++i) {
        const NetlistCell& cell = cells[i];
        std::string what = fmt::format("cell {} ({})", i, gate_kind_name(cell.kind));
        for (int k = 0; k < gate_input_count(cell.kind); ++k)
            in_range(cell.inputs[k], what);
        in_range(cell.output, what);
        // Only flip-flops may carry a nonzero initial value.
        if (cell.init && !is_flip_flop(cell.kind))
            throw std::invalid_argument(fmt::format("netlist: {} is a gate but has an initial value", what));
        claim(cell.output, static_cast<uint32_t>(i), what);
    }

    // The views point into ports[].ball and stay valid because check does not change ports.
    std::unordered_set<std::string_view> balls;
    for (size_t p = 0; p < ports.size(); ++p) {
        const NetlistPort& port = ports[p];
        std::string what = fmt::format("port '{}'", port.name);
        in_range(port.net, what);
        if (!is_ball_name(port.ball))
            throw std::invalid_argument(fmt::format(
                "netlist: {} is on '{}', which is not a ball name (upper-case letters and digits)", what,
                port.ball));
        if (!balls.insert(port.ball).second)
            throw std::invalid_argument(fmt::format("netlist: ball {} carries two ports", port.ball));
        // Only input ports drive their net. Their driver number is offset by cells.size() so it
        // cannot collide with a cell's.
        if (port.direction == PortDirection::Input)
            claim(port.net, static_cast<uint32_t>(cells.size() + p), what);
    }

    if (clock_port) {
        if (*clock_port >= ports.size())
            throw std::invalid_argument(fmt::format("netlist: the clock is port {}, but there are {} ports",
                                                    *clock_port, ports.size()));
        if (ports[*clock_port].direction != PortDirection::Input)
            throw std::invalid_argument(
                fmt::format("netlist: the clock port '{}' is not an input", ports[*clock_port].name));
        if (clock_hz == 0)
            throw std::invalid_argument(
                fmt::format("netlist: the clock port '{}' has no frequency", ports[*clock_port].name));
    }

    // The order itself is discarded. The call is made for its exception on a combinational loop.
    combinational_order();
}

// Returns gate cell indices in which each gate comes after every gate whose output it reads.
// Flip-flops are left out.
std::vector<uint32_t> Netlist::combinational_order() const {
    auto net_label = [&](NetId net) { return label_of(*this, net); };
    // Kahn's algorithm over the gates; flip-flops and ports break every path, so they are sources.
    std::vector<uint32_t> gate_of_net(nets.size(), kNoDriver);
    for (size_t i = 0; i < cells.size(); ++i)
        if (!is_flip_flop(cells[i].kind) && cells[i].output < nets.size())
            gate_of_net[cells[i].output] = static_cast<uint32_t>(i);

    // Fan-out lists from each gate to the gates that read its output.
    std::vector<uint32_t> pending(cells.size(), 0);
    std::vector<uint32_t> fanout_start(cells.size() + 1, 0);
    // Visits the gate that drives each input of gate i. Inputs driven by flip-flops, ports or
    // nothing are skipped, and a flip-flop has no edges at all.
    auto gate_inputs = [&](size_t i, auto&& visit) {
        const NetlistCell& cell = cells[i];
        if (is_flip_flop(cell.kind)) return;
        for (int k = 0; k < gate_input_count(cell.kind); ++k) {
            NetId net = cell.inputs[k];
            if (net < nets.size() && gate_of_net[net] != kNoDriver) visit(gate_of_net[net]);
        }
    };
    for (size_t i = 0; i < cells.size(); ++i)
        gate_inputs(i, [&](uint32_t from) {
            // An input listed twice counts twice both here and in fanout, so the two decrements
            // later balance the counts.
            ++pending[i];
            ++fanout_start[from + 1];
        });
    for (size_t i = 0; i < cells.size(); ++i)
        fanout_start[i + 1] += fanout_start[i];
    std::vector<uint32_t> fanout(fanout_start.back());
    // Per-gate write cursors, starting at each gate's first slot.
    std::vector<uint32_t> fill(fanout_start.begin(), fanout_start.end() - 1);
    for (size_t i = 0; i < cells.size(); ++i)
        gate_inputs(i, [&](uint32_t from) { fanout[fill[from]++] = static_cast<uint32_t>(i); });

    std::vector<uint32_t> order;
    order.reserve(cells.size());
    // The seeds are gates whose inputs all come from flip-flops, ports or undriven nets.
    for (size_t i = 0; i < cells.size(); ++i)
        if (!is_flip_flop(cells[i].kind) && pending[i] == 0) order.push_back(static_cast<uint32_t>(i));
    // order grows while it is read and serves as the queue. A gate is appended once its last
    // waiting input is released.
    for (size_t next = 0; next < order.size(); ++next) {
        uint32_t from = order[next];
        for (uint32_t k = fanout_start[from]; k < fanout_start[from + 1]; ++k)
            if (--pending[fanout[k]] == 0) order.push_back(fanout[k]);
    }

    size_t gates = static_cast<size_t>(std::count_if(
        cells.begin(), cells.end(), [](const NetlistCell& c) { return !is_flip_flop(c.kind); }));
    // Gates missing from the order are those with some input on a cycle.
    if (order.size() != gates) {
        // Every gate left over waits on another left-over gate; walking back through those waits
        // long enough ends on the loop itself.
        auto waiting = [&](uint32_t i) { return !is_flip_flop(cells[i].kind) && pending[i] > 0; };
        uint32_t at = 0;
        // A waiting gate exists because the counts differ.
        while (!waiting(at))
            ++at;
        // Each step moves to a waiting gate that feeds the current one. Every waiting gate has
        // one, so after cells.size() steps the walk must be inside the cycle.
        for (size_t step = 0; step < cells.size(); ++step)
            gate_inputs(at, [&](uint32_t from) {
                if (waiting(from)) at = from;
            });
        NetId net = cells[at].output;
        throw std::invalid_argument(fmt::format("netlist: combinational loop through {}", net_label(net)));
    }
    return order;
}

} // namespace jtagsim
