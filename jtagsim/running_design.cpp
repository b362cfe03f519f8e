/*
 * Places a netlist's ports on package balls and paces its simulation by TCK edges. The constructor
 * fills two per-ball tables, where -1 means no port, and picks the rate as a fraction of half
 * periods per edge. advance_to turns an edge count into a total of half periods through that
 * fraction and runs only the difference from what was already run. The accessors look balls up in
 * those tables.
 */
#include "jtagsim/running_design.h"

#include <algorithm>

namespace jtagsim {

RunningDesign::RunningDesign(const Netlist& netlist, const ArriaPackage& package)
    : sim_(netlist), output_port_(package.balls.size(), -1), input_port_(package.balls.size(), -1) {
    const auto& ports = sim_.netlist().ports;
    for (size_t p = 0; p < ports.size(); ++p) {
        int ball = package.ball_index(ports[p].ball);
        if (ball < 0) continue;
        // Every port that is not an output, the clock included, goes into the input table.
        auto& slot = ports[p].direction == PortDirection::Output ? output_port_ : input_port_;
        slot[static_cast<size_t>(ball)] = static_cast<int>(p);
        if (sim_.netlist().clock_port == p) clock_ball_ = ball;
    }
    if (sim_.netlist().clock_port) {
        // Half periods per TCK edge: 2 f / kVirtualTckHz, or what the budget allows, whichever is less.
        uint64_t gates = std::max<uint64_t>(1, sim_.gates());
        uint64_t hz = sim_.netlist().clock_hz;
        // Compared as f × gates against budget × kVirtualTckHz in 128 bits, so no division is
        // needed. A 100 MHz clock on 10 gates puts 1e9 against 6.4e8, so the rate becomes 128/10 =
        // 12.8 half periods per edge instead of 20.
        if (static_cast<unsigned __int128>(hz) * gates <=
            static_cast<unsigned __int128>(kGateEvaluationsPerTck) * kVirtualTckHz) {
            rate_num_ = 2 * hz;
            rate_den_ = kVirtualTckHz;
        } else {
            rate_num_ = 2 * kGateEvaluationsPerTck;
            rate_den_ = gates;
        }
    }
}

uint64_t RunningDesign::half_periods_at(uint64_t tck_edges) const {
    // The product is taken on the running total and floored, so remainders carry over: at 128/10,
    // edge 1 gives 12 and edge 2 gives 25.
    return static_cast<uint64_t>(static_cast<unsigned __int128>(tck_edges) * rate_num_ / rate_den_);
}

void RunningDesign::advance_to(uint64_t tck_edges) {
    uint64_t target = half_periods_at(tck_edges);
    if (target <= half_periods_done_) return;
    sim_.run_half_periods(target - half_periods_done_);
    half_periods_done_ = target;
}

std::optional<bool> RunningDesign::output(int ball) const {
    if (ball < 0 || output_port_[static_cast<size_t>(ball)] < 0) return std::nullopt;
    return sim_.port_level(static_cast<size_t>(output_port_[static_cast<size_t>(ball)]));
}

std::optional<bool> RunningDesign::clock_level(int ball) const {
    if (ball < 0 || ball != clock_ball_) return std::nullopt;
    return sim_.port_level(static_cast<size_t>(input_port_[static_cast<size_t>(ball)]));
}

void RunningDesign::set_input(int ball, bool level) {
    if (!reads(ball) || ball == clock_ball_) return;
    sim_.set_input(static_cast<size_t>(input_port_[static_cast<size_t>(ball)]), level);
}

double RunningDesign::simulated_periods_per_tck() const {
    return static_cast<double>(rate_num_) / 2.0 / static_cast<double>(rate_den_);
}

double RunningDesign::requested_periods_per_tck() const {
    if (!sim_.netlist().clock_port) return 0;
    return static_cast<double>(sim_.netlist().clock_hz) / static_cast<double>(kVirtualTckHz);
}

double RunningDesign::slowdown() const {
    if (rate_num_ == 0) return 1; // no clock: nothing to fall behind
    return requested_periods_per_tck() / simulated_periods_per_tck();
}

} // namespace jtagsim
