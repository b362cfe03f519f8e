// vexlo build PROJECT: runs the build flow of the project's device, as the host's process-flow panel
// runs it: the host synthesizes the design (unless the project names Quartus as its synthesizer), then
// the flow's request runs the Quartus tools stage by stage. Each stage's messages are printed as they
// arrive, then the summaries the stages sent to the runner, and the result. Ctrl-C stops the flow.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/flow_runner.h"
#include "hostkit/message_loop.h"
#include "hostkit/project.h"
#include "hostkit/synthesizer.h"
#include "hostkit/workspace.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"
#include "stand_in_quartus.h"
#include "summary_output.h"

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fmt/core.h>
#include <optional>

namespace vexlo {
namespace {

namespace fs = std::filesystem;

struct BuildOptions {
    std::string project;
    std::string device;
    std::string tool_version;
    std::string request = "run-if-out-of-date";
    std::string base;
};

// Flow members used here.
constexpr com::DISPID kStageName = 0x7AF99, kUpdateFlowState = 0x7AFA5, kFlowState = 0x7AFA6, kStop = 0x7AFA4,
                      kProjectChanged = 0x7AFAB, kSetBasePath = 0x7AFAC, kChildCount = 0x7AFB4,
                      kChild = 0x7AFB5;

hostkit::FlowRequest parse_request(const std::string& text) {
    if (text == "run") return hostkit::FlowRequest::run;
    if (text == "run-all") return hostkit::FlowRequest::run_all;
    if (text == "run-if-out-of-date") return hostkit::FlowRequest::run_if_out_of_date;
    if (text == "run-whole-stage") return hostkit::FlowRequest::run_whole_stage;
    throw UserError("unknown request \"" + text + "\" (run, run-all, run-if-out-of-date, run-whole-stage)");
}

// Prints the panel's messages that arrived since the last call, under a heading for each stage that
// posts them.
class LivePrinter {
public:
    void flush() {
        const auto& messages = hostkit::Workspace::instance().messages().messages();
        for (; printed_ < messages.size(); ++printed_) {
            const hostkit::PanelMessage& message = messages[printed_];
            const std::string source = message.field("Source");
            if (source != stage_) fmt::print("\n== {}\n", stage_ = source);
            std::string kind = message.message_class();
            if (kind.rfind("ProcessFlow", 0) == 0) kind.erase(0, 11);
            fmt::print("{:<8} {}\n", kind, message.text());
        }
        std::fflush(stdout);
    }

private:
    size_t printed_ = 0;
    std::string stage_;
};

volatile std::sig_atomic_t interrupted = 0;

// The host synthesizes a project that uses its own synthesizer before the flow runs, as a host does; only
// when the netlist is missing or older than a Verilog file beside the project, so an unchanged design
// stays up to date.
void synthesize_if_needed(const hostkit::Project& project, const std::string& project_path,
                          const std::string& base) {
    const auto result = hostkit::Synthesizer::instance().synthesize_if_stale(project, project_path, base);
    if (!result) return;
    fmt::print("Synthesizing {} with yosys into {}\n", project_path, base);
    if (!result->ok) throw UserError("synthesis of " + project_path + " failed: " + result->error);
}

void build(Context& context, const BuildOptions& options) {
    if (!platform::FileExistsIgnoringCase(options.project))
        throw UserError("no such project: " + options.project);
    const std::string project_path =
        fs::absolute(platform::ResolveFileIgnoringCase(options.project)).string();
    auto project = hostkit::Projects::instance().open(project_path);
    const std::string device = options.device.empty() ? project->setting("Device") : options.device;
    if (device.empty())
        throw UserError("the project names no device (Device= in its [Project] section); give --device NAME");
    if (!options.tool_version.empty()) use_stand_in_quartus(options.tool_version);
    const std::string base = options.base.empty() ? platform::ChangeFileExt(project_path, ".edf")
                                                  : fs::absolute(options.base).string();
    const hostkit::FlowRequest request = parse_request(options.request);
    synthesize_if_needed(*project.get(), project_path, base);

    const DriverRef ref = resolve_driver(context, device);
    com::DispatchPtr flow = com::Call<com::DispatchPtr>(ref.driver.get(), 0x7AFEE);
    if (!flow) throw UserError(ref.name + " has no build flow");
    com::Call(flow.get(), kSetBasePath, base);
    com::Call(flow.get(), kProjectChanged, project_path);
    com::Call<bool>(flow.get(), kUpdateFlowState);
    fmt::print("Building {} for {} (base {})\n", project_path, ref.name, base);

    auto runner = hostkit::make_object<hostkit::FlowRunner>();
    LivePrinter printer;
    interrupted = 0;
    struct sigaction action {
    }, previous{};
    action.sa_handler = [](int) { interrupted = 1; };
    sigaction(SIGINT, &action, &previous);
    // While a tool runs, the runner pumps the host's loop: messages are printed and Ctrl-C stops the flow.
    bool done = false;
    hostkit::MessageLoop::instance().post_repeating([&] {
        printer.flush();
        if (interrupted) com::Call(flow.get(), kStop);
        return done;
    });
    int32_t result = 0;
    try {
        result = runner->run(flow.get(), request);
    } catch (...) {
        done = true;
        sigaction(SIGINT, &previous, nullptr);
        hostkit::MessageLoop::instance().reset();
        throw;
    }
    done = true;
    sigaction(SIGINT, &previous, nullptr);
    hostkit::MessageLoop::instance().reset();
    printer.flush();

    // Stages the request found up to date did not run; say so.
    com::Call<bool>(flow.get(), kUpdateFlowState);
    const std::vector<std::string> ran = runner->stages();
    const int32_t count = com::Call<int32_t>(flow.get(), kChildCount);
    for (int32_t i = 0; i < count; ++i) {
        com::DispatchPtr stage = com::Call<com::DispatchPtr>(flow.get(), kChild, i);
        const std::string name = com::Call<std::string>(stage.get(), kStageName);
        if (std::find(ran.begin(), ran.end(), name) == ran.end() &&
            com::Call<int32_t>(stage.get(), kFlowState) == 0)
            fmt::print("{}: up to date\n", name);
    }
    const auto summary = runner->summary();
    if (!summary.empty()) {
        fmt::print("\n");
        print_summary(summary, false);
    }
    fmt::print("\n{}: {}\n", hostkit::flow_request_name(request), hostkit::flow_result_name(result));
    if (result != 3) throw ExitCode{1};
}

const CommandRegistration registration(62, [](CLI::App& app, Context& context) {
    auto* sub =
        app.add_subcommand("build", "build a project's design into a raw bitstream with the Quartus tools");
    static BuildOptions options;
    sub->add_option("project", options.project, "the host project (.PrjFpg)")->required();
    sub->add_option("--device", options.device, "device name (default: the project's Device setting)");
    sub->add_option("--tool-version", options.tool_version,
                    "use the stand-in Quartus of that version built beside vexlo (vendor/quartus-V)");
    sub->add_option("--request", options.request,
                    "run-if-out-of-date (default), run, run-all or run-whole-stage");
    sub->add_option("--base", options.base, "the design's base file (default: the project's name with .edf)");
    sub->callback([&context] { build(context, options); });
});

} // namespace
} // namespace vexlo
