// Matching options to a device and tool version, and defaults chosen by family and tool version.
#include "options/option_matching.h"
#include "options_fixture.h"

#include <gtest/gtest.h>

using namespace tarsen;
using namespace testing_support;

namespace {

// Tests whether an option applies to a given device and tool version, and how defaults are chosen
// by family and tool. ConditionListPasses and ToolListPasses judge one value against a list of
// plain and "!" entries. OptionMatches combines these checks with the device data that add_device
// registers with the host's device manager. options_from loads option XML for a given device and
// tool, so that the alternatives in a defaults element can pick an option's default and starting
// value.
TEST(ConditionList, FirstNamingEntryDecidesAndExclusionsOnlyPassOthers) {
    struct Case {
        TStringList list;
        const char* value;
        bool pass;
    };
    // The first entry naming the value (without regard to case) decides: a plain entry passes and
    // a "!" entry fails. If no entry names the value, it passes only when the list has no plain
    // entries. A lone "!" names the empty value.
    const Case cases[] = {
        {{}, "Any", true},          {{"!A", "!B"}, "C", true}, {{"!A", "!B"}, "a", false},
        {{"!A", "!B"}, "B", false}, {{"A", "!B"}, "A", true},  {{"A", "!B"}, "B", false},
        {{"A", "!B"}, "C", false},                             // a plain entry makes the list exclusive
        {{"A", "B"}, "b", true},    {{"!A", "A"}, "A", false}, // the first naming entry decides
        {{"A", "!A"}, "A", true},   {{"!"}, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConditionListPasses(c.value, c.list), c.pass) << JoinCommaText(c.list) << " / " << c.value;
}

TEST(ToolList, PlainEntriesListVersionsAndExclusionsListExceptions) {
    struct Case {
        TStringList list;
        const char* version;
        bool pass;
    };
    // Any matching "!" entry fails the version before plain entries are checked, and comparison is
    // of whole names ("9.1SP2" is not "9.1"). An unlisted version passes only when the list is
    // empty or holds a "!" entry.
    const Case cases[] = {
        {{}, "9.1", true},
        {{"8.0", "9.1"}, "9.1", true},
        {{"8.0", "9.1"}, "9.1SP2", false},
        {{"8.0", "9.1"}, "", false},
        {{"!10.0"}, "9.1", true},
        {{"!10.0"}, "10.0", false},
        {{"!10.0", "9.1"}, "9.0", true},  // any "!" makes the list pass unlisted versions
        {{"!10.0SP1"}, "10.0sp1", false}, // without regard to case
        {{"9.1", "!9.1"}, "9.1", false},  // the exclusion is looked for first
        {{"!10.0"}, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolListPasses(c.version, c.list), c.pass) << JoinCommaText(c.list) << " / " << c.version;
}

class OptionMatching : public ::testing::Test {
protected:
    // gtest builds a new fixture, and so a new FreshHost, for each test, so devices added in one
    // test do not carry into the next.
    FreshHost host;
};

TEST_F(OptionMatching, DeviceConditionsComeFromTheHostsDeviceManager) {
    // The family, base name, package and speed grade given here are what the option's Valid lists
    // are checked against.
    add_device("EP2AGX45CU17C4", "Arria2GX", "EP2AGX45C", "U17", "C4");
    TFPGAOption_String option("S", "N", "F", "v");
    option.ValidFamilies = {"Arria2GX"};
    // "!C6" only excludes, so the C4 device passes.
    option.ValidSpeedGrades = {"!C6"};
    option.ValidPackages = {"U17", "F25"};
    EXPECT_TRUE(OptionMatches("EP2AGX45CU17C4", "9.1", option));
    option.ValidBaseDevices = {"EP2AGX65D"};
    // The device name is found without regard to case, so this failure comes from the base-device
    // list alone.
    EXPECT_FALSE(OptionMatches("ep2agx45cu17c4", "9.1", option));
    option.ValidBaseDevices.clear();
    option.ValidTools = {"10.1"};
    // The tool check still applies when every device check passes.
    EXPECT_FALSE(OptionMatches("EP2AGX45CU17C4", "9.1", option));
}

TEST_F(OptionMatching, UnknownDeviceOrNoManagerLeavesOnlyTheToolTest) {
    TFPGAOption_String option("S", "N", "F", "v");
    option.ValidFamilies = {"Cyclone"};
    option.ValidTools = {"9.1"};
    // No device manager at all.
    EXPECT_TRUE(OptionMatches("EP2AGX45CU17C4", "9.1", option));
    EXPECT_FALSE(OptionMatches("EP2AGX45CU17C4", "9.0", option));
    // A manager that does not know the device.
    add_device("EP3C5E144C8", "Cyclone3");
    EXPECT_TRUE(OptionMatches("EP2AGX45CU17C4", "9.1", option));
    // A device the manager knows is checked: family Cyclone3 does not match the whole name
    // "Cyclone".
    EXPECT_FALSE(OptionMatches("EP3C5E144C8", "9.1", option));
}

// Two alternatives: the first for family X and tool 8.0, the second for family Y without a tool version.
// The conditions accumulate, so the second also needs tool 8.0.
constexpr const char* kAlternatives = R"(<options><section Id="S"><option id="Mode">
  <kind>string</kind>
  <default_value>before</default_value>
  <defaults>
    <default><device_family>X</device_family><tool_version>8.0</tool_version><default_value>first</default_value></default>
    <default><device_family>Y</device_family><default_value>second</default_value></default>
  </defaults>
  <command_default>$M.Value</command_default>
</option></section></options>)";

TEST_F(OptionMatching, DefaultAlternativesAccumulateTheirConditions) {
    add_device("DX", "X");
    add_device("DY", "Y");
    add_device("DZ", "Z");
    struct Case {
        const char* device;
        const char* tool;
        const char* value;
    };
    // DY with 9.0 falls back to "before" because the second alternative inherits the first one's
    // tool version 8.0. For the unknown device the family is not checked, so the first alternative
    // passes on the tool alone.
    const Case cases[] = {
        {"DX", "8.0", "first"},  {"DY", "8.0", "second"}, {"DY", "9.0", "before"},
        {"DX", "9.0", "before"}, {"DZ", "8.0", "before"}, {"unknown", "8.0", "first"},
    };
    for (const Case& c : cases) {
        auto options = options_from(kAlternatives, c.device, c.tool);
        EXPECT_EQ(options->GetOption("Mode")->GetDefaultValue(), c.value) << c.device << " " << c.tool;
        // The chosen default also becomes the starting value.
        EXPECT_EQ(options->GetOption("Mode")->GetValue(), c.value) << c.device << " " << c.tool;
    }
}

TEST_F(OptionMatching, ASecondDefaultElementStartsFromTheFirst) {
    add_device("DY", "Y");
    const char* xml = R"(<o><section Id="S"><option id="A"><kind>string</kind>
      <defaults><default><device_family>Y</device_family><default_value>y</default_value></default></defaults>
      <defaults><default><device_family>X</device_family><default_value>x</default_value></default></defaults>
      <command>c</command></option></section></o>)";
    // The second defaults element's X alternative fails for DY, so the "y" chosen by the first
    // element stays.
    EXPECT_EQ(options_from(xml, "DY", "")->GetOption("A")->GetDefaultValue(), "y");
}

} // namespace
