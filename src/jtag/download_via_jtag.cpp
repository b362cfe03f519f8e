/*
 * Runs a JTAG download at flow level. It checks the file, resets the device if asked, times
 * Program with the tick counter, reports the throughput and then asks the device's state. Progress
 * goes to the message panel and the output view through PostDownloadInfo, and failures show an
 * error box.
 */
#include "jtag/download_via_jtag.h"

#include "host/workspace.h"
#include "platform/files.h"
#include "platform/host_services.h"

#include <cstdio>

namespace tarsen {

namespace {

constexpr int32_t kInfoImageIndex = 71;

// Two decimals, with '.' whatever the locale (the host's Format of "%f").
std::string FormatFixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void ShowError(const std::string& Text) {
    platform::ShowMessageBox(Text, "Error", platform::MB_OK);
}

} // namespace

void PostDownloadInfo(const std::string& Text) {
    const IWorkspace workspace = HostWorkspace();
    // A missing workspace ends here, before even the output line is written.
    if (!workspace.Assigned() || Text.empty()) return;
    const IMessageManager messages = workspace.MessageManager();
    if (messages.Assigned()) {
        messages.BeginUpdate();
        try {
            messages.AddMessage("ProcessFlowInfo", Text, "", "", "", "", kInfoImageIndex, false, "", "");
        } catch (...) {
            messages.EndUpdate(); // the panel must not stay frozen
            throw;
        }
        messages.EndUpdate();
    }
    // The output line is written even when there is no message manager.
    workspace.WriteOutputLine(Text, false, false);
}

std::string DownloadThroughputText(int32_t Bits, uint32_t ElapsedTicks) {
    const double seconds = ElapsedTicks / 1000.0;
    // For example, 1,000,000 bits in 2,500 ticks take 2.50 seconds, giving 1e6 / 2.5 / 1000 =
    // 400.00 K bits/sec. With 0 ticks the divisor becomes 0.001 s, the same as one tick.
    const double rate = Bits / (ElapsedTicks ? seconds : 0.001) / 1000.0;
    return "Downloading via JTAG Completed in " + FormatFixed2(seconds) + " Seconds at " +
           FormatFixed2(rate) + " K Bits/Sec";
}

TFlowRunResult DownloadViaJTag(const ITarsenDevice& Device, const std::string& FileName, bool ResetFirst) {
    if (!Device.Assigned()) return eFlowRun_Failure;
    // The existence check ignores case. An empty name fails before any lookup.
    if (FileName.empty() || !platform::FileExistsIgnoringCase(FileName)) {
        PostDownloadInfo("Download file is missing. Current filename is : " + FileName);
        return eFlowRun_Failure;
    }

    platform::ProcessPaintMessages();

    // A reset or program request the host device answers with an error counts as one that failed; any
    // other host error (the message panel, the description, the state) surfaces to the caller.
    if (ResetFirst) {
        bool reset = false;
        try {
            // Only errors derived from std::exception are caught; any other thrown object
            // propagates to the caller.
            reset = Device.Reset();
        } catch (const std::exception&) {
            reset = false;
        }
        if (!reset) {
            ShowError("Unable To Reset Device:" + Device.DeviceDescription() + "\r\r" +
                      "It may be necessary to Power-Down the Device");
            return eFlowRun_Failure;
        }
    }

    // The start tick is taken before the info message, so posting that message counts in the
    // elapsed time.
    const uint32_t start = platform::TickCount();
    PostDownloadInfo("Downloading via JTAG");
    int32_t bits = 0;
    bool programmed = true;
    try {
        bits = Device.Program(FileName);
    } catch (const std::exception&) {
        programmed = false;
    }
    if (programmed) {
        PostDownloadInfo(DownloadThroughputText(bits, platform::TickCount() - start));
        // State 2 is the value of eDeviceState_Configured. Any other state falls through to the
        // same program-failed box that a thrown Program shows.
        if (Device.State() == 2) return eFlowRun_Success;
    }
    ShowError("Failed To Program Device:" + Device.DeviceDescription());
    return eFlowRun_Failure;
}

} // namespace tarsen
