// The configured device as a person sees it: a counter-and-switch design programmed over remote_bitbang
// into `jtagsim serve`, then `vexlo pinstates` run after run shows the counter's balls change and the
// echoed switch.
// The netlist is written here directly (the build from Verilog is another story's).
#include "../support/vexlo_run.h"
#include "jtagsim/arria_package.h"
#include "jtagsim/bitstream.h"
#include "jtagsim_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vexlo_test::CommandRun;
using vexlo_test::Vexlo;

// Two counter bits on the first two I/O balls, the switch on the third echoed to the fourth, clocked at
// 2 kHz from the fifth: a count every 5000 TCK edges. One `vexlo pinstates` takes fewer edges than that,
// so from one run to the next the count moves by less than one and no bit can hide by aliasing; over 16
// runs it moves by more than two, so both bits must take both levels.
jtagsim::Netlist counter_design(const jtagsim::ArriaPackage& package, std::vector<std::string>& balls) {
    using namespace jtagsim;
    for (const auto& cell : package.cells)
        if (cell.role == CellRole::Output && cell.ball >= 0 && balls.size() < 5)
            balls.push_back(package.balls[static_cast<size_t>(cell.ball)]);
    Netlist n;
    NetId clk = n.add_net("clk"), sw = n.add_net("sw"), q0 = n.add_net("q0"), q1 = n.add_net("q1");
    NetId d0 = n.add_net("d0"), d1 = n.add_net("d1"), echo = n.add_net("echo");
    n.cells.push_back({GateKind::Not, {q0}, d0, std::nullopt});
    n.cells.push_back({GateKind::Xor, {q1, q0}, d1, std::nullopt});
    n.cells.push_back({GateKind::DffP, {d0, clk}, q0, std::nullopt});
    n.cells.push_back({GateKind::DffP, {d1, clk}, q1, std::nullopt});
    n.cells.push_back({GateKind::Not, {sw}, echo, std::nullopt});
    n.ports.push_back({"led[0]", PortDirection::Output, balls[0], q0});
    n.ports.push_back({"led[1]", PortDirection::Output, balls[1], q1});
    n.ports.push_back({"sw", PortDirection::Input, balls[2], sw});
    n.ports.push_back({"led_sw_n", PortDirection::Output, balls[3], echo});
    n.ports.push_back({"clk", PortDirection::Input, balls[4], clk});
    n.clock_port = 4;
    n.clock_hz = 2'000;
    return n;
}

// The level column of ball `ball` in `vexlo pinstates` output.
std::string level_of(const std::string& output, const std::string& ball) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string pin, name, level;
        if (fields >> pin >> name >> level && pin == ball) return level;
    }
    return "(no row)";
}

TEST(VexloDesignStory, PinstatesShowsTheCounterMovingAndTheSwitchEchoed) {
    const fs::path dir = fs::temp_directory_path() / ("vexlo_story_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto& package = *jtagsim::find_arria_package("EP2AGX45CU17");
    std::vector<std::string> balls;
    jtagsim::Bitstream stream;
    stream.idcode = package.idcode;
    stream.usercode = 0x00C0FFEE;
    stream.netlist = counter_design(package, balls);
    const auto bytes = jtagsim::write_bitstream(stream);
    const fs::path file = dir / "counter.rbf";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    hostjtag_test::JtagsimServer server("EP2AGX45CU17C4");
    const std::string at = " --cable " + server.address() + " --chain EP2AGX45CU17C4";
    const CommandRun program = Vexlo("program --no-progress '" + file.string() + "'" + at);
    ASSERT_EQ(program.status, 0) << program.output;

    std::set<std::string> bit0, bit1, sw, echo;
    for (int run = 0; run < 16; ++run) {
        const CommandRun pins = Vexlo("pinstates" + at);
        ASSERT_EQ(pins.status, 0) << pins.output;
        bit0.insert(level_of(pins.output, balls[0]));
        bit1.insert(level_of(pins.output, balls[1]));
        sw.insert(level_of(pins.output, balls[2]));
        echo.insert(level_of(pins.output, balls[3]));
    }
    EXPECT_EQ(bit0, (std::set<std::string>{"0", "1"}));
    EXPECT_EQ(bit1, (std::set<std::string>{"0", "1"}));
    EXPECT_EQ(sw, std::set<std::string>{"1"}) << "the switch floats to its pull-up";
    EXPECT_EQ(echo, std::set<std::string>{"0"}) << "its inverted echo";
    fs::remove_all(dir);
}

} // namespace
