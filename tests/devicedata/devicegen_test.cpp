// The generator refuses a description that cannot give consistent tables, naming what is wrong.
#include "devicegen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each test works on its own copy of the committed input folder, changes one input file with Edit,
// and reads the error message through Failure, so no edit leaks into another test.
class DescriptionEdits : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of tests in one run apart, and the random seed is part
        // of the name as well.
        folder = fs::temp_directory_path() /
                 ("devicegen_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an interrupted earlier run are removed first, because fs::copy with
        // default options reports an error rather than overwrite a file that already exists.
        fs::remove_all(folder);
        fs::copy(fs::path(TARSEN_SOURCE_DIR) / "tools/devicegen/input", folder);
    }
    // Also removes the out/pins and out/bsdl folders that Failure writes inside the copy.
    void TearDown() override { fs::remove_all(folder); }

    // Replaces the first occurrence of `from` in an input file.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(folder / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        // If the text is absent, the test fails and the missing text is printed, so a stale edit
        // string is not mistaken for a refused description.
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        // The temporary stream truncates and rewrites the file and closes at the end of the
        // statement, before Failure reads it.
        std::ofstream(folder / file) << s;
    }

    // The message of the error generating from the edited description raises; "" when none.
    std::string Failure() {
        try {
            // Reads the whole description and then writes both output folders. Only InputError is
            // caught, so any other exception escapes and fails the test.
            devicegen::WriteOutput(devicegen::ReadDescription(folder.string()),
                                   (folder / "out/pins").string(), (folder / "out/bsdl").string());
        } catch (const devicegen::InputError& e) {
            return e.what();
        }
        return "";
    }

    fs::path folder;
};

TEST_F(DescriptionEdits, TheCommittedDescriptionGenerates) {
    EXPECT_EQ(Failure(), "");
    EXPECT_TRUE(fs::exists(folder / "out/pins/pin_sets.cpp"));
    EXPECT_TRUE(fs::exists(folder / "out/bsdl/bsdl_tables.cpp"));
}

TEST_F(DescriptionEdits, ABankWithTooFewBallsIsRefused) {
    Edit("U17.txt", "channels 3A 1..5", "channels 3A 1..9");
    // Failure is called a second time only to print the message when the expectation fails, and
    // that call generates again from the same edited files.
    EXPECT_NE(Failure().find("bank 3A bonds 43 pads but the map has 27 balls"), std::string::npos)
        << Failure();
}

TEST_F(DescriptionEdits, APlacementOutsideTheBallsClassIsRefused) {
    Edit("U17.txt", "place 3A:1Tp V13", "place 3A:1Tp A19"); // A19 is a ground ball
    EXPECT_NE(Failure().find("place: A19 is not in the class of 3A:1Tp"), std::string::npos) << Failure();
}

TEST_F(DescriptionEdits, AChainOfTheWrongLengthIsRefused) {
    // With one less internal entry, the chain comes out 3 cells short: 1224 against 1227.
    Edit("dies.txt", "internal 19", "internal 18");
    EXPECT_NE(Failure().find("the chain has 1224 cells, the die 1227"), std::string::npos) << Failure();
}

TEST_F(DescriptionEdits, AConfigurationPinOffItsBallsIsRefused) {
    Edit("F25.txt", "TDI=G19", "TDI=A2");
    EXPECT_NE(Failure().find("config pin TDI is not on a 'c' ball: A2"), std::string::npos) << Failure();
}

TEST_F(DescriptionEdits, AMapRowOfTheWrongWidthIsRefused) {
    // Dropping the last character makes row A one column narrower than the other rows.
    Edit("U17.txt", "JJJJJKMMLLLLLLLLLvg", "JJJJJKMMLLLLLLLLLv");
    EXPECT_NE(Failure().find("row A has the wrong width"), std::string::npos) << Failure();
}

} // namespace
