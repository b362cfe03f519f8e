// TTarsenAbstractProcessFlow: the fields and the behaviour shared by every node of this plug-in's flows:
// run requests and their flags, the dependency loop, the up-to-date rules, cancellation, report
// collection and message posting. Also routes the members of IDispProcessFlow_Internal (7C453..7C45E)
// and IDispProcessFlow_CustomEventsOnly (7C45F).
#pragma once

#include "flow/abstract_process_flow.h"
#include "host/project.h"

#include <set>
#include <string>
#include <vector>

namespace tarsen {

// Replace modes of a posted message.
enum TFlowMessageReplace : int32_t {
    eReplace_None = 0,
    eReplace_LastIfSameClass = 1, // "ReplaceLastMessageIfSameClass=True"
    eReplace_LastOfSameClass = 2, // "ReplaceLastMessageOfSameClass=True"
};

// A sorted list of texts that ignores duplicates; order and sameness ignore case, as the host's file
// names do.
struct TCaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using TSortedStringList = std::set<std::string, TCaseInsensitiveLess>;

class TTarsenAbstractProcessFlow : public TAbstractProcessFlow {
public:
    TTarsenAbstractProcessFlow(const std::string& AName, const std::string& ACaption,
                               const std::string& ADescription);
    ~TTarsenAbstractProcessFlow() override;

    // IDispProcessFlow defaults
    std::string StageName() override { return FStageName; }
    std::string StageCaption() override { return FStageCaption; }
    std::string StageDescription() override { return FStageDescription; }
    TFlowRunResult Run(IProcessFlowRunner Runner) override;
    TFlowRunResult RunIfOutOfDate(IProcessFlowRunner Runner) override;
    TFlowRunResult RunAll(IProcessFlowRunner Runner) override;
    TFlowRunResult RunWholeStage(IProcessFlowRunner Runner) override;
    void Stop() override;
    TProcessFlowState FlowState() override { return FFlowState; }
    bool IsRunning() override { return FRunning; }
    IProcessFlow RunningStage() override;
    TFlowRunResult LastRunResult() override { return FLastResult; }
    void ClearLastRunResult() override;
    void ProjectChanged(const std::string& ProjectPath) override;
    void SetBasePath(const std::string& Path) override;
    std::string GetBasePath() override { return FBasePath; }
    bool CanEditProperties() override { return false; }
    void EditProperties() override {}
    int32_t ReportCount() override { return 0; }
    std::string ReportPath(int32_t) override { return ""; }
    IProcessFlow GetParentStage() override;
    void SetParentStage(IProcessFlow Parent) override;
    int32_t GetDependenciesCount() override { return static_cast<int32_t>(FDependencies.size()); }
    IProcessFlow GetDependency(int32_t Index) override;
    void ClearDependencies() override { FDependencies.clear(); }
    void AddDependency(IProcessFlow Dependency) override;

    // Internal to the plug-in
    virtual void ResetReportMasks();
    virtual void AddReportsToProject();
    virtual TFlowRunResult PerformRun(IProcessFlowRunner Runner, bool ForceDependencies, bool WholeStage,
                                      bool ForceThis) = 0;
    virtual IProject FindProject();

    // IDispProcessFlow_Internal, in member order
    virtual TFlowRunResult RunInternal(bool ForceThis, bool WholeStage, bool ForceDependencies,
                                       IProcessFlowRunner Runner);
    virtual void ClearRunFromRoot();
    virtual void FinishRunFromRoot();
    virtual void ClearRun();
    virtual void FinishRun();
    virtual void SetLastRunResult(TFlowRunResult Result);
    virtual bool ThisStage_OutputExists() = 0;
    virtual TDateTime ThisStage_DateTimeUpdated() = 0;
    virtual TFlowRunResult RunDependencies(bool Force, IProcessFlowRunner Runner);
    virtual bool DependencyOutputsExist();
    virtual TDateTime DependencyDateTime();
    virtual bool DependenciesUpToDate();
    // IDispProcessFlow_CustomEventsOnly
    virtual void BeforeStart() {}

    bool SupportsServiceName(const std::string& name) override;

    // Messages to the host's message panel and output view. Each Post writes the text as an output line
    // first; an empty text stops there.
    void PostErrorMessage(const std::string& Text, int32_t ReplaceMode = eReplace_None,
                          const std::string& Details = "", const std::string& CallBack = "");
    void PostWarningMessage(const std::string& Text, int32_t ReplaceMode = eReplace_None,
                            const std::string& Details = "", const std::string& CallBack = "");
    void PostInfoMessage(const std::string& Text, int32_t ReplaceMode = eReplace_None,
                         const std::string& Details = "", const std::string& CallBack = "");
    void PostProgressMessage(const std::string& Text, int32_t ReplaceMode = eReplace_None,
                             const std::string& Details = "", const std::string& CallBack = "");
    void WriteOutputLine(const std::string& Text);
    void WriteSeparatorLine();

    // The message string handed to the message manager.
    std::string FormatFlowMessage(const std::string& MessageClass, const std::string& Text,
                                  const std::string& CallBack, int32_t ImageIndex, int32_t ReplaceMode);

    const TSortedStringList& ReportFiles() const { return FReportFiles; }
    bool Cancelled() const { return FCancelled; }

    // The later of two date-times, where 0 means none.
    static TDateTime LatestDateTime(TDateTime a, TDateTime b);

protected:
    com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) override;

    // One of the four run requests, with its flags.
    TFlowRunResult RunRequest(const IProcessFlowRunner& Runner, bool ForceThis, bool WholeStage,
                              bool ForceDependencies);
    // Calls `op` on every child, in child order.
    template <class F> void ForEachChild(F&& op) {
        const int32_t count = GetChildStageCount();
        for (int32_t i = 0; i < count; ++i)
            op(GetChildStage(i));
    }

    std::string FStageName;
    std::string FStageCaption;
    std::string FStageDescription;
    std::string FBasePath;
    // The category that holds this node. Not counted when that category lists this node among its
    // children: it holds its children counted and clears this back-reference of each (ClearChildren)
    // before it goes, so the reference never outlives it. Any other parent, set from outside, is held
    // counted in FParentHeld, so that it cannot go away under this node.
    com::IDispatch* FParent = nullptr;
    IProcessFlow FParentHeld;
    std::vector<IProcessFlow> FDependencies;
    bool FRunning = false;
    bool FCancelled = false;
    TFlowRunResult FLastResult = eFlowRun_DidNotRun;
    TProcessFlowState FFlowState = eFlowState_Missing;
    std::string FProjectPath;
    TSortedStringList FReportFiles;

private:
    bool FInRunInternal = false;
    void PostMessage(const char* MessageClass, int32_t ImageIndex, bool ToStatusBar, const std::string& Text,
                     int32_t ReplaceMode, const std::string& Details, const std::string& CallBack);
};

} // namespace tarsen
