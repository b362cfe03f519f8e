// The build flow's Quartus version rules run for real: `vexlo build` of the blinky example with each
// stand-in installation the build lays out, as a person runs it. What each release writes (equation
// files up to 5.x), which timing analyzer the flow chooses and how its summary reads, the TimeQuest
// line of the project script, and the assembler's two runs when compression is on.
#include "jtagsim/bitstream.h"

#include "../support/read_file.h"
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <regex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vexlo_test::Count;
using vexlo_test::Vexlo;

// A fresh copy of the example, removed afterwards.
class ExampleCopy {
public:
    explicit ExampleCopy(const std::string& name)
        : dir_(fs::temp_directory_path() / fmt::format("blinky_rules_{}_{}", name, getpid())) {
        fs::remove_all(dir_);
        fs::copy(fs::path(TARSEN_SOURCE_DIR) / "examples" / "blinky", dir_);
    }
    ~ExampleCopy() { fs::remove_all(dir_); }
    std::string project() const { return (dir_ / "blinky.PrjFpg").string(); }
    fs::path file(const std::string& name) const { return dir_ / name; }

private:
    fs::path dir_;
};

// The design in a bitstream: its ports on the balls of the pin assignments.
void ExpectTheBlinkyDesign(const fs::path& rbf) {
    const std::string bytes = test_support::ReadFile(rbf.string());
    const auto read = jtagsim::read_bitstream({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(read.bitstream && read.bitstream->netlist) << rbf << ": " << read.error;
    EXPECT_EQ(read.bitstream->usercode, 0x5EC0DE42u) << "the project's user identifier";
    const std::map<std::string, std::string> balls = {{"clk", "W10"},    {"sw", "T9"},      {"led[0]", "V13"},
                                                      {"led[1]", "V14"}, {"led[2]", "W13"}, {"led[3]", "W14"},
                                                      {"sw_led", "U9"}};
    for (const auto& port : read.bitstream->netlist->ports)
        EXPECT_EQ(port.ball, balls.at(port.name)) << rbf << ": " << port.name;
}

TEST(VersionRules, EachReleaseBuildsTheExampleByItsOwnRules) {
    struct Case {
        const char* version;
        const char* options;    // set in the project before the build
        bool equation_files;    // .map.eqn and .fit.eqn chain the stages
        const char* analyzer;   // the timing tool that ran
        bool sdc_commented;     // the project script's TimeQuest line
        const char* timing_row; // the summary line of the timing report, as a pattern
    };
    // The family's default chooses TimeQuest before 10.0; from 10.0 on it is chosen whatever the option.
    // Up to 7.2 TimeQuest's Fmax table has no unit, which the reader adds.
    const std::string fmax = R"re("clk" = "[0-9]+\.[0-9][0-9] MHz")re";
    const std::string classic = R"re("clk \(Constraint = 50\.00 MHz\)" = "[0-9]+\.[0-9][0-9] MHz")re";
    const Case cases[] = {
        {"4.2", "", true, "Quartus_Sta", true, fmax.c_str()},
        {"5.1", "", true, "Quartus_Sta", true, fmax.c_str()},
        {"5.1", "'Use TimeQuest Timing Analyzer=False'", true, "Quartus_Tan", true, classic.c_str()},
        {"9.1", "", false, "Quartus_Sta", false, fmax.c_str()},
        {"9.1", "'Use TimeQuest Timing Analyzer=False'", false, "Quartus_Tan", false, classic.c_str()},
        {"10.1", "'Use TimeQuest Timing Analyzer=False'", false, "Quartus_Sta", false, fmax.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("Quartus {} {}", c.version, c.options));
        ExampleCopy example(std::string(c.version) + (c.options[0] ? "_option" : ""));
        if (c.options[0]) {
            const auto set =
                Vexlo(fmt::format("options set --project '{}' --device EP2AGX45CU17C4 --tool {} {}",
                                  example.project(), c.version, c.options));
            ASSERT_EQ(set.status, 0) << set.output;
        }
        const auto build = Vexlo(fmt::format("build '{}' --tool-version {}", example.project(), c.version));
        ASSERT_EQ(build.status, 0) << build.output;
        EXPECT_NE(build.output.find(std::string(c.analyzer) + " - Completed Successfully"), std::string::npos)
            << build.output;
        EXPECT_TRUE(std::regex_search(build.output, std::regex(c.timing_row))) << build.output;
        EXPECT_EQ(Count(build.output, " MHz MHz"), 0u) << build.output;
        for (const char* eqn : {"blinky.map.eqn", "blinky.fit.eqn"})
            EXPECT_EQ(fs::exists(example.file(eqn)), c.equation_files) << eqn;
        EXPECT_TRUE(fs::exists(example.file("blinky.qpf_orig")));
        const std::string script = test_support::ReadFile(example.file("blinky_Script.tcl").string());
        EXPECT_EQ(script.find("\n#set_global_assignment -name SDC_FILE blinky_sta.sdc") != std::string::npos,
                  c.sdc_commented)
            << script;
        ExpectTheBlinkyDesign(example.file("blinky.rbf"));
        // A second build with the same release finds every stage up to date.
        const auto again = Vexlo(fmt::format("build '{}' --tool-version {}", example.project(), c.version));
        ASSERT_EQ(again.status, 0) << again.output;
        EXPECT_EQ(Count(again.output, ": up to date\n"), 5u) << again.output;
    }
}

// Compression on: the assembler runs twice, the compressed bitstream (first run) beside the
// uncompressed one (second run); both configure the device. A rebuild keeps the earlier compressed file
// under its backup name.
TEST(VersionRules, CompressionLeavesBothBitstreamsAndBacksUpTheEarlierOne) {
    ExampleCopy example("compressed");
    const auto set = Vexlo(fmt::format(
        "options set --project '{}' --device EP2AGX45CU17C4 --tool 10.1 'On-Chip Bitstream Compression=True'",
        example.project()));
    ASSERT_EQ(set.status, 0) << set.output;
    const auto build = Vexlo(fmt::format("build '{}' --tool-version 10.1", example.project()));
    ASSERT_EQ(build.status, 0) << build.output;
    EXPECT_EQ(Count(build.output, "quartus_asm blinky --set=ON_CHIP_BITSTREAM_DECOMPRESSION=ON"), 1u)
        << build.output;
    EXPECT_EQ(Count(build.output, "quartus_asm blinky --set=ON_CHIP_BITSTREAM_DECOMPRESSION=OFF"), 1u)
        << build.output;
    const fs::path plain = example.file("blinky.rbf"), compressed = example.file("blinky_cpb.RBF");
    ASSERT_TRUE(fs::exists(plain));
    ASSERT_TRUE(fs::exists(compressed));
    EXPECT_LT(fs::file_size(compressed), fs::file_size(plain));
    ExpectTheBlinkyDesign(plain);
    ExpectTheBlinkyDesign(compressed);
    for (const fs::path& rbf : {plain, compressed}) {
        const auto program = Vexlo("program --no-progress '" + rbf.string() + "'");
        EXPECT_EQ(program.status, 0) << program.output;
        EXPECT_NE(program.output.find("configured (state 2)"), std::string::npos) << program.output;
    }

    const auto size = fs::file_size(compressed);
    const auto rebuild =
        Vexlo(fmt::format("build '{}' --tool-version 10.1 --request run-all", example.project()));
    ASSERT_EQ(rebuild.status, 0) << rebuild.output;
    ASSERT_TRUE(fs::exists(example.file("blinky_cpb.~.RBF")));
    EXPECT_EQ(fs::file_size(example.file("blinky_cpb.~.RBF")), size);
    EXPECT_TRUE(fs::exists(compressed));
}

} // namespace
