// The download stage: puts the build flow's programming file into the device on the JTAG chain. The
// stage chooses the file and says when the device counts as up to date; the JTAG download routine does
// the rest (reset, transfer, timing, messages).
#pragma once

#include "flow/flow_stage_with_driver.h"

namespace tarsen {

class TFlowStage_Download : public TFlowStage_WithDriver {
public:
    TFlowStage_Download(const std::string& AFileExt, const std::string& ACaption,
                        const std::string& ADescription, bool AResetBeforeDownload, com::IDispatch* ADriver);

    std::string InputDescription() override;
    std::string OutputDescription() override { return ""; }
    TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) override;

    // The base path with the stage's extension.
    std::string DownloadFileName() const;
    const std::string& LastSuccessfulDownloadFile() const { return FLastSuccessfulDownloadFile; }

protected:
    bool ThisStage_OutputExists() override;
    TDateTime ThisStage_DateTimeUpdated() override;

    std::string FFileExtension;
    bool FResetBeforeDownload;
    std::string FLastSuccessfulDownloadFile;
};

class TFlowStage_DownloadFPGA : public TFlowStage_Download {
public:
    TFlowStage_DownloadFPGA(const std::string& AFileExt, com::IDispatch* ADriver);
};

} // namespace tarsen
