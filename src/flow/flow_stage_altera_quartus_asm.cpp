/*
 * Implements the Make BIT File stage. The private constructor picks the input by Quartus version
 * and keeps a raw pointer to the script stage, plus a counted IProcessFlow handle to it.
 * ToolParameters appends the decompression setting taken from FCompressBitstream. ExecuteStage
 * reads the script stage's compression option. When that option is set, it runs the tool twice
 * through the base class: first with compression on, moving that output to "_cpb.RBF", then with
 * compression off.
 */
#include "flow/flow_stage_altera_quartus_asm.h"

#include "flow/file_backup.h"
#include "platform/files.h"

namespace tarsen {

TFlowStage_Altera_QuartusAsm::TFlowStage_Altera_QuartusAsm(
    com::IDispatch* ATarsenDriver, TFlowStage_Altera_MakeScriptFile* AMakeScriptFile_Stage)
    : TFlowStage_Altera_QuartusAsm(ATarsenDriver, AMakeScriptFile_Stage, InstalledQuartusVersion()) {}

TFlowStage_Altera_QuartusAsm::TFlowStage_Altera_QuartusAsm(
    com::IDispatch* ATarsenDriver, TFlowStage_Altera_MakeScriptFile* AMakeScriptFile_Stage,
    const std::string& AVersion)
    : TFlowStage_Altera_Abstract(IsOldQuartusVersion(AVersion) ? ".FIT.EQN" : ".FIT.RPT", ".RBF", ".ASM.RPT",
                                 "Make BIT File", "&Make BIT File", "Generate RBF file for programming FPGA",
                                 "Quartus_Asm", ATarsenDriver, AVersion),
      FMakeScriptFile_Stage(AMakeScriptFile_Stage),
      FMakeScriptFile_Held(AMakeScriptFile_Stage ? AMakeScriptFile_Stage->AsProcessFlow() : IProcessFlow()) {}

std::string TFlowStage_Altera_QuartusAsm::ToolParameters() {
    // For example, project "top" with compression gives "top
    // --set=ON_CHIP_BITSTREAM_DECOMPRESSION=ON".
    return ProjectName() + (FCompressBitstream ? " --set=ON_CHIP_BITSTREAM_DECOMPRESSION=ON"
                                               : " --set=ON_CHIP_BITSTREAM_DECOMPRESSION=OFF");
}

TFlowRunResult TFlowStage_Altera_QuartusAsm::ExecuteStage(IProcessFlowRunner Runner) {
    const TFPGAOption_Abstract* compression =
        FMakeScriptFile_Stage ? FMakeScriptFile_Stage->FindOption("On-Chip Bitstream Compression") : nullptr;
    // A missing script stage, a missing option or any value other than exactly "True" (case
    // counts) all mean one plain run.
    if (!compression || compression->GetValue() != "True") {
        FCompressBitstream = false;
        return TFlowStage_Altera_Abstract::ExecuteStage(Runner);
    }
    const std::string output = OutputFileName();
    // For example, output "top.RBF" gives "top_cpb.RBF" and the backup name "top_cpb.~.RBF".
    const std::string compressed = platform::ChangeFileExt(output, "_cpb.RBF");
    const std::string backup = platform::ChangeFileExt(output, "_cpb.~.RBF");

    FCompressBitstream = true;
    // An earlier compressed file is moved to the backup name before the first run.
    MoveFileAside(compressed, backup);
    const TFlowRunResult first = TFlowStage_Altera_Abstract::ExecuteStage(Runner);
    // The compressed bitstream takes its own name, whatever the run gave.
    MoveFileAside(output, compressed);
    // A failed first run returns here, so no uncompressed run follows.
    if (first != eFlowRun_Success) return first;
    // The flag is reset so that ToolParameters asks for OFF on the second run.
    FCompressBitstream = false;
    return TFlowStage_Altera_Abstract::ExecuteStage(Runner);
}

} // namespace tarsen
