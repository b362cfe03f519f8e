// TAbstractProcessFlow: the base of every node of a process flow as the host sees it. A reference-counted
// service (the last release destroys it) that answers the service query for "ProcessFlow" and routes each
// member of IDispProcessFlow (7AF99..7AFBB) to the virtual operation of the same position.
#pragma once

#include "flow/flow_holders.h"
#include "root/abstract_support_service.h"

#include <string>
#include <utility>

namespace tarsen {

class TAbstractProcessFlow : public TAbstractSupportService {
public:
    // IDispProcessFlow, in member order.
    virtual std::string StageName() = 0;
    virtual std::string StageCaption() = 0;
    virtual std::string StageDescription() = 0;
    virtual std::string InputDescription() = 0;
    virtual std::string OutputDescription() = 0;
    virtual bool CanRun() = 0;
    virtual bool IsCategory() = 0;
    virtual TFlowRunResult Run(IProcessFlowRunner Runner) = 0;
    virtual TFlowRunResult RunIfOutOfDate(IProcessFlowRunner Runner) = 0;
    virtual TFlowRunResult RunAll(IProcessFlowRunner Runner) = 0;
    virtual TFlowRunResult RunWholeStage(IProcessFlowRunner Runner) = 0;
    virtual void Stop() = 0;
    virtual bool UpdateFlowState() = 0;
    virtual TProcessFlowState FlowState() = 0;
    virtual bool IsRunning() = 0;
    virtual IProcessFlow RunningStage() = 0;
    virtual TFlowRunResult LastRunResult() = 0;
    virtual void ClearLastRunResult() = 0;
    virtual void ProjectChanged(const std::string& ProjectPath) = 0;
    virtual void SetBasePath(const std::string& Path) = 0;
    virtual std::string GetBasePath() = 0;
    virtual bool CanEditProperties() = 0;
    virtual void EditProperties() = 0;
    virtual int32_t ReportCount() = 0;
    virtual std::string ReportPath(int32_t Index) = 0;
    virtual IProcessFlow GetParentStage() = 0;
    virtual void SetParentStage(IProcessFlow Parent) = 0;
    virtual int32_t GetChildStageCount() = 0;
    virtual IProcessFlow GetChildStage(int32_t Index) = 0;
    virtual void ClearChildren() = 0;
    virtual void AddChildStage(IProcessFlow Child) = 0;
    virtual int32_t GetDependenciesCount() = 0;
    virtual IProcessFlow GetDependency(int32_t Index) = 0;
    virtual void ClearDependencies() = 0;
    virtual void AddDependency(IProcessFlow Dependency) = 0;

    bool SupportsServiceName(const std::string& name) override;

    // This node as the host sees it: a new counted reference to its dispatch interface.
    IProcessFlow AsProcessFlow() { return IProcessFlow(AsDispatch()); }

    // Builds a node. The count stays at 1 while the constructor runs, so a constructor may hand out
    // references to the node under construction (a category wiring its children) without destroying it.
    template <class T, class... A> static com::ComPtr<T> Create(A&&... args) {
        T* node = new T(std::forward<A>(args)...);
        com::ComPtr<T> held(node);    // 2
        node->FRefCount.fetch_sub(1); // 1: the holder's reference only
        return held;
    }

protected:
    TAbstractProcessFlow() { FRefCount = 1; }

    com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) override;
};

} // namespace tarsen
