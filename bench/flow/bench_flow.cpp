// The process-flow framework on a flow shaped like the build flow: a root category with five chained
// stages (each depends on the one before). Every call between nodes goes through the dispatch members.
#include "flow/process_flow_category.h"
#include "flow/process_flow_stage.h"
#include "hostkit/flow_runner.h"
#include "hostkit/journal.h"
#include "hostkit/workspace.h"
#include "platform/date_time.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarsen;

// A stage with no real work: its output always exists, its update time is the fixed Time, and
// executing it succeeds at once. The benchmarks therefore time only the framework's own
// bookkeeping and dispatch.
class BenchStage : public TProcessFlowStage {
public:
    BenchStage(const std::string& name, TDateTime time)
        : TProcessFlowStage(name, "&" + name, name), Time(time) {}
    std::string InputDescription() override { return FStageName + ".in"; }
    std::string OutputDescription() override { return FStageName + ".out"; }
    bool ThisStage_OutputExists() override { return true; }
    TDateTime ThisStage_DateTimeUpdated() override { return Time; }
    TFlowRunResult ExecuteStage(IProcessFlowRunner) override { return eFlowRun_Success; }
    TDateTime Time;
};

struct FiveStageFlow {
    FiveStageFlow() {
        root = TAbstractProcessFlow::Create<TProcessFlowCategory>("Build", "&Build", "Build Raw Bit File",
                                                                  "EDIF Files", "Raw Bit File");
        // Stage i gets the time base + i/86400. Stage 4 is base + 4/86400, still below base + 1,
        // so all five times lie before Now and rise stage by stage.
        const TDateTime base = platform::Now() - 1.0;
        IProcessFlow previous;
        for (int i = 0; i < 5; ++i) {
            auto stage =
                TAbstractProcessFlow::Create<BenchStage>("Stage " + std::to_string(i), base + i / 86400.0);
            // Stage 0 has no dependency. Each later stage depends on the one built just before it,
            // giving the chain 0, 1, 2, 3, 4.
            if (previous.Assigned()) stage->AsProcessFlow().AddDependency(previous);
            previous = stage->AsProcessFlow();
            stages.push_back(stage);
        }
        // The stages become the root's children only after the whole chain is built, in the same
        // order 0 to 4.
        for (const auto& s : stages)
            root->AsProcessFlow().AddChildStage(s->AsProcessFlow());
    }
    // The root's child list is emptied on destruction, before the members root and stages are
    // released.
    ~FiveStageFlow() { root->AsProcessFlow().ClearChildren(); }
    com::ComPtr<TProcessFlowCategory> root;
    std::vector<com::ComPtr<BenchStage>> stages;
};

// Recomputes the root's state over and over. The check after the loop expects the rising stage
// times to leave the flow up to date.
void BM_UpdateFlowState_RootOfFiveStages(benchmark::State& state) {
    FiveStageFlow flow;
    IProcessFlow root = flow.root->AsProcessFlow();
    for (auto _ : state)
        benchmark::DoNotOptimize(root.UpdateFlowState());
    if (root.FlowState() != eFlowState_UpToDate) state.SkipWithError("the flow should be up to date");
}
BENCHMARK(BM_UpdateFlowState_RootOfFiveStages);

void BM_RunAll_RootOfFiveStages(benchmark::State& state) {
    FiveStageFlow flow;
    auto runner = hostkit::make_object<hostkit::FlowRunner>();
    for (auto _ : state) {
        // Runs all five stages through the runner. clear then empties the runner, so each
        // iteration starts from the same runner state instead of one that grows run by run.
        benchmark::DoNotOptimize(runner->run(flow.root->AsDispatch(), hostkit::FlowRequest::run_all));
        runner->clear();
    }
}
BENCHMARK(BM_RunAll_RootOfFiveStages);

void BM_PostInfoMessage(benchmark::State& state) {
    FiveStageFlow flow;
    BenchStage* stage = flow.stages[2].get();
    int n = 0;
    for (auto _ : state) {
        stage->PostInfoMessage("Info: Processing started");
        // Every 10,000 messages, timing is paused while the recorded panel and journal are
        // emptied. That cleanup stays out of the figure.
        if (++n == 10000) {
            state.PauseTiming();
            // Keep the recorded panel and journal from growing without end.
            hostkit::Workspace::instance().reset();
            hostkit::Journal::instance().clear();
            n = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PostInfoMessage);

} // namespace

BENCHMARK_MAIN();
