// quartus_map PROJECT: reads the project's EDIF netlist and reports what it implements.
#include "vendorsim/compile.h"
#include "vendorsim/console.h"
#include "vendorsim/report.h"
#include "vendorsim/tools.h"

#include <fmt/format.h>
#include <fstream>

namespace vendorsim {

namespace {

constexpr const char* kTitle = "Quartus II Analysis & Synthesis";

// Warnings the vendor's synthesis gives about pins that do nothing.
void check_pins(const jtagsim::Netlist& netlist, Console& console) {
    // Counts cell inputs reading each net. Output pins are added below, so a pin wired straight
    // through to an output still counts as used.
    std::vector<int> readers(netlist.nets.size(), 0);
    for (const auto& cell : netlist.cells) {
        for (int i = 0; i < jtagsim::gate_input_count(cell.kind); ++i) {
            ++readers[cell.inputs[i]];
        }
    }
    // Marks nets driven by a Const0 or Const1 cell; only such a direct driver makes an output pin
    // count as stuck.
    std::vector<bool> constant(netlist.nets.size(), false);
    for (const auto& cell : netlist.cells) {
        if (cell.kind == jtagsim::GateKind::Const0 || cell.kind == jtagsim::GateKind::Const1) {
            constant[cell.output] = true;
        }
    }
    for (const auto& port : netlist.ports) {
        if (port.direction == jtagsim::PortDirection::Output) {
            ++readers[port.net];
        }
    }
    // An input pin and an output pin can each produce at most one warning. These are warnings, so
    // they never stop the run by themselves.
    for (const auto& port : netlist.ports) {
        if (port.direction == jtagsim::PortDirection::Input && readers[port.net] == 0) {
            console.warning(fmt::format("No output dependent on input pin \"{}\"", port.name));
        } else if (port.direction == jtagsim::PortDirection::Output && constant[port.net]) {
            console.warning(fmt::format("Pin \"{}\" is stuck at GND or VCC", port.name));
        }
    }
}

} // namespace

int run_map(const ToolRun& run) {
    Console console;
    console.banner(kTitle, run.installation.version_line, run.command_line());
    const auto args =
        parse_tool_args(run, console, {"--read_settings_files", "--write_settings_files", "--effort"});
    if (!args) {
        return console.finish(kTitle);
    }
    remove_outputs(*args, {"map.rpt", "map.eqn"});
    auto input = load_design(*args, console);
    if (!input) {
        return console.finish(kTitle);
    }
    console.progress("Analysis & Synthesis");
    const jtagsim::Netlist& netlist = input->design.netlist;
    try {
        // The order itself is discarded; the call is made only so that a combinational loop
        // becomes an error here instead of failing later in timing.
        netlist.combinational_order();
    } catch (const std::exception& e) {
        console.error(fmt::format("The design has a combinational loop: {}", e.what()));
        return console.finish(kTitle);
    }
    check_pins(netlist, console);
    const ResourceUsage used = count_resources(netlist);
    // Counts only input ports, because the output pin count below is derived as used.pins minus
    // this number.
    int64_t inputs = 0;
    for (const auto& port : netlist.ports) {
        inputs += port.direction == jtagsim::PortDirection::Input;
    }
    // The resource figure is logic elements plus pins; for example, 120 elements and 9 pins print
    // 129.
    console.info(
        fmt::format("Implemented {} device resources after synthesis - the final resource count might "
                    "be different",
                    used.logic_elements + used.pins));
    console.info(fmt::format("Implemented {} input pins", inputs), 1);
    console.info(fmt::format("Implemented {} output pins", used.pins - inputs), 1);
    console.info(fmt::format("Implemented {} logic cells", used.logic_elements), 1);
    // Stops before any report if an error has been recorded so far, even one that did not return
    // earlier.
    if (console.errors() > 0) {
        return console.finish(kTitle);
    }
    auto head = summary_head("Analysis & Synthesis", *input, run.installation);
    head.push_back({"Total logic elements", grouped(used.logic_elements)});
    head.push_back({"Total registers", grouped(used.registers)});
    head.push_back({"Total pins", grouped(used.pins)});
    head.push_back({"Total memory bits", "0"});
    head.push_back({"DSP block 9-bit elements", "0"});
    Report report("Analysis & Synthesis", input->project.revision(), run.installation);
    report.table("Analysis & Synthesis Summary", {}, head);
    report.table("Analysis & Synthesis Resource Usage Summary", {"Resource", "Usage"},
                 {{"Estimated Total logic elements", grouped(used.logic_elements)},
                  {"Total combinational functions",
                   grouped(used.combinational_only + used.combinational_with_register)},
                  {"Total registers", grouped(used.registers)},
                  {"I/O pins", grouped(used.pins)},
                  {"Total memory bits", "0"}});
    // finish runs before messages() is read so the report's message section includes anything
    // finish records; map.rpt is written before the optional equation file.
    const int status = console.finish(kTitle);
    report.text("Analysis & Synthesis Messages", console.messages());
    report.write(input->project.path("map.rpt"));
    if (run.installation.writes_equation_files()) {
        std::ofstream(input->project.path("map.eqn"), std::ios::binary) << equations_text(*input);
    }
    return status;
}

} // namespace vendorsim
