#include "flow/process_flow_category.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace tarsen {

TProcessFlowCategory::TProcessFlowCategory(const std::string& AName, const std::string& ACaption,
                                           const std::string& ADescription, const std::string& AInputDesc,
                                           const std::string& AOutputDesc)
    : TTarsenAbstractProcessFlow(AName, ACaption, ADescription), FInputDesc(AInputDesc),
      FOutputDesc(AOutputDesc) {}

TProcessFlowCategory::~TProcessFlowCategory() {
    // The children must not keep a back-reference to a category that is gone.
    try {
        ClearChildren();
    } catch (...) {
    }
}

IProcessFlow TProcessFlowCategory::GetChildStage(int32_t Index) {
    if (Index < 0 || static_cast<size_t>(Index) >= FChildren.size())
        throw std::out_of_range("child index " + std::to_string(Index) + " of " + FStageName);
    return FChildren[static_cast<size_t>(Index)];
}

void TProcessFlowCategory::ClearChildren() {
    const std::vector<IProcessFlow> children = std::move(FChildren);
    FChildren.clear();
    for (const IProcessFlow& child : children)
        child.SetParentStage(IProcessFlow());
}

bool DependsOn(const IProcessFlow& node, const IProcessFlow& other) {
    // Depth-first over the dependency lists; a node met twice is not walked again, so a cycle of
    // dependencies ends the walk instead of recursing forever.
    std::unordered_set<com::IDispatch*> seen;
    std::vector<IProcessFlow> pending{node};
    while (!pending.empty()) {
        IProcessFlow current = std::move(pending.back());
        pending.pop_back();
        if (!seen.insert(current.Get()).second) continue;
        const int32_t count = current.GetDependenciesCount();
        for (int32_t i = 0; i < count; ++i) {
            IProcessFlow dependency = current.GetDependency(i);
            if (dependency.SameNode(other)) return true;
            pending.push_back(std::move(dependency));
        }
    }
    return false;
}

void TProcessFlowCategory::AddChildStage(IProcessFlow Child) {
    if (!Child.Assigned()) throw std::invalid_argument("empty child stage for " + FStageName);
    // Binary search by dependency: a listed child that depends on the new one compares greater, one the
    // new child depends on compares smaller; an unrelated one compares equal and the new child goes
    // before it.
    auto compare = [&](const IProcessFlow& listed) {
        if (DependsOn(listed, Child)) return 1;
        if (DependsOn(Child, listed)) return -1;
        return 0;
    };
    int32_t lo = 0;
    int32_t hi = static_cast<int32_t>(FChildren.size()) - 1;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        if (compare(FChildren[static_cast<size_t>(mid)]) < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // The search orders a chain, but with unrelated nodes in the list it can land before a node the new
    // child depends on, or after one that depends on it. Such a place is moved to the nearest one that
    // keeps every dependency before the nodes that need it; a place that already does stays.
    int32_t after = 0;                                       // past the last node the child depends on
    int32_t before = static_cast<int32_t>(FChildren.size()); // at the first node that depends on the child
    for (int32_t i = 0; i < static_cast<int32_t>(FChildren.size()); ++i) {
        const IProcessFlow& listed = FChildren[static_cast<size_t>(i)];
        if (DependsOn(Child, listed)) after = i + 1;
        if (before == static_cast<int32_t>(FChildren.size()) && DependsOn(listed, Child)) before = i;
    }
    if (after <= before) lo = std::clamp(lo, after, before); // a cycle has no such place: the search decides
    FChildren.insert(FChildren.begin() + lo, Child);
    Child.SetParentStage(AsProcessFlow());
}

bool TProcessFlowCategory::IsRunning() {
    if (FRunning) return true;
    for (const IProcessFlow& child : std::vector<IProcessFlow>(FChildren))
        if (child.IsRunning()) return true;
    return false;
}

void TProcessFlowCategory::ProjectChanged(const std::string& ProjectPath) {
    TTarsenAbstractProcessFlow::ProjectChanged(ProjectPath);
    ForEachChild([&](const IProcessFlow& child) { child.ProjectChanged(ProjectPath); });
}

bool TProcessFlowCategory::IsDependencyOfRunnableSibling(const IProcessFlow& node) {
    for (const IProcessFlow& sibling : std::vector<IProcessFlow>(FChildren)) {
        if (!sibling.CanRun()) continue;
        const int32_t count = sibling.GetDependenciesCount();
        for (int32_t i = 0; i < count; ++i)
            if (sibling.GetDependency(i).SameNode(node)) return true;
    }
    return false;
}

bool TProcessFlowCategory::UpdateFlowState() {
    const std::vector<IProcessFlow> children = FChildren;
    bool changed = false;
    for (const IProcessFlow& child : children)
        if (child.UpdateFlowState()) changed = true;

    const TProcessFlowState old = FFlowState;
    bool decided = false;
    for (const IProcessFlow& child : children) {
        if (IsDependencyOfRunnableSibling(child)) continue;
        const TProcessFlowState state = child.FlowState();
        if (state == eFlowState_UpToDate || state == eFlowState_None) continue;
        FFlowState = state == eFlowState_Missing ? eFlowState_Missing : eFlowState_OutOfDate;
        decided = true;
        break;
    }
    if (!decided) FFlowState = DependenciesUpToDate() ? eFlowState_UpToDate : eFlowState_OutOfDate;
    return changed || FFlowState != old;
}

bool TProcessFlowCategory::ThisStage_OutputExists() {
    for (const IProcessFlow& child : std::vector<IProcessFlow>(FChildren))
        if (!child.Internal().ThisStage_OutputExists()) return false;
    return true;
}

TDateTime TProcessFlowCategory::ThisStage_DateTimeUpdated() {
    if (FChildren.empty()) return DependencyDateTime();
    TDateTime latest = 0;
    for (const IProcessFlow& child : std::vector<IProcessFlow>(FChildren))
        latest = LatestDateTime(latest, child.Internal().ThisStage_DateTimeUpdated());
    return latest;
}

void TProcessFlowCategory::BeforeStart() {
    for (const IProcessFlow& child : std::vector<IProcessFlow>(FChildren))
        if (child.SupportsService("ProcessFlow_CustomEventsOnly")) child.CustomEvents().BeforeStart();
}

TFlowRunResult TProcessFlowCategory::PerformRun(IProcessFlowRunner Runner, bool ForceDependencies,
                                                bool WholeStage, bool ForceThis) {
    TFlowRunResult result = eFlowRun_Success;
    const std::vector<IProcessFlow> children = FChildren;
    auto nextToRun = [&]() -> const IProcessFlow* {
        for (const IProcessFlow& child : children)
            if (child.LastRunResult() == eFlowRun_DidNotRun) return &child;
        return nullptr;
    };
    // Every pass marks one child as visited, so there are at most as many passes as children.
    for (size_t pass = 0; pass < children.size(); ++pass) {
        if (result != eFlowRun_Success) break;
        const IProcessFlow* next = nextToRun();
        if (!next) break;
        if (FCancelled) {
            // Stopped with children still to run: the category did not do its work.
            result = eFlowRun_Cancelled;
            break;
        }
        // A child that a runnable sibling needs runs as that sibling's dependency, forced only if asked.
        const bool force = ForceThis && !IsDependencyOfRunnableSibling(*next);
        result = next->Internal().RunInternal(force, WholeStage, ForceDependencies, Runner);
        if (result == eFlowRun_DidNotRun) result = eFlowRun_Failure;
    }
    return result;
}

} // namespace tarsen
