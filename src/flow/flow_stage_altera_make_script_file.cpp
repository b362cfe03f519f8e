/*
 * Implements the Translate Design stage. The public constructor reads the installed Quartus
 * version once and delegates to the private one. The private constructor derives from that version
 * both the project extension and the output extension, which is the project extension followed by
 * "_orig". ExecuteStage has two paths. When the host synthesizes, it merges constraints, removes
 * any old project file and runs quartus_sh through the base class. When Quartus synthesizes, it
 * only checks that the project and output files exist.
 */
#include "flow/flow_stage_altera_make_script_file.h"

#include "platform/files.h"

#include <filesystem>

namespace tarsen {

TFlowStage_Altera_MakeScriptFile::TFlowStage_Altera_MakeScriptFile(com::IDispatch* ATarsenDriver,
                                                                   bool APLDFlow)
    : TFlowStage_Altera_MakeScriptFile(ATarsenDriver, APLDFlow, InstalledQuartusVersion()) {}

TFlowStage_Altera_MakeScriptFile::TFlowStage_Altera_MakeScriptFile(com::IDispatch* ATarsenDriver,
                                                                   bool APLDFlow, const std::string& AVersion)
    : TFlowStage_Altera_Abstract("", ProjectExtensionFor(AVersion) + "_orig", "", "Translate Design",
                                 "&Translate Design", "Create project and translate options", "Quartus_sh",
                                 ATarsenDriver, AVersion),
      ProjectExtension(ProjectExtensionFor(AVersion)) {
    // The extension is compared without regard to case, so MergeConstraints also collects ".tcl"
    // project documents.
    FConstraintsExt = ".TCL";
    PLDFlow = APLDFlow;
}

std::string TFlowStage_Altera_MakeScriptFile::ConstraintsFileName() {
    // For example, base "top.vhd" gives "top_UserConstraints.TCL".
    return platform::ChangeFileExt(FBasePath, "_UserConstraints" + FConstraintsExt);
}

TFPGAOption_Abstract* TFlowStage_Altera_MakeScriptFile::FindOption(const std::string& Name) {
    return Options->GetOption(Name);
}

TFlowRunResult TFlowStage_Altera_MakeScriptFile::ExecuteStage(IProcessFlowRunner Runner) {
    // For example, with version 9.0 the output "top.qpf_orig" has the extension ".qpf_orig", so
    // this gives "top.qpf".
    const std::string projectFile = platform::ChangeFileExt(OutputFileName(), ProjectExtension);
    if (HostSynthesis()) {
        MergeConstraints();
        // The project file is removed so that the tool run does not start from one left by an
        // earlier run.
        DeleteFileIgnoringCase(projectFile);
        return TFlowStage_Altera_Abstract::ExecuteStage(Runner);
    }
    if (!platform::FileExistsIgnoringCase(projectFile)) {
        PostErrorMessage("Project File: " + projectFile + " missing.");
        return eFlowRun_Failure;
    }
    // When the project exists, an existing output counts as done and a missing output fails the
    // stage.
    if (platform::FileExistsIgnoringCase(OutputFileName())) {
        PostInfoMessage("Skipping " + StageName() + " phase.");
        return eFlowRun_Success;
    }
    PostErrorMessage("Output File: " + OutputFileName() + " missing.");
    return eFlowRun_Failure;
}

} // namespace tarsen
