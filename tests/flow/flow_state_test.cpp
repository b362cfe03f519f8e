// The up-to-date rules: UpdateFlowState, the dependency questions and the category's state.
#include "flow_test_support.h"

namespace flowtest {
namespace {

class FlowState : public FlowTest {};

// A node from elsewhere that reports no state of its own.
class Stateless : public TestStage {
public:
    using TestStage::TestStage;
    // Every refresh stores None and reports no change, whatever the stage's output.
    bool UpdateFlowState() override {
        FFlowState = eFlowState_None;
        return false;
    }
};

// A new node reads Missing even after its output is written, because the state is cached and
// recomputed only by UpdateFlowState. The first refresh returns true for the change to UpToDate,
// and a second refresh returns false.
TEST_F(FlowState, ANewNodeIsMissingUntilItsStateIsUpdated) {
    auto s = Stage("S");
    s->WriteOutput();
    EXPECT_EQ(Flow(s).FlowState(), eFlowState_Missing);
    EXPECT_TRUE(Flow(s).UpdateFlowState());
    EXPECT_EQ(Flow(s).FlowState(), eFlowState_UpToDate);
    EXPECT_FALSE(Flow(s).UpdateFlowState()); // nothing changed
}

TEST_F(FlowState, ARootStageWithoutDependenciesIsUpToDateExactlyWhenItsOutputExists) {
    auto s = Stage("S");
    // With neither dependencies nor a category, the dependency time is 0.
    EXPECT_EQ(Flow(s).Internal().DependencyDateTime(), 0.0);
    s->OutputExists = true;
    s->OutputTime = 0; // even an output of unknown time
    Flow(s).UpdateFlowState();
    EXPECT_EQ(Flow(s).FlowState(), eFlowState_UpToDate);
    s->OutputExists = false;
    // Losing the output is reported as a change back to Missing.
    EXPECT_TRUE(Flow(s).UpdateFlowState());
    EXPECT_EQ(Flow(s).FlowState(), eFlowState_Missing);
}

TEST_F(FlowState, AStageFollowsItsOutputItsDependencyAndTheirTimes) {
    // These are two successive ticks, so newer is strictly later than older.
    const TDateTime older = log->tick(), newer = log->tick();
    struct Case {
        const char* what;
        bool depExists;
        TDateTime depTime;
        bool depUpToDate; // the dependency's cached state
        bool ownExists;
        TDateTime ownTime;
        // A stage is up to date when its output exists, its dependency is cached up to date with
        // an output, and its own time is at least the dependency's, so equal times count. Any
        // other combination is OutOfDate, or Missing when its own output is absent.
        TProcessFlowState expected;
    } cases[] = {
        {"own output missing", true, older, true, false, 0, eFlowState_Missing},
        {"own output newer", true, older, true, true, newer, eFlowState_UpToDate},
        {"own output as new", true, newer, true, true, newer, eFlowState_UpToDate},
        {"own output older", true, newer, true, true, older, eFlowState_OutOfDate},
        {"dependency not up to date", true, older, false, true, newer, eFlowState_OutOfDate},
        {"dependency output missing", false, 0, true, true, newer, eFlowState_OutOfDate},
    };
    for (const Case& k : cases) {
        // Each case builds a fresh Dep and S, so no cached state carries over from an earlier
        // case.
        auto dep = Stage("Dep"), s = Stage("S");
        Depends(s, Flow(dep));
        dep->OutputExists = true;
        Flow(dep).UpdateFlowState();
        // Leaves Dep cached as Missing by refreshing it a second time without its output.
        if (!k.depUpToDate) {
            dep->OutputExists = false;
            Flow(dep).UpdateFlowState();
        }
        // The raw output and time are set only after Dep's cache is fixed, so the two can
        // disagree. For example, the "dependency output missing" case keeps Dep cached UpToDate
        // with no output.
        dep->OutputExists = k.depExists;
        dep->OutputTime = k.depTime;
        s->OutputExists = k.ownExists;
        s->OutputTime = k.ownTime;
        Flow(s).UpdateFlowState();
        EXPECT_EQ(Flow(s).FlowState(), k.expected) << k.what;
    }
}

// The latest dependency time wins, and a dependency with time 0 is skipped, so with Q at 0 the
// answer is P's time. Once Q's output is gone, the result is 0 even though P still has a time.
TEST_F(FlowState, TheLatestDependencyTimeDecidesAndZeroTimesAreIgnored) {
    auto p = Stage("P"), q = Stage("Q"), s = Stage("S");
    Depends(s, Flow(p));
    Depends(s, Flow(q));
    p->WriteOutput();
    q->WriteOutput();
    const TDateTime latest = q->OutputTime;
    EXPECT_EQ(Flow(s).Internal().DependencyDateTime(), latest);
    q->OutputTime = 0;
    EXPECT_EQ(Flow(s).Internal().DependencyDateTime(), p->OutputTime);
    q->OutputExists = false;
    EXPECT_EQ(Flow(s).Internal().DependencyDateTime(), 0.0);
    EXPECT_FALSE(Flow(s).Internal().DependencyOutputsExist());
}

// S has no dependencies, so both questions and the time are answered from Prepare, the dependency
// of S's category Root. The answers are false until Prepare has written an output and been
// refreshed, and then they are true, with Prepare's time.
TEST_F(FlowState, DependencyQuestionsOfAStageWithoutDependenciesAreAskedOfItsCategory) {
    auto prepare = Stage("Prepare");
    auto root = Category("Root");
    auto s = Stage("S");
    Depends(root, Flow(prepare));
    Flow(root).AddChildStage(Flow(s));
    EXPECT_FALSE(Flow(s).Internal().DependencyOutputsExist());
    EXPECT_FALSE(Flow(s).Internal().DependenciesUpToDate());
    prepare->WriteOutput();
    Flow(prepare).UpdateFlowState();
    EXPECT_TRUE(Flow(s).Internal().DependencyOutputsExist());
    EXPECT_TRUE(Flow(s).Internal().DependenciesUpToDate());
    EXPECT_EQ(Flow(s).Internal().DependencyDateTime(), prepare->OutputTime);
}

// Dep and S both start up to date. A refresh of S made while Dep executes reads OutOfDate, because
// a running dependency is treated as newer than S's output.
TEST_F(FlowState, ARunningDependencyCountsAsJustUpdated) {
    auto dep = Stage("Dep"), s = Stage("S");
    Depends(s, Flow(dep));
    dep->WriteOutput();
    s->WriteOutput();
    Flow(dep).UpdateFlowState();
    Flow(s).UpdateFlowState();
    ASSERT_EQ(Flow(s).FlowState(), eFlowState_UpToDate);
    // The initial value is None, so a callback that never ran would fail the final check.
    TProcessFlowState seenDuringRun = eFlowState_None;
    dep->OnExecute = [&](IProcessFlowRunner) {
        // The host refreshes the panel while the dependency's tool runs.
        Flow(s).UpdateFlowState();
        seenDuringRun = Flow(s).FlowState();
        return eFlowRun_Success;
    };
    EXPECT_EQ(Request(dep, hostkit::FlowRequest::run), eFlowRun_Success);
    EXPECT_EQ(seenDuringRun, eFlowState_OutOfDate);
}

// A <- B <- C inside Root.
class CategoryState : public FlowTest {
protected:
    // The chain is the same as in the run tests, but every output is written during setup in the
    // order A, B, C. No state is refreshed here.
    void SetUp() override {
        FlowTest::SetUp();
        root = Category("Root");
        a = Stage("A");
        b = Stage("B");
        c = Stage("C");
        Depends(b, Flow(a));
        Depends(c, Flow(b));
        for (auto* node : {&a, &b, &c}) {
            Flow(root).AddChildStage(Flow(*node));
            (*node)->WriteOutput();
        }
    }
    com::ComPtr<TestCategory> root;
    com::ComPtr<TestStage> a, b, c;
};

// The category takes its state from C, the only child that no sibling depends on. A missing A or B
// makes C out of date, and a missing C makes the category Missing.
TEST_F(CategoryState, TheFirstChildThatNoSiblingNeedsDecides) {
    struct Case {
        const char* what;
        bool aExists, bExists, cExists;
        TProcessFlowState expected;
    } cases[] = {
        {"all outputs", true, true, true, eFlowState_UpToDate},
        // A and B are dependencies of runnable siblings: only C is looked at, and C is out of date.
        {"first missing", false, true, true, eFlowState_OutOfDate},
        {"middle missing", true, false, true, eFlowState_OutOfDate},
        {"last missing", true, true, false, eFlowState_Missing},
    };
    // The cases run in sequence and change only the existence flags. The times stay as setup wrote
    // them.
    for (const Case& k : cases) {
        a->OutputExists = k.aExists;
        b->OutputExists = k.bExists;
        c->OutputExists = k.cExists;
        Flow(root).UpdateFlowState();
        EXPECT_EQ(Flow(root).FlowState(), k.expected) << k.what;
    }
}

TEST_F(CategoryState, AChildThatCannotRunDoesNotHideItsDependencies) {
    // A stage that cannot run (for example a skipped analysis) does not make A a dependency of a runnable
    // sibling, so a missing A decides.
    class Idle : public TestStage {
    public:
        using TestStage::TestStage;
        bool CanRun() override { return false; }
    };
    // X has no output, and Idle cannot run, so X is not hidden as a dependency and Root2 reads
    // Missing.
    auto root2 = Category("Root2");
    auto x = Stage("X");
    auto idle = TAbstractProcessFlow::Create<Idle>("Idle", log);
    Depends(idle, Flow(x));
    Flow(root2).AddChildStage(Flow(x));
    Flow(root2).AddChildStage(Flow(idle));
    idle->WriteOutput();
    Flow(root2).UpdateFlowState();
    EXPECT_EQ(Flow(root2).FlowState(), eFlowState_Missing);
}

TEST_F(CategoryState, AnyChangeBelowIsReported) {
    // The first category refresh reports a change from the initial Missing, and the second reports
    // none.
    EXPECT_TRUE(Flow(root).UpdateFlowState());
    EXPECT_FALSE(Flow(root).UpdateFlowState());
    a->WriteOutput(); // A newer than B: B out of date, C out of date, the category too
    // Refreshing the category also refreshes its children, so B turns OutOfDate here without being
    // refreshed on its own.
    EXPECT_TRUE(Flow(root).UpdateFlowState());
    EXPECT_EQ(Flow(b).FlowState(), eFlowState_OutOfDate);
    EXPECT_EQ(Flow(root).FlowState(), eFlowState_OutOfDate);
}

// A lone child reporting None leaves the category UpToDate.
TEST_F(CategoryState, AChildReportingNoStateCountsAsUpToDate) {
    auto root2 = Category("Root2");
    auto none = TAbstractProcessFlow::Create<Stateless>("None", log);
    Flow(root2).AddChildStage(Flow(none));
    Flow(root2).UpdateFlowState();
    EXPECT_EQ(Flow(root2).FlowState(), eFlowState_UpToDate);
}

// With only a stateless child, Root2 follows its dependency Prepare. It reads OutOfDate while
// Prepare is cached Missing, then UpToDate, reported as a change, once Prepare has an output and
// has been refreshed.
TEST_F(CategoryState, WithNoChildDecidingTheCategoryFollowsItsOwnDependencies) {
    auto root2 = Category("Root2");
    auto prepare = Stage("Prepare");
    auto none = TAbstractProcessFlow::Create<Stateless>("None", log);
    Depends(root2, Flow(prepare));
    Flow(root2).AddChildStage(Flow(none));
    Flow(prepare).UpdateFlowState(); // missing
    Flow(root2).UpdateFlowState();
    EXPECT_EQ(Flow(root2).FlowState(), eFlowState_OutOfDate);
    prepare->WriteOutput();
    Flow(prepare).UpdateFlowState();
    EXPECT_TRUE(Flow(root2).UpdateFlowState());
    EXPECT_EQ(Flow(root2).FlowState(), eFlowState_UpToDate);
}

// The category's time is its latest child's: C's from setup, then B's after a newer tick. Once B's
// output is gone, the category's output no longer exists. A category with no children answers both
// questions from its dependency Prepare.
TEST_F(CategoryState, OutputAndTimeOfACategoryAreThoseOfItsChildren) {
    EXPECT_TRUE(Flow(root).Internal().ThisStage_OutputExists());
    EXPECT_EQ(Flow(root).Internal().ThisStage_DateTimeUpdated(), c->OutputTime);
    b->OutputTime = log->tick();
    EXPECT_EQ(Flow(root).Internal().ThisStage_DateTimeUpdated(), b->OutputTime);
    b->OutputExists = false;
    EXPECT_FALSE(Flow(root).Internal().ThisStage_OutputExists());

    auto empty = Category("Empty");
    auto prepare = Stage("Prepare");
    Depends(empty, Flow(prepare));
    prepare->WriteOutput();
    EXPECT_TRUE(Flow(empty).Internal().ThisStage_OutputExists());
    EXPECT_EQ(Flow(empty).Internal().ThisStage_DateTimeUpdated(), prepare->OutputTime);
}

} // namespace
} // namespace flowtest
