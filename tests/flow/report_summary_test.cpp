// The report readers: the fitter's resource summary and the two timing readers, on small texts that
// show one rule each, on the vendor's real reports, and on reports that are missing or damaged.
#include "flow/fit_resource_summary.h"
#include "flow/timing_summary.h"
#include "hostkit/flow_runner.h"
#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using namespace tarsen;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The real reports are read from the source tree, so the file names appended below rely on the
// trailing slash.
const std::string kReports = std::string(TARSEN_SOURCE_DIR) + "/tests/flow/reports/";

// Holds only the name and the value, because every item from one call shares its section and file;
// the defaulted equality lets EXPECT_EQ and ElementsAre compare them.
struct NameValue {
    std::string name, value;
    bool operator==(const NameValue&) const = default;
};
// googletest finds this through the argument's namespace; quoting both texts keeps leading and
// trailing blanks visible in a failure message.
void PrintTo(const NameValue& item, std::ostream* out) {
    *out << "{\"" << item.name << "\", \"" << item.value << "\"}";
}

// Keeps the reader's order, and the expectations below depend on that order.
std::vector<NameValue> NamesAndValues(const TSummaryItems& items) {
    std::vector<NameValue> out;
    for (const TSummaryItem& item : items)
        out.push_back({item.Name, item.Value});
    return out;
}

// Puts the rows straight under the title and header rows that the fitter reader looks for, so each
// case reads only its own rows.
std::string FitTable(const std::string& rows) {
    return "+----+\n; Fitter Resource Usage Summary ;\n+----+\n; Resource ; Usage ;\n" + rows;
}

// ---- fitter resource summary

TEST(FitResourceSummary, UsageRowIsSplitIntoRightAlignedColumns) {
    // Worked case: "1,234 / 5,678 ( 22 % )" becomes "  1,234 /   5,678 (22%)", with each figure
    // right-aligned to seven characters and the percentage closed up.
    const TSummaryItems items =
        FitResourceSummary(FitTable("; Total logic elements ; 1,234 / 5,678 ( 22 % ) ;\n"), "d.fit.rpt");
    ASSERT_EQ(items.size(), 1u);
    // The section is a fixed name, not the table's own title.
    EXPECT_EQ(items[0].Section, "Device Resources - Usage Summary");
    // The name keeps the blank that stood before its column mark.
    EXPECT_EQ(items[0].Name, "Total logic elements ");
    EXPECT_EQ(items[0].Value, "  1,234 /   5,678 (22%)");
    EXPECT_EQ(items[0].File, "d.fit.rpt");
}

TEST(FitResourceSummary, RowsAreNormalizedAndFiltered) {
    struct Case {
        const char* row;
        std::vector<NameValue> expected;
    };
    // Each case is read in a table of its own; an empty expectation means the row is dropped.
    const Case cases[] = {
        // no parenthesis: the value stays as written
        {"; I/O pins ; 12 / 156 ; 8 % ;", {{"I/O pins ", " 12 / 156 = 8%"}}},
        // user memory rows are never sent, whatever else they name
        {"; Total user flash memory bits ; 0 / 8,192 ( 0 % ) ;", {}},
        // rows naming no resource are not sent
        {"; Difficulty packing design ; Low ;", {}},
        // a row without a second column: the whole row is the name
        {"; Total registers", {{"Total registers", ""}}},
        // the name is matched in capitals, the text sent as written
        {"; global CLOCKS ; 2 / 16 ( 13 % ) ;", {{"global CLOCKS ", "      2 /      16 (13%)"}}},
        // five blanks before a column mark shrink to one
        {"; DSP     ; 0 / 232 ( 0 % ) ;", {{"DSP ", "      0 /     232 ( 0%)"}}},
        // a parenthesis before the slash leaves an empty middle column
        {"; Total registers ; (x) 3 / 4 ;", {{"Total registers ", "  (x) 3 /             4"}}},
    };
    // The row text labels a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(NamesAndValues(FitResourceSummary(FitTable(std::string(c.row) + "\n"), "r")), c.expected)
            << c.row;
}

// Neither the row before the title nor the row after the blank line is read; " 2" has no slash, so
// it comes out as written.
TEST(FitResourceSummary, OnlyTheTableUpToItsFirstEmptyLineIsRead) {
    const std::string text =
        "; Total registers ; 1 ;\n" + FitTable("; Total registers ; 2 ;\n") + "\n; Total registers ; 3 ;\n";
    EXPECT_THAT(NamesAndValues(FitResourceSummary(text, "r")),
                ElementsAre(NameValue{"Total registers ", " 2"}));
}

