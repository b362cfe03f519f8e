// The resource summary of the fitter's report: the rows of its resource-usage table that name a
// resource, as items of the section "Device Resources - Usage Summary".
#pragma once

#include "flow/report_summary.h"

namespace tarsen {

extern const char* const kResourceSummarySection;

// Items of a report's text; `ReportFile` is the source file named in each item.
TSummaryItems FitResourceSummary(std::string_view ReportText, const std::string& ReportFile);
// Items of the report file; none when it does not exist.
TSummaryItems ReadFitResourceSummary(const std::string& ReportFile);

// One table row as the summary shows it ("; Total registers ; 1 / 2 ( 50 % ) ;" ->
// "Total registers = 1 / 2 (50%)"); exposed for tests.
std::string NormalizeResourceRow(std::string_view Line);

} // namespace tarsen
