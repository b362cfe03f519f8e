/*
 * Implements the steps the compile tools share: parsing the command line into ToolArgs, and
 * loading the project, device, EDIF netlist and clock constraint into a CompileInput. It places
 * ports and picks the clock, counts resources, and writes the summary rows and the equations text.
 * A tool calls parse_tool_args, then load_design, then place_design. place_design fills the port
 * balls and the netlist's clock_port and clock_hz, which count_resources and equations_text read
 * afterwards. Failures are reported with console.error and returned as nullopt or false.
 */
#include "vendorsim/compile.h"

#include "vendorsim/console.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <set>
#include <sstream>

namespace vendorsim {

namespace fs = std::filesystem;
using jtagsim::GateKind;
using jtagsim::NetId;
using jtagsim::Netlist;
using jtagsim::PortDirection;

namespace {

std::string upper(std::string text) {
    // Casting through unsigned char keeps bytes above 127 from reaching toupper as negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Constants and buffers are not counted as logic functions, so they take no logic element.
bool is_combinational(GateKind kind) {
    return !jtagsim::is_flip_flop(kind) && kind != GateKind::Const0 && kind != GateKind::Const1 &&
           kind != GateKind::Buf;
}

} // namespace

std::optional<ToolArgs> parse_tool_args(const ToolRun& run, Console& console,
                                        std::initializer_list<const char*> known_flags) {
    ToolArgs args;
    for (const std::string& arg : run.args) {
        // The name before the first '=' is upper-cased, and the value keeps any further '='.
        // Example: "--set=fmax_requirement=50 MHz" gives settings["FMAX_REQUIREMENT"] = "50 MHz".
        // A repeated name keeps its last value.
        if (arg.starts_with("--set=")) {
            const std::string setting = arg.substr(6);
            const auto eq = setting.find('=');
            // eq == 0 rejects an empty name, as in "--set==x".
            if (eq == std::string::npos || eq == 0) {
                console.error(fmt::format("Option {} needs the form --set=NAME=VALUE", arg));
                return std::nullopt;
            }
            args.settings[upper(setting.substr(0, eq))] = setting.substr(eq + 1);
        } else if (arg.starts_with("--sdc=")) {
            args.sdc = arg.substr(6);
        } else if (arg.starts_with("-")) {
            // The name is compared without its "=value" part, so a known "--x" also accepts
            // "--x=3". An unknown option is only warned about and never fails the parse.
            const std::string name = arg.substr(0, arg.find('='));
            if (std::find_if(known_flags.begin(), known_flags.end(),
                             [&](const char* f) { return name == f; }) == known_flags.end()) {
                console.warning(fmt::format("Ignored the option {}: this stand-in does not model it", arg));
            }
        } else if (args.project.empty()) {
            args.project = arg;
        } else {
            console.error(
                fmt::format("More than one project named on the command line: {} and {}", args.project, arg));
            return std::nullopt;
        }
    }
    if (args.project.empty()) {
        console.error(fmt::format("{} needs the name of a project", run.program));
        return std::nullopt;
    }
    // Drops a ".qpf" ending in any case: "blinky.QPF" becomes "blinky". The size check keeps a
    // bare ".qpf" as it is.
    if (args.project.size() > 4 && upper(args.project.substr(args.project.size() - 4)) == ".QPF") {
        args.project.resize(args.project.size() - 4);
    }
    return args;
}

// Stops at the first failure, after one error line. The project is opened from the current working
// directory.
std::optional<CompileInput> load_design(const ToolArgs& args, Console& console) {
    CompileInput input;
    try {
        input.project = QuartusProject::open(fs::current_path().string(), args.project);
    } catch (const std::exception& e) {
        console.error(fmt::format("Can't open project {}: {}", args.project, e.what()));
        return std::nullopt;
    }
    const QuartusProject& project = input.project;
    const auto device = project.global("DEVICE");
    // A missing DEVICE and "AUTO" in any case are both rejected.
    if (!device || upper(*device) == "AUTO") {
        console.error("No device is assigned: set the DEVICE assignment to an Arria II GX part");
        return std::nullopt;
    }
    try {
        // device_target throws for parts it does not know; its message is shown unchanged.
        input.device = device_target(*device);
    } catch (const std::exception& e) {
        console.error(e.what());
        return std::nullopt;
    }
    const auto edif = project.global("EDIF_FILE");
    if (!edif) {
        console.error("No design file is assigned: set the EDIF_FILE assignment to the synthesized netlist");
        return std::nullopt;
    }
    // EDIF_FILE is resolved against the project folder, not the working directory.
    const fs::path edif_path = fs::path(project.folder()) / *edif;
    std::ifstream file(edif_path, std::ios::binary);
    if (!file) {
        console.error(fmt::format("Can't open EDIF file {}", edif_path.string()));
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    try {
        input.design = read_edif(text.str());
    } catch (const std::exception& e) {
        console.error(fmt::format("{}: {}", edif_path.filename().string(), e.what()));
        return std::nullopt;
    }
    // The entity defaults to the revision name and is compared case-insensitively with the EDIF
    // top cell.
    const std::string top = project.global("TOP_LEVEL_ENTITY").value_or(project.revision());
    if (upper(top) != upper(input.design.top)) {
        console.error(fmt::format("Top-level design entity \"{}\" is undefined: {} defines \"{}\"", top,
                                  edif_path.filename().string(), input.design.top));
        return std::nullopt;
    }
    console.info(fmt::format("Read EDIF netlist {}: top-level entity \"{}\", {} cells, {} nets",
                             edif_path.filename().string(), input.design.top,
                             input.design.netlist.cells.size(), input.design.netlist.nets.size()));
    // A missing clock constraint is not an error here; place_design falls back to
    // kDefaultClockMHz.
    input.clock = project_clock(project, args.sdc, console);
    return input;
}

bool require_step(const QuartusProject& project, const std::string& extension, const std::string& step,
                  Console& console) {
    // Only the file's existence is checked; its contents are not read.
    if (fs::exists(project.path(extension))) {
        return true;
    }
    console.error(fmt::format("Run {} with top-level entity name \"{}\" first: {} does not exist", step,
                              project.revision(), fs::path(project.path(extension)).filename().string()));
    return false;
}

// Runs three passes: ports with a location assignment, then the remaining ports, then the clock.
// An error in the first pass stops the function before the unassigned ports are placed.
bool place_design(CompileInput& input, Console& console, bool quiet) {
    Netlist& netlist = input.design.netlist;
    const DeviceTarget& device = input.device;
    std::set<std::string> used;
    std::vector<size_t> unplaced;
    bool ok = true;
    // Every assigned port is checked, so all bad assignments are reported before the function
    // returns false.
    for (size_t i = 0; i < netlist.ports.size(); ++i) {
        auto& port = netlist.ports[i];
        const auto location = input.project.location_of(port.name);
        if (!location) {
            unplaced.push_back(i);
            continue;
        }
        std::string ball = upper(*location);
        // "PIN_A5", "pin_a5" and "a5" all become "A5".
        if (ball.starts_with("PIN_")) {
            ball = ball.substr(4);
        }
        if (!device.is_io_ball(ball)) {
            console.error(fmt::format("Can't place pin {} at location {}: {} has no user I/O ball {}",
                                      port.name, *location, device.package, ball));
            ok = false;
        } else if (port.direction == PortDirection::Output && !device.can_drive(ball)) {
            console.error(fmt::format("Can't place output pin {} at location {}: the ball is input-only",
                                      port.name, *location));
            ok = false;
        } else if (!used.insert(ball).second) {
            console.error(
                fmt::format("Can't place pin {} at location {}: the location is used by another pin",
                            port.name, *location));
            ok = false;
        }
        port.ball = ball;
    }
    if (!ok) {
        return false;
    }
    if (!unplaced.empty() && !quiet) {
        console.warning(fmt::format("No exact pin location assignment(s) for {} pins of {} total pins",
                                    unplaced.size(), netlist.ports.size()));
    }
    // `next` is not reset between ports, so io_balls are handed out in listed order and the search
    // never moves back. Inputs may take any free ball; outputs take only balls that can_drive.
    auto next = device.io_balls.begin();
    for (const size_t i : unplaced) {
        auto& port = netlist.ports[i];
        next = std::find_if(next, device.io_balls.end(), [&](const std::string& ball) {
            return !used.count(ball) && (port.direction == PortDirection::Input || device.can_drive(ball));
        });
        if (next == device.io_balls.end()) {
            console.error(
                fmt::format("Can't fit design in device: {} pins need more than the {} user I/O pins "
                            "of {}",
                            netlist.ports.size(), device.io_balls.size(), device.name));
            return false;
        }
        port.ball = *next;
        used.insert(*next);
        if (!quiet) {
            console.info(fmt::format("Pin {} placed at location PIN_{}", port.name, port.ball), 1);
        }
    }
    // The clock: the input whose net clocks flip-flops.
    std::set<size_t> clocks;
    for (const auto& cell : netlist.cells) {
        if (!jtagsim::is_flip_flop(cell.kind)) {
            continue;
        }
        // inputs[1] is taken as the clock; it must be the net of an input port.
        const NetId clock_net = cell.inputs[1];
        const auto port = std::find_if(netlist.ports.begin(), netlist.ports.end(), [&](const auto& p) {
            return p.direction == PortDirection::Input && p.net == clock_net;
        });
        if (port == netlist.ports.end()) {
            console.error(
                fmt::format("Flip-flop clocked by logic ({}): only clocks from input pins are supported",
                            clock_net < netlist.nets.size() && !netlist.nets[clock_net].empty()
                                ? netlist.nets[clock_net]
                                : fmt::format("net {}", clock_net)));
            return false;
        }
        // Stores the port index, so many flip-flops on one clock give a single entry.
        clocks.insert(static_cast<size_t>(port - netlist.ports.begin()));
    }
    if (clocks.size() > 1) {
        console.error(
            fmt::format("The design has {} clocks; the device runs designs with one clock", clocks.size()));
        return false;
    }
    if (clocks.empty()) {
        // A design without flip-flops has no clock, and clock_port and clock_hz are left as they
        // were.
        return true;
    }
    netlist.clock_port = *clocks.begin();
    const std::string& clock_name = netlist.ports[*netlist.clock_port].name;
    double mhz = kDefaultClockMHz;
    if (input.clock) {
        mhz = input.clock->mhz();
    } else if (!quiet) {
        console.warning(fmt::format("No clock requirement for {}: assuming {:.0f} MHz", clock_name, mhz));
    }
    // Example: a 20 ns constraint gives 50 MHz, and llround makes that exactly 50000000 Hz, not
    // 49999999 from rounding error.
    netlist.clock_hz = static_cast<uint64_t>(std::llround(mhz * 1e6));
    // quiet skips only the summary line; the clock has already been set.
    if (quiet) {
        return true;
    }
    console.info(fmt::format("Clock {} at {} MHz drives {} registers", clock_name, mhz,
                             std::count_if(netlist.cells.begin(), netlist.cells.end(),
                                           [](const auto& c) { return jtagsim::is_flip_flop(c.kind); })));
    return true;
}

// Runs two passes. The first marks nets driven by combinational gates. The second pairs each
// flip-flop with the function on its D net. Example: one AND gate feeding two flip-flops gives 1
// function, 1 combinational_with_register and 1 register_only, so 2 logic elements.
ResourceUsage count_resources(const Netlist& netlist) {
    ResourceUsage usage;
    std::vector<bool> function_output(netlist.nets.size(), false);
    for (const auto& cell : netlist.cells) {
        if (is_combinational(cell.kind) && cell.output < function_output.size()) {
            function_output[cell.output] = true;
        }
    }
    int64_t functions = 0;
    for (const auto& cell : netlist.cells) {
        if (is_combinational(cell.kind)) {
            ++functions;
        } else if (jtagsim::is_flip_flop(cell.kind)) {
            ++usage.registers;
            const NetId d = cell.inputs[0];
            if (d < function_output.size() && function_output[d]) {
                ++usage.combinational_with_register;
                // Clearing the mark gives a second register on the same function an element of its
                // own.
                function_output[d] = false; // one register per function
            } else {
                ++usage.register_only;
            }
        }
    }
    usage.combinational_only = functions - usage.combinational_with_register;
    usage.logic_elements = usage.combinational_only + usage.register_only + usage.combinational_with_register;
    usage.pins = static_cast<int64_t>(netlist.ports.size());
    // Counts 1 only after place_design has set clock_port.
    usage.global_clocks = netlist.clock_port ? 1 : 0;
    return usage;
}

std::vector<std::vector<std::string>> summary_head(const std::string& step, const CompileInput& input,
                                                   const Installation& installation) {
    return {
        {step + " Status", "Successful - " + timestamp_now()},
        {"Quartus II Version", installation.version_line.substr(installation.version_line.find(' ') + 1)},
        {"Revision Name", input.project.revision()},
        {"Top-level Entity Name", input.design.top},
        {"Family", "Arria II GX"},
        {"Device", input.device.name},
    };
}

void remove_outputs(const ToolArgs& args, std::initializer_list<const char*> extensions) {
    for (const char* extension : extensions) {
        // Removal errors are discarded, so files that are already absent are fine. The paths are
        // in the current folder, named after the project.
        std::error_code ignored;
        fs::remove(fs::current_path() / (args.project + "." + extension), ignored);
    }
}

std::string equations_text(const CompileInput& input) {
    const Netlist& netlist = input.design.netlist;
    // Uses the net's name, or "~N<id>" when it is unnamed or out of range.
    const auto name = [&](NetId net) {
        return net < netlist.nets.size() && !netlist.nets[net].empty() ? netlist.nets[net]
                                                                       : fmt::format("~N{}", net);
    };
    std::string text = fmt::format("-- Copyright notice omitted: equations written by a stand-in tool\n"
                                   "-- Device: {}\n-- Top-level entity: {}\n\n",
                                   input.device.name, input.design.top);
    // Each port gets a comment line with its direction and ball. Output ports also get an OUTPUT
    // equation naming their net.
    for (const auto& port : netlist.ports) {
        text += fmt::format("--{} is {} pin {}{}\n", port.name,
                            port.direction == PortDirection::Input ? "input" : "output", port.name,
                            port.ball.empty() ? "" : " at PIN_" + port.ball);
        text += port.direction == PortDirection::Output
                    ? fmt::format("{} = OUTPUT({});\n\n", port.name, name(port.net))
                    : "\n";
    }
    for (const auto& cell : netlist.cells) {
        std::string args;
        // gate_input_count decides how many entries of cell.inputs are listed.
        for (int i = 0; i < jtagsim::gate_input_count(cell.kind); ++i) {
            args += (i ? ", " : "") + name(cell.inputs[i]);
        }
        text += fmt::format("{} = {}({});\n", name(cell.output), jtagsim::gate_kind_name(cell.kind), args);
    }
    return text;
}

} // namespace vendorsim
