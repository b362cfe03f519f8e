// TFlowStage_Altera_Abstract: what the Altera Quartus II stages share: the installed Quartus version
// and its file-name rules, the template macros, and the project name the tools are called with.
#pragma once

#include "flow/flow_stage_vendor_process.h"

namespace tarsen {

class TFlowStage_Altera_Abstract : public TFlowStage_VendorProcess {
public:
    // `AToolName` is the tool as the host's vendor-tool manager knows it; its path is asked of the manager.
    // `AQuartusVersion` is the installed version the subclass chose its file names by.
    TFlowStage_Altera_Abstract(const std::string& AInputExt, const std::string& AOutputExt,
                               const std::string& AReportExts, const std::string& AName,
                               const std::string& ACaption, const std::string& ADescription,
                               const std::string& AToolName, com::IDispatch* ATarsenDriver,
                               const std::string& AQuartusVersion);

    std::string ExpandMacros(const std::string& Text) override;

    // The installed Quartus version ("" when it cannot be determined), as each constructor reads it.
    static std::string InstalledQuartusVersion();
    // Versions before 6 chain the stages through equation files, later ones through reports.
    static bool IsOldQuartusVersion(const std::string& Version);
    // ".quartus" for version 3, ".qpf" otherwise.
    static std::string ProjectExtensionFor(const std::string& Version);

protected:
    // The file-name part of the base path without its extension: what the tools take as the project.
    std::string ProjectName() const;
    // Whether the host synthesizes this project's design (otherwise Quartus does, and the first two
    // stages only check files).
    bool HostSynthesis();

    // Deletes the file named `path` (its name matched without regard to case) when it exists.
    static void DeleteFileIgnoringCase(const std::string& path);

    std::string FQuartusVersion;
    bool PLDFlow = false;
};

} // namespace tarsen
