// Run requests: flags, dependencies, cancellation, failures and what the runner hears.
#include "flow_test_support.h"

namespace flowtest {
namespace {

using hostkit::FlowRequest;

// A <- B <- C: three chained stages inside the category Root.
class ChainFlow : public FlowTest {
protected:
    // Builds a chain where C depends on B and B depends on A, then adds all three to Root in the
    // order A, B, C. Child order matters to the category requests below, because only C is not a
    // dependency of a sibling.
    void SetUp() override {
        FlowTest::SetUp();
        root = Category("Root");
        a = Stage("A");
        b = Stage("B");
        c = Stage("C");
        Depends(b, Flow(a));
        Depends(c, Flow(b));
        for (auto* node : {&a, &b, &c})
            Flow(root).AddChildStage(Flow(*node));
    }
    // Writes the outputs in the order A, B, C, so each one is newer than the output it depends on,
    // because the log clock ticks on every write. It then refreshes the cached states through
    // Root. A fatal failure here returns only from this helper, so the test carries on but is
    // marked failed.
    void AllUpToDate() {
        for (auto* node : {&a, &b, &c})
            (*node)->WriteOutput();
        Flow(root).UpdateFlowState();
        ASSERT_EQ(Flow(root).FlowState(), eFlowState_UpToDate);
    }
    com::ComPtr<TestCategory> root;
    com::ComPtr<TestStage> a, b, c;
};

// A plain run on C first executes A, then B, then C. The runner hears one SetStage per stage
// between Started and Finished, and every stage in the chain records Success.
TEST_F(ChainFlow, RunOnTheLastStageRunsItsDependenciesFirstAndTellsTheRunnerEachStage) {
    EXPECT_EQ(Request(c, FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(log->executed, Names({"A", "B", "C"}));
    EXPECT_EQ(runner->print(), "RunnerStarted\n"
                               "RunnerSetStage(A)\n"
                               "RunnerSetStage(B)\n"
                               "RunnerSetStage(C)\n"
                               "RunnerFinished\n");
    for (auto* node : {&a, &b, &c})
        EXPECT_EQ(Flow(*node).LastRunResult(), eFlowRun_Success);
    // Once the request has returned, the runner has left its running state.
    EXPECT_FALSE(runner->running());
}

// Nothing refreshes the cached states after A loses its output, so all three still read UpToDate.
// The request therefore executes nothing and never tells the runner of a stage.
TEST_F(ChainFlow, RunIfOutOfDateOnAnUpToDateNodeDoesNoWorkAtAll) {
    AllUpToDate();
    a->OutputExists = false; // the cached state is what counts: nothing is recomputed
    EXPECT_EQ(Request(c, FlowRequest::run_if_out_of_date), eFlowRun_Success);
    EXPECT_TRUE(log->executed.empty());
    EXPECT_EQ(runner->stages(), Names({}));
    // C records Success even though no stage executed.
    EXPECT_EQ(Flow(c).LastRunResult(), eFlowRun_Success);
}

// This time the states are refreshed after A loses its output, so the stale chain is visible and a
// plain run executes all three stages again.
TEST_F(ChainFlow, RunBringsOutOfDateDependenciesUpToDateFirst) {
    AllUpToDate();
    a->OutputExists = false;
    Flow(root).UpdateFlowState(); // A missing, B and C out of date
    EXPECT_EQ(Request(c, FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(log->executed, Names({"A", "B", "C"}));
}

// With everything up to date, a forced run on C executes only C.
TEST_F(ChainFlow, RunOnAnUpToDateNodeRunsItAndSkipsDependenciesThatAreUpToDate) {
    AllUpToDate();
    EXPECT_EQ(Request(c, FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(log->executed, Names({"C"}));
    // B is up to date: it counts as done without walking its own dependencies.
    EXPECT_EQ(Flow(b).LastRunResult(), eFlowRun_Success);
    // A is never reached, so its last result stays DidNotRun.
    EXPECT_EQ(Flow(a).LastRunResult(), eFlowRun_DidNotRun);
}

TEST_F(ChainFlow, RequestsOnTheCategoryRunWhatTheirFlagsAsk) {
    // Each case pairs a request flag with the exact stages expected to execute, in order. With
    // everything up to date, run_if_out_of_date executes none, while run_all and run_whole_stage
    // execute the whole chain.
    struct Case {
        FlowRequest request;
        std::vector<std::string> executed;
    } cases[] = {
        // Only the last stage is forced; A and B are dependencies of runnable siblings.
        {FlowRequest::run, {"C"}},
        {FlowRequest::run_all, {"A", "B", "C"}},
        {FlowRequest::run_if_out_of_date, {}},
        {FlowRequest::run_whole_stage, {"A", "B", "C"}},
    };
    // Each case clears the log and refreshes the whole chain first, so no case depends on the
    // outputs an earlier case wrote.
    for (const Case& k : cases) {
        log->executed.clear();
        AllUpToDate();
        // The flag's name is attached to any failure message, so a failing case can be identified.
        EXPECT_EQ(Request(root, k.request), eFlowRun_Success) << hostkit::flow_request_name(k.request);
        EXPECT_EQ(log->executed, k.executed) << hostkit::flow_request_name(k.request);
    }
}

// B fails, so C never executes. The request returns Failure, B records it, and C receives the same
// result.
TEST_F(ChainFlow, AFailedDependencyStopsTheRequestBeforeItsUsers) {
    b->Result = eFlowRun_Failure;
    EXPECT_EQ(Request(c, FlowRequest::run), eFlowRun_Failure);
    EXPECT_EQ(log->executed, Names({"A", "B"}));
    EXPECT_EQ(Flow(b).LastRunResult(), eFlowRun_Failure);
    EXPECT_EQ(Flow(c).LastRunResult(), eFlowRun_Failure); // the dependency's result is C's result
    // The runner's last event is still Finished when the request fails.
    EXPECT_EQ(runner->events().back().kind, hostkit::RunnerEvent::finished);
}

// With run_all on Root, a failing first child ends the child loop: B and C never execute, and Root
// records Failure.
TEST_F(ChainFlow, AFailedChildEndsTheCategoryRun) {
    a->Result = eFlowRun_Failure;
    EXPECT_EQ(Request(root, FlowRequest::run_all), eFlowRun_Failure);
    EXPECT_EQ(log->executed, Names({"A"}));
    EXPECT_EQ(Flow(root).LastRunResult(), eFlowRun_Failure);
}

// A's callback asks Root to stop but still writes its output and returns success, so A counts as
// succeeded. The stop takes effect before B starts, so B and C record Cancelled and the request
// returns Cancelled.
TEST_F(ChainFlow, StopDuringAStageCancelsTheStageAboutToStartAndTheNextRequestStartsClean) {
    a->OnExecute = [&](IProcessFlowRunner) {
        // The host stops the flow while A's tool runs; A itself still finishes.
        Flow(root).Stop();
        a->WriteOutput();
        return eFlowRun_Success;
    };
    EXPECT_EQ(Request(c, FlowRequest::run), eFlowRun_Cancelled);
    EXPECT_EQ(log->executed, Names({"A"}));
    EXPECT_EQ(Flow(a).LastRunResult(), eFlowRun_Success);
    EXPECT_EQ(Flow(b).LastRunResult(), eFlowRun_Cancelled);
    EXPECT_EQ(Flow(c).LastRunResult(), eFlowRun_Cancelled);
    // After the cancellation, Root no longer reports itself as running.
    EXPECT_FALSE(Flow(root).IsRunning());

    // With the callback and the log cleared, a second request executes the whole chain, which
    // shows the stop did not carry over into the next request.
    a->OnExecute = nullptr;
    log->executed.clear();
    EXPECT_EQ(Request(c, FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(log->executed, Names({"A", "B", "C"}));
}

// B's callback stops Root while Root runs its children with run_all, so C never starts and the
// request returns Cancelled.
TEST_F(ChainFlow, StopBeforeAChildOfTheCategoryEndsTheChildLoop) {
    b->OnExecute = [&](IProcessFlowRunner) {
        Flow(root).Stop();
        return eFlowRun_Success;
    };
    EXPECT_EQ(Request(root, FlowRequest::run_all), eFlowRun_Cancelled);
    EXPECT_EQ(log->executed, Names({"A", "B"}));
}

TEST_F(ChainFlow, RunningStageAndIsRunningFollowTheStageAtWork) {
    std::string runningSeen;
    // The flags start at the opposite of their expected values, so the checks below pass only if
    // the callback really ran and overwrote them.
    bool rootRunning = false, aRunning = true;
    b->OnExecute = [&](IProcessFlowRunner) {
        // While B executes, Root names B as its running stage and reports itself as running, while
        // A, already finished, does not.
        runningSeen = Flow(root).RunningStage().StageName();
        rootRunning = Flow(root).IsRunning();
        aRunning = Flow(a).IsRunning();
        return eFlowRun_Success;
    };
    EXPECT_EQ(Request(root, FlowRequest::run_all), eFlowRun_Success);
    EXPECT_EQ(runningSeen, "B");
    EXPECT_TRUE(rootRunning);
    EXPECT_FALSE(aRunning);
    EXPECT_FALSE(Flow(root).IsRunning());
    // After the request, Root holds no running-stage reference.
    EXPECT_FALSE(Flow(root).RunningStage().Assigned());
}

TEST_F(ChainFlow, AnErrorInsideAStageFailsTheCallMarksTheStageFailedAndStillFinishesTheRunner) {
    // B's callback throws, so the request surfaces as a dispatch exception with a failure scode
    // rather than as a returned result.
    b->OnExecute = [&](IProcessFlowRunner) -> TFlowRunResult { throw std::runtime_error("tool vanished"); };
    try {
        Request(c, FlowRequest::run);
        // This line is reached only if the request returned normally.
        ADD_FAILURE() << "the request should fail";
    } catch (const com::DispatchError& e) {
        EXPECT_EQ(e.status(), com::DISP_E_EXCEPTION);
        EXPECT_EQ(e.scode(), com::STATUS_OPERATION_FAILED);
    }
    EXPECT_EQ(Flow(b).LastRunResult(), eFlowRun_Failure); // left running, then marked by the finish
    EXPECT_FALSE(Flow(b).IsRunning());
    EXPECT_FALSE(Flow(root).IsRunning());
    // The runner still gets Finished, right after B's SetStage, and hears nothing of C.
    EXPECT_EQ(runner->print(), "RunnerStarted\nRunnerSetStage(A)\nRunnerSetStage(B)\nRunnerFinished\n");
}

TEST_F(ChainFlow, AStageThatAnswersDidNotRunCountsAsFailedInsteadOfRunningForever) {
    // A stage that answers DidNotRun from its execution is recorded as Failure, so the category
    // loop stops after A and the request fails.
    a->Result = eFlowRun_DidNotRun;
    EXPECT_EQ(Request(root, FlowRequest::run_all), eFlowRun_Failure);
    EXPECT_EQ(log->executed, Names({"A"}));
    EXPECT_EQ(Flow(a).LastRunResult(), eFlowRun_Failure);
}

TEST_F(ChainFlow, ARequestWithoutARunnerRunsTheSame) {
    // run_without_runner sends the same dispatch request with no runner object, and the stages
    // execute in the same order.
    EXPECT_EQ(hostkit::FlowRunner::run_without_runner(c->AsDispatch(), FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(log->executed, Names({"A", "B", "C"}));
}

class Dependencies : public FlowTest {};

// S has no dependencies of its own, so running it first runs Prepare, the dependency of S's
// category Root, even though Prepare is not Root's child.
TEST_F(Dependencies, AStageWithoutItsOwnRunsTheDependenciesOfItsCategoryFirst) {
    auto prepare = Stage("Prepare");
    auto root = Category("Root");
    auto s = Stage("S");
    Depends(root, Flow(prepare));
    Flow(root).AddChildStage(Flow(s));
    EXPECT_EQ(Request(s, FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(log->executed, Names({"Prepare", "S"}));
}

// Shared is both a child of Root and a dependency of X and Y. Within one run_all it executes once,
// giving three executions in total.
TEST_F(Dependencies, ASharedDependencyRunsOncePerRequestAndAgainInTheNext) {
    auto root = Category("Root");
    auto shared = Stage("Shared"), x = Stage("X"), y = Stage("Y");
    Depends(x, Flow(shared));
    Depends(y, Flow(shared));
    for (auto* node : {&shared, &x, &y})
        Flow(root).AddChildStage(Flow(*node));
    EXPECT_EQ(Request(root, FlowRequest::run_all), eFlowRun_Success);
    EXPECT_EQ(std::count(log->executed.begin(), log->executed.end(), "Shared"), 1);
    EXPECT_EQ(log->executed.size(), 3u);
    EXPECT_EQ(Request(root, FlowRequest::run_all), eFlowRun_Success);
    // The log is not cleared between the two requests, so two Shared entries means one execution
    // per request.
    EXPECT_EQ(std::count(log->executed.begin(), log->executed.end(), "Shared"), 2);
}

TEST_F(Dependencies, DependenciesRunInTheOrderTheyWereAdded) {
    auto p = Stage("P"), q = Stage("Q"), r = Stage("R"), s = Stage("S");
    Depends(s, Flow(r));
    Depends(s, Flow(p));
    Depends(s, Flow(q));
    EXPECT_EQ(Request(s, FlowRequest::run), eFlowRun_Success);
    // The dependencies execute in the order they were added (R, P, Q), then S.
    EXPECT_EQ(log->executed, Names({"R", "P", "Q", "S"}));
}

// P and Q depend on each other. The request detects the cycle and fails before any stage executes,
// and it leaves the runner not running.
TEST_F(Dependencies, ACycleOfDependenciesFailsInsteadOfRecursingForever) {
    auto p = Stage("P"), q = Stage("Q");
    Depends(p, Flow(q));
    Depends(q, Flow(p));
    EXPECT_EQ(Request(p, FlowRequest::run), eFlowRun_Failure);
    EXPECT_TRUE(log->executed.empty());
    EXPECT_FALSE(runner->running());
    Flow(p).ClearDependencies(); // counted references in a cycle: the owner breaks it
}

// An empty category reports that it cannot run, yet a forced run returns Success and the runner
// still announces it as a stage.
TEST_F(Dependencies, ACategoryWithoutChildrenCannotRunButSucceedsWhenRunAnyway) {
    auto empty = Category("Empty");
    EXPECT_FALSE(Flow(empty).CanRun());
    EXPECT_EQ(Request(empty, FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(runner->stages(), Names({"Empty"}));
}

// S's failure is written to Inner and also to Outer above it, although the request named only S.
TEST_F(Dependencies, AResultPassesUpToEveryCategoryAbove) {
    auto outer = Category("Outer");
    auto inner = Category("Inner");
    auto s = Stage("S");
    Flow(inner).AddChildStage(Flow(s));
    Flow(outer).AddChildStage(Flow(inner));
    s->Result = eFlowRun_Failure;
    EXPECT_EQ(Request(s, FlowRequest::run), eFlowRun_Failure);
    EXPECT_EQ(Flow(inner).LastRunResult(), eFlowRun_Failure);
    EXPECT_EQ(Flow(outer).LastRunResult(), eFlowRun_Failure);
}

TEST_F(Dependencies, ASummaryThatAStageSendsReachesTheRunner) {
    auto s = Stage("Fit");
    // The stage reports through the runner interface it is handed. The runner keeps the item and
    // prints the call with its four arguments quoted, in order, between Fit's SetStage and
    // Finished.
    s->OnExecute = [](IProcessFlowRunner r) {
        r.RunnerAddSummary("Device Resources - Usage Summary", "Total registers", "12", "/d/top.fit.rpt");
        return eFlowRun_Success;
    };
    EXPECT_EQ(Request(s, FlowRequest::run), eFlowRun_Success);
    ASSERT_EQ(runner->summary().size(), 1u);
    EXPECT_EQ(runner->summary()[0].item, "Total registers");
    EXPECT_EQ(runner->print(), "RunnerStarted\nRunnerSetStage(Fit)\n"
                               "RunnerAddSummary(\"Device Resources - Usage Summary\", \"Total registers\", "
                               "\"12\", \"/d/top.fit.rpt\")\nRunnerFinished\n");
}

} // namespace
} // namespace flowtest
