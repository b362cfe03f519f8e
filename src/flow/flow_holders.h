// Holders of the process-flow interfaces. Each is one counted reference to a dispatch interface that
// may be empty; flow objects reach each other only through these, by member identifier.
//
// One dispatch object answers the members of IDispProcessFlow (7AF99..7AFBB), IDispProcessFlow_Internal
// (7C453..7C45E) and IDispProcessFlow_CustomEventsOnly (7C45F): the identifiers do not overlap, so the
// internal and custom-event holders share the object of the IProcessFlow they were made from.
#pragma once

#include "host/flow_types.h"
#include "host/host_object.h"

#include <string>

namespace tarsen {

class IProcessFlowRunner;
class IProcessFlow_Internal;
class IProcessFlow_CustomEventsOnly;

class IProcessFlow : public THostObject {
public:
    using THostObject::THostObject;

    std::string StageName() const { return Call<std::string>(0x7AF99); }
    std::string StageCaption() const { return Call<std::string>(0x7AF9A); }
    std::string StageDescription() const { return Call<std::string>(0x7AF9B); }
    std::string InputDescription() const { return Call<std::string>(0x7AF9C); }
    std::string OutputDescription() const { return Call<std::string>(0x7AF9D); }
    bool CanRun() const { return Call<bool>(0x7AF9E); }
    bool IsCategory() const { return Call<bool>(0x7AF9F); }
    TFlowRunResult Run(const IProcessFlowRunner& runner) const;
    TFlowRunResult RunIfOutOfDate(const IProcessFlowRunner& runner) const;
    TFlowRunResult RunAll(const IProcessFlowRunner& runner) const;
    TFlowRunResult RunWholeStage(const IProcessFlowRunner& runner) const;
    void Stop() const { Call(0x7AFA4); }
    bool UpdateFlowState() const { return Call<bool>(0x7AFA5); }
    TProcessFlowState FlowState() const { return Call<TProcessFlowState>(0x7AFA6); }
    bool IsRunning() const { return Call<bool>(0x7AFA7); }
    IProcessFlow RunningStage() const { return IProcessFlow(Call<com::DispatchPtr>(0x7AFA8)); }
    TFlowRunResult LastRunResult() const { return Call<TFlowRunResult>(0x7AFA9); }
    void ClearLastRunResult() const { Call(0x7AFAA); }
    void ProjectChanged(const std::string& projectPath) const { Call(0x7AFAB, projectPath); }
    void SetBasePath(const std::string& path) const { Call(0x7AFAC, path); }
    std::string GetBasePath() const { return Call<std::string>(0x7AFAD); }
    bool CanEditProperties() const { return Call<bool>(0x7AFAE); }
    void EditProperties() const { Call(0x7AFAF); }
    int32_t ReportCount() const { return Call<int32_t>(0x7AFB0); }
    std::string ReportPath(int32_t index) const { return Call<std::string>(0x7AFB1, index); }
    IProcessFlow GetParentStage() const { return IProcessFlow(Call<com::DispatchPtr>(0x7AFB2)); }
    void SetParentStage(const IProcessFlow& parent) const { Call(0x7AFB3, parent.Get()); }
    int32_t GetChildStageCount() const { return Call<int32_t>(0x7AFB4); }
    IProcessFlow GetChildStage(int32_t index) const {
        return IProcessFlow(Call<com::DispatchPtr>(0x7AFB5, index));
    }
    void ClearChildren() const { Call(0x7AFB6); }
    void AddChildStage(const IProcessFlow& child) const { Call(0x7AFB7, child.Get()); }
    int32_t GetDependenciesCount() const { return Call<int32_t>(0x7AFB8); }
    IProcessFlow GetDependency(int32_t index) const {
        return IProcessFlow(Call<com::DispatchPtr>(0x7AFB9, index));
    }
    void ClearDependencies() const { Call(0x7AFBA); }
    void AddDependency(const IProcessFlow& dependency) const { Call(0x7AFBB, dependency.Get()); }

    // The same object seen through its other two interfaces.
    IProcessFlow_Internal Internal() const;
    IProcessFlow_CustomEventsOnly CustomEvents() const;

    // Nodes are the same when their dispatch interfaces are.
    bool SameNode(const IProcessFlow& other) const { return Get() == other.Get(); }
    // Whether the object answers the support-service query for `service` (false when it cannot be asked).
    bool SupportsService(const std::string& service) const;
};

class IProcessFlow_Internal : public THostObject {
public:
    using THostObject::THostObject;

    TFlowRunResult RunInternal(bool forceThis, bool wholeStage, bool forceDependencies,
                               const IProcessFlowRunner& runner) const;
    void ClearRunFromRoot() const { Call(0x7C454); }
    void FinishRunFromRoot() const { Call(0x7C455); }
    void ClearRun() const { Call(0x7C456); }
    void FinishRun() const { Call(0x7C457); }
    void SetLastRunResult(TFlowRunResult result) const { Call(0x7C458, result); }
    bool ThisStage_OutputExists() const { return Call<bool>(0x7C459); }
    TDateTime ThisStage_DateTimeUpdated() const { return Call<double>(0x7C45A); }
    TFlowRunResult RunDependencies(bool force, const IProcessFlowRunner& runner) const;
    bool DependencyOutputsExist() const { return Call<bool>(0x7C45C); }
    TDateTime DependencyDateTime() const { return Call<double>(0x7C45D); }
    bool DependenciesUpToDate() const { return Call<bool>(0x7C45E); }
};

class IProcessFlow_CustomEventsOnly : public THostObject {
public:
    using THostObject::THostObject;

    void BeforeStart() const { Call(0x7C45F); }
};

// The host's runner of a flow request; may be empty, and the flow then reports nothing.
class IProcessFlowRunner : public THostObject {
public:
    using THostObject::THostObject;

    void RunnerSetStage(const IProcessFlow& stage) const { Call(0x7AFBC, stage.Get()); }
    void RunnerAddSummary(const std::string& section, const std::string& item, const std::string& value,
                          const std::string& sourceFile) const {
        Call(0x7AFBD, section, item, value, sourceFile);
    }
    void RunnerStarted() const { Call(0x7AFBF); }
    void RunnerFinished() const { Call(0x7AFC0); }
};

} // namespace tarsen

namespace com {

// Holders cross the boundary as the dispatch reference they hold (empty as a null reference).
template <class H> struct HolderVariantTraits {
    static H Read(const VARIANT& v) { return H(VariantToDispatch(v)); }
    static void Write(VARIANT* v, const H& x) { VariantSetDispatch(v, x.Get()); }
};
template <> struct VariantTraits<tarsen::IProcessFlow> : HolderVariantTraits<tarsen::IProcessFlow> {};
template <>
struct VariantTraits<tarsen::IProcessFlowRunner> : HolderVariantTraits<tarsen::IProcessFlowRunner> {};

} // namespace com
