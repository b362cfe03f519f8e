// The host's runner of process-flow requests. It makes the requests a process-flow panel makes (run,
// run all, run if out of date, run whole stage, refresh the state, stop) on a plug-in's flow, by member
// identifier, handing itself to the flow as the runner; and it records what the flow tells it
// (RunnerStarted, RunnerFinished, RunnerSetStage, RunnerAddSummary). Everything prints.
#pragma once

#include "hostkit/host_object.h"

#include <string>
#include <vector>

namespace hostkit {

enum class FlowRequest { run, run_all, run_if_out_of_date, run_whole_stage };
const char* flow_request_name(FlowRequest request); // "Run", "RunAll", ...

// Results and states as the flow reports them.
const char* flow_result_name(int32_t result); // "DidNotRun", "Cancelled", "Failure", "Success", "?"
inline constexpr int32_t kFlowResultSuccess = 3;
const char* flow_state_name(int32_t state); // "UpToDate", "OutOfDate", "Missing", "None", "?"

struct RunnerEvent {
    enum Kind { started, finished, set_stage, add_summary } kind;
    std::string stage;                        // set_stage: the stage's name as it reports it
    std::string section, item, value, source; // add_summary
    std::string print() const;
};

struct SummaryItem {
    std::string section, item, value, source;
};

class FlowRunner : public TableObject<FlowRunner> {
public:
    FlowRunner() : TableObject("FlowRunner") {}
    static const com::DispatchTable<FlowRunner>& members();

    // Dispatch members
    void runner_set_stage(com::DispatchPtr stage); // 7AFBC
    void runner_add_summary(std::string section, std::string item, std::string value,
                            std::string source); // 7AFBD
    void runner_started();                       // 7AFBF
    void runner_finished();                      // 7AFC0

    // A request on `flow` with this runner; answers the flow's result. Throws com::DispatchError when
    // the call fails.
    int32_t run(com::IDispatch* flow, FlowRequest request);
    // The same request without a runner (the host may make one with an empty runner).
    static int32_t run_without_runner(com::IDispatch* flow, FlowRequest request);

    const std::vector<RunnerEvent>& events() const { return events_; }
    // Names of the stages set, in order.
    std::vector<std::string> stages() const;
    std::vector<SummaryItem> summary() const;
    // Whether a request is open: RunnerStarted seen and RunnerFinished not yet.
    bool running() const { return open_ > 0; }
    // The stage set last, as its flow object (empty before any).
    const com::DispatchPtr& current_stage() const { return current_stage_; }
    std::string print() const;
    void clear();

private:
    void record(RunnerEvent event);
    std::vector<RunnerEvent> events_;
    com::DispatchPtr current_stage_;
    int open_ = 0;
};

// A node of a flow as the panel reads it: its stage name, caption, cached state, last result, the names
// of the stages it depends on, and its children.
struct FlowNode {
    std::string name, caption;
    int32_t state = 0, last_result = 0;
    std::vector<std::string> dependencies;
    std::vector<FlowNode> children;
};
FlowNode read_flow(com::IDispatch* flow);

// The flow as a process-flow panel shows it: one line per node, children indented, with its caption,
// cached state, last result and dependencies, e.g.
//   Build "&Build" [OutOfDate] last=Success
//     Map Design "&Map Design" [UpToDate] last=DidNotRun deps: Translate Design
std::string describe_flow(com::IDispatch* flow);

} // namespace hostkit
