// TProcessFlowCategory: a node that groups child stages, kept in dependency order, and runs them in
// that order.
#pragma once

#include "flow/tarsen_abstract_process_flow.h"

#include <string>
#include <vector>

namespace tarsen {

class TProcessFlowCategory : public TTarsenAbstractProcessFlow {
public:
    TProcessFlowCategory(const std::string& AName, const std::string& ACaption,
                         const std::string& ADescription, const std::string& AInputDesc,
                         const std::string& AOutputDesc);
    ~TProcessFlowCategory() override;

    std::string InputDescription() override { return FInputDesc; }
    std::string OutputDescription() override { return FOutputDesc; }
    bool CanRun() override { return !FChildren.empty(); }
    bool IsCategory() override { return true; }
    bool IsRunning() override;
    bool UpdateFlowState() override;
    void ProjectChanged(const std::string& ProjectPath) override;
    int32_t GetChildStageCount() override { return static_cast<int32_t>(FChildren.size()); }
    IProcessFlow GetChildStage(int32_t Index) override;
    void ClearChildren() override;
    void AddChildStage(IProcessFlow Child) override;
    bool ThisStage_OutputExists() override;
    TDateTime ThisStage_DateTimeUpdated() override;
    void BeforeStart() override;
    TFlowRunResult PerformRun(IProcessFlowRunner Runner, bool ForceDependencies, bool WholeStage,
                              bool ForceThis) override;

    // Whether some runnable child of this category lists `node` among its dependencies.
    bool IsDependencyOfRunnableSibling(const IProcessFlow& node);

protected:
    std::vector<IProcessFlow> FChildren;
    std::string FInputDesc;
    std::string FOutputDesc;
};

// Whether `node` depends on `other`, directly or through a chain of dependencies.
bool DependsOn(const IProcessFlow& node, const IProcessFlow& other);

} // namespace tarsen
