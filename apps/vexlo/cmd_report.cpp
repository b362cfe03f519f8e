// vexlo report fit|timing FILE: what the build stages send to the host's runner for a fitter or timing
// report, one item per RunnerAddSummary call, in order. Works on reports of the vendor's tools as well
// as on those of the stand-ins. The readers are the plug-in's own code, linked in: the host reaches
// them only through a running stage.
#include "command.h"
#include "flow/fit_resource_summary.h"
#include "flow/timing_summary.h"
#include "flow/toolchain.h"
#include "platform/files.h"
#include "summary_output.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

struct ReportOptions {
    std::string file;
    bool timequest = false, classic = false;
    std::string tool;
};

std::vector<hostkit::SummaryItem> as_runner_items(const tarsen::TSummaryItems& items) {
    std::vector<hostkit::SummaryItem> out;
    for (const tarsen::TSummaryItem& item : items)
        out.push_back({item.Section, item.Name, item.Value, item.File});
    return out;
}

void require_file(const std::string& file) {
    if (!platform::FileExistsIgnoringCase(file)) throw UserError("no such report: " + file);
}

// The reader the timing stage would use: TimeQuest writes ".sta.rpt", the classic analyzer ".tan.rpt".
tarsen::TTimingReader timing_reader(const ReportOptions& options) {
    if (options.timequest && options.classic) throw UserError("choose --timequest or --classic, not both");
    if (options.timequest) return tarsen::eTimingReader_TimeQuest;
    if (options.classic) return tarsen::eTimingReader_Classic;
    const std::string name = platform::ToLowerAscii(options.file);
    const std::string sta = ".sta.rpt";
    return name.size() >= sta.size() && name.compare(name.size() - sta.size(), sta.size(), sta) == 0
               ? tarsen::eTimingReader_TimeQuest
               : tarsen::eTimingReader_Classic;
}

const CommandRegistration registration(65, [](CLI::App& app, Context& context) {
    auto* sub = app.add_subcommand("report", "what the build stages read from a fitter or timing report");
    sub->require_subcommand(1);
    static ReportOptions fit, timing;

    auto* fit_cmd = sub->add_subcommand("fit", "the resource summary of a fitter report (.fit.rpt)");
    fit_cmd->add_option("file", fit.file, "the report")->required();
    fit_cmd->callback([&context] {
        require_file(fit.file);
        print_summary(as_runner_items(tarsen::ReadFitResourceSummary(fit.file)), context.json);
    });

    auto* timing_cmd = sub->add_subcommand("timing", "the timing summary of a timing report");
    timing_cmd->add_option("file", timing.file, "the report")->required();
    timing_cmd->add_flag("--timequest", timing.timequest,
                         "read it as TimeQuest writes it (default for .sta.rpt)");
    timing_cmd->add_flag("--classic", timing.classic,
                         "read it as the classic analyzer writes it (default otherwise)");
    timing_cmd->add_option(
        "--tool", timing.tool,
        "Quartus version that wrote it (up to 7.2 TimeQuest has two columns; default: newest)");
    timing_cmd->callback([&context] {
        require_file(timing.file);
        const double version = timing.tool.empty() ? tarsen::kUndeterminedVersionNumber
                                                   : tarsen::VersionTextToNumber(timing.tool);
        print_summary(as_runner_items(tarsen::ReadTimingSummary(timing.file, timing_reader(timing), version)),
                      context.json);
    });
});

} // namespace
} // namespace vexlo
