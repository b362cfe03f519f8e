// TFlowStage_Altera_QuartusTan ("Timing Analysis"): the classic timing analyzer (quartus_tan) or
// TimeQuest (quartus_sta), whichever the device, the installed version or the project's options choose;
// the report's timing summary goes to the host's runner.
#pragma once

#include "flow/flow_stage_altera_make_script_file.h"

namespace tarsen {

class TFlowStage_Altera_QuartusTan : public TFlowStage_Altera_Abstract {
public:
    TFlowStage_Altera_QuartusTan(com::IDispatch* ATarsenDriver,
                                 TFlowStage_Altera_MakeScriptFile* AMakeScriptFile_Stage);

    bool CanRun() override;
    std::string DefaultOptionsFileName() override { return "DefaultOptions_Quartus_Tan.xml"; }
    std::string OutputExtension() override;
    std::string ToolParameters() override;
    void ProjectChanged(const std::string& ProjectPath) override;
    TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) override;

    // Whether TimeQuest analyses this run: for the device families that have only TimeQuest, for Quartus
    // after 10.0, or when the project's script options ask for it.
    bool TimeQuestChosen();

private:
    TFlowStage_Altera_QuartusTan(com::IDispatch* ATarsenDriver,
                                 TFlowStage_Altera_MakeScriptFile* AMakeScriptFile_Stage,
                                 const std::string& AVersion);

    // The script stage of the same flow, whose options this stage reads; held counted so that it stays
    // while this stage can ask it, even when the flow lets its children go first.
    TFlowStage_Altera_MakeScriptFile* FMakeScriptFile_Stage;
    IProcessFlow FMakeScriptFile_Held;
};

} // namespace tarsen
