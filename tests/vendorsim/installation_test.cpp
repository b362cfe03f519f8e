/*
 * Checks how the release of an installation is recovered. parse_readme_line reads the version from
 * a readme's first line, and Installation derives from it a numeric release and two switches for
 * output formats. installation_of maps a tool's path to the installation folder that holds it.
 */
#include "vendorsim/installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vendorsim {
namespace {

TEST(Installation, ReleaseComesFromTheReadMesFirstLine) {
    struct Case {
        const char* line;
        const char* version;
        double number;
        bool equations;
        bool three_columns;
    };
    // Releases up to 5.1 write equation files, and 9.1 and later write the three-column fmax
    // table; 7.2 does neither. A service-pack suffix turns into extra digits, so "9.1sp2" gives
    // 9.12 and sorts after 9.1.
    for (const Case& c : {
             Case{"Quartus II Version 4.2 Build 157 12/07/2004 SJ Full Version", "4.2", 4.2, true, false},
             Case{"Quartus II Version 5.1 Build 176 10/26/2005 SJ Full Version", "5.1", 5.1, true, false},
             Case{"Quartus II Version 7.2 Build 151", "7.2", 7.2, false, false},
             Case{"Quartus II Version 9.1 Build 222 10/21/2009 SJ Web Edition", "9.1", 9.1, false, true},
             Case{"Quartus II Version 9.1sp2 Build 350", "9.1sp2", 9.12, false, true},
             Case{"Quartus II Version 10.1 Build 153 11/29/2010 SJ Web Edition", "10.1", 10.1, false, true},
         }) {
        const Installation installation = parse_readme_line(c.line);
        EXPECT_EQ(installation.version, c.version) << c.line;
        EXPECT_NEAR(installation.number(), c.number, 1e-9) << c.line;
        EXPECT_EQ(installation.writes_equation_files(), c.equations) << c.line;
        EXPECT_EQ(installation.three_column_fmax(), c.three_columns) << c.line;
    }
    // A line that is not in the release format gives an empty version rather than an error.
    EXPECT_TRUE(parse_readme_line("Release notes for everything").version.empty());
}

TEST(Installation, EachBuiltInstallationIsItsOwnRelease) {
    for (const char* version : {"4.2", "5.1", "9.1", "10.1"}) {
        const std::string tool =
            std::string(TARSEN_BUILD_DIR) + "/vendor/quartus-" + version + "/bin/quartus_map";
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
        // The root found is the quartus-<version> folder that holds bin, not bin itself.
        const Installation installation = installation_of(tool);
        EXPECT_EQ(installation.version, version);
        EXPECT_EQ(std::filesystem::path(installation.root).filename(), std::string("quartus-") + version);
    }
    // Outside an installation a tool acts as the newest release it knows.
    EXPECT_EQ(installation_of("/nonexistent/bin/quartus_map").version, "10.1");
}

} // namespace
} // namespace vendorsim
