// The default options files the host installation carries (build/System/): they load, hold the options
// the build flow reads by name, and give the lines the flow needs.
#include "options_fixture.h"

#include <gtest/gtest.h>

using namespace tarsen;
using namespace testing_support;

namespace {

// Builds the path of a file in the installation's System folder under the build directory.
std::string SystemFile(const char* name) {
    return std::string(TARSEN_BUILD_DIR) + "/System/" + name;
}

class DefaultsFiles : public ::testing::Test {
protected:
    FreshHost host;
};

// More than fifteen options must load. Both named options must be boolean options, as the
// dynamic_cast shows, with an empty BooleanValues list, and "True" must read back exactly as set.
// The compression option defaults to False.
TEST_F(DefaultsFiles, QuartusProjectOptions) {
    TFPGAOptions set("EP2AGX45CU17C4", "9.1");
    set.LoadOptions(SystemFile("DefaultOptions_Quartus.xml"));
    ASSERT_GT(set.GetOptionCount(), 15);
    EXPECT_EQ(set.Comment_Identifier, "//");
    EXPECT_EQ(set.Commands_Filename, ".ReplaceProjectName_Script.tcl");

    // Read by name by the timing and assembler stages; "True" exactly turns them on.
    for (const char* name : {"Use TimeQuest Timing Analyzer", "On-Chip Bitstream Compression"}) {
        auto* option = dynamic_cast<TFPGAOption_Boolean*>(set.GetOption(name));
        ASSERT_NE(option, nullptr) << name;
        EXPECT_TRUE(option->BooleanValues.empty()) << name;
        option->SetValue("True");
        EXPECT_EQ(option->GetValue(), "True") << name;
    }
    EXPECT_EQ(set.GetOption("On-Chip Bitstream Compression")->GetDefaultValue(), "False");

    // The script side is one line. The command side keeps .Replace placeholders such as
    // .ReplaceProjectName as they are. Yet no line may keep the // comment marker or an unexpanded
    // .Value macro, and the list must start with the package line and end with the file copy.
    TStringList commands, script;
    ASSERT_TRUE(set.GetLines(true, commands, "EP2AGX45CU17C4", "9.1"));
    ASSERT_TRUE(set.GetLines(false, script, "EP2AGX45CU17C4", "9.1"));
    EXPECT_EQ(script, TStringList{"-t .ReplaceProjectName_Script.tcl"});
    auto has = [&](const std::string& line) {
        return std::find(commands.begin(), commands.end(), line) != commands.end();
    };
    EXPECT_EQ(commands.front(), "package require ::quartus::project");
    EXPECT_TRUE(has("project_new .ReplaceProjectName -overwrite"));
    EXPECT_TRUE(has("set_global_assignment -name FAMILY \".ReplaceDeviceFamilyName\""));
    EXPECT_TRUE(has("set_global_assignment -name DEVICE .ReplaceDeviceName"));
    EXPECT_TRUE(has("set_global_assignment -name .ReplaceOptimizationFlag Balanced"));
    EXPECT_TRUE(has("set_global_assignment -name GENERATE_RBF_FILE ON"));
    EXPECT_EQ(commands.back(), "file copy -force .ReplaceProjectName.qpf .ReplaceProjectName.qpf_orig");
    for (const std::string& line : commands) {
        EXPECT_EQ(line.find("//"), std::string::npos) << line;
        EXPECT_EQ(line.find(".Value"), std::string::npos) << line; // every option macro expanded
    }
}

// Marking the option as loaded makes it give its line as if a project had set it. The TimeQuest
// assignment must appear for 9.1 and 9.1sp2 but not for 10.0 or 11.1sp2. The device is left empty,
// so only the tool version decides.
TEST_F(DefaultsFiles, TimeQuestChoiceIsOfferedOnlyBeforeVersionTen) {
    for (auto [tool, offered] : {std::pair{"9.1", true}, std::pair{"9.1sp2", true}, std::pair{"10.0", false},
                                 std::pair{"11.1sp2", false}}) {
        TFPGAOptions set("", tool);
        set.LoadOptions(SystemFile("DefaultOptions_Quartus.xml"));
        set.GetOption("Use TimeQuest Timing Analyzer")->WasLoaded = true;
        TStringList commands;
        set.GetLines(true, commands, "", tool);
        const bool found =
            std::find(commands.begin(), commands.end(),
                      "set_global_assignment -name USE_TIMEQUEST_TIMING_ANALYZER ON") != commands.end();
        EXPECT_EQ(found, offered) << tool;
    }
}

// Skip Timing Analysis is value-only and gives no line of its own. With the fast model loaded and
// set to True, its switch falls between the project name and the final analysis switch.
TEST_F(DefaultsFiles, TimingAnalysisOptions) {
    TFPGAOptions set("EP2AGX45CU17C4", "9.1");
    set.LoadOptions(SystemFile("DefaultOptions_Quartus_Tan.xml"));
    TFPGAOption_Abstract* skip = set.GetOption("Skip Timing Analysis");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->GetValue(), "False");
    EXPECT_TRUE(skip->ValueOnly);
    TStringList script;
    set.GetOption("Fast Timing Model")->WasLoaded = true;
    set.GetOption("Fast Timing Model")->SetValue("True");
    ASSERT_TRUE(set.GetLines(false, script, "EP2AGX45CU17C4", "9.1"));
    EXPECT_EQ(script, (TStringList{".ReplaceProjectName", "--fast_model=on", "--timing_analysis_only"}));
}

// add_device registers each device with its family, base, package and speed grade. The power
// option gives its line for the Arria II GX device but not for the Cyclone device, so the family
// comes from the registered device.
TEST_F(DefaultsFiles, ArriaOnlyOptionFollowsTheDevice) {
    add_device("EP2AGX45CU17C4", "Arria2GX", "EP2AGX45C", "U17", "C4");
    add_device("EP3C5E144C8", "Cyclone3", "EP3C5", "E144", "C8");
    TFPGAOptions set("", "9.1");
    set.LoadOptions(SystemFile("DefaultOptions_Quartus.xml"));
    set.GetOption("Programmable Power Technology Optimization")->WasLoaded = true;
    auto power = [&](const char* device) {
        TStringList commands;
        set.GetLines(true, commands, device, "9.1");
        for (const std::string& line : commands)
            if (line.find("PROGRAMMABLE_POWER_TECHNOLOGY_SETTING") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(power("EP2AGX45CU17C4"));
    EXPECT_FALSE(power("EP3C5E144C8"));
}

} // namespace
