// TFlowStage_Altera_MakeScriptFile ("Translate Design"): writes the Quartus project script from the
// option set "DefaultOptions_Quartus.xml" and runs it with quartus_sh, which makes the project. When
// Quartus synthesizes the design itself, the project must already exist and the stage only checks it.
#pragma once

#include "flow/flow_stage_altera_abstract.h"

namespace tarsen {

class TFlowStage_Altera_MakeScriptFile : public TFlowStage_Altera_Abstract {
public:
    TFlowStage_Altera_MakeScriptFile(com::IDispatch* ATarsenDriver, bool APLDFlow);

    std::string InputDescription() override { return ""; }
    std::string DefaultOptionsFileName() override { return "DefaultOptions_Quartus.xml"; }
    std::string ConstraintsFileName() override;
    TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) override;

    // The option of this stage's set, or none (other stages read the script stage's options).
    TFPGAOption_Abstract* FindOption(const std::string& Name);

    std::string ProjectExtension;

private:
    TFlowStage_Altera_MakeScriptFile(com::IDispatch* ATarsenDriver, bool APLDFlow,
                                     const std::string& AVersion);
};

} // namespace tarsen
