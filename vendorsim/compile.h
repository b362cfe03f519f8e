// What the compile tools (quartus_map, quartus_fit, the timing analyzers, quartus_asm) share: their
// command line, opening the project named on it, reading the device and the EDIF netlist the project
// names, and placing the design's ports on balls with its clock chosen. Every step reports what goes
// wrong as Error lines on the console and answers nothing, so the tool writes no output.
#pragma once

#include "vendorsim/clock_constraint.h"
#include "vendorsim/device_target.h"
#include "vendorsim/edif_reader.h"
#include "vendorsim/quartus_project.h"
#include "vendorsim/tools.h"

#include <map>
#include <optional>
#include <string>

namespace vendorsim {

class Console;

// PROJECT [--set=NAME=VALUE]... [--sdc=FILE] [other --options]
struct ToolArgs {
    std::string project;
    std::map<std::string, std::string> settings; // from --set, names in capitals
    std::string sdc;
};

// Unknown options are warned about and ignored; a missing project name is an error.
std::optional<ToolArgs> parse_tool_args(const ToolRun& run, Console& console,
                                        std::initializer_list<const char*> known_flags = {});

struct CompileInput {
    QuartusProject project;
    DeviceTarget device;
    EdifDesign design;
    std::optional<ClockConstraint> clock;
};

// Opens the project in the current folder and reads its device and netlist.
std::optional<CompileInput> load_design(const ToolArgs& args, Console& console);

// Checks that an earlier step left its report ("map.rpt" for the fitter), naming the tool to run first.
bool require_step(const QuartusProject& project, const std::string& extension, const std::string& step,
                  Console& console);

// Places every port: on the ball its location assignment names ("PIN_A5"), else on the next free user
// I/O ball (with a warning, as the vendor's fitter does). Chooses the clock: the one input that clocks
// flip-flops, at the project's clock constraint (50 MHz when there is none, with a warning). False when
// the design does not fit the package's pins or an assignment is unusable.
// With `quiet`, a later tool places the same way without repeating the fitter's messages.
bool place_design(CompileInput& input, Console& console, bool quiet = false);

// What the design uses of the device, counted from its gates: a logic element holds one combinational
// function and one register; a register whose D input comes straight from a function shares its element.
struct ResourceUsage {
    int64_t combinational_only = 0;
    int64_t register_only = 0;
    int64_t combinational_with_register = 0;
    int64_t logic_elements = 0;
    int64_t registers = 0;
    int64_t pins = 0;
    int64_t global_clocks = 0;
};
ResourceUsage count_resources(const jtagsim::Netlist& netlist);

// The gate equations old releases write beside their reports (".map.eqn", ".fit.eqn").
std::string equations_text(const CompileInput& input);

// The first rows of every summary table: status, release, revision, top-level entity, family, device.
std::vector<std::vector<std::string>> summary_head(const std::string& step, const CompileInput& input,
                                                   const Installation& installation);

// Removes a tool's earlier outputs in the current folder ("<project>.fit.rpt", ...), so a failed run
// leaves none behind.
void remove_outputs(const ToolArgs& args, std::initializer_list<const char*> extensions);

inline constexpr double kDefaultClockMHz = 50.0;

} // namespace vendorsim
