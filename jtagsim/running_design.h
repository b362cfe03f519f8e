// The netlist a configured device runs, placed on the balls of its package and kept in step with the
// device's only sense of time, its TCK edges.
//
// Time base: each rising TCK edge stands for kVirtualTckPeriodNs of design time, so a design clocked at
// f Hz sees f / kVirtualTckHz clock periods per TCK edge, and the same scans always see the same levels.
// Simulating costs gate evaluations, and a fast clock on a large design would cost more per TCK edge than
// a server can spend while it answers a cable; the design then runs slowed down to
// kGateEvaluationsPerTck per edge. Every clock edge is still simulated, in order; only the design's time
// falls behind the JTAG time. slowdown() says by how much.
#pragma once

#include "jtagsim/arria_package.h"
#include "jtagsim/netlist_sim.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace jtagsim {

inline constexpr uint64_t kVirtualTckHz = 10'000'000;
inline constexpr uint64_t kVirtualTckPeriodNs = 1'000'000'000 / kVirtualTckHz;
inline constexpr uint64_t kGateEvaluationsPerTck = 64;

class RunningDesign {
public:
    // Ports on balls the package does not have are left unconnected (a bitstream for the same die in
    // another package), as the pin design does. Throws std::invalid_argument for an unsound netlist.
    RunningDesign(const Netlist& netlist, const ArriaPackage& package);

    // Runs the design up to `tck_edges` rising TCK edges after start-up; earlier times are ignored.
    void advance_to(uint64_t tck_edges);

    // What the design drives on each ball: the output port's level, nullopt for a ball it does not drive.
    std::optional<bool> output(int ball) const;
    // Whether the design has an input port on this ball (the clock included).
    bool reads(int ball) const { return ball >= 0 && input_port_[static_cast<size_t>(ball)] >= 0; }
    // The clock ball's level as the board's oscillator drives it now, nullopt for another ball.
    std::optional<bool> clock_level(int ball) const;
    // Sets the level an input ball sees (the clock ball ignores this: the oscillator drives it).
    void set_input(int ball, bool level);

    // Design clock periods per TCK edge as simulated, and as the clock frequency asks.
    double simulated_periods_per_tck() const;
    double requested_periods_per_tck() const;
    // How many times slower than its clock the design runs (1 when the simulation keeps up).
    double slowdown() const;

    const NetlistSim& sim() const { return sim_; }

private:
    uint64_t half_periods_at(uint64_t tck_edges) const;

    NetlistSim sim_;
    std::vector<int> output_port_; // per ball, the output port on it or -1
    std::vector<int> input_port_;  // per ball, the input port on it or -1
    int clock_ball_ = -1;
    // Half periods per TCK edge as the fraction rate_num_ / rate_den_.
    uint64_t rate_num_ = 0;
    uint64_t rate_den_ = 1;
    uint64_t half_periods_done_ = 0;
};

} // namespace jtagsim
