/*
 * Builds tiny gate-level netlists by hand and runs NetlistSim on them. Ports are numbered in the
 * order Builder adds them, and set_input and port_level take that number. Combinational gates
 * settle at once after set_input, while run_half_periods toggles the clock port, starting with a
 * rising edge, and flip-flops sample their D on their chosen edge. The tests cover every gate's
 * truth table, edge choice, initial values, derived and gated clocks, the number of gate
 * evaluations a run costs, and refusal of combinational loops.
 */
#include "jtagsim/netlist_sim.h"

#include <gtest/gtest.h>
#include <string>

namespace jtagsim {
namespace {

// Builds small netlists: inputs and outputs get consecutive balls A1, A2, ...
struct Builder {
    // The netlist under construction; each NetlistSim is built from it only after all cells and
    // ports are in place.
    Netlist n;
    NetId input(const std::string& name) {
        NetId net = n.add_net(name);
        // The ball is A followed by the port's 1-based position, so ports get A1, A2, ... with no
        // clash.
        n.ports.push_back({name, PortDirection::Input, "A" + std::to_string(n.ports.size() + 1), net});
        return net;
    }
    NetId clock(uint64_t hz = 1000) {
        NetId net = input("clk");
        // The clock is the port just added, and its index is kept so the simulator knows which
        // input to toggle.
        n.clock_port = n.ports.size() - 1;
        n.clock_hz = hz;
        return net;
    }
    void output(const std::string& name, NetId net) {
        n.ports.push_back({name, PortDirection::Output, "A" + std::to_string(n.ports.size() + 1), net});
    }
    // Inputs that are not given default to net 0, the first net added.
    NetId gate(GateKind kind, NetId a = 0, NetId b = 0, NetId s = 0) {
        NetId y = n.add_net();
        n.cells.push_back({kind, {a, b, s}, y, std::nullopt});
        return y;
    }
    // A flip-flop whose D is connected later (feedback), returning its Q.
    NetId flip_flop(GateKind kind, NetId c, std::optional<bool> init = std::nullopt) {
        NetId q = n.add_net();
        // Slot 0 (D) holds net 0 until connect_d is called; slot 1 is the clock.
        n.cells.push_back({kind, {0, c}, q, init});
        return q;
    }
    void connect_d(NetId q, NetId d) {
        // A net has at most one driver, so this finds only the flip-flop whose Q is q.
        for (auto& cell : n.cells)
            if (cell.output == q) cell.inputs[0] = d;
    }
};

std::string port_trace(NetlistSim& sim, size_t port, int half_periods) {
    std::string trace;
    // Each character is sampled after its half period, so the first shows the level right after
    // the first rising edge.
    for (int i = 0; i < half_periods; ++i) {
        sim.run_half_periods(1);
        trace += sim.port_level(port) ? '1' : '0';
    }
    return trace;
}

TEST(NetlistSim, EveryGateFollowsItsTruthTable) {
    // Expected Y for (S, B, A) = 000, 001, 010, ..., 111 (A the lowest bit).
    const struct {
        GateKind kind;
        const char* y;
    } table[] = {
        {GateKind::Const0, "00000000"}, {GateKind::Const1, "11111111"}, {GateKind::Buf, "01010101"},
        {GateKind::Not, "10101010"},    {GateKind::And, "00010001"},    {GateKind::Nand, "11101110"},
        {GateKind::Or, "01110111"},     {GateKind::Nor, "10001000"},    {GateKind::Xor, "01100110"},
        {GateKind::Xnor, "10011001"},   {GateKind::AndNot, "01000100"}, {GateKind::OrNot, "11011101"},
        {GateKind::Mux, "01010011"},
    };
    // Worked rows: Mux "01010011" gives A while S is 0 and B while S is 1. AndNot is A and not B,
    // since only v = 1 gives 1 among the first four. OrNot is A or not B, since only v = 2 gives
    // 0.
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(gate_kind_name(row.kind)));
        Builder b;
        NetId a = b.input("a"), bb = b.input("b"), s = b.input("s");
        b.output("y", b.gate(row.kind, a, bb, s));
        NetlistSim sim(b.n);
        std::string y;
        for (int v = 0; v < 8; ++v) {
            // Ports 0..2 are a, b and s, and port 3 is y. y is read straight after setting, with
            // no clock run, so the gate must settle on set_input.
            sim.set_input(0, v & 1);
            sim.set_input(1, v & 2);
            sim.set_input(2, v & 4);
            y += sim.port_level(3) ? '1' : '0';
        }
        EXPECT_EQ(y, row.y);
    }
}

