// Downloading a bitstream at flow level: the host device object is asked to reset, program and report
// the state of its device; the transfer is timed and reported in the message panel and the output view.
#pragma once

#include "host/flow_types.h"
#include "jtag/jtag_holders.h"

#include <string>

namespace tarsen {

// One information message ("ProcessFlowInfo", image 71) and the same text as an output line. Nothing
// without a workspace or with an empty text.
void PostDownloadInfo(const std::string& Text);

// eFlowRun_Success when the device reports itself configured afterwards, else eFlowRun_Failure (with an
// error box for a reset that failed, a program that failed and a device left unconfigured).
TFlowRunResult DownloadViaJTag(const ITarsenDevice& Device, const std::string& FileName, bool ResetFirst);

// The throughput line: "Downloading via JTAG Completed in S Seconds at R K Bits/Sec", two decimals each.
// A transfer faster than the tick counter can tell counts as one tick long.
std::string DownloadThroughputText(int32_t Bits, uint32_t ElapsedTicks);

} // namespace tarsen
