// The timing summary of the timing analysis report, read with the TimeQuest reader (its Fmax table)
// or the classic reader (the rows of its analyzer summary), as items of the section
// "Design Statistics - Timing Summary".
#pragma once

#include "flow/report_summary.h"

namespace tarsen {

extern const char* const kTimingSummarySection;
extern const char* const kNoTimingConstraints;

enum TTimingReader { eTimingReader_Classic, eTimingReader_TimeQuest };

// Items of a report's text. `QuartusVersionNumber` chooses the TimeQuest table layout (two columns up
// to 7.2, three after); `ReportFile` is the source file named in each item.
TSummaryItems TimingSummary(std::string_view ReportText, TTimingReader Reader, double QuartusVersionNumber,
                            const std::string& ReportFile);
// Items of the report file; none when it does not exist.
TSummaryItems ReadTimingSummary(const std::string& ReportFile, TTimingReader Reader,
                                double QuartusVersionNumber);

} // namespace tarsen
