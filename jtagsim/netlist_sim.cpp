#include "jtagsim/netlist_sim.h"

namespace jtagsim {

namespace {

bool gate_output(GateKind kind, bool a, bool b, bool s) {
    switch (kind) {
    case GateKind::Const0:
        return false;
    case GateKind::Const1:
        return true;
    case GateKind::Buf:
        return a;
    case GateKind::Not:
        return !a;
    case GateKind::And:
        return a && b;
    case GateKind::Nand:
        return !(a && b);
    case GateKind::Or:
        return a || b;
    case GateKind::Nor:
        return !(a || b);
    case GateKind::Xor:
        return a != b;
    case GateKind::Xnor:
        return a == b;
    case GateKind::AndNot:
        return a && !b;
    case GateKind::OrNot:
        return a || !b;
    case GateKind::Mux:
        return s ? b : a;
    case GateKind::DffP:
    case GateKind::DffN:
        break;
    }
    return false;
}

// A gate as the truth table over (A, B, S), bit A + 2B + 4S: evaluating it is one lookup, no branch,
// whatever mix of kinds the design has.
uint8_t truth_table(GateKind kind) {
    uint8_t table = 0;
    for (unsigned index = 0; index < 8; ++index)
        if (gate_output(kind, index & 1, index & 2, index & 4)) table |= static_cast<uint8_t>(1u << index);
    return table;
}

} // namespace

NetlistSim::NetlistSim(const Netlist& netlist) : netlist_(netlist) {
    netlist_.check();
    const size_t nets = netlist_.nets.size();
    values_.assign(nets, 0);
    read_by_gate_.assign(nets, 0);
    for (uint32_t index : netlist_.combinational_order()) {
        const NetlistCell& cell = netlist_.cells[index];
        // Inputs the kind does not use read the output net instead: any valid net will do, the table
        // ignores them.
        NetId in[3] = {cell.output, cell.output, cell.output};
        for (int k = 0; k < gate_input_count(cell.kind); ++k)
            in[k] = cell.inputs[k];
        ops_.push_back({in[0], in[1], in[2], cell.output, truth_table(cell.kind)});
        for (int k = 0; k < gate_input_count(cell.kind); ++k)
            read_by_gate_[cell.inputs[k]] = 1;
    }
    for (const NetlistCell& cell : netlist_.cells) {
        if (!is_flip_flop(cell.kind)) continue;
        flip_flops_.push_back({cell.kind == GateKind::DffP, cell.inputs[0], cell.inputs[1], cell.output});
        values_[cell.output] = cell.init.value_or(false) ? 1 : 0;
    }
    clock_seen_.assign(flip_flops_.size(), 0);
    taken_.assign(flip_flops_.size(), 0);
    edged_.reserve(flip_flops_.size());
    // Every input starts low; the first settle sees the clocks as they are, so nothing clocks at start-up.
    evaluate_gates();
    for (size_t i = 0; i < flip_flops_.size(); ++i)
        clock_seen_[i] = values_[flip_flops_[i].c];
    gates_stale_ = false;
}

void NetlistSim::set_input(size_t port, bool level) {
    NetId net = netlist_.ports.at(port).net;
    uint8_t value = level ? 1 : 0;
    if (values_[net] == value) return;
    values_[net] = value;
    if (read_by_gate_[net]) gates_stale_ = true;
    settle();
}

void NetlistSim::run_half_periods(uint64_t count) {
    if (!netlist_.clock_port) return;
    NetId clock = netlist_.ports[*netlist_.clock_port].net;
    for (uint64_t i = 0; i < count; ++i) {
        values_[clock] ^= 1;
        if (read_by_gate_[clock]) gates_stale_ = true;
        settle();
    }
}

void NetlistSim::settle() {
    // Each round: settle the gates, then clock every flip-flop whose clock made its edge. A round that
    // changes a flip-flop output may make another clock's edge (ripple counters); a chain of them is no
    // longer than the flip-flops there are, so more rounds than that means a clock that keeps toggling.
    for (size_t round = 0; round <= flip_flops_.size(); ++round) {
        if (gates_stale_) {
            evaluate_gates();
            gates_stale_ = false;
        }
        edged_.clear();
        for (uint32_t i = 0; i < flip_flops_.size(); ++i) {
            const FlipFlop& ff = flip_flops_[i];
            uint8_t now = values_[ff.c];
            if (now != clock_seen_[i] && (now != 0) == ff.on_rise) {
                taken_[i] = values_[ff.d];
                edged_.push_back(i);
            }
            clock_seen_[i] = now;
        }
        bool changed = false;
        for (uint32_t i : edged_) {
            NetId q = flip_flops_[i].q;
            if (values_[q] == taken_[i]) continue;
            values_[q] = taken_[i];
            changed = true;
            if (read_by_gate_[q]) gates_stale_ = true;
        }
        if (!changed) return;
    }
}

void NetlistSim::evaluate_gates() {
    uint8_t* v = values_.data();
    for (const Op& op : ops_) {
        unsigned index = v[op.a] | v[op.b] << 1 | v[op.s] << 2;
        v[op.y] = (op.table >> index) & 1;
    }
    gate_evaluations_ += ops_.size();
}

} // namespace jtagsim
