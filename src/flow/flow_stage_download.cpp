/*
 * Implements the download stage. The file to download is the base path with the stage's extension.
 * ExecuteStage hands that file to DownloadViaJTag together with the driver's device, and remembers
 * the file after a success. ThisStage_OutputExists combines that remembered file with the driver's
 * device state to say whether the device is up to date. TFlowStage_DownloadFPGA fixes the caption,
 * the description and a reset before each download.
 */
#include "flow/flow_stage_download.h"

#include "jtag/download_via_jtag.h"
#include "platform/files.h"

namespace tarsen {

TFlowStage_Download::TFlowStage_Download(const std::string& AFileExt, const std::string& ACaption,
                                         const std::string& ADescription, bool AResetBeforeDownload,
                                         com::IDispatch* ADriver)
    : TFlowStage_WithDriver(ADriver, "Download", ACaption, ADescription), FFileExtension(AFileExt),
      FResetBeforeDownload(AResetBeforeDownload) {}

std::string TFlowStage_Download::DownloadFileName() const {
    return platform::ChangeFileExt(FBasePath, FFileExtension);
}

std::string TFlowStage_Download::InputDescription() {
    return platform::ExtractFileName(DownloadFileName());
}

// Output: a configured device, programmed by this stage with this very file when it programmed one.
bool TFlowStage_Download::ThisStage_OutputExists() {
    ITarsenDriver driver = StageDriver();
    // Only device state 2 counts as having output. Without a driver the result is false.
    if (!driver.Assigned() || driver.GetDeviceState() != 2) return false;
    // Before this stage has downloaded anything, the remembered file is empty, so any device in
    // that state counts. After a download the names must match without regard to case, so
    // "top.rbf" matches "TOP.RBF".
    return FLastSuccessfulDownloadFile.empty() ||
           platform::SameTextIgnoringCase(FLastSuccessfulDownloadFile, DownloadFileName());
}

// A download never counts as older than what it depends on.
TDateTime TFlowStage_Download::ThisStage_DateTimeUpdated() {
    return platform::Now();
}

TFlowRunResult TFlowStage_Download::ExecuteStage(IProcessFlowRunner /*Runner*/) {
    ITarsenDriver driver = StageDriver();
    // Without a driver an empty device is passed, and DownloadViaJTag gives the result.
    const ITarsenDevice device(driver.Assigned() ? driver.GetTarsenDevice() : com::DispatchPtr());
    const std::string file = DownloadFileName();
    const TFlowRunResult result = DownloadViaJTag(device, file, FResetBeforeDownload);
    // Only a successful download updates the remembered file, so a failed one keeps the previous
    // name.
    if (result == eFlowRun_Success) FLastSuccessfulDownloadFile = file;
    return result;
}

TFlowStage_DownloadFPGA::TFlowStage_DownloadFPGA(const std::string& AFileExt, com::IDispatch* ADriver)
    : TFlowStage_Download(AFileExt, "Program &FPGA", "Download Bit File to FPGA", true, ADriver) {}

} // namespace tarsen