TEST(NetlistSim, CounterCountsOnRisingEdges) {
    // Two-bit synchronous counter: q0 ^= 1, q1 ^= q0.
    Builder b;
    NetId clk = b.clock();
    NetId q0 = b.flip_flop(GateKind::DffP, clk);
    NetId q1 = b.flip_flop(GateKind::DffP, clk);
    b.connect_d(q0, b.gate(GateKind::Not, q0));
    b.connect_d(q1, b.gate(GateKind::Xor, q1, q0));
    b.output("q0", q0);
    b.output("q1", q1);
    NetlistSim sim(b.n);
    // A second simulator traces q1 from the same start, since port_trace moves the first one on.
    NetlistSim sim1(b.n);
    // Half periods: rise, fall, rise, ... A rise changes the count; a fall does not.
    EXPECT_EQ(port_trace(sim, 1, 10), "1100110011");
    // The count after each half period is 1,1,2,2,3,3,0,0,1,1; its low and high bits give the two
    // strings.
    EXPECT_EQ(port_trace(sim1, 2, 10), "0011110000");
}

TEST(NetlistSim, FallingEdgeFlipFlopWaitsForTheFall) {
    Builder b;
    NetId clk = b.clock();
    NetId q = b.flip_flop(GateKind::DffN, clk);
    b.connect_d(q, b.gate(GateKind::Not, q));
    b.output("q", q);
    NetlistSim sim(b.n);
    // The first half period is a rise and leaves q at 0; the fall after it sets q, so the toggling
    // trails by one half period.
    EXPECT_EQ(port_trace(sim, 1, 8), "01100110");
}

TEST(NetlistSim, FlipFlopsTakeTheirInputsAtOnce) {
    // A three-stage shift register moves a bit one stage per edge, not through all of them.
    Builder b;
    NetId clk = b.clock();
    NetId in = b.input("in");
    NetId s0 = b.flip_flop(GateKind::DffP, clk);
    NetId s1 = b.flip_flop(GateKind::DffP, clk);
    NetId s2 = b.flip_flop(GateKind::DffP, clk);
    b.connect_d(s0, in);
    b.connect_d(s1, s0);
    b.connect_d(s2, s1);
    b.output("s2", s2);
    NetlistSim sim(b.n);
    // Port 1 is in. It is held high across one rise and one fall, so s0 takes the 1 on the first
    // rise only.
    sim.set_input(1, true);
    sim.run_half_periods(2);
    sim.set_input(1, false);
    // The 1 entered on the first rise; it reaches s2 on the third rise (half period 5 from the start).
    EXPECT_EQ(port_trace(sim, 2, 8), "00110000");
}

// One flip-flop starts at 1, one at 0 and one has no initial value; each is fed the opposite
// constant so the first edge shows up.
TEST(NetlistSim, InitialValuesHoldUntilTheFirstEdge) {
    Builder b;
    NetId clk = b.clock();
    NetId one = b.flip_flop(GateKind::DffP, clk, true);
    NetId zero = b.flip_flop(GateKind::DffP, clk, false);
    NetId plain = b.flip_flop(GateKind::DffP, clk);
    b.connect_d(one, b.gate(GateKind::Const0));
    b.connect_d(zero, b.gate(GateKind::Const1));
    b.connect_d(plain, b.gate(GateKind::Const1));
    b.output("one", one);
    b.output("zero", zero);
    b.output("plain", plain);
    NetlistSim sim(b.n);
    EXPECT_TRUE(sim.port_level(1));
    EXPECT_FALSE(sim.port_level(2));
    // A flip-flop with no initial value reads 0 before any edge.
    EXPECT_FALSE(sim.port_level(3));
    sim.run_half_periods(1);
    EXPECT_FALSE(sim.port_level(1));
    EXPECT_TRUE(sim.port_level(2));
    EXPECT_TRUE(sim.port_level(3));
}

