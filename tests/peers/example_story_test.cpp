// The example design's whole story, as the README tells it: the blinky Verilog built by `vexlo build`
// with the stand-in Quartus, its bitstream programmed into `jtagsim serve` over remote_bitbang, once by
// `vexlo program` and once by OpenOCD playing `jtagsim svf` of the same file; then `vexlo pinstates`
// sees the same running design either way: the LED balls toggling, the switch echoed, unused balls at
// their unconfigured level.
#include "jtagsim_process.h"
#include "peer_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

namespace peers_test {
namespace {

namespace fs = std::filesystem;
using hostjtag_test::JtagsimServer;

// The balls of examples/blinky/blinky_pins.tcl, and one I/O ball the design does not use.
const std::vector<std::string> kLeds = {"V13", "V14", "W13", "W14"};
const std::string kSwitch = "T9", kEcho = "U9", kUnused = "V15";

// What `vexlo pinstates --captures 2` reported for each ball over several runs: "toggling" when any
// run's two captures differed, else its one level ("0"/"1"), else "both" (steady within each run but
// not from run to run).
using Summary = std::map<std::string, std::string>;

Summary watch(const JtagsimServer& server, int runs) {
    std::map<std::string, std::set<std::string>> seen;
    const std::regex row(
        R"re("pin": "([A-Z]+[0-9]+)", "name": "[^"]*", "level": [^,]*, "level_code": ([0-9]+|null))re");
    for (int run = 0; run < runs; ++run) {
        const ProgramRun pins = vexlo({"--json", "pinstates", "--captures", "2", "--interval", "0", "--cable",
                                       server.address(), "--chain", "EP2AGX45CU17C4"});
        EXPECT_EQ(pins.status, 0) << pins.output;
        for (auto m = std::sregex_iterator(pins.output.begin(), pins.output.end(), row);
             m != std::sregex_iterator(); ++m)
            seen[(*m)[1]].insert((*m)[2] == "2" ? "toggling" : std::string((*m)[2]));
    }
    Summary summary;
    for (const std::string& ball : {kLeds[0], kLeds[1], kLeds[2], kLeds[3], kSwitch, kEcho, kUnused}) {
        const auto& levels = seen[ball];
        summary[ball] = levels.count("toggling") ? "toggling"
                        : levels.size() == 1     ? *levels.begin()
                        : levels.empty()         ? "(no row)"
                                                 : "both";
    }
    return summary;
}

TEST(ExampleStory, VerilogBuiltAndProgrammedBlinksTheLedsAndEchoesTheSwitch) {
    ScratchFolder folder;
    const fs::path dir = fs::path(folder.path()) / "blinky";
    fs::copy(fs::path(TARSEN_SOURCE_DIR) / "examples" / "blinky", dir);
    const ProgramRun build = vexlo({"build", (dir / "blinky.PrjFpg").string(), "--tool-version", "10.1"});
    ASSERT_EQ(build.status, 0) << build.output;
    const std::string rbf = (dir / "blinky.rbf").string(), svf = (dir / "blinky.svf").string();
    const ProgramRun converted = jtagsim({"svf", rbf, "--out", svf});
    ASSERT_EQ(converted.status, 0) << converted.output;

    struct Board {
        std::vector<std::string> options; // for jtagsim serve
        const char* level;                // on the switch ball
    };
    // The switch closed to ground, then open (the ball floats to its pull-up).
    const Board boards[] = {{{"--board", kSwitch + "=0"}, "0"}, {{}, "1"}};
    for (const Board& board : boards) {
        SCOPED_TRACE(std::string("switch at ") + board.level);
        std::map<std::string, Summary> by_player;
        {
            JtagsimServer server("EP2AGX45CU17C4", 120, false, board.options);
            const ProgramRun program = vexlo(
                {"program", rbf, "--no-progress", "--cable", server.address(), "--chain", "EP2AGX45CU17C4"});
            ASSERT_EQ(program.status, 0) << program.output;
            ASSERT_TRUE(contains(program.output, "configured (state 2)")) << program.output;
            by_player["vexlo program"] = watch(server, 6);
        }
        {
            JtagsimServer server("EP2AGX45CU17C4", 120, false, board.options);
            const ProgramRun played = openocd(server.port(), {{"arria", 10, 0x025120DD}},
                                              {"init", "svf " + svf + " -tap arria.tap -quiet"});
            ASSERT_EQ(played.status, 0) << played.output;
            ASSERT_TRUE(contains(played.output, "svf file programmed successfully")) << played.output;
            by_player["openocd svf"] = watch(server, 6);
        }
        Summary expected = {{kSwitch, board.level}, {kEcho, board.level}, {kUnused, "1"}};
        for (const std::string& led : kLeds)
            expected[led] = "toggling";
        for (const auto& [player, summary] : by_player)
            EXPECT_EQ(summary, expected) << player;
    }
}

} // namespace
} // namespace peers_test
