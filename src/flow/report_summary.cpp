/*
 * Reads a report found without regard to case, walks its lines for a visitor that may stop early,
 * forwards summary items to a runner in order, and pads texts with blanks on the left.
 */
#include "flow/report_summary.h"

#include "platform/files.h"

namespace tarsen {

std::optional<std::string> ReadReportText(const std::string& ReportFile) {
    if (!platform::FileExistsIgnoringCase(ReportFile)) return std::nullopt;
    return platform::ReadFileText(platform::ResolveFileIgnoringCase(ReportFile));
}

void ForEachReportLine(std::string_view text, const std::function<bool(std::string_view)>& visit) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (!visit(text.substr(start, end - start))) return;
        // A CR directly followed by LF is one line end; skipping the LF keeps it from yielding an
        // extra empty line, so "a\r\nb" visits "a" then "b".
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

void SendSummary(const IProcessFlowRunner& Runner, const TSummaryItems& Items) {
    if (!Runner.Assigned()) return;
    for (const TSummaryItem& item : Items)
        Runner.RunnerAddSummary(item.Section, item.Name, item.Value, item.File);
}

std::string PadLeft(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace tarsen
