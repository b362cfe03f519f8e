// Summary items that build stages read from the vendor tools' reports and hand to the host's runner
// (RunnerAddSummary: section, item, value, source file), in the order they are sent.
#pragma once

#include "flow/flow_holders.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarsen {

struct TSummaryItem {
    std::string Section;
    std::string Name;
    std::string Value;
    std::string File;
    bool operator==(const TSummaryItem&) const = default;
};
using TSummaryItems = std::vector<TSummaryItem>;

// The whole text of a report; none when the file does not exist (its name matched without regard to
// case). Raises std::runtime_error when it exists but cannot be read.
std::optional<std::string> ReadReportText(const std::string& ReportFile);

// Calls `visit` with each line of `text` (CR, LF and CR LF end a line) until it answers false.
void ForEachReportLine(std::string_view text, const std::function<bool(std::string_view)>& visit);

// Sends every item, in order, to the runner; an empty runner gets nothing.
void SendSummary(const IProcessFlowRunner& Runner, const TSummaryItems& Items);

// `text` with `width` - its length blanks in front (unchanged when it is as long or longer).
std::string PadLeft(const std::string& text, size_t width);

} // namespace tarsen
