/*
 * Implements the host side of flow requests and a reader of flow trees. `run` calls a request
 * member on a flow object and passes this object as the runner argument. The flow can then call
 * the four members in this object's dispatch table: started, finished, set stage and add summary.
 * Each of these appends one `RunnerEvent` to `events_` and writes a line to the journal. `stages`,
 * `summary` and `print` are all derived from that single event list. `open_` counts starts minus
 * finishes, and `clear` resets all three members. `read_flow` walks a flow object recursively
 * through member calls, and `describe_flow` renders the result as indented lines.
 */
#include "hostkit/flow_runner.h"

#include "hostkit/journal.h"
#include "platform/dispatch_call.h"

#include <stdexcept>

namespace hostkit {

using namespace com;

namespace {

// Members of the flow that the runner and the panel call.
constexpr DISPID kStageName = 0x7AF99;
constexpr DISPID kStageCaption = 0x7AF9A;
constexpr DISPID kFlowState = 0x7AFA6;
constexpr DISPID kLastRunResult = 0x7AFA9;
constexpr DISPID kChildCount = 0x7AFB4;
constexpr DISPID kChild = 0x7AFB5;
constexpr DISPID kDependencyCount = 0x7AFB8;
constexpr DISPID kDependency = 0x7AFB9;

// Each request maps to its member on the flow. The throw is reached only for a value outside the
// four enumerators, such as a cast integer, since every listed case returns.
DISPID request_member(FlowRequest request) {
    switch (request) {
    case FlowRequest::run:
        return 0x7AFA0;
    case FlowRequest::run_if_out_of_date:
        return 0x7AFA1;
    case FlowRequest::run_all:
        return 0x7AFA2;
    case FlowRequest::run_whole_stage:
        return 0x7AFA3;
    }
    throw std::invalid_argument("flow request");
}

// Indentation is two spaces per level, and each child is printed one level deeper than its parent.
// The dependency names are joined as " deps: A, B", and nothing is added when there are none. A
// node at depth 1 with two dependencies prints as `  Map "cap" [UpToDate] last=Success deps: A,
// B`.
void describe_node(const FlowNode& node, int depth, std::string& out) {
    std::string line(size_t(depth) * 2, ' ');
    line += node.name + " \"" + node.caption + "\" [" + flow_state_name(node.state) +
            "] last=" + flow_result_name(node.last_result);
    for (size_t i = 0; i < node.dependencies.size(); ++i)
        line += (i == 0 ? " deps: " : ", ") + node.dependencies[i];
    out += line + "\n";
    for (const FlowNode& child : node.children)
        describe_node(child, depth + 1, out);
}

} // namespace

// The "?" fallback covers enum values outside the four named ones, which the switch does not
// handle.
const char* flow_request_name(FlowRequest request) {
    switch (request) {
    case FlowRequest::run:
        return "Run";
    case FlowRequest::run_all:
        return "RunAll";
    case FlowRequest::run_if_out_of_date:
        return "RunIfOutOfDate";
    case FlowRequest::run_whole_stage:
        return "RunWholeStage";
    }
    return "?";
}

// Only 0 to 3 index the array, so -1 or 4 give "?". Index 3 is "Success", matching
// `kFlowResultSuccess`, and 0 is "DidNotRun".
const char* flow_result_name(int32_t result) {
    static const char* const names[] = {"DidNotRun", "Cancelled", "Failure", "Success"};
    return result >= 0 && result < 4 ? names[result] : "?";
}

// The range check works as in `flow_result_name`. For example, a state of 1 prints "OutOfDate" and
// 7 prints "?".
const char* flow_state_name(int32_t state) {
    static const char* const names[] = {"UpToDate", "OutOfDate", "Missing", "None"};
    return state >= 0 && state < 4 ? names[state] : "?";
}

std::string RunnerEvent::print() const {
    switch (kind) {
    case started:
        return "RunnerStarted";
    case finished:
        return "RunnerFinished";
    case set_stage:
        return "RunnerSetStage(" + stage + ")";
    // The fields are placed between quotes as they are, with no escaping. A value that itself
    // contains a quote makes the line ambiguous to read back.
    case add_summary:
        return "RunnerAddSummary(\"" + section + "\", \"" + item + "\", \"" + value + "\", \"" + source +
               "\")";
    }
    return "?";
}

// The table is built once, on the first call, as a function-local static. It binds each member
// identifier the flow calls to the method that records the event.
const DispatchTable<FlowRunner>& FlowRunner::members() {
    static const DispatchTable<FlowRunner> table = {
        {0x7AFBC, Member<&FlowRunner::runner_set_stage>},
        {0x7AFBD, Member<&FlowRunner::runner_add_summary>},
        {0x7AFBF, Member<&FlowRunner::runner_started>},
        {0x7AFC0, Member<&FlowRunner::runner_finished>},
    };
    return table;
}

void FlowRunner::record(RunnerEvent event) {
    // The event must be printed before it is moved into the vector. After the move its strings
    // would no longer be usable for the journal line.
    Journal::instance().record("runner", event.print());
    events_.push_back(std::move(event));
}

void FlowRunner::runner_set_stage(DispatchPtr stage) {
    // A null stage is rejected before anything changes.
    if (!stage) throw std::invalid_argument("RunnerSetStage without a stage");
    RunnerEvent event{RunnerEvent::set_stage, {}, {}, {}, {}, {}};
    // The name is read from the stage before `current_stage_` is replaced. If this call throws,
    // neither the current stage nor the event list changes.
    event.stage = Call<std::string>(stage.get(), kStageName);
    current_stage_ = std::move(stage);
    record(std::move(event));
}

void FlowRunner::runner_add_summary(std::string section, std::string item, std::string value,
                                    std::string source) {
    record({RunnerEvent::add_summary,
            {},
            std::move(section),
            std::move(item),
            std::move(value),
            std::move(source)});
}

void FlowRunner::runner_started() {
    // Starts may nest. `running()` stays true until every start has a matching finish.
    ++open_;
    record({RunnerEvent::started, {}, {}, {}, {}, {}});
}

void FlowRunner::runner_finished() {
    // An unmatched finish throws before the count changes, so `open_` never goes below zero.
    if (open_ == 0) throw std::logic_error("RunnerFinished without RunnerStarted");
    --open_;
    record({RunnerEvent::finished, {}, {}, {}, {}, {}});
}

int32_t FlowRunner::run(IDispatch* flow, FlowRequest request) {
    Journal::instance().record("runner", std::string("request ") + flow_request_name(request));
    // Passing `this` as an `IDispatch*` is what lets the flow call back into the members listed in
    // `members()`. The answer is whatever the flow returns, with no checking here.
    return Call<int32_t>(flow, request_member(request), static_cast<IDispatch*>(this));
}

int32_t FlowRunner::run_without_runner(IDispatch* flow, FlowRequest request) {
    // This passes a null runner, so no events can be recorded and no journal line is written for
    // the request.
    return Call<int32_t>(flow, request_member(request), static_cast<IDispatch*>(nullptr));
}

std::vector<std::string> FlowRunner::stages() const {
    std::vector<std::string> out;
    // Stages are returned in the order they were set, and repeats are kept.
    for (const RunnerEvent& e : events_)
        if (e.kind == RunnerEvent::set_stage) out.push_back(e.stage);
    return out;
}

std::vector<SummaryItem> FlowRunner::summary() const {
    std::vector<SummaryItem> out;
    for (const RunnerEvent& e : events_)
        if (e.kind == RunnerEvent::add_summary) out.push_back({e.section, e.item, e.value, e.source});
    return out;
}

std::string FlowRunner::print() const {
    std::string out;
    for (const RunnerEvent& e : events_)
        out += e.print() + "\n";
    return out;
}

void FlowRunner::clear() {
    // `open_` is also reset here, so a `RunnerFinished` after a `clear` throws as if no start had
    // been seen.
    events_.clear();
    current_stage_.reset();
    open_ = 0;
}

// The node's own fields are read first, then its dependencies, then its children. A null
// dependency is shown as "(none)", while null children are skipped entirely. A count of zero or
// less gives no iterations, and the recursion goes as deep as the tree does.
FlowNode read_flow(IDispatch* node) {
    FlowNode n;
    n.name = Call<std::string>(node, kStageName);
    n.caption = Call<std::string>(node, kStageCaption);
    n.state = Call<int32_t>(node, kFlowState);
    n.last_result = Call<int32_t>(node, kLastRunResult);
    const int32_t dependencies = Call<int32_t>(node, kDependencyCount);
    for (int32_t i = 0; i < dependencies; ++i) {
        DispatchPtr d = Call<DispatchPtr>(node, kDependency, i);
        n.dependencies.push_back(d ? Call<std::string>(d.get(), kStageName) : "(none)");
    }
    const int32_t children = Call<int32_t>(node, kChildCount);
    for (int32_t i = 0; i < children; ++i) {
        DispatchPtr child = Call<DispatchPtr>(node, kChild, i);
        if (child) n.children.push_back(read_flow(child.get()));
    }
    return n;
}

std::string describe_flow(IDispatch* flow) {
    std::string out;
    // A null flow gives an empty string rather than a failed call.
    if (flow) describe_node(read_flow(flow), 0, out);
    return out;
}

} // namespace hostkit
