#include "vendorsim/timing.h"

#include <algorithm>
#include <cctype>

namespace vendorsim {

using jtagsim::GateKind;
using jtagsim::PortDirection;

namespace {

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
    const int grade = digit == device_name.rend() ? 4 : *digit - '0';
    return 0.85 + 0.1 * (std::clamp(grade, 3, 6) - 3);
}

std::optional<double> scaled(std::optional<int> levels, double fixed, double factor) {
    if (!levels) {
        return std::nullopt;
    }
    return (fixed + *levels * kPerLevel) * factor;
}

void keep_max(std::optional<int>& target, int value) {
    if (value >= 0 && (!target || value > *target)) {
        target = value;
    }
}

} // namespace

std::optional<double> TimingEstimate::register_delay_ns() const {
    return scaled(register_levels, kClockToOutput + kSetup, grade_factor);
}

std::optional<double> TimingEstimate::fmax_mhz() const {
    const auto delay = register_delay_ns();
    return delay ? std::optional<double>(1000.0 / *delay) : std::nullopt;
}

double TimingEstimate::restricted_fmax_mhz() const {
    return kClockNetworkMHz / grade_factor;
}

std::optional<double> TimingEstimate::tsu_ns() const {
    return scaled(input_levels, kInputBuffer + kSetup, grade_factor);
}

std::optional<double> TimingEstimate::th_ns() const {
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
    // Levels since an input pin and since a register, per net; -1 where no such path arrives.
    std::vector<int> from_input(netlist.nets.size(), -1);
    std::vector<int> from_register(netlist.nets.size(), -1);
    for (size_t i = 0; i < netlist.ports.size(); ++i) {
        const auto& port = netlist.ports[i];
        if (port.direction == PortDirection::Input && port.net < from_input.size() &&
            netlist.clock_port != i) {
            from_input[port.net] = 0;
        }
    }
    for (const auto& cell : netlist.cells) {
        if (jtagsim::is_flip_flop(cell.kind) && cell.output < from_register.size()) {
            from_register[cell.output] = 0;
        }
    }
    for (const uint32_t index : netlist.combinational_order()) {
        const auto& cell = netlist.cells[index];
        const int cost = cell.kind == GateKind::Buf ? 0 : 1;
        int input = -1;
        int registered = -1;
        for (int i = 0; i < jtagsim::gate_input_count(cell.kind); ++i) {
            input = std::max(input, from_input[cell.inputs[i]]);
            registered = std::max(registered, from_register[cell.inputs[i]]);
        }
        from_input[cell.output] = input < 0 ? -1 : input + cost;
        from_register[cell.output] = registered < 0 ? -1 : registered + cost;
    }
    for (const auto& cell : netlist.cells) {
        if (jtagsim::is_flip_flop(cell.kind)) {
            keep_max(estimate.register_levels, from_register[cell.inputs[0]]);
            keep_max(estimate.input_levels, from_input[cell.inputs[0]]);
        }
    }
    for (const auto& port : netlist.ports) {
        if (port.direction == PortDirection::Output) {
            keep_max(estimate.output_levels, from_register[port.net]);
            keep_max(estimate.through_levels, from_input[port.net]);
        }
    }
    return estimate;
}

} // namespace vendorsim
