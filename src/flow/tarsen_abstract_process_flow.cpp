/*
 * Runs the plug-in's flow nodes and answers their up-to-date questions. A public run request
 * clears results over the whole tree from the root and calls RunInternal. RunInternal runs the
 * node's dependencies first, or its category's when it has none, then its own PerformRun, and the
 * request always finishes from the root afterwards. Results climb to every ancestor through
 * SetLastRunResult, while Stop, ClearLastRunResult, FinishRun and SetBasePath travel down to every
 * child. Up-to-date checks combine the dependencies' flow states, output existence and update
 * times, also falling back to the parent.
 */
#include "flow/tarsen_abstract_process_flow.h"

#include "host/workspace.h"
#include "platform/files.h"

#include <exception>
#include <stdexcept>
#include <strings.h>

namespace tarsen {

using namespace com;

// Orders by strcasecmp first, and only texts equal that way are ordered byte-wise, which keeps the
// order strict; so "a" sorts before "B" although 'B' is the smaller byte.
bool TCaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    const int order = strcasecmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
}

TTarsenAbstractProcessFlow::TTarsenAbstractProcessFlow(const std::string& AName, const std::string& ACaption,
                                                       const std::string& ADescription)
    : FStageName(AName), FStageCaption(ACaption), FStageDescription(ADescription) {}

TTarsenAbstractProcessFlow::~TTarsenAbstractProcessFlow() {
    FDependencies.clear();
}

bool TTarsenAbstractProcessFlow::SupportsServiceName(const std::string& name) {
    return platform::SameTextIgnoringCase(name, "ProcessFlow_Internal") ||
           platform::SameTextIgnoringCase(name, "ProcessFlow_CustomEventsOnly") ||
           TAbstractProcessFlow::SupportsServiceName(name);
}

HRESULT TTarsenAbstractProcessFlow::DispatchMember(DISPID member, DISPPARAMS* params, VARIANT* result,
                                                   EXCEPINFO* excepInfo, uint32_t* argErr) {
    using T = TTarsenAbstractProcessFlow;
    static const DispatchTable<T> Members = {
        {0x7C453, Member<&T::RunInternal>},
        {0x7C454, Member<&T::ClearRunFromRoot>},
        {0x7C455, Member<&T::FinishRunFromRoot>},
        {0x7C456, Member<&T::ClearRun>},
        {0x7C457, Member<&T::FinishRun>},
        {0x7C458, Member<&T::SetLastRunResult>},
        {0x7C459, Member<&T::ThisStage_OutputExists>},
        {0x7C45A, Member<&T::ThisStage_DateTimeUpdated>},
        {0x7C45B, Member<&T::RunDependencies>},
        {0x7C45C, Member<&T::DependencyOutputsExist>},
        {0x7C45D, Member<&T::DependencyDateTime>},
        {0x7C45E, Member<&T::DependenciesUpToDate>},
        {0x7C45F, Member<&T::BeforeStart>},
    };
    // Invoke yields an answer only for identifiers in the table; any other member goes to the base
    // class.
    if (auto answer = Members.Invoke(*this, member, params, result, excepInfo, argErr)) return *answer;
    return TAbstractProcessFlow::DispatchMember(member, params, result, excepInfo, argErr);
}

// ---- run requests

TFlowRunResult TTarsenAbstractProcessFlow::Run(IProcessFlowRunner Runner) {
    // The four requests differ only in their flags: Run forces this node, RunAll forces it and its
    // dependencies over the whole stage, RunIfOutOfDate forces nothing, and RunWholeStage only
    // widens to the whole stage.
    return RunRequest(Runner, true, false, false);
}
TFlowRunResult TTarsenAbstractProcessFlow::RunAll(IProcessFlowRunner Runner) {
    return RunRequest(Runner, true, true, true);
}
TFlowRunResult TTarsenAbstractProcessFlow::RunIfOutOfDate(IProcessFlowRunner Runner) {
    return RunRequest(Runner, false, false, false);
}
TFlowRunResult TTarsenAbstractProcessFlow::RunWholeStage(IProcessFlowRunner Runner) {
    return RunRequest(Runner, false, true, false);
}