// With no title, the table begins at the Logic cells row; the lines end in CR LF, and the blank CR
// LF line still ends the table, so the Registers row with 9 is never read.
TEST(FitResourceSummary, OlderLogicCellsTableStartsAtItsOwnRow) {
    const std::string text =
        "; Logic cells ; 100 / 1,000 ( 10 % ) ;\r\n; Registers ; 50 / 1,000 ( 5 % ) ;\r\n"
        "\r\n; Registers ; 9 ;\r\n";
    EXPECT_THAT(NamesAndValues(FitResourceSummary(text, "r")),
                ElementsAre(NameValue{"Logic cells ", "    100 /   1,000 (10%)"},
                            NameValue{"Registers ", "     50 /   1,000 ( 5%)"}));
}

TEST(FitResourceSummary, RealFitterReportGivesItsResourceRows) {
    const TSummaryItems items = ReadFitResourceSummary(kReports + "picorv32.fit.rpt");
    std::vector<std::string> names;
    for (const TSummaryItem& item : items) {
        EXPECT_EQ(item.File, kReports + "picorv32.fit.rpt");
        // Names are compared in capitals, the way the reader matches them.
        names.push_back(platform::ToUpperAscii(item.Name));
    }
    // Every row sent names a resource of the table; the I/O pins row keeps the report's figures.
    ASSERT_FALSE(items.empty());
    for (const std::string& name : names)
        EXPECT_EQ(name.find("USER"), std::string::npos) << name;
    // The I/O pins row is found by the start of its name, including its trailing blank.
    const auto pins = std::find_if(items.begin(), items.end(),
                                   [](const TSummaryItem& i) { return i.Name.rfind("I/O pins ", 0) == 0; });
    ASSERT_NE(pins, items.end());
    EXPECT_NE(pins->Value.find("1 / 340"), std::string::npos) << pins->Value;
    EXPECT_NE(pins->Value.find("< 1%"), std::string::npos) << pins->Value;
}

// ---- timing summary: classic reader

TEST(ClassicTimingSummary, WorstCasesAndClockSetupsOfTheSummaryTable) {
    // Worst cases come first, under new names, and then the clock setups; times are right-aligned
    // to nine characters (" 7.100 ns") and frequencies to ten ("  95.0 MHz").
    const TSummaryItems items = ReadTimingSummary(kReports + "classic.tan.rpt", eTimingReader_Classic, 9.1);
    EXPECT_THAT(NamesAndValues(items),
                ElementsAre(NameValue{"Minimum input required time before clock", "   4.5 ns"},
                            NameValue{"Maximum output delay after clock", " 7.100 ns"},
                            NameValue{"Minimum clock hold time", "-2.250 ns"},
                            NameValue{"clk (Constraint = None)", "250.00 MHz"},
                            NameValue{"pll|c0 (Constraint = 100.00 MHz)", "  95.0 MHz"}));
    for (const TSummaryItem& item : items)
        EXPECT_EQ(item.Section, "Design Statistics - Timing Summary");
}

// The tpd rows become point to point delays, and the repeated row appears only once; with no clock
// setup row, the no-constraints item comes first.
TEST(ClassicTimingSummary, WithoutClockSetupRowsSaysThereAreNoConstraintsFirst) {
    const std::string text = "; Timing Analyzer Summary ;\n"
                             "; Worst-case tpd ; N/A ; None ; 12.5 ns ; a ; b ;\n"
                             "; Worst-case minimum tpd ; N/A ; None ; 1.2 ns ; a ; b ;\n"
                             "; Worst-case tpd ; N/A ; None ; 12.5 ns ; a ; b ;\n";
    EXPECT_THAT(NamesAndValues(TimingSummary(text, eTimingReader_Classic, 9.1, "r")),
                ElementsAre(NameValue{"No timing constraints.", ""},
                            NameValue{"Maximum point to point delay", "  12.5 ns"},
                            NameValue{"Minimum point to point delay", "   1.2 ns"}));
}

// The row whose clock has no quotes is dropped; 'a'b' yields the name b, and only the "120 MHz"
// before the parenthesis is kept as the value, right-aligned to ten.
TEST(ClassicTimingSummary, ClockSetupNeedsTheClockInQuotes) {
    const std::string text = "; Timing Analyzer Summary ;\n"
                             "; Clock Setup: clk ; N/A ; None ; 99 MHz ;\n"
                             "; Clock Setup: 'a'b' ; N/A ; None ; 120 MHz ( period = 8.3 ns ) ;\n";
    EXPECT_THAT(NamesAndValues(TimingSummary(text, eTimingReader_Classic, 9.1, "r")),
                ElementsAre(NameValue{"b (Constraint = None)", "   120 MHz"}));
}

// ---- timing summary: TimeQuest reader

TEST(TimeQuestTimingSummary, RealReportGivesTheFirstFmaxTable) {
    // Version 19.1; the real report yields a single item, taken from its first Fmax table.
    const TSummaryItems items =
        ReadTimingSummary(kReports + "picorv32.sta.rpt", eTimingReader_TimeQuest, 19.1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (TSummaryItem{"Design Statistics - Timing Summary", "clk", "131.58 MHz",
                                      kReports + "picorv32.sta.rpt"}));
}

