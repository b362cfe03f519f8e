/*
 * Implements the shared base for the Altera stages. The constructor looks up the tool's path from
 * the vendor tool list and keeps the Quartus version the subclass chose its file names by. The
 * static helpers classify version strings by their prefix. ExpandMacros fills templates with
 * values taken from the driver, the owning project, the PLD flag and that version.
 */
#include "flow/flow_stage_altera_abstract.h"

#include "flow/altera_macros.h"
#include "flow/altera_synthesis.h"
#include "flow/toolchain.h"
#include "platform/files.h"

#include <filesystem>

namespace tarsen {

TFlowStage_Altera_Abstract::TFlowStage_Altera_Abstract(
    const std::string& AInputExt, const std::string& AOutputExt, const std::string& AReportExts,
    const std::string& AName, const std::string& ACaption, const std::string& ADescription,
    const std::string& AToolName, com::IDispatch* ATarsenDriver, const std::string& AQuartusVersion)
    : TFlowStage_VendorProcess(AInputExt, AOutputExt, AReportExts, AName, ACaption, ADescription, AToolName,
                               FindVendorTool(eVendor_Altera, AToolName), ATarsenDriver),
      FQuartusVersion(AQuartusVersion) {}

std::string TFlowStage_Altera_Abstract::InstalledQuartusVersion() {
    return QuartusVersion().Text;
}

bool TFlowStage_Altera_Abstract::IsOldQuartusVersion(const std::string& Version) {
    // rfind(x, 0) == 0 is a prefix test, so "5.1" counts as old and "6.0" does not. An empty
    // version is not old, so it gets the newer report extensions.
    return Version.rfind("3", 0) == 0 || Version.rfind("4.", 0) == 0 || Version.rfind("5.", 0) == 0;
}

std::string TFlowStage_Altera_Abstract::ProjectExtensionFor(const std::string& Version) {
    // This is the same prefix test: "3.0" gives ".quartus", while "" and "9.1" give ".qpf".
    return Version.rfind("3", 0) == 0 ? ".quartus" : ".qpf";
}

std::string TFlowStage_Altera_Abstract::ExpandMacros(const std::string& Text) {
    return ReplaceAlteraMacros(Text,
                               AlteraMacroValues(StageDriver(), FindProject(), PLDFlow, FQuartusVersion));
}

std::string TFlowStage_Altera_Abstract::ProjectName() const {
    // For example, base path "/work/top.vhd" gives "top".
    return platform::ChangeFileExt(platform::ExtractFileName(FBasePath), "");
}

void TFlowStage_Altera_Abstract::DeleteFileIgnoringCase(const std::string& path) {
    // The resolved name is empty when no file matches, so nothing is removed then. The throwing
    // form of remove is used, so a failed delete raises filesystem_error.
    const std::string existing = platform::ResolveFileIgnoringCase(path);
    if (!existing.empty()) std::filesystem::remove(existing);
}

bool TFlowStage_Altera_Abstract::HostSynthesis() {
    return HostSynthesizesDesign(FindProject());
}

} // namespace tarsen
