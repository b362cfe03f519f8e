// Family settings from the TarsenConfig.ini files of the plug-in folders the host's registry lists.
#include "hostkit/host.h"
#include "jtag/family_clock_cycles.h"
#include "jtag/tarsen_config.h"
#include "platform/files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each test gets an empty host singleton and a scratch folder named after the process id and the
// test, so runs of other tests or processes do not share files; any leftover folder of the same
// name is removed before it is created again.
class TarsenConfig : public ::testing::Test {
protected:
    void SetUp() override {
        hostkit::Host::instance().reset();
        root = fs::temp_directory_path() / ("tarsen_config_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        hostkit::Host::instance().reset();
        fs::remove_all(root);
    }
    // A registered plug-in folder, with a TarsenConfig.ini of that text (none when text is empty).
    void AddFolder(const std::string& name, const std::string& text, bool excluded = false,
                   const std::string& fileName = "TarsenConfig.ini") {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        if (!text.empty()) platform::WriteFileText((folder / fileName).string(), text);
        // Folders are registered in call order, and that order decides which file answers first;
        // the second field marks the entry as excluded.
        hostkit::Host::instance().plugin_registry().push_back({folder.string(), excluded});
    }
    fs::path root;
};

std::string Lookup(const std::string& family, const std::string& key, const std::string& section,
                   bool* found = nullptr) {
    // The value is returned only on success, so whatever the lookup leaves in `value` on failure
    // never reaches the test.
    std::string value = "untouched";
    const bool f = tarsen::GetValueFromTarsenConfig(family, key, section, value);
    if (found) *found = f;
    return f ? value : "<none>";
}

} // namespace

// For Arria2GX the walk skips "other" (family Cyclone3), "empty" (blank value), "excluded" and
// "nofile", then takes 33 from "first", whose ARRIA2GX matches regardless of case, and never
// reaches "second".
TEST_F(TarsenConfig, FirstFolderInRegistryOrderWithANonEmptyValueWins) {
    AddFolder("other", "[General]\nDeviceFamily=Cyclone3\n[ClockCore]\nCycles=11\n");
    AddFolder("empty", "[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=\n");
    AddFolder("excluded", "[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=22\n", true);
    AddFolder("nofile", "");
    AddFolder("first", "[General]\nDeviceFamily=ARRIA2GX\n[ClockCore]\nCycles=33\n");
    AddFolder("second", "[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=44\n");
    EXPECT_EQ(Lookup("Arria2GX", "Cycles", "ClockCore"), "33");
    EXPECT_EQ(Lookup("cyclone3", "Cycles", "ClockCore"), "11");
    EXPECT_EQ(Lookup("Stratix", "Cycles", "ClockCore"), "<none>");
    EXPECT_EQ(Lookup("Arria2GX", "Missing", "ClockCore"), "<none>");
}

// Item by item: once an item gave the value, later items are not asked anything, so a broken later entry
// cannot spoil the answer; a broken entry before the value does.
TEST_F(TarsenConfig, TheWalkStopsAtTheFirstItemWithAValue) {
    AddFolder("first", "[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=33\n");
    // The third field marks the entry as broken; its folder is never created, and the lookup for
    // Missing shows that reaching this entry raises.
    hostkit::Host::instance().plugin_registry().push_back({(root / "broken").string(), false, true});
    EXPECT_EQ(Lookup("Arria2GX", "Cycles", "ClockCore"), "33");
    EXPECT_ANY_THROW(Lookup("Arria2GX", "Missing", "ClockCore"));
}

// Settings files are read only when they are regular files of sensible size; anything else counts as
// absent, and the walk goes on to the next folder.
TEST_F(TarsenConfig, AFolderWhoseConfigIsNotARegularFileIsSkipped) {
    fs::create_directories(root / "fifo");
    // A named pipe, a directory and an oversized file each stand where TarsenConfig.ini is
    // expected, and all three come before the good folder.
    ASSERT_EQ(::mkfifo((root / "fifo" / "TarsenConfig.ini").c_str(), 0600), 0);
    hostkit::Host::instance().plugin_registry().push_back({(root / "fifo").string(), false});
    fs::create_directories(root / "folder" / "TarsenConfig.ini");
    hostkit::Host::instance().plugin_registry().push_back({(root / "folder").string(), false});
    AddFolder("huge", "[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=55\n");
    // 8u << 20 is 8,388,608 bytes.
    fs::resize_file(root / "huge" / "TarsenConfig.ini", 8u << 20); // sparse: no settings file is this large
    AddFolder("good", "[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=77\n");
    EXPECT_EQ(Lookup("Arria2GX", "Cycles", "ClockCore"), "77");
}

