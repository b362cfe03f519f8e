/*
 * Turns a project's clock requirement into a period in nanoseconds. read_sdc_clock runs an SDC
 * text in a fresh Tcl interpreter: create_clock stores the first clock in an SdcState passed as
 * client data, collection commands return their pattern, and the listed constraint commands do
 * nothing. An interpreter error becomes std::invalid_argument carrying the file name and line.
 * project_clock tries the --sdc file, then SDC_FILE, then FMAX_REQUIREMENT, and parses the last of
 * these with period_from_requirement.
 */
#include "vendorsim/clock_constraint.h"

#include "vendorsim/console.h"
#include "vendorsim/quartus_project.h"

#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tcl.h>

namespace vendorsim {

namespace fs = std::filesystem;

namespace {

// Lives on read_sdc_clock's stack for one evaluation; create_clock reaches it through its client
// data.
struct SdcState {
    std::optional<ClockConstraint> clock;
    std::string file_name;
};

// create_clock -period NS [-name N] [-waveform {..}] [TARGETS]
int cmd_create_clock(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    // `data` is the SdcState registered in read_sdc_clock.
    auto& state = *static_cast<SdcState*>(data);
    ClockConstraint clock;
    clock.source = state.file_name;
    for (int i = 1; i < objc; ++i) {
        const std::string word = Tcl_GetString(objv[i]);
        // An option takes its value only when one follows. A trailing "-period" with nothing after
        // it falls to the last branch and becomes the target.
        if ((word == "-period" || word == "-name" || word == "-waveform") && i + 1 < objc) {
            const std::string value = Tcl_GetString(objv[++i]);
            if (word == "-period") {
                // Uses the same parser as FMAX_REQUIREMENT, so "-period 20" and "-period {50 MHz}"
                // both give 20 ns.
                const auto period = period_from_requirement(value);
                if (!period) {
                    Tcl_SetObjResult(interp,
                                     Tcl_NewStringObj(("create_clock: bad period " + value).c_str(), -1));
                    return TCL_ERROR;
                }
                clock.period_ns = *period;
            } else if (word == "-name" && clock.target.empty()) {
                clock.target = value;
            }
        } else if (word == "-add") {
            continue;
        } else {
            // get_ports returns its pattern, so "[get_ports clk]" arrives here as "clk". With
            // several bare words, the last one wins.
            clock.target = word; // the port list, from get_ports
        }
    }
    // period_ns stays 0 when no -period was given.
    if (clock.period_ns <= 0) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("create_clock: -period is required", -1));
        return TCL_ERROR;
    }
    // A later create_clock is still checked and can fail the read, but only the first clock is
    // kept.
    if (!state.clock) {
        state.clock = clock;
    }
    return TCL_OK;
}

// get_ports/get_pins PATTERN: the pattern itself stands for what it matches.
int cmd_get_collection(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    // Answers the last argument, so options before the pattern are passed over. With no argument,
    // the result stays empty.
    if (objc >= 2) {
        Tcl_SetObjResult(interp, objv[objc - 1]);
    }
    return TCL_OK;
}

// Constraints the stand-in does not model are accepted and have no effect.
int cmd_ignored(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) {
    return TCL_OK;
}

} // namespace

// Reads the first two whitespace-separated words; anything after them is ignored. Text trailing
// the number serves as the unit, so "20000ps" gives 20 ns. Trailing text together with a second
// word gives nullopt. Example: "50 MHz" gives value 50 and unit "mhz", so 1000 / 50 = 20 ns.
std::optional<double> period_from_requirement(const std::string& text) {
    std::stringstream words(text);
    std::string number;
    std::string unit;
    words >> number >> unit;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Rejects empty or non-numeric text and zero or negative values, so the divisions below never
    // divide by zero.
    if (error != std::errc() || value <= 0) {
        return std::nullopt;
    }
    std::string rest(end, static_cast<const char*>(number.data() + number.size()));
    if (unit.empty()) {
        unit = rest;
    } else if (!rest.empty()) {
        return std::nullopt;
    }
    // Units compare case-insensitively: "MHz", "mhz" and "MHZ" all match.
    for (char& c : unit) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (unit.empty() || unit == "ns") {
        return value;
    }
    if (unit == "mhz") {
        return 1000.0 / value;
    }
    // For example, 50000 kHz gives 1000000 / 50000 = 20 ns.
    if (unit == "khz") {
        return 1000000.0 / value;
    }
    if (unit == "ps") {
        return value / 1000.0;
    }
    return std::nullopt;
}

