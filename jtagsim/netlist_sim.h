// Runs a netlist: gates evaluated in topological order, flip-flops taking their D input on their clock's
// edges. Time is counted in half periods of the design's clock: each one flips the clock input, lets the
// flip-flops whose clock made their edge take D (all at once, as real registers do), and settles the
// gates again. A flip-flop clocked by another flip-flop's output (a ripple counter) is handled in the
// same half period, since the settling repeats until no clock makes an edge any more.
#pragma once

#include "jtagsim/netlist.h"

#include <cstdint>
#include <vector>

namespace jtagsim {

class NetlistSim {
public:
    // Throws std::invalid_argument when the netlist fails Netlist::check (a combinational loop, ...).
    explicit NetlistSim(const Netlist& netlist);

    const Netlist& netlist() const { return netlist_; }

    // Sets what the board drives into input port `port` (an index into netlist().ports); takes effect
    // at once, as a level change does. The clock port is driven by run_half_periods only.
    void set_input(size_t port, bool level);
    // Flips the clock `count` times (nothing when the design has no clock).
    void run_half_periods(uint64_t count);

    bool net(NetId net) const { return values_[net] != 0; }
    // The level of port `port`'s net: what an output shows, or what an input is driven to.
    bool port_level(size_t port) const { return net(netlist_.ports[port].net); }

    // Gate evaluations done since construction, the figure a benchmark reports.
    uint64_t gate_evaluations() const { return gate_evaluations_; }
    // Gate evaluations one clock period costs at most when every settle runs once: a measure of the
    // design's size for whoever budgets the simulation.
    uint64_t gates() const { return ops_.size(); }

private:
    struct Op {
        NetId a, b, s, y;
        uint8_t table; // output for each (A, B, S)
    };
    struct FlipFlop {
        bool on_rise;
        NetId d, c, q;
    };

    void settle();
    void evaluate_gates();

    Netlist netlist_;
    std::vector<Op> ops_;
    std::vector<FlipFlop> flip_flops_;
    std::vector<uint8_t> values_;
    std::vector<uint8_t> clock_seen_;   // per flip-flop, its clock's level at the last settle
    std::vector<uint8_t> read_by_gate_; // per net, whether a gate reads it
    std::vector<uint8_t> taken_;        // scratch: D of each flip-flop that made its edge
    std::vector<uint32_t> edged_;       // scratch: which flip-flops made their edge
    bool gates_stale_ = true;
    uint64_t gate_evaluations_ = 0;
};

} // namespace jtagsim
