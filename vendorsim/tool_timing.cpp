// quartus_tan PROJECT (the classic timing analyzer) and quartus_sta PROJECT [--sdc=FILE] (TimeQuest):
// the timing of the placed design, estimated from its logic depth, in each analyzer's report layout.
#include "vendorsim/compile.h"
#include "vendorsim/console.h"
#include "vendorsim/report.h"
#include "vendorsim/timing.h"
#include "vendorsim/tools.h"

#include <fmt/format.h>

namespace vendorsim {

namespace {

std::string ns(double value) {
    return fmt::format("{:.3f} ns", value);
}
std::string mhz(double value) {
    return fmt::format("{:.2f} MHz", value);
}

struct Analysis {
    CompileInput input;
    TimingEstimate timing;
    std::string clock; // the clock port's name, empty without one
};

// What both analyzers do first: the placed design and its timing estimate.
std::optional<Analysis> analyse(const ToolRun& run, Console& console,
                                std::initializer_list<const char*> outputs) {
    // The steps run in a fixed order: parse the allowed options, clear old outputs, load the
    // project, require the fitter's report, place the design, then estimate timing; any failure
    // returns nullopt and the caller only closes the console.
    const auto args = parse_tool_args(run, console,
                                      {"--timing_analysis_only", "--fast_model", "--zero_ic_delays",
                                       "--speed", "--read_settings_files", "--do_report_timing"});
    if (!args) {
        return std::nullopt;
    }
    // The caller's report names (tan.rpt or sta.rpt) go to remove_outputs before the design is
    // loaded, so this happens even when a later step fails.
    remove_outputs(*args, outputs);
    auto input = load_design(*args, console);
    // The conditions short-circuit, so place_design runs only after the design loaded and fit.rpt
    // was found.
    if (!input || !require_step(input->project, "fit.rpt", "Fitter (quartus_fit)", console) ||
        !place_design(*input, console, true)) {
        return std::nullopt;
    }
    // The estimate and clock name start empty and are filled below.
    Analysis analysis{std::move(*input), {}, {}};
    // Any std::exception from estimate_timing is reported as a combinational loop, with its
    // message, and ends the analysis.
    try {
        analysis.timing = estimate_timing(analysis.input.design.netlist, analysis.input.device.name);
    } catch (const std::exception& e) {
        console.error(fmt::format("The design has a combinational loop: {}", e.what()));
        return std::nullopt;
    }
    const auto& netlist = analysis.input.design.netlist;
    // clock_port is an optional index into ports; without it the clock name stays empty, which
    // both analyzers treat as "no clock".
    if (netlist.clock_port) {
        analysis.clock = netlist.ports[*netlist.clock_port].name;
    }
    return analysis;
}

} // namespace

int run_classic_timing(const ToolRun& run) {
    constexpr const char* kTitle = "Quartus II Classic Timing Analyzer";
    Console console;
    console.banner(kTitle, run.installation.version_line, run.command_line());
    auto analysis = analyse(run, console, {"tan.rpt"});
    if (!analysis) {
        return console.finish(kTitle);
    }
    const TimingEstimate& timing = analysis->timing;
    const auto& constraint = analysis->input.clock;
    // "--" stands in for the clock columns when the design has none.
    const std::string to_clock = analysis->clock.empty() ? "--" : analysis->clock;
    std::vector<Report::Row> rows;
    // Each row names its worst path's end points. Setup and hold end at a register (the clock's), tco
    // starts at one, tpd touches none.
    const auto worst = [&](const char* type, std::optional<double> value, const PathEnds& path,
                           const std::string& from_clock, const std::string& to) {
        // A check whose estimate has no value gets no row at all rather than an empty one.
        if (value) {
            rows.push_back({type, "N/A", "None", ns(*value), path.from, path.to, from_clock, to, "0"});
        }
    };
    worst("Worst-case tsu", timing.tsu_ns(), timing.input_path, "--", to_clock);
    worst("Worst-case tco", timing.tco_ns(), timing.output_path, to_clock, "--");
    worst("Worst-case tpd", timing.tpd_ns(), timing.through_path, "--", "--");
    // Hold reuses the input path of the setup row, so both name the same end points.
    worst("Worst-case th", timing.th_ns(), timing.input_path, "--", to_clock);
    int64_t failed = 0;
    if (!analysis->clock.empty()) {
        const double delay = timing.register_delay_ns().value_or(0);
        // The register delay's frequency is capped by the restricted fmax; e.g. a 4 ns delay gives
        // 250 MHz, and a restricted fmax of 200 MHz makes the actual 200 MHz with a period of
        // 5.000 ns. A missing or zero delay uses the restricted fmax alone.
        const double actual =
            delay > 0 ? std::min(1000.0 / delay, timing.restricted_fmax_mhz()) : timing.restricted_fmax_mhz();
        const std::string actual_text = fmt::format("{} ( period = {} )", mhz(actual), ns(1000.0 / actual));
        std::string slack = "N/A";
        std::string required = "None";
        if (constraint) {
            // Margin is the required period minus the achieved one; e.g. a 4 ns constraint against
            // 200 MHz (5 ns) gives -1.000 ns and one failed path. Without a constraint slack stays
            // "N/A" and nothing fails.
            const double margin = constraint->period_ns - 1000.0 / actual;
            slack = ns(margin);
            required = fmt::format("{} ( period = {} )", mhz(constraint->mhz()), ns(constraint->period_ns));
            failed = margin < 0 ? 1 : 0;
        }
        // Without a register-to-register path the clock's limit sets the fmax and no path is named.
        const PathEnds& path = timing.register_levels ? timing.register_path : PathEnds{"--", "--"};
        rows.push_back({fmt::format("Clock Setup: '{}'", analysis->clock), slack, required, actual_text,
                        path.from, path.to, analysis->clock, analysis->clock, std::to_string(failed)});
        console.info(fmt::format("Clock \"{}\" has Internal fmax of {} (period= {})", analysis->clock,
                                 mhz(actual), ns(1000.0 / actual)));
        if (failed) {
            console.warning(
                fmt::format("Timing requirements for clock \"{}\" were not met", analysis->clock));
        }
    } else {
        console.warning("Found no clock in the design: no clock setup analysis");
    }
    // The total repeats the clock row's count, so it is 0 or 1, and 0 when there is no clock or no
    // constraint.
    rows.push_back({"Total number of failed paths", "", "", "", "", "", "", "", std::to_string(failed)});
    Report report("Timing Analyzer", analysis->input.project.revision(), run.installation);
    report.table("Timing Analyzer Summary",
                 {"Type", "Slack", "Required Time", "Actual Time", "From", "To", "From Clock", "To Clock",
                  "Failed Paths"},
                 rows);
    report.table("Timing Analyzer Settings", {"Option", "Setting", "From", "To", "Entity Name"},
                 {{"Device Name", analysis->input.device.name, "", "", ""},
                  {"Timing Models", "Final", "", "", ""},
                  {"Default hold multicycle", "Same as Multicycle", "", "", ""},
                  {"Cut paths between unrelated clock domains", "On", "", "", ""}});
    // finish runs before console.messages() is read, so the report's message section is taken once
    // the run is closed; the report is only written when the analysis succeeded.
    const int status = console.finish(kTitle);
    report.text("Timing Analyzer Messages", console.messages());
    report.write(analysis->input.project.path("tan.rpt"));
    return status;
}

int run_timequest(const ToolRun& run) {
    constexpr const char* kTitle = "Quartus II TimeQuest Timing Analyzer";
    Console console;
    console.banner(kTitle, run.installation.version_line, run.command_line());
    auto analysis = analyse(run, console, {"sta.rpt"});
    if (!analysis) {
        return console.finish(kTitle);
    }
    const TimingEstimate& timing = analysis->timing;
    const auto& constraint = analysis->input.clock;
    Report report("TimeQuest Timing Analyzer", analysis->input.project.revision(), run.installation);
    // Rows of this table have two cells and no headers; the device family is always written as
    // Arria II GX whatever the device.
    report.table("TimeQuest Timing Analyzer Summary", {},
                 {{"Quartus II Version", run.installation.version_line},
                  {"Timing Analyzer", "TimeQuest"},
                  {"Revision Name", analysis->input.project.revision()},
                  {"Device Family", "Arria II GX"},
                  {"Device Name", analysis->input.device.name},
                  {"Timing Models", "Final"},
                  {"Delay Model", "Combined"}});
    // The SDC file list appears only for a constraint read from a file, not for one derived from
    // the fmax requirement.
    if (constraint && constraint->source != kFmaxRequirementSource) {
        report.table("SDC File List", {"SDC File Path", "Status", "Read at"},
                     {{constraint->source, "OK", timestamp_now()}});
    }
    if (!constraint) {
        console.warning("No user constrained base clocks found in the design");
    }
    if (analysis->clock.empty()) {
        report.text("Slow Model Fmax Summary", {"No paths to report."});
        report.text("Slow Model Setup Summary", {"No paths to report."});
        console.warning("Found no clock in the design: no Fmax to report");
    } else {
        // Without a constraint TimeQuest derives a 1 ns clock, as the vendor's does.
        const double period = constraint ? constraint->period_ns : 1.0;
        const double delay = timing.register_delay_ns().value_or(0);
        // The unrestricted fmax comes from the register delay, or from the restricted fmax when
        // there is none; e.g. a 2 ns delay gives 500 MHz, and a 450 MHz restriction makes the
        // restricted value 450 MHz and adds the minimum-period note.
        const double fmax = delay > 0 ? 1000.0 / delay : timing.restricted_fmax_mhz();
        const double restricted = std::min(fmax, timing.restricted_fmax_mhz());
        // The clock falls at half its period; e.g. 10 ns gives frequency 100.00 MHz and fall
        // 5.000.
        report.table("Clocks", {"Clock Name", "Type", "Period", "Frequency", "Rise", "Fall", "Targets"},
                     {{analysis->clock, "Base", fmt::format("{:.3f}", period), mhz(1000.0 / period), "0.000",
                       fmt::format("{:.3f}", period / 2), "{ " + analysis->clock + " }"}});
        // The installation decides the layout: the three-column form shows both frequencies and
        // the note.
        if (run.installation.three_column_fmax()) {
            report.table("Slow Model Fmax Summary", {"Fmax", "Restricted Fmax", "Clock Name", "Note"},
                         {{mhz(fmax), mhz(restricted), analysis->clock,
                           restricted < fmax ? "limit due to minimum period restriction" : ""}});
        } else {
            // Releases up to 7.2 write the frequency as a bare number in MHz.
            report.table("Slow Model Fmax Summary", {"Fmax", "Clock Name"},
                         {{fmt::format("{:.2f}", restricted), analysis->clock}});
        }
        // Setup slack compares the clock period with the restricted fmax's period; e.g. the 1 ns
        // default against 250 MHz (4 ns) gives -3.000, and negative slack is also the TNS while
        // positive slack gives a TNS of 0.000.
        const double slack = period - 1000.0 / restricted;
        report.table(
            "Slow Model Setup Summary", {"Clock", "Slack", "End Point TNS"},
            {{analysis->clock, fmt::format("{:.3f}", slack), fmt::format("{:.3f}", std::min(0.0, slack))}});
        // Hold slack is a fixed 0.215 ns scaled by the speed grade factor, and its TNS is always
        // 0.000.
        report.table("Slow Model Hold Summary", {"Clock", "Slack", "End Point TNS"},
                     {{analysis->clock, fmt::format("{:.3f}", 0.215 * timing.grade_factor), "0.000"}});
        console.info(fmt::format("Fmax of clock \"{}\": {}", analysis->clock, mhz(restricted)));
        // Negative setup slack only warns; it does not count as an error.
        if (slack < 0) {
            console.warning(
                fmt::format("Design is not fully constrained for setup requirements: clock \"{}\" has "
                            "a setup slack of {:.3f} ns",
                            analysis->clock, slack));
        }
    }
    const int status = console.finish(kTitle);
    report.text("TimeQuest Timing Analyzer Messages", console.messages());
    report.write(analysis->input.project.path("sta.rpt"));
    return status;
}

} // namespace vendorsim