std::optional<ClockConstraint> read_sdc_clock(const std::string& text, const std::string& file_name) {
    SdcState state;
    state.file_name = file_name;
    Tcl_Interp* interp = Tcl_CreateInterp();
    // Removes the commands that reach files or other processes, so the script can only compute and
    // call the commands registered below.
    Tcl_MakeSafe(interp);
    // &state outlives the interpreter, which is deleted before this function returns.
    Tcl_CreateObjCommand(interp, "create_clock", cmd_create_clock, &state, nullptr);
    for (const char* name : {"get_ports", "get_pins", "get_clocks", "get_registers", "get_keepers"}) {
        Tcl_CreateObjCommand(interp, name, cmd_get_collection, nullptr, nullptr);
    }
    // Any command not registered here or built in, such as a pin assignment, raises a Tcl error,
    // and the read throws.
    for (const char* name :
         {"derive_clock_uncertainty", "derive_pll_clocks", "set_input_delay", "set_output_delay",
          "set_false_path", "set_multicycle_path", "set_clock_groups", "set_max_delay", "set_min_delay",
          "create_generated_clock", "set_clock_uncertainty"}) {
        Tcl_CreateObjCommand(interp, name, cmd_ignored, nullptr, nullptr);
    }
    std::string script = text;
    // Without this, CRLF line ends would leave "\r" on the last word of each line, for example
    // "clk\r".
    std::erase(script, '\r');
    const int status = Tcl_Eval(interp, script.c_str());
    // Both the message and the line belong to the interpreter, so they are copied before it is
    // deleted.
    const std::string message = Tcl_GetStringResult(interp);
    const int line = Tcl_GetErrorLine(interp);
    Tcl_DeleteInterp(interp);
    if (status != TCL_OK) {
        throw std::invalid_argument(fmt::format("{} line {}: {}", file_name, line, message));
    }
    // nullopt when the script ran without any create_clock.
    return state.clock;
}

std::optional<ClockConstraint> project_clock(const QuartusProject& project, const std::string& sdc_file,
                                             Console& console) {
    std::vector<std::string> candidates;
    // The --sdc file comes first, so it takes precedence over SDC_FILE.
    if (!sdc_file.empty()) {
        candidates.push_back(sdc_file);
    }
    if (const auto assigned = project.global("SDC_FILE")) {
        candidates.push_back(*assigned);
    }
    for (const std::string& candidate : candidates) {
        const fs::path path = fs::path(project.folder()) / candidate;
        std::ifstream file(path, std::ios::binary);
        // A missing or unreadable file is skipped without a warning.
        if (!file) {
            continue;
        }
        std::stringstream text;
        text << file.rdbuf();
        try {
            // A file that runs cleanly but creates no clock falls through to the next candidate,
            // then to FMAX_REQUIREMENT.
            if (auto clock = read_sdc_clock(text.str(), candidate)) {
                return clock;
            }
        } catch (const std::invalid_argument& e) {
            console.warning(fmt::format("Ignored the timing constraints file: {}", e.what()));
        }
    }
    if (const auto requirement = project.global("FMAX_REQUIREMENT")) {
        if (const auto period = period_from_requirement(*requirement)) {
            // Empty target: the assignment names no port.
            return ClockConstraint{"", *period, kFmaxRequirementSource};
        }
        console.warning(
            fmt::format("Ignored FMAX_REQUIREMENT \"{}\": not a frequency or period", *requirement));
    }
    return std::nullopt;
}

} // namespace vendorsim
