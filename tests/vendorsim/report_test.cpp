/*
 * Checks the text report writer. Report collects titled tables, and str renders them under a
 * header line and the installation's release line, with a contents list, '+'/'-' border lines, and
 * ';'-separated cells padded to each column's width. usage and grouped format counts the way the
 * reports show them.
 */
#include "vendorsim/report.h"

#include "vendorsim/installation.h"

#include <gtest/gtest.h>

namespace vendorsim {
namespace {

TEST(Report, TableHasTheVendorsBordersAndPaddedCells) {
    Report report("Fitter", "blinky",
                  parse_readme_line("Quartus II Version 9.1 Build 222 10/21/2009 SJ Web Edition"));
    report.table("Fitter Resource Usage Summary", {"Resource", "Usage"},
                 {{"Total logic elements", "14 / 42,959 ( < 1 % )"}, {"I/O pins", "7 / 156 ( 4 % )"}});
    const std::string text = report.str();
    // Each column is as wide as its longest cell plus a blank on each side. "Total logic elements"
    // has 20 chars, giving 22 dashes; the usage cell has 21, giving 23. The title border spans the
    // whole width: 22 + 1 + 23 = 46 dashes.
    const std::string table = "+----------------------------------------------+\n"
                              "; Fitter Resource Usage Summary                ;\n"
                              "+----------------------+-----------------------+\n"
                              "; Resource             ; Usage                 ;\n"
                              "+----------------------+-----------------------+\n"
                              "; Total logic elements ; 14 / 42,959 ( < 1 % ) ;\n"
                              "; I/O pins             ; 7 / 156 ( 4 % )       ;\n"
                              "+----------------------+-----------------------+\n";
    EXPECT_NE(text.find(table), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with("Fitter report for blinky\n"));
    EXPECT_NE(text.find("Quartus II Version 9.1 Build 222"), std::string::npos);
    EXPECT_NE(text.find("  2. Fitter Resource Usage Summary\n"), std::string::npos)
        << "listed in the contents";
    // A title longer than its cells widens the table.
    Report narrow("Fitter", "b", Installation{});
    // The 19-char title needs 21 columns, while the cells need only 3 each. The last column takes
    // up the slack: 3 + 1 + 17 = 21.
    narrow.table("A rather long title", {}, {{"a", "b"}});
    EXPECT_NE(narrow.str().find("+---------------------+\n; A rather long title "
                                ";\n+---+-----------------+\n; a ; b               ;\n"),
              std::string::npos)
        << narrow.str();
}

TEST(Report, NumbersAndUsageReadAsTheVendorWritesThem) {
    struct Case {
        int64_t used, available;
        const char* text;
    };
    // The percentage is truncated: 1234/5678 is 21.7, giving 21. A nonzero share below 1 shows as
    // "< 1", zero shows as "0", and a count over the total is not capped, so 300/156 gives 192.
    for (const Case& c :
         {Case{0, 156, "0 / 156 ( 0 % )"}, Case{1, 156, "1 / 156 ( < 1 % )"}, Case{7, 156, "7 / 156 ( 4 % )"},
          Case{1234, 5678, "1,234 / 5,678 ( 21 % )"}, Case{156, 156, "156 / 156 ( 100 % )"},
          Case{300, 156, "300 / 156 ( 192 % )"}, Case{3517440, 3517440, "3,517,440 / 3,517,440 ( 100 % )"}}) {
        EXPECT_EQ(usage(c.used, c.available), c.text);
    }
    EXPECT_EQ(grouped(999), "999");
    EXPECT_EQ(grouped(1000), "1,000");
    // The sign goes in front of the grouped digits.
    EXPECT_EQ(grouped(-1234567), "-1,234,567");
}

} // namespace
} // namespace vendorsim