TEST_F(TarsenConfig, FileNameSectionAndKeyMatchWithoutRegardToCase) {
    // This file uses a lower-case file name, section and key, spaces around the equals sign and a
    // leading line starting with a semicolon.
    AddFolder("a", "; family settings\n[general]\ndevicefamily = Arria2GX\n[CLOCKCORE]\nCYCLES = 512\n",
              false, "tarsenconfig.INI");
    EXPECT_EQ(Lookup("Arria2GX", "Cycles", "ClockCore"), "512");
}

TEST_F(TarsenConfig, AFileWithoutFamilySpeaksForNoFamily) {
    // Without a [General] DeviceFamily line, the file does not match the named family Arria2GX.
    AddFolder("a", "[ClockCore]\nCycles=512\n");
    EXPECT_EQ(Lookup("Arria2GX", "Cycles", "ClockCore"), "<none>");
    EXPECT_EQ(Lookup("", "Cycles", "ClockCore"), "512"); // an empty family name equals the missing one
}

TEST_F(TarsenConfig, NoClientOrEmptyRegistryFindsNothing) {
    bool found = true;
    EXPECT_EQ(Lookup("Arria2GX", "Cycles", "ClockCore", &found), "<none>");
    EXPECT_FALSE(found);
}

TEST_F(TarsenConfig, IntegerLookupReadsDecimalOrMinusOne) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"300", 300},  {"-7", -7},   {"+12", 12},         {"abc", -1},
                 {"12abc", -1}, {"0x10", -1}, {"99999999999", -1}, {"1.5", -1}};
    // The registry and the root are cleared for each case, so exactly one file is consulted. Every
    // text still counts as found; only plain decimal text with an optional sign that fits in int32
    // gives its number, and 99999999999 exceeds 2147483647, so it gives -1.
    for (const auto& c : cases) {
        hostkit::Host::instance().plugin_registry().clear();
        fs::remove_all(root);
        AddFolder("a", std::string("[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=") + c.text + "\n");
        int32_t value = 0;
        EXPECT_TRUE(tarsen::GetIntegerFromTarsenConfig("Arria2GX", "Cycles", "ClockCore", value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// With an empty registry, Arria2GX falls back to 175. Once a config supplies a text that is not a
// number, the -1 from the integer lookup is returned as it stands, with no fallback to 175.
TEST_F(TarsenConfig, ClockCyclesComeFromTheFixedRowsThenTheConfigThen175) {
    EXPECT_EQ(tarsen::GetFamilyClockCycles("arriagx"), 300);
    EXPECT_EQ(tarsen::GetFamilyClockCycles("Cyclone"), 175);
    EXPECT_EQ(tarsen::GetFamilyClockCycles("STRATIX2GX"), 300);
    EXPECT_EQ(tarsen::GetFamilyClockCycles("Cyclone4E"), 3181);
    EXPECT_EQ(tarsen::GetFamilyClockCycles("Stratix3"), 4436);
    EXPECT_EQ(tarsen::GetFamilyClockCycles("Arria2GX"), 175);

    AddFolder("a", "[General]\nDeviceFamily=Arria2GX\n[ClockCore]\nCycles=not a number\n");
    AddFolder("b", "[General]\nDeviceFamily=Stratix3\n[ClockCore]\nCycles=9\n");
    EXPECT_EQ(tarsen::GetFamilyClockCycles("Arria2GX"), -1);
    EXPECT_EQ(tarsen::GetFamilyClockCycles("Stratix3"), 4436); // fixed rows are never overridden
}
