#include "flow/timing_summary.h"

#include "host/parameter_list.h"
#include "options/option_text.h"
#include "platform/files.h"

#include <set>

namespace tarsen {

const char* const kTimingSummarySection = "Design Statistics - Timing Summary";
const char* const kNoTimingConstraints = "No timing constraints.";

namespace {

// A collected item: two fields (name, value) or three (clock, constraint, value). Fields are kept
// apart rather than joined with "|", because clock names of hierarchical designs contain "|".
using TTimingItem = std::vector<std::string>;

bool StartsWithSemicolon(std::string_view line) {
    return !line.empty() && line.front() == ';';
}

bool Contains(const std::string& text, const char* pattern) {
    return FindIgnoringCase(text, pattern) != std::string::npos;
}

// Walks the fields of a table row separated by ";".
class TRowFields {
public:
    explicit TRowFields(std::string row) : FRest(std::move(row)) {}

    // The next field, trimmed; empty (and the rest kept) when no ";" is left.
    std::string Next() {
        FRest = TrimBlanks(FRest);
        const size_t semicolon = FRest.find(';');
        if (semicolon == std::string::npos) return "";
        std::string field = TrimBlanks(FRest.substr(0, semicolon));
        FRest.erase(0, semicolon + 1);
        return field;
    }

private:
    std::string FRest;
};

// A row trimmed and without its leading ";".
std::string RowBody(std::string_view line) {
    std::string row = TrimBlanks(std::string(line));
    if (!row.empty() && row.front() == ';') row.erase(0, 1);
    return row;
}

std::string CutBeforeParenthesis(const std::string& field) {
    return TrimBlanks(field.substr(0, field.find('(')));
}

class TCollector {
public:
    void Add(TTimingItem item) {
        std::string key;
        for (const std::string& field : item)
            key += field + '\0';
        if (FSeen.insert(key).second) FItems.push_back(std::move(item));
    }
    void Found() { FFound = true; }
    bool AnyFound() const { return FFound; }
    const std::vector<TTimingItem>& Items() const { return FItems; }

private:
    std::vector<TTimingItem> FItems;
    std::set<std::string> FSeen;
    bool FFound = false;
};

void ReadTimeQuestRows(std::string_view text, double version, TCollector& collector) {
    bool inSection = false;
    ForEachReportLine(text, [&](std::string_view line) {
        const std::string row(line);
        if (!inSection) {
            inSection = StartsWithSemicolon(line) && Contains(row, "Fmax Summary");
            return true;
        }
        if (StartsWithSemicolon(line) && Contains(row, "Setup Summary")) return false;
        const std::string upper = platform::ToUpperAscii(row);
        if (row.empty() || upper.find(';') == std::string::npos ||
            upper.find("; SLOW") != std::string::npos || upper.find("; FMAX") != std::string::npos)
            return true;
        TRowFields fields(RowBody(line));
        const std::string fmax = fields.Next();
        // Older analyzers give the frequency as a bare number, then the clock; newer ones the frequency
        // with its unit, the restricted frequency, then the clock.
        const bool older = version <= 7.2;
        if (!older) fields.Next();
        const std::string clock = fields.Next();
        // A row without a clock is the title of a panel that newer reports place between the two
        // tables ("; Timing Closure Recommendations ;"), not a measurement.
        if (clock.empty()) return true;
        collector.Found();
        collector.Add({clock, older ? fmax + " MHz" : fmax});
        return true;
    });
}

void ReadClassicRows(std::string_view text, TCollector& collector) {
    bool inSection = false;
    ForEachReportLine(text, [&](std::string_view line) {
        const std::string row(line);
        if (!inSection) {
            inSection = Contains(row, "; Timing Analyzer Summary");
            return true;
        }
        if (Contains(row, "; Timing Analyzer Settings")) return false;
        const std::string upper = platform::ToUpperAscii(row);
        if (upper.find("CLOCK SETUP") == std::string::npos && upper.find("WORST-CASE") == std::string::npos)
            return true;
        TRowFields fields(RowBody(line));
        const std::string type = fields.Next();
        if (Contains(type, "Worst-case")) {
            fields.Next(); // slack
            fields.Next(); // required time
            collector.Add({type, fields.Next()});
            return true;
        }
        const size_t lastQuote = type.rfind('\'');
        if (!Contains(type, "Clock Setup") || lastQuote == std::string::npos || lastQuote == 0) return true;
        const size_t previousQuote = type.rfind('\'', lastQuote - 1);
        if (previousQuote == std::string::npos) return true;
        const std::string clock = TrimBlanks(type.substr(previousQuote + 1, lastQuote - previousQuote - 1));
        fields.Next(); // slack
        const std::string required = CutBeforeParenthesis(fields.Next());
        const std::string actual = CutBeforeParenthesis(fields.Next());
        collector.Add({clock, required, actual});
        collector.Found();
        return true;
    });
}

// Classic reports name the worst cases by their analyzer terms; the summary speaks plainly.
std::string PlainTimingName(std::string name) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"Worst-case tsu", "Minimum input required time before clock"},
        {"Worst-case tco", "Maximum output delay after clock"},
        {"Worst-case th", "Minimum clock hold time"},
        {"Worst-case tpd", "Maximum point to point delay"},
        {"Worst-case minimum tpd", "Minimum point to point delay"},
    };
    for (const auto& [term, plain] : kNames)
        ReplaceAllIgnoringCase(name, term, plain);
    return name;
}

// Values line up on their unit: blanks in front so that `unit` starts at the eighth column.
std::string AlignOnUnit(const std::string& value, const char* unit) {
    const size_t at = platform::ToUpperAscii(value).find(unit);
    if (at == std::string::npos || at + 1 >= 8) return value;
    return std::string(8 - (at + 1), ' ') + value;
}

std::string WithoutQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

TSummaryItem SummaryItemOf(const TTimingItem& item, TTimingReader reader, const std::string& file) {
    if (item.size() == 2) {
        std::string name = WithoutQuotes(item[0]);
        if (reader == eTimingReader_Classic) name = PlainTimingName(name);
        return {kTimingSummarySection, name, AlignOnUnit(WithoutQuotes(item[1]), "NS"), file};
    }
    return {kTimingSummarySection, WithoutQuotes(item[0]) + " (Constraint = " + WithoutQuotes(item[1]) + ")",
            AlignOnUnit(WithoutQuotes(item[2]), "MHZ"), file};
}

} // namespace

TSummaryItems TimingSummary(std::string_view ReportText, TTimingReader Reader, double QuartusVersionNumber,
                            const std::string& ReportFile) {
    TCollector collector;
    if (Reader == eTimingReader_TimeQuest)
        ReadTimeQuestRows(ReportText, QuartusVersionNumber, collector);
    else
        ReadClassicRows(ReportText, collector);

    TSummaryItems items;
    if (!collector.AnyFound()) items.push_back({kTimingSummarySection, kNoTimingConstraints, "", ReportFile});
    for (const TTimingItem& item : collector.Items())
        items.push_back(SummaryItemOf(item, Reader, ReportFile));
    return items;
}

TSummaryItems ReadTimingSummary(const std::string& ReportFile, TTimingReader Reader,
                                double QuartusVersionNumber) {
    const std::optional<std::string> text = ReadReportText(ReportFile);
    return text ? TimingSummary(*text, Reader, QuartusVersionNumber, ReportFile) : TSummaryItems{};
}

} // namespace tarsen
