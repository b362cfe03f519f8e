// TFlowStage_Altera_QuartusAsm ("Make BIT File"): quartus_asm writes the raw bitstream (".RBF"). With
// the project's option "On-Chip Bitstream Compression" it runs twice: first compressed, kept as
// "_cpb.RBF", then uncompressed.
#pragma once

#include "flow/flow_stage_altera_make_script_file.h"

namespace tarsen {

class TFlowStage_Altera_QuartusAsm : public TFlowStage_Altera_Abstract {
public:
    TFlowStage_Altera_QuartusAsm(com::IDispatch* ATarsenDriver,
                                 TFlowStage_Altera_MakeScriptFile* AMakeScriptFile_Stage);

    std::string ToolParameters() override;
    TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) override;

    bool FCompressBitstream = false;

private:
    TFlowStage_Altera_QuartusAsm(com::IDispatch* ATarsenDriver,
                                 TFlowStage_Altera_MakeScriptFile* AMakeScriptFile_Stage,
                                 const std::string& AVersion);

    // As for the timing stage: the script stage's options decide, and it is held while this stage is.
    TFlowStage_Altera_MakeScriptFile* FMakeScriptFile_Stage;
    IProcessFlow FMakeScriptFile_Held;
};

} // namespace tarsen
