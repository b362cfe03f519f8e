/*
 * Extracts resource-usage rows from a fitter report. FitResourceSummary skips lines until one of
 * the table markers appears, then cleans each row with NormalizeResourceRow. It keeps the rows
 * that NamesResource accepts and turns them into items whose usage is aligned into columns.
 */
#include "flow/fit_resource_summary.h"

#include "host/parameter_list.h"
#include "options/option_text.h"
#include "platform/files.h"

namespace tarsen {

const char* const kResourceSummarySection = "Device Resources - Usage Summary";

namespace {

// Rows naming one of these (and no user-memory row) are sent; matched in capitals.
constexpr const char* kResourceNames[] = {
    "TOTAL LOGIC ELEMENTS",
    "TOTAL ALUTS",
    "TOTAL REGISTERS",
    "I/O PINS",
    "TOTAL MEMORY BITS",
    "TOTAL RAM BLOCK BITS",
    "DSP BLOCK 9-BIT ELEMENTS",
    "GLOBAL CLOCKS",
    "LOGIC CELLS",
    "REGISTERS",
    "DSP",
};

bool NamesResource(const std::string& row) {
    const std::string upper = platform::ToUpperAscii(row);
    // A row that mentions USER is dropped even when it also names a resource. The names are
    // matched as substrings, so "REGISTERS" also accepts "TOTAL REGISTERS" rows.
    if (upper.find("USER") != std::string::npos) return false;
    for (const char* name : kResourceNames)
        if (upper.find(name) != std::string::npos) return true;
    return false;
}

// "used / total (percent)" as three right-aligned columns, so the summary's figures line up.
std::string AlignUsage(const std::string& value) {
    const size_t slash = value.find('/');
    const size_t paren = value.find('(');
    if (slash == std::string::npos || paren == std::string::npos) return value;
    const size_t firstEnd = slash + 1;
    // A parenthesis before the slash leaves the middle column empty.
    const size_t secondEnd = paren + 1 > firstEnd ? paren + 1 : firstEnd;
    return PadLeft(value.substr(0, firstEnd), 9) + PadLeft(value.substr(firstEnd, secondEnd - firstEnd), 10) +
           PadLeft(value.substr(secondEnd), 4);
}

TSummaryItem ItemOf(const std::string& row, const std::string& file) {
    const size_t equals = row.find('=');
    // A row without "=" becomes an item with an empty value.
    if (equals == std::string::npos) return {kResourceSummarySection, row, "", file};
    return {kResourceSummarySection, row.substr(0, equals), AlignUsage(row.substr(equals + 1)), file};
}

} // namespace

std::string NormalizeResourceRow(std::string_view Line) {
    std::string row = TrimBlanks(std::string(Line));
    if (row.empty()) return row;
    // For "; Total registers ; 1 / 2 ( 50 % ) ;", the outer semicolons go first. The parenthesis
    // blanks are then closed, the inner ";" becomes "=", and " %" becomes "%", which yields "Total
    // registers = 1 / 2 (50%)".
    if (row.front() == ';') row.erase(0, 1);
    if (!row.empty() && row.back() == ';') row.pop_back();
    ReplaceAllIgnoringCase(row, "( ", "(");
    ReplaceAllIgnoringCase(row, " )", ")");
    ReplaceAllIgnoringCase(row, ";", "=");
    ReplaceAllIgnoringCase(row, " %", "%");
    ReplaceAllIgnoringCase(row, "     =", " =");
    return TrimBlanks(row);
}

TSummaryItems FitResourceSummary(std::string_view ReportText, const std::string& ReportFile) {
    TSummaryItems items;
    bool inTable = false;
    ForEachReportLine(ReportText, [&](std::string_view line) {
        const std::string text(line);
        if (FindIgnoringCase(text, "; Logic cells") != std::string::npos ||
            FindIgnoringCase(text, "; Fitter Resource Usage Summary") != std::string::npos)
            inTable = true;
        // Lines before the table are skipped, empty ones included, without ending the scan.
        if (!inTable) return true;
        if (line.empty()) return false; // the table ends at the first empty line
        const std::string row = NormalizeResourceRow(line);
        if (NamesResource(row)) items.push_back(ItemOf(row, ReportFile));
        return true;
    });
    return items;
}

TSummaryItems ReadFitResourceSummary(const std::string& ReportFile) {
    const std::optional<std::string> text = ReadReportText(ReportFile);
    return text ? FitResourceSummary(*text, ReportFile) : TSummaryItems{};
}

} // namespace tarsen