TEST(TimeQuestTimingSummary, ColumnLayoutFollowsTheToolVersion) {
    // In the newer layout the clock name is in the third column, after Restricted Fmax; the Setup
    // Summary title ends the table, so "late" is not read.
    const std::string newer = "; Slow Model Fmax Summary ;\n; Fmax ; Restricted Fmax ; Clock Name ; Note ;\n"
                              "; 180.5 MHz ; 180.5 MHz ; top|pll|clk[0] ; ;\n; 90.1 MHz ; 90.1 MHz ; b ; ;\n"
                              "; Slow Model Setup Summary ;\n; 1 MHz ; 1 MHz ; late ; ;\n";
    EXPECT_THAT(NamesAndValues(TimingSummary(newer, eTimingReader_TimeQuest, 9.1, "r")),
                ElementsAre(NameValue{"top|pll|clk[0]", "180.5 MHz"}, NameValue{"b", "90.1 MHz"}));

    // This is the older two-column layout read as version 7.2: a bare figure gets " MHz" appended.
    const std::string older = "; Fmax Summary ;\n; Fmax ; Clock Name ;\n; 180.5 ; clk ;\n; Setup Summary ;\n";
    EXPECT_THAT(NamesAndValues(TimingSummary(older, eTimingReader_TimeQuest, 7.2, "r")),
                ElementsAre(NameValue{"clk", "180.5 MHz"}));
}

TEST(TimeQuestTimingSummary, NoFmaxRowsMeansNoConstraints) {
    // A table with its header but only a "No paths to report." line yields nothing except the
    // no-constraints item.
    const std::string text = "; Slow Model Fmax Summary ;\n; Fmax ; Restricted Fmax ; Clock Name ;\n"
                             "No paths to report.\n; Slow Model Setup Summary ;\n";
    EXPECT_THAT(NamesAndValues(TimingSummary(text, eTimingReader_TimeQuest, 10.1, "r")),
                ElementsAre(NameValue{"No timing constraints.", ""}));
}

// ---- missing and damaged reports

TEST(ReportReaders, MissingReportSendsNothing) {
    // A file that cannot be read gives no items at all, whereas an empty text given to
    // TimingSummary still gives the no-constraints item, as the next test shows.
    const std::string missing = kReports + "no-such-report.rpt";
    EXPECT_THAT(ReadFitResourceSummary(missing), IsEmpty());
    EXPECT_THAT(ReadTimingSummary(missing, eTimingReader_Classic, 9.1), IsEmpty());
    EXPECT_THAT(ReadTimingSummary(missing, eTimingReader_TimeQuest, 10.1), IsEmpty());
}

TEST(ReportReaders, EmptyTruncatedAndBinaryReportsAreReadWithoutHarm) {
    const std::string real = platform::ReadFileText(kReports + "picorv32.sta.rpt");
    // The 4096 bytes come from a fixed seed, so every run reads the same data.
    std::string binary(4096, '\0');
    std::mt19937 random(12);
    for (char& c : binary)
        c = static_cast<char>(random());
    // The inputs are an empty text, the real report cut just before its only Fmax figure, random
    // bytes, and a thousand column marks.
    const std::string texts[] = {"", real.substr(0, real.find("131.58")), binary, std::string(1000, ';')};
    for (const std::string& text : texts) {
        // The fitter reader has to return; the bound checks only that it produces no more items
        // than the text has characters.
        EXPECT_THAT(FitResourceSummary(text, "r").size(), ::testing::Le(text.size()));
        for (TTimingReader reader : {eTimingReader_Classic, eTimingReader_TimeQuest}) {
            const TSummaryItems items = TimingSummary(text, reader, 9.1, "r");
            // Without any measurement the reader says so, and says nothing it did not read.
            ASSERT_FALSE(items.empty());
            EXPECT_EQ(items[0].Name, "No timing constraints.");
        }
    }
}

TEST(ReportReaders, SummaryGoesToTheRunnerInOrder) {
    auto runner = hostkit::make_object<hostkit::FlowRunner>();
    const TSummaryItems items = {{"S", "a ", " 1", "f"}, {"S", "b", "", "f"}};
    // The runner is passed through its dispatch interface, wrapped in the runner type that
    // SendSummary takes.
    SendSummary(IProcessFlowRunner(static_cast<com::IDispatch*>(runner.get())), items);
    SendSummary(IProcessFlowRunner(), items); // an empty runner gets nothing and does not fail
    const auto sent = runner->summary();
    // Each item arrives once, from the first call only, in the order it was given.
    ASSERT_EQ(sent.size(), 2u);
    // Name, value and file arrive as item, value and source, with blanks kept.
    EXPECT_EQ(sent[0].item, "a ");
    EXPECT_EQ(sent[0].value, " 1");
    EXPECT_EQ(sent[1].item, "b");
    EXPECT_EQ(sent[1].source, "f");
}

} // namespace
