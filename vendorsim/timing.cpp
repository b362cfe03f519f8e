/*
 * Estimates timing from logic depth. Input pins other than the clock port, and flip-flop outputs,
 * start depth-0 arrivals. Each cell in the order combinational_order gives then takes, for each of
 * the two kinds, the deepest arrival among its inputs and adds one level. The deepest arrivals at
 * flip-flop first inputs and at output pins become the four TimingEstimate depths and their end
 * points. The TimingEstimate accessors turn depths into nanoseconds with fixed per-stage delays
 * times a factor taken from the speed-grade digit in the device name.
 */
#include "vendorsim/timing.h"

#include <algorithm>
#include <cctype>

namespace vendorsim {

using jtagsim::GateKind;
using jtagsim::PortDirection;

namespace {

// Base delays in nanoseconds before the grade factor; kClockNetworkMHz is in MHz.
constexpr double kClockToOutput = 0.24; // register clock to Q
constexpr double kSetup = 0.12;         // D before the clock edge
constexpr double kPerLevel = 0.41;      // one logic level and its routing
constexpr double kInputBuffer = 1.05;   // pin to the core
constexpr double kOutputBuffer = 4.20;  // core to pin, through the output buffer
constexpr double kHold = 0.35;
constexpr double kClockNetworkMHz = 500.0;

// Speed grade 3 is the fastest; each slower grade costs about a tenth more.
double grade_factor_of(const std::string& device_name) {
    // "EP2AGX45CU17C4" and "EP2AGX45CU17C4N": the grade is the last digit.
    const auto digit = std::find_if(device_name.rbegin(), device_name.rend(),
                                    [](unsigned char c) { return std::isdigit(c); });
    // The grade defaults to 4 when the name has no digit, and the last digit is used, so a
    // trailing letter as in "...C4N" is skipped.
    const int grade = digit == device_name.rend() ? 4 : *digit - '0';
    // Grade 3 gives 0.85, 4 gives 0.95 and 6 gives 1.15; digits outside 3 to 6 are clamped first.
    return 0.85 + 0.1 * (std::clamp(grade, 3, 6) - 3);
}

std::optional<double> scaled(std::optional<int> levels, double fixed, double factor) {
    if (!levels) {
        return std::nullopt;
    }
    // For example, 2 levels at grade 4 for a register path give (0.24 + 0.12 + 2 * 0.41) * 0.95 =
    // 1.121 ns.
    return (fixed + *levels * kPerLevel) * factor;
}

// A path arriving at a net: its depth in levels and where it started (a port or a flip-flop).
struct Arrival {
    int levels = -1; // -1: no such path arrives
    std::string start;
};

void keep_max(std::optional<int>& target, PathEnds& ends, const Arrival& arrival, const std::string& end) {
    // Only a strictly deeper arrival replaces the kept one, so on a tie the first path found keeps
    // its end points.
    if (arrival.levels >= 0 && (!target || arrival.levels > *target)) {
        target = arrival.levels;
        ends = {arrival.start, end};
    }
}

// A register is known by the net it drives, as the synthesizer named it.
std::string register_name(const jtagsim::Netlist& netlist, size_t cell) {
    const auto output = netlist.cells[cell].output;
    if (output < netlist.nets.size() && !netlist.nets[output].empty()) {
        return netlist.nets[output];
    }
    // Fallback for a register whose output net is out of range or unnamed.
    return "register" + std::to_string(cell);
}

} // namespace

std::optional<double> TimingEstimate::register_delay_ns() const {
    return scaled(register_levels, kClockToOutput + kSetup, grade_factor);
}

std::optional<double> TimingEstimate::fmax_mhz() const {
    const auto delay = register_delay_ns();
    // Continuing the 1.121 ns example: 1000 / 1.121 is about 892 MHz. There is no value when no
    // register-to-register path exists.
    return delay ? std::optional<double>(1000.0 / *delay) : std::nullopt;
}

double TimingEstimate::restricted_fmax_mhz() const {
    // At grade 4 this is 500 / 0.95, about 526 MHz, whatever the design's depth.
    return kClockNetworkMHz / grade_factor;
}

std::optional<double> TimingEstimate::tsu_ns() const {
    return scaled(input_levels, kInputBuffer + kSetup, grade_factor);
}

std::optional<double> TimingEstimate::th_ns() const {
    // Hold is the scaled hold margin minus the input path without setup. One level at grade 4
    // gives 0.3325 - 1.387 = about -1.05 ns.
    return input_levels ? std::optional<double>(kHold * grade_factor -
                                                *scaled(input_levels, kInputBuffer, grade_factor))
                        : std::nullopt;
}

std::optional<double> TimingEstimate::tco_ns() const {
    return scaled(output_levels, kClockToOutput + kOutputBuffer, grade_factor);
}

std::optional<double> TimingEstimate::tpd_ns() const {
    return scaled(through_levels, kInputBuffer + kOutputBuffer, grade_factor);
}

TimingEstimate estimate_timing(const jtagsim::Netlist& netlist, const std::string& device_name) {
    TimingEstimate estimate;
    estimate.grade_factor = grade_factor_of(device_name);
    // The deepest paths since an input pin and since a register, per net.
    std::vector<Arrival> from_input(netlist.nets.size());
    std::vector<Arrival> from_register(netlist.nets.size());
    // The clock pin is skipped so paths fed by the clock are not counted as data inputs.
    for (size_t i = 0; i < netlist.ports.size(); ++i) {
        const auto& port = netlist.ports[i];
        if (port.direction == PortDirection::Input && port.net < from_input.size() &&
            netlist.clock_port != i) {
            from_input[port.net] = {0, port.name};
        }
    }
    for (size_t i = 0; i < netlist.cells.size(); ++i) {
        const auto& cell = netlist.cells[i];
        if (jtagsim::is_flip_flop(cell.kind) && cell.output < from_register.size()) {
            from_register[cell.output] = {0, register_name(netlist, i)};
        }
    }
    // Each cell's inputs must already carry their final arrivals when it is visited; the header
    // says a combinational loop throws here.
    for (const uint32_t index : netlist.combinational_order()) {
        const auto& cell = netlist.cells[index];
        // A buffer passes its depth through unchanged, so chains of buffers add no levels.
        const int cost = cell.kind == GateKind::Buf ? 0 : 1;
        const Arrival* input = nullptr;
        const Arrival* registered = nullptr;
        for (int i = 0; i < jtagsim::gate_input_count(cell.kind); ++i) {
            const Arrival& a = from_input[cell.inputs[i]];
            const Arrival& r = from_register[cell.inputs[i]];
            if (a.levels >= 0 && (!input || a.levels > input->levels)) input = &a;
            if (r.levels >= 0 && (!registered || r.levels > registered->levels)) registered = &r;
        }
        // A net reached by no path of a kind is reset to -1, so it drops out of that kind's
        // maximum.
        from_input[cell.output] = input ? Arrival{input->levels + cost, input->start} : Arrival{};
        from_register[cell.output] =
            registered ? Arrival{registered->levels + cost, registered->start} : Arrival{};
    }
    for (size_t i = 0; i < netlist.cells.size(); ++i) {
        const auto& cell = netlist.cells[i];
        if (jtagsim::is_flip_flop(cell.kind)) {
            const std::string name = register_name(netlist, i);
            // Only a flip-flop's first input is treated as the end of a path into that register.
            keep_max(estimate.register_levels, estimate.register_path, from_register[cell.inputs[0]], name);
            keep_max(estimate.input_levels, estimate.input_path, from_input[cell.inputs[0]], name);
        }
    }
    for (const auto& port : netlist.ports) {
        if (port.direction == PortDirection::Output) {
            // A register driving an output pin gives a tco path, and an input pin reaching the
            // same pin gives a tpd path.
            keep_max(estimate.output_levels, estimate.output_path, from_register[port.net], port.name);
            keep_max(estimate.through_levels, estimate.through_path, from_input[port.net], port.name);
        }
    }
    return estimate;
}

} // namespace vendorsim