TEST(NetlistSim, RippleCounterClocksEachStageFromThePreviousOne) {
    // Each stage toggles on the falling edge of the stage before it: a binary counter.
    Builder b;
    NetId clk = b.clock();
    NetId c = clk;
    std::vector<NetId> q;
    for (int i = 0; i < 3; ++i) {
        // Only the first stage uses the clock. Each later stage is clocked by the Q before it and
        // toggles when that Q falls from 1 to 0, i.e. on a carry.
        q.push_back(b.flip_flop(i == 0 ? GateKind::DffP : GateKind::DffN, c));
        b.connect_d(q.back(), b.gate(GateKind::Not, q.back()));
        b.output("q" + std::to_string(i), q.back());
        c = q.back();
    }
    NetlistSim sim(b.n);
    for (int count = 1; count <= 10; ++count) {
        // Two half periods are one full clock, so after count clocks the three bits read count
        // modulo 8, wrapping to 0 at 8.
        sim.run_half_periods(2);
        int value = (sim.port_level(1) ? 1 : 0) | (sim.port_level(2) ? 2 : 0) | (sim.port_level(3) ? 4 : 0);
        EXPECT_EQ(value, count % 8) << "after " << count << " clocks";
    }
}

TEST(NetlistSim, InputReachesAnOutputWithoutAClock) {
    Builder b;
    NetId sw = b.input("sw");
    b.output("led", b.gate(GateKind::Buf, sw));
    NetlistSim sim(b.n);
    // Before any set_input the switch reads 0, and the buffer passes that on.
    EXPECT_FALSE(sim.port_level(1));
    sim.set_input(0, true);
    EXPECT_TRUE(sim.port_level(1));
    sim.run_half_periods(5); // no clock: nothing happens
    EXPECT_TRUE(sim.port_level(1));
}

TEST(NetlistSim, GatedClockClocksThroughItsGate) {
    // The flip-flop's clock is clk AND enable: it counts only while enable is high.
    Builder b;
    NetId clk = b.clock();
    NetId enable = b.input("enable");
    NetId q = b.flip_flop(GateKind::DffP, b.gate(GateKind::And, clk, enable));
    b.connect_d(q, b.gate(GateKind::Not, q));
    b.output("q", q);
    NetlistSim sim(b.n);
    // With enable low the And output never rises, so q stays at its start value 0.
    sim.run_half_periods(6);
    EXPECT_FALSE(sim.port_level(2));
    // Enable goes high after an even number of half periods, while clk is low, so the And output
    // does not rise here; a change while clk was high would give an extra edge.
    sim.set_input(1, true);
    EXPECT_EQ(port_trace(sim, 2, 6), "110011");
}

TEST(NetlistSim, CountsGateEvaluations) {
    Builder b;
    NetId clk = b.clock();
    NetId q = b.flip_flop(GateKind::DffP, clk);
    b.connect_d(q, b.gate(GateKind::Not, b.gate(GateKind::Not, b.gate(GateKind::Not, q))));
    NetlistSim sim(b.n);
    // gates() counts the three inverters only, not the flip-flop.
    EXPECT_EQ(sim.gates(), 3u);
    uint64_t before = sim.gate_evaluations();
    // Ten half periods hold five rising edges. Each one flips q and costs three evaluations, 5 × 3
    // = 15, while the falls cost none.
    sim.run_half_periods(10);
    // Five rising edges change q, and only those settle the gates again.
    EXPECT_EQ(sim.gate_evaluations() - before, 15u);
}

TEST(NetlistSim, RefusesANetlistWithALoop) {
    Builder b;
    NetId a = b.input("a");
    NetId x = b.gate(GateKind::And, a, 0);
    // The And's second input becomes its own output, a one-gate loop the constructor must refuse.
    b.n.cells.back().inputs[1] = x;
    EXPECT_THROW(NetlistSim{b.n}, std::invalid_argument);
}

} // namespace
} // namespace jtagsim
