// vexlo flow NAME|INDEX: the driver's build flow (or, with --download, its download flow) as the host's
// process-flow panel shows it, and optionally one run request on it, with everything the flow told the
// host: the runner's events, the message panel and the output view.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/flow_runner.h"
#include "hostkit/gui_manager.h"
#include "hostkit/workspace.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

struct FlowOptions {
    std::string which;
    bool download = false;
    std::string base_path;
    std::string request; // "", "run", "run-all", "run-if-out-of-date", "run-whole-stage"
};

hostkit::FlowRequest parse_request(const std::string& text) {
    if (text == "run") return hostkit::FlowRequest::run;
    if (text == "run-all") return hostkit::FlowRequest::run_all;
    if (text == "run-if-out-of-date") return hostkit::FlowRequest::run_if_out_of_date;
    if (text == "run-whole-stage") return hostkit::FlowRequest::run_whole_stage;
    throw UserError("unknown request \"" + text + "\" (run, run-all, run-if-out-of-date, run-whole-stage)");
}

void run_flow(Context& context, const FlowOptions& options) {
    const DriverRef ref = resolve_driver(context, options.which);
    const char* kind = options.download ? "download" : "build";
    com::DispatchPtr flow =
        com::Call<com::DispatchPtr>(ref.driver.get(), options.download ? 0x7AFEF : 0x7AFEE);
    if (!flow) throw UserError(fmt::format("{} has no {} flow", ref.name, kind));

    if (!options.base_path.empty()) com::Call(flow.get(), 0x7AFAC, options.base_path);
    com::Call<bool>(flow.get(), 0x7AFA5); // refresh the states, as the panel does
    fmt::print("{} flow of {}:\n{}", kind, ref.name, hostkit::describe_flow(flow.get()));
    if (options.request.empty()) return;

    const hostkit::FlowRequest request = parse_request(options.request);
    auto runner = hostkit::make_object<hostkit::FlowRunner>();
    const int32_t result = runner->run(flow.get(), request);
    com::Call<bool>(flow.get(), 0x7AFA5);
    fmt::print("\n{}: {}\n\nRunner:\n{}\nMessages:\n{}\nOutput:\n{}\nAfter the run:\n{}",
               hostkit::flow_request_name(request), hostkit::flow_result_name(result), runner->print(),
               hostkit::Workspace::instance().messages().print(),
               hostkit::Workspace::instance().output().print(), hostkit::describe_flow(flow.get()));
    if (result != 3) throw ExitCode{1};
}

const CommandRegistration registration(60, [](CLI::App& app, Context& context) {
    auto* sub = app.add_subcommand("flow", "show a variant's build or download flow, and run it");
    static FlowOptions options;
    sub->add_option("device", options.which, "device name or index")->required();
    sub->add_flag("--download", options.download, "the download flow instead of the build flow");
    sub->add_option("--base", options.base_path, "full path of the design's base file");
    sub->add_option("--request", options.request, "run, run-all, run-if-out-of-date or run-whole-stage");
    sub->callback([&context] { run_flow(context, options); });
});

} // namespace
} // namespace vexlo
