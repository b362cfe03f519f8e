// quartus_fit PROJECT: places the design's pins and counts what it uses of the device; a design that
// needs more than the device has does not fit and gets no report.
#include "vendorsim/compile.h"
#include "vendorsim/console.h"
#include "vendorsim/report.h"
#include "vendorsim/tools.h"

#include <fmt/format.h>
#include <fstream>

namespace vendorsim {

namespace {

constexpr const char* kTitle = "Quartus II Fitter";

// Every resource the design needs more of than the device has, as an error.
bool fits(const ResourceUsage& used, const DeviceTarget& device, Console& console) {
    // Pairs each resource's need with the device's capacity so that all four are checked in a
    // single loop.
    struct Need {
        const char* what;
        int64_t used, available;
    };
    bool ok = true;
    // The loop does not stop at the first shortfall, so every exceeded resource is reported in one
    // run.
    for (const Need& need :
         {Need{"logic elements", used.logic_elements, device.logic_elements},
          Need{"registers", used.registers, device.registers}, Need{"I/O pins", used.pins, device.io_pins},
          Need{"global clocks", used.global_clocks, device.global_clocks}}) {
        if (need.used > need.available) {
            // The "Can't fit" line is printed once, before the first shortfall; each shortfall
            // then adds its own detail line, for example "Design requires 50,000 logic elements,
            // but the device has 42,959".
            if (ok) {
                console.error(fmt::format("Can't fit design in device {}", device.name));
            }
            console.error(fmt::format("Design requires {} {}, but the device has {}", grouped(need.used),
                                      need.what, grouped(need.available)),
                          1);
            ok = false;
        }
    }
    return ok;
}

std::vector<Report::Row> pin_rows(const CompileInput& input, jtagsim::PortDirection direction) {
    std::vector<Report::Row> rows;
    for (const auto& port : input.design.netlist.ports) {
        if (port.direction != direction) {
            continue;
        }
        // Used when the project gives the port no IO_STANDARD instance assignment.
        std::string standard = "2.5 V";
        // The loop does not break, so when several assignments name the same port, the last one
        // wins.
        for (const auto& a : input.project.assignments()) {
            if (a.kind == Assignment::Kind::Instance && a.name == "IO_STANDARD" && a.to == port.name) {
                standard = a.value;
            }
        }
        // "User" when the project gives the port a location, otherwise "Fitter", meaning
        // place_design chose the ball.
        const bool assigned = input.project.location_of(port.name).has_value();
        rows.push_back({port.name, port.ball, standard, assigned ? "User" : "Fitter"});
    }
    return rows;
}

// Counts how many cell inputs read each net. Output pins are not counted as readers. Returns the
// sum and writes the busiest net's count to maximum.
int64_t fan_out(const jtagsim::Netlist& netlist, int64_t& maximum) {
    std::vector<int64_t> readers(netlist.nets.size(), 0);
    for (const auto& cell : netlist.cells) {
        for (int i = 0; i < jtagsim::gate_input_count(cell.kind); ++i) {
            ++readers[cell.inputs[i]];
        }
    }
    int64_t total = 0;
    // maximum is reset here, so the caller's starting value does not matter, and it stays 0 when
    // no net is read.
    maximum = 0;
    for (const int64_t n : readers) {
        total += n;
        maximum = std::max(maximum, n);
    }
    return total;
}

} // namespace

int run_fit(const ToolRun& run) {
    Console console;
    console.banner(kTitle, run.installation.version_line, run.command_line());
    const auto args = parse_tool_args(
        run, console,
        {"--read_settings_files", "--write_settings_files", "--seed", "--effort", "--pack_register"});
    if (!args) {
        return console.finish(kTitle);
    }
    remove_outputs(*args, {"fit.rpt", "fit.eqn"});
    auto input = load_design(*args, console);
    // A fit needs a previous synthesis report; without one the run stops with nothing written.
    if (!input || !require_step(input->project, "map.rpt", "Analysis & Synthesis (quartus_map)", console)) {
        return console.finish(kTitle);
    }
    console.info(
        fmt::format("Selected device {} for design \"{}\"", input->device.name, input->project.revision()));
    if (!place_design(*input, console)) {
        return console.finish(kTitle);
    }
    const ResourceUsage used = count_resources(input->design.netlist);
    // A design that does not fit returns here, after the errors are listed and before any report
    // or equation file is written.
    if (!fits(used, input->device, console)) {
        return console.finish(kTitle);
    }
    console.progress("Fitter placement");
    console.progress("Fitter routing");
    const DeviceTarget& device = input->device;
    int64_t max_fan_out = 0;
    const int64_t total_fan_out = fan_out(input->design.netlist, max_fan_out);
    // The average divides by the number of cells, at least 1, so an empty netlist gives 0.00
    // instead of dividing by zero. Ten cells with 18 reads give 1.80.
    const int64_t fan_out_nodes =
        std::max<int64_t>(1, static_cast<int64_t>(input->design.netlist.cells.size()));

    auto summary = summary_head("Fitter", *input, run.installation);
    summary.push_back({"Timing Models", "Final"});
    summary.push_back({"Total logic elements", usage(used.logic_elements, device.logic_elements)});
    summary.push_back({"Total registers", grouped(used.registers)});
    summary.push_back({"Total pins", usage(used.pins, device.io_pins)});
    summary.push_back({"Total virtual pins", "0"});
    // Memory bits and DSP elements are always shown as 0 used out of the device's total.
    summary.push_back({"Total memory bits", usage(0, device.memory_bits)});
    summary.push_back({"DSP block 9-bit elements", usage(0, device.dsp_elements)});

    Report report("Fitter", input->project.revision(), run.installation);
    report.table("Fitter Summary", {}, summary);
    // The unused-pin default appears both as the fallback setting and as the default column, so an
    // unset project shows matching values.
    report.table(
        "Fitter Settings", {"Option", "Setting", "Default Value"},
        {{"Device", device.name, ""},
         {"Fitter Effort", "Auto Fit", "Auto Fit"},
         {"Reserve all unused pins",
          input->project.global("RESERVE_ALL_UNUSED_PINS").value_or("As input tri-stated with weak pull-up"),
          "As input tri-stated with weak pull-up"}});
    report.table("Input Pins", {"Name", "Pin #", "I/O Standard", "Location assigned by"},
                 pin_rows(*input, jtagsim::PortDirection::Input));
    report.table("Output Pins", {"Name", "Pin #", "I/O Standard", "Location assigned by"},
                 pin_rows(*input, jtagsim::PortDirection::Output));
    report.table(
        "Fitter Resource Usage Summary", {"Resource", "Usage"},
        {
            {"Total logic elements", usage(used.logic_elements, device.logic_elements)},
            {"    -- Combinational with no register", grouped(used.combinational_only)},
            {"    -- Register only", grouped(used.register_only)},
            {"    -- Combinational with a register", grouped(used.combinational_with_register)},
            {"", ""},
            {"Total registers", usage(used.registers, device.registers)},
            {"I/O pins", usage(used.pins, device.io_pins)},
            {"Global clocks", usage(used.global_clocks, device.global_clocks)},
            {"Total memory bits", usage(0, device.memory_bits)},
            {"DSP block 9-bit elements", usage(0, device.dsp_elements)},
            {"Maximum fan-out", grouped(max_fan_out)},
            {"Total fan-out", grouped(total_fan_out)},
            {"Average fan-out", fmt::format("{:.2f}", static_cast<double>(total_fan_out) / fan_out_nodes)},
        });
    // Taking the status first means the messages copied into the report include whatever finish
    // adds.
    const int status = console.finish(kTitle);
    report.text("Fitter Messages", console.messages());
    report.write(input->project.path("fit.rpt"));
    // The equation file depends on the installation, not on the project, and is written only after
    // the report.
    if (run.installation.writes_equation_files()) {
        std::ofstream(input->project.path("fit.eqn"), std::ios::binary) << equations_text(*input);
    }
    return status;
}

} // namespace vendorsim
