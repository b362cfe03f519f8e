/*
 * Reads a project's assignments through vendorsim's QuartusProject and folds them into one
 * PinAssignment per target port. A first pass takes the DEVICE global and the pin locations, then
 * orders placed ports ahead of the rest. A second pass fills I/O standard, slew and drive from
 * instance assignments. check_balls runs afterwards on the result and clears balls the package
 * lacks or that a port earlier in the list already holds.
 */
#include "hostkit/design/pin_assignments.h"

#include "platform/files.h"
#include "vendorsim/quartus_project.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <set>

namespace hostkit {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Finds a port by exact name or appends an empty one, so repeat assignments to a target update one
// entry and a later value replaces an earlier one.
PinAssignment& port_named(PinAssignments& result, const std::string& port) {
    for (PinAssignment& p : result.ports)
        if (p.port == port) return p;
    result.ports.push_back(PinAssignment{port, "", "", "", ""});
    return result.ports.back();
}

} // namespace

PinAssignments read_pin_assignments(std::string_view text, const std::string& file_name) {
    PinAssignments result;
    vendorsim::QuartusProject project;
    try {
        project.read_settings(std::string(text), file_name);
    } catch (const std::exception& e) {
        // The assignments made before the error stand, as when the vendor's shell stops at an error.
        result.warnings.push_back(fmt::format("{} (assignments after the error are left out)", e.what()));
    }
    using Kind = vendorsim::Assignment::Kind;
    for (const vendorsim::Assignment& a : project.assignments()) {
        if (a.kind == Kind::Global) {
            if (a.name == "DEVICE") result.device = a.value;
            continue;
        }
        if (a.to.empty()) continue;
        if (a.kind == Kind::Location) {
            // The value must start with PIN_ in any case and have something after it: "pin_v13"
            // gives ball "V13", while "PIN_" alone or "IOBANK_3" gives a warning.
            if (upper(a.value).rfind("PIN_", 0) != 0 || a.value.size() == 4) {
                result.warnings.push_back(fmt::format("{}: location {} of {} is not a pin (PIN_<ball>); {} "
                                                      "is left unplaced",
                                                      file_name, a.value, a.to, a.to));
                continue;
            }
            port_named(result, a.to).ball = upper(a.value.substr(4));
        }
    }
    // Placed ports first, in the order they were placed; the others after them.
    std::stable_partition(result.ports.begin(), result.ports.end(),
                          [](const PinAssignment& p) { return !p.ball.empty(); });
    // This pass runs after the partition, so a port that only has instance assignments is appended
    // behind every placed port.
    for (const vendorsim::Assignment& a : project.assignments()) {
        if (a.kind != Kind::Instance || a.to.empty()) continue;
        std::string PinAssignment::*field = nullptr;
        if (a.name == "IO_STANDARD") field = &PinAssignment::io_standard;
        if (a.name == "SLEW_RATE") field = &PinAssignment::slew_rate;
        if (a.name == "CURRENT_STRENGTH_NEW" || a.name == "CURRENT_STRENGTH")
            field = &PinAssignment::drive_strength;
        if (!field) continue;
        PinAssignment& port = port_named(result, a.to);
        // The newer name wins over the older one whatever their order.
        if (a.name == "CURRENT_STRENGTH" && !port.drive_strength.empty()) continue;
        port.*field = a.value;
    }
    return result;
}

void check_balls(PinAssignments& assignments, const std::vector<std::string>& balls,
                 const std::string& package) {
    std::set<std::string> known;
    for (const std::string& ball : balls)
        known.insert(upper(ball));
    std::map<std::string, std::string> taken; // ball -> port
    for (PinAssignment& p : assignments.ports) {
        if (p.ball.empty()) continue;
        // p.ball is already upper case from reading, and the package's balls are uppercased here,
        // so the match ignores case.
        if (!known.contains(p.ball)) {
            assignments.warnings.push_back(
                fmt::format("{} is assigned to ball {}, which the {} package does not have; it is left "
                            "unplaced",
                            p.port, p.ball, package));
            p.ball.clear();
            continue;
        }
        // Ports are checked in list order, placed ones in their placing order, so the first port
        // to take a ball keeps it; when emplace fails it leaves the existing owner in at.
        const auto [at, added] = taken.emplace(p.ball, p.port);
        if (!added) {
            assignments.warnings.push_back(fmt::format("ball {} is assigned to both {} and {}; {} keeps it "
                                                       "and {} is left unplaced",
                                                       p.ball, at->second, p.port, at->second, p.port));
            p.ball.clear();
        }
    }
}

const PinAssignment* PinAssignments::find(std::string_view port) const {
    for (const PinAssignment& p : ports)
        if (p.port == port) return &p;
    return nullptr;
}

const PinAssignment* PinAssignments::at_ball(std::string_view ball) const {
    const std::string wanted = upper(ball);
    for (const PinAssignment& p : ports)
        if (!p.ball.empty() && p.ball == wanted) return &p;
    return nullptr;
}

} // namespace hostkit
