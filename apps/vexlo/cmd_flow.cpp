// vexlo flow NAME|INDEX: the driver's build flow (or, with --download, its download flow) as the host's
// process-flow panel shows it, and run requests on it, with everything the flow told the host: the
// runner's events, the message panel and the output view. --base and --request may be repeated and are
// applied in the order given, on the same flow object, so its up-to-date rules show as a host shows them
// during a session: "--base A --request run --request run-if-out-of-date --base B --request
// run-if-out-of-date". The download flow acts on the device --cable/--chain/--index name, as `vexlo
// program` does.
#include "command.h"
#include "device_target.h"
#include "driver_ref.h"
#include "hostkit/flow_runner.h"
#include "hostkit/gui_manager.h"
#include "hostkit/journal.h"
#include "hostkit/messages.h"
#include "hostkit/workspace.h"
#include "output.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <fmt/core.h>
#include <fmt/ranges.h>
#include <optional>

namespace vexlo {
namespace {

// The option values are filled in by the parse. base_option and request_option keep CLI11's Option
// pointers so steps_in_order can recognise each occurrence in parse_order().
struct FlowOptions {
    std::string which;
    bool download = false;
    std::vector<std::string> base_paths;
    std::vector<std::string> requests; // "run", "run-all", "run-if-out-of-date", "run-whole-stage"
    JtagOptions jtag;
    CLI::Option* base_option = nullptr;
    CLI::Option* request_option = nullptr;
};

// The match is exact and case-sensitive; any other spelling throws a UserError that lists the four
// accepted ones.
hostkit::FlowRequest parse_request(const std::string& text) {
    if (text == "run") return hostkit::FlowRequest::run;
    if (text == "run-all") return hostkit::FlowRequest::run_all;
    if (text == "run-if-out-of-date") return hostkit::FlowRequest::run_if_out_of_date;
    if (text == "run-whole-stage") return hostkit::FlowRequest::run_whole_stage;
    throw UserError("unknown request \"" + text + "\" (run, run-all, run-if-out-of-date, run-whole-stage)");
}

// One --base or --request of the command line, in the order given.
struct Step {
    std::optional<std::string> base;
    std::optional<hostkit::FlowRequest> request;
};

// CLI11's parse_order() lists an option once per occurrence, and the two counters pair the n-th
// occurrence with the n-th collected value. For example, "--base A --request run --base B" yields
// the steps {A}, {run}, {B}. The size checks stop the counters from reading past the collected
// values.
std::vector<Step> steps_in_order(const CLI::App& command, const FlowOptions& o) {
    std::vector<Step> steps;
    size_t bases = 0, requests = 0;
    for (const CLI::Option* option : command.parse_order()) {
        if (option == o.base_option && bases < o.base_paths.size())
            steps.push_back(
                {std::filesystem::absolute(o.base_paths[bases++]).lexically_normal().string(), {}});
        else if (option == o.request_option && requests < o.requests.size())
            steps.push_back({{}, parse_request(o.requests[requests++])});
    }
    return steps;
}

// The download flow of the driver attached to the chain device; the device must be the variant named.
com::DispatchPtr download_flow(Context& context, const FlowOptions& o, const DriverRef& ref,
                               std::optional<DeviceTarget>& target) {
    // A copy is taken so that the default chain name never leaks back into the caller's options.
    JtagOptions jtag = o.jtag;
    if (jtag.chain.empty()) jtag.chain = ref.name; // a chain of that one device, simulated or served
    target = open_device_target(context, jtag);
    // The device at the chosen chain index must carry the variant's name, compared without regard
    // to case; otherwise the error names both devices.
    if (!platform::SameTextIgnoringCase(target->name(), ref.name))
        throw UserError(
            fmt::format("chain index {} holds {}, not {}; name the chain with --chain and the device "
                        "with --index",
                        target->index, target->name(), ref.name));
    com::DispatchPtr flow = device_call<com::DispatchPtr>(*target, 0x7AFEF, "download flow");
    if (!flow) throw UserError(target->name() + " has no download flow");
    return flow;
}

// What the panels gained since the last call.
class NewLines {
public:
    // Returns pointers to the panel messages past the count seen last time, then records the new
    // size. std::min keeps the start within the list, so a list that has shrunk yields nothing.
    std::vector<const hostkit::PanelMessage*> messages() {
        const auto& all = hostkit::Workspace::instance().messages().messages();
        std::vector<const hostkit::PanelMessage*> fresh;
        for (size_t i = std::min(messages_, all.size()); i < all.size(); ++i)
            fresh.push_back(&all[i]);
        messages_ = all.size();
        return fresh;
    }
    std::vector<std::string> output() {
        const std::vector<std::string> all = hostkit::Workspace::instance().output().texts();
        // Output texts are copied out by value; the same counting scheme applies as for messages.
        std::vector<std::string> fresh(all.begin() + std::min(output_, all.size()), all.end());
        output_ = all.size();
        return fresh;
    }

private:
    // Both counters start at zero, so the first call also returns whatever the panels held before
    // it, including anything the leading base paths and the first refresh produced.
    size_t messages_ = 0, output_ = 0;
};

std::string or_nothing(const std::string& text) {
    return text.empty() ? "(nothing)\n" : text;
}

// Each item must already be JSON text; the items are joined with ", " and enclosed in brackets, so
// an empty list gives "[]".
std::string json_list(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return "[" + out + "]";
}

// Recurses through the children, so the JSON mirrors the whole flow tree. Dependencies are emitted
// as escaped strings, not as nested nodes.
std::string flow_json(const hostkit::FlowNode& node) {
    std::vector<std::string> dependencies, children;
    for (const std::string& d : node.dependencies)
        dependencies.push_back(json_escape(d));
    for (const hostkit::FlowNode& child : node.children)
        children.push_back(flow_json(child));
    return fmt::format("{{\"name\": {}, \"caption\": {}, \"state\": \"{}\", \"last_result\": \"{}\", "
                       "\"dependencies\": {}, \"children\": {}}}",
                       json_escape(node.name), json_escape(node.caption),
                       hostkit::flow_state_name(node.state), hostkit::flow_result_name(node.last_result),
                       json_list(dependencies), json_list(children));
}

// One request's report: its result, what the runner, the message panel and the output view were told,
// the flow afterwards and, for the download flow, the device's state.
std::string request_json(hostkit::FlowRequest request, int32_t result, const hostkit::FlowRunner& runner,
                         const std::vector<const hostkit::PanelMessage*>& messages,
                         const std::vector<std::string>& output, com::IDispatch* flow,
                         const std::optional<int32_t>& state) {
    std::vector<std::string> stages, summary, panel, lines;
    for (const std::string& stage : runner.stages())
        stages.push_back(json_escape(stage));
    for (const hostkit::SummaryItem& i : runner.summary())
        summary.push_back(fmt::format("{{\"section\": {}, \"item\": {}, \"value\": {}, \"source\": {}}}",
                                      json_escape(i.section), json_escape(i.item), json_escape(i.value),
                                      json_escape(i.source)));
    for (const hostkit::PanelMessage* m : messages)
        panel.push_back(fmt::format("{{\"class\": {}, \"text\": {}}}", json_escape(m->message_class()),
                                    json_escape(m->text())));
    for (const std::string& line : output)
        lines.push_back(json_escape(line));
    // The device state is appended only when one was read, which happens only for the download
    // flow; state_json supplies that entry's own key.
    return fmt::format("{{\"request\": \"{}\", \"result\": \"{}\", \"stages\": {}, \"summary\": {}, "
                       "\"messages\": {}, \"output\": {}, \"flow\": {}{}}}",
                       hostkit::flow_request_name(request), hostkit::flow_result_name(result),
                       json_list(stages), json_list(summary), json_list(panel), json_list(lines),
                       flow_json(hostkit::read_flow(flow)), state ? ", " + state_json(*state) : "");
}

// Opens the flow, applies any base paths that come before the first request, and shows the flow in
// that state. It then works through the remaining steps in command-line order. A failed request
// does not stop the later steps; it only sets the exit status once all output is printed.
void run_flow(Context& context, const CLI::App& command, const FlowOptions& o) {
    const DriverRef ref = resolve_driver(context, o.which);
    const char* kind = o.download ? "download" : "build";
    std::optional<DeviceTarget> target;
    com::DispatchPtr flow = o.download ? download_flow(context, o, ref, target)
                                       : com::Call<com::DispatchPtr>(ref.driver.get(), 0x7AFEE);
    // This also covers a null flow from the build member.
    if (!flow) throw UserError(fmt::format("{} has no {} flow", ref.name, kind));

    // Requests are parsed here, after the flow is opened, so an unknown request word fails before
    // anything runs.
    const std::vector<Step> steps = steps_in_order(command, o);
    size_t first_request = 0;
    // Every leading base path is applied in order. The initial view therefore shows the flow under
    // the last one: "--base A --base B --request run" starts from B.
    while (first_request < steps.size() && steps[first_request].base)
        com::Call(flow.get(), 0x7AFAC, *steps[first_request++].base);
    com::Call<bool>(flow.get(), 0x7AFA5); // refresh the states, as the panel does
    std::vector<std::string> reports;     // under --json, one per step after the first request
    if (!context.json)
        fmt::print("{} flow of {}{}:\n{}", kind, ref.name,
                   target ? " (" + target->where() + ")" : std::string(), hostkit::describe_flow(flow.get()));
    // The initial snapshot is taken only under --json; text mode has already printed it through
    // describe_flow.
    const std::string initial = context.json ? flow_json(hostkit::read_flow(flow.get())) : "";

    // Created after the leading bases and the first refresh, so the first request's report also
    // carries any panel lines those produced.
    NewLines panels;
    bool failed = false;
    for (size_t i = first_request; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.base) {
            // A base path that follows a request is applied and refreshed like the leading ones,
            // but it is reported as its own step.
            com::Call(flow.get(), 0x7AFAC, *step.base);
            com::Call<bool>(flow.get(), 0x7AFA5);
            if (context.json)
                reports.push_back(fmt::format("{{\"base\": {}, \"flow\": {}}}", json_escape(*step.base),
                                              flow_json(hostkit::read_flow(flow.get()))));
            else
                fmt::print("\nBase path now {}:\n{}", *step.base, hostkit::describe_flow(flow.get()));
            continue;
        }
        // A fresh runner for each request, so the stages and summary it reports belong to this
        // request alone.
        auto runner = hostkit::make_object<hostkit::FlowRunner>();
        const int32_t result = runner->run(flow.get(), *step.request);
        // The states are refreshed before the flow is read back, so the "after" view reflects this
        // run.
        com::Call<bool>(flow.get(), 0x7AFA5);
        std::optional<int32_t> state;
        // target is set only for the download flow, so build-flow reports never carry a device
        // state.
        if (target) state = device_call<int32_t>(*target, 0x7AFEB, "state query");
        if (context.json) {
            reports.push_back(request_json(*step.request, result, *runner.get(), panels.messages(),
                                           panels.output(), flow.get(), state));
        } else {
            std::string messages, output;
            for (const hostkit::PanelMessage* m : panels.messages())
                messages += m->print() + "\n";
            for (const std::string& line : panels.output())
                output += line + "\n";
            fmt::print("\n{}: {}\n\nRunner:\n{}\nMessages:\n{}\nOutput:\n{}\nAfter the run:\n{}",
                       hostkit::flow_request_name(*step.request), hostkit::flow_result_name(result),
                       runner->print(), or_nothing(messages), or_nothing(output),
                       hostkit::describe_flow(flow.get()));
            if (state) fmt::print("{}: {} (state {})\n", target->where(), state_text(*state), *state);
        }
        // Failure and Cancelled; DidNotRun is what an up-to-date flow answers a run-if-out-of-date.
        if (result == 1 || result == 2 ||
            (result == 0 && *step.request != hostkit::FlowRequest::run_if_out_of_date))
            failed = true;
    }
    // chain_index is null for the build flow, which has no device target. "succeeded" is false as
    // soon as any single request counted as failed.
    if (context.json)
        fmt::print("{{\"kind\": \"{}\", \"device\": {}, \"index\": {}, \"chain_index\": {}, \"flow\": {}, "
                   "\"steps\": [{}], \"succeeded\": {}}}\n",
                   kind, json_escape(ref.name), ref.index, target ? fmt::format("{}", target->index) : "null",
                   initial, fmt::format("{}", fmt::join(reports, ",\n  ")), failed ? "false" : "true");
    // The exit status is raised only after all reports are printed, so a failing run still shows
    // its full output.
    if (failed) throw ExitCode{1};
}

const CommandRegistration registration(60, [](CLI::App& app, Context& context) {
    auto* sub = app.add_subcommand("flow", "show a variant's build or download flow, and run it");
    // Static so that the option bindings outlive the registration lambda. The callback also passes
    // sub, because steps_in_order needs that command's parse_order().
    static FlowOptions options;
    sub->add_option("device", options.which, "device name or index")->required();
    sub->add_flag("--download", options.download,
                  "the download flow instead of the build flow, on the device of the chain that --cable, "
                  "--chain and --index name (default: a simulated chain of that one device)");
    options.base_option = sub->add_option("--base", options.base_paths,
                                          "the design's base path (the download programs it with \".RBF\"); "
                                          "repeat to switch designs between requests");
    options.request_option =
        sub->add_option("--request", options.requests,
                        "run, run-all, run-if-out-of-date or run-whole-stage; repeat to run again");
    add_jtag_options(sub, options.jtag, true);
    sub->footer("Examples:\n"
                "  vexlo flow EP2AGX45CU17C4\n"
                "  vexlo flow EP2AGX45CU17C4 --download --base build/blinky --request run --request "
                "run-if-out-of-date\n"
                "  vexlo flow EP2AGX45CU17C4 --download --cable remote_bitbang://127.0.0.1:3335 --base a "
                "--request run --base b --request run-if-out-of-date");
    sub->callback([&context, sub] { run_flow(context, *sub, options); });
});

} // namespace
} // namespace vexlo
