// Timing estimated from the netlist's logic depth: every gate on a path adds one level (a buffer adds
// none), and each level costs a fixed delay scaled by the part's speed grade (grade 3 is fastest).
// From the depths come the register-to-register delay (fmax), the input-to-register setup (tsu), the
// register-to-output delay (tco) and the input-to-output delay (tpd).
#pragma once

#include "jtagsim/netlist.h"

#include <optional>
#include <string>

namespace vendorsim {

// Where a worst path starts and ends: a pin's name, or a register named after the net it drives.
struct PathEnds {
    std::string from, to;
};

struct TimingEstimate {
    std::optional<int> register_levels; // between two flip-flops
    std::optional<int> input_levels;    // input pin to a flip-flop
    std::optional<int> output_levels;   // flip-flop to an output pin
    std::optional<int> through_levels;  // input pin straight to an output pin
    // The end points of the deepest path of each kind (set with its levels).
    PathEnds register_path, input_path, output_path, through_path;

    double grade_factor = 1.0;
    std::optional<double> register_delay_ns() const;
    std::optional<double> fmax_mhz() const;
    // The clock network's limit, which caps the fmax the design can be clocked at.
    double restricted_fmax_mhz() const;
    std::optional<double> tsu_ns() const;
    std::optional<double> th_ns() const;
    std::optional<double> tco_ns() const;
    std::optional<double> tpd_ns() const;
};

// Throws std::invalid_argument for a netlist with a combinational loop.
TimingEstimate estimate_timing(const jtagsim::Netlist& netlist, const std::string& device_name);

} // namespace vendorsim