TFlowRunResult TTarsenAbstractProcessFlow::RunRequest(const IProcessFlowRunner& Runner, bool ForceThis,
                                                      bool WholeStage, bool ForceDependencies) {
    // The request holds the node: the host may drop its own reference while the flow runs.
    IProcessFlow self = AsProcessFlow();
    // This is outside the try, so a throwing RunnerStarted skips finish and RunnerFinished.
    if (Runner.Assigned()) Runner.RunnerStarted();
    // Always, also after an error: nodes left running are marked failed, then the runner hears the end.
    auto finish = [&]() -> std::exception_ptr {
        std::exception_ptr error;
        try {
            FinishRunFromRoot();
        } catch (...) {
            error = std::current_exception();
        }
        try {
            if (Runner.Assigned()) Runner.RunnerFinished();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
        return error;
    };
    TFlowRunResult result;
    try {
        // Resets every node of the tree to DidNotRun and not cancelled; the dependency loop relies
        // on that mark to find nodes not yet visited in this request.
        ClearRunFromRoot();
        result = RunInternal(ForceThis, WholeStage, ForceDependencies, Runner);
    } catch (...) {
        // The run's own exception wins; any error raised while finishing is dropped.
        finish();
        throw;
    }
    // After a normal run, the first error from finishing is raised, and the result is lost.
    if (std::exception_ptr error = finish()) std::rethrow_exception(error);
    return result;
}

TFlowRunResult TTarsenAbstractProcessFlow::RunInternal(bool ForceThis, bool WholeStage,
                                                       bool ForceDependencies, IProcessFlowRunner Runner) {
    // A node reached again while its own request is still open is part of a dependency cycle: it fails
    // there instead of recursing without end.
    if (FInRunInternal) return eFlowRun_Failure;
    FInRunInternal = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{FInRunInternal};
    TFlowRunResult r;
    // Only an unforced request may trust the cached state, and then the dependencies are not run
    // either.
    if (!ForceThis && !WholeStage && !ForceDependencies && FFlowState == eFlowState_UpToDate) {
        // The cached state decides; nothing is recomputed here.
        r = eFlowRun_Success;
    } else {
        // Any result other than success from the dependencies becomes this node's result, and
        // PerformRun is skipped.
        r = RunDependencies(ForceDependencies, Runner);
        if (r == eFlowRun_Success) {
            if (FCancelled) {
                r = eFlowRun_Cancelled;
            } else {
                // If PerformRun throws, FRunning stays set; FinishRun later turns that into a
                // failure.
                FRunning = true;
                if (Runner.Assigned()) Runner.RunnerSetStage(AsProcessFlow());
                r = PerformRun(Runner, ForceDependencies, WholeStage, ForceThis);
                FRunning = false;
                // The loops pick the nodes still to run by this mark: a node must never finish unmarked.
                if (r == eFlowRun_DidNotRun) r = eFlowRun_Failure;
            }
        }
    }
    FLastResult = r;
    // The parent, and through it each ancestor, records the result of the node that ran last.
    if (FParent) IProcessFlow(FParent).Internal().SetLastRunResult(r);
    return r;
}

TFlowRunResult TTarsenAbstractProcessFlow::RunDependencies(bool Force, IProcessFlowRunner Runner) {
    if (FDependencies.empty()) {
        // A node without dependencies of its own inherits those of its category.
        if (FParent) return IProcessFlow(FParent).Internal().RunDependencies(Force, Runner);
        return eFlowRun_Success;
    }
    TFlowRunResult result = eFlowRun_Success;
    // Every pass marks one dependency as visited, so there are at most as many passes as dependencies.
    const std::vector<IProcessFlow> dependencies = FDependencies;
    for (size_t pass = 0; pass < dependencies.size(); ++pass) {
        if (FCancelled || result != eFlowRun_Success) break;
        const IProcessFlow* next = nullptr;
        // Picks the first dependency still marked DidNotRun; one already run in this request, for
        // example through another node, is skipped. With dependencies A and B, pass 0 runs A and
        // pass 1 finds B.
        for (const IProcessFlow& d : dependencies)
            if (d.LastRunResult() == eFlowRun_DidNotRun) {
                next = &d;
                break;
            }
        if (!next) break;
        result = next->Internal().RunInternal(false, Force, Force, Runner);
        if (result == eFlowRun_DidNotRun) result = eFlowRun_Failure;
    }
    return result;
}

// Climbs to the root first, so the whole tree is cleared, not only this branch.
void TTarsenAbstractProcessFlow::ClearRunFromRoot() {
    if (FParent)
        IProcessFlow(FParent).Internal().ClearRunFromRoot();
    else
        ClearRun();
}

void TTarsenAbstractProcessFlow::FinishRunFromRoot() {
    if (FParent)
        IProcessFlow(FParent).Internal().FinishRunFromRoot();
    else
        FinishRun();
}

void TTarsenAbstractProcessFlow::ClearRun() {
    ClearLastRunResult();
}

void TTarsenAbstractProcessFlow::ClearLastRunResult() {
    FCancelled = false;
    FLastResult = eFlowRun_DidNotRun;
    ForEachChild([](const IProcessFlow& child) { child.ClearLastRunResult(); });
}

// A node still marked running was left by an exception, so its result becomes a failure.
void TTarsenAbstractProcessFlow::FinishRun() {
    if (FRunning) FLastResult = eFlowRun_Failure;
    FRunning = false;
    ForEachChild([](const IProcessFlow& child) { child.Internal().FinishRun(); });
}

void TTarsenAbstractProcessFlow::SetLastRunResult(TFlowRunResult Result) {
    FLastResult = Result;
    if (FParent) IProcessFlow(FParent).Internal().SetLastRunResult(Result);
}

// Cancellation reaches every descendant; RunInternal and RunDependencies test the flag before each
// step, and the next request's clear resets it.
void TTarsenAbstractProcessFlow::Stop() {
    FCancelled = true;
    ForEachChild([](const IProcessFlow& child) { child.Stop(); });
}

IProcessFlow TTarsenAbstractProcessFlow::RunningStage() {
    if (!IsRunning()) return {};
    IProcessFlow running;
    // When several children report running, the last one in child order is followed down.
    ForEachChild([&](const IProcessFlow& child) {
        if (child.IsRunning()) running = child;
    });
    if (running.Assigned()) return running.RunningStage();
    // No child runs: the node's own work does.
    return AsProcessFlow();
}

// ---- up-to-date rules

TDateTime TTarsenAbstractProcessFlow::LatestDateTime(TDateTime a, TDateTime b) {
    // An example: (0, t) gives t, and (t1, t2) gives the larger of the two.
    if (a == 0) return b;
    if (b == 0) return a;
    return a > b ? a : b;
}

bool TTarsenAbstractProcessFlow::DependenciesUpToDate() {
    if (FDependencies.empty())
        return FParent ? IProcessFlow(FParent).Internal().DependenciesUpToDate() : true;
    for (const IProcessFlow& d : FDependencies)
        if (d.FlowState() != eFlowState_UpToDate) return false;
    return true;
}

bool TTarsenAbstractProcessFlow::DependencyOutputsExist() {
    if (FDependencies.empty())
        return FParent ? IProcessFlow(FParent).Internal().DependencyOutputsExist() : true;
    for (const IProcessFlow& d : FDependencies)
        if (!d.Internal().ThisStage_OutputExists()) return false;
    return true;
}

TDateTime TTarsenAbstractProcessFlow::DependencyDateTime() {
    // Zero means no usable time: it is returned when an output of any dependency is missing.
    if (!DependencyOutputsExist()) return 0;
    if (FDependencies.empty()) return FParent ? IProcessFlow(FParent).Internal().DependencyDateTime() : 0;
    TDateTime latest = 0;
    for (const IProcessFlow& d : FDependencies) {
        // A dependency that is running now counts as just updated: its output is about to change.
        const TDateTime t = d.IsRunning() ? platform::Now() : d.Internal().ThisStage_DateTimeUpdated();
        latest = LatestDateTime(latest, t);
    }
    return latest;
}

// ---- structure

IProcessFlow TTarsenAbstractProcessFlow::GetParentStage() {
    return IProcessFlow(FParent);
}

void TTarsenAbstractProcessFlow::SetParentStage(IProcessFlow Parent) {
    bool listed = false;
    if (Parent.Assigned()) {
        const IProcessFlow self = AsProcessFlow();
        // When the parent lists this node among its children, it owns the node and only the raw
        // pointer is kept; otherwise the parent is held counted.
        const int32_t count = Parent.GetChildStageCount();
        for (int32_t i = 0; i < count && !listed; ++i)
            listed = Parent.GetChildStage(i).SameNode(self);
    }
    FParent = Parent.Get();
    // Assigning also releases any parent held before.
    FParentHeld = listed ? IProcessFlow() : std::move(Parent);
}

IProcessFlow TTarsenAbstractProcessFlow::GetDependency(int32_t Index) {
    if (Index < 0 || static_cast<size_t>(Index) >= FDependencies.size())
        throw std::out_of_range("dependency index " + std::to_string(Index) + " of " + FStageName);
    return FDependencies[static_cast<size_t>(Index)];
}

void TTarsenAbstractProcessFlow::AddDependency(IProcessFlow Dependency) {
    if (!Dependency.Assigned()) throw std::invalid_argument("empty dependency for " + FStageName);
    FDependencies.push_back(std::move(Dependency));
}

void TTarsenAbstractProcessFlow::ProjectChanged(const std::string& ProjectPath) {
    FProjectPath = ProjectPath;
}

void TTarsenAbstractProcessFlow::SetBasePath(const std::string& Path) {
    FBasePath = Path;
    ForEachChild([&](const IProcessFlow& child) { child.SetBasePath(Path); });
}

// ---- host project

IProject TTarsenAbstractProcessFlow::FindProject() {
    // Without a workspace, the result is an empty project; otherwise the lookup uses the path last
    // given to ProjectChanged.
    IWorkspace workspace = HostWorkspace();
    if (!workspace.Assigned()) return {};
    return workspace.ProjectByPath(FProjectPath);
}

} // namespace tarsen
