// A configured Arria model running a netlist, seen through its boundary register as a board tester sees
// it. A small made-up package keeps every cell in view.
#include "bitstream_edit.h"
#include "jtagsim/arria_device.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/chain.h"
#include "jtagsim/netlist_section.h"
#include "jtagsim/pin_master.h"
#include "jtagsim/running_design.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace jtagsim {
namespace {

// Balls A1..A4 are I/O (input, control, output cells each, from TDO); C1 is input-only; the last cell
// is the configuration status.
ArriaPackage io_package() {
    ArriaPackage package;
    package.name = "SMALLIO";
    package.base_name = "EP2AGX45C";
    package.idcode = 0x025120DD;
    package.iocsr_length = 4;
    package.balls = {"A1", "A2", "A3", "A4", "C1"};
    for (int ball = 0; ball < 4; ++ball) {
        int control = static_cast<int>(package.cells.size()) + 1;
        package.cells.push_back({CellRole::Input, ball, -1, false});
        package.cells.push_back({CellRole::Control, ball, -1, false});
        package.cells.push_back({CellRole::Output, ball, control, false});
    }
    package.cells.push_back({CellRole::Input, 4, -1, false});
    package.cells.push_back({CellRole::Internal, -1, -1, false});
    package.boundary_length = static_cast<int>(package.cells.size());
    package.status_cell = package.boundary_length - 1;
    return package;
}
constexpr size_t input_cell(int ball) {
    return static_cast<size_t>(ball) * 3;
}
constexpr size_t control_cell(int ball) {
    return static_cast<size_t>(ball) * 3 + 1;
}
constexpr size_t output_cell(int ball) {
    return static_cast<size_t>(ball) * 3 + 2;
}

// The example board's design: a two-bit counter on A1 (bit 0) and A2 (bit 1), clocked by C1, and the
// switch on A3 echoed to A4.
Netlist counter_and_echo(uint64_t clock_hz) {
    Netlist n;
    NetId clk = n.add_net("clk"), sw = n.add_net("sw"), q0 = n.add_net("q0"), q1 = n.add_net("q1");
    NetId d0 = n.add_net("d0"), d1 = n.add_net("d1"), echo = n.add_net("echo");
    n.cells.push_back({GateKind::Not, {q0}, d0, std::nullopt});
    n.cells.push_back({GateKind::Xor, {q1, q0}, d1, std::nullopt});
    n.cells.push_back({GateKind::DffP, {d0, clk}, q0, std::nullopt});
    n.cells.push_back({GateKind::DffP, {d1, clk}, q1, std::nullopt});
    n.cells.push_back({GateKind::Buf, {sw}, echo, std::nullopt});
    n.ports.push_back({"clk", PortDirection::Input, "C1", clk});
    n.ports.push_back({"sw", PortDirection::Input, "A3", sw});
    n.ports.push_back({"led[0]", PortDirection::Output, "A1", q0});
    n.ports.push_back({"led[1]", PortDirection::Output, "A2", q1});
    n.ports.push_back({"led_sw", PortDirection::Output, "A4", echo});
    n.clock_port = 0;
    n.clock_hz = clock_hz;
    return n;
}

struct RunningDesignFixture : ::testing::Test {
    ArriaPackage package = io_package();
    std::unique_ptr<Chain> chain;
    ArriaDevice* device = nullptr;
    std::unique_ptr<PinMaster> jtag;

    void SetUp() override {
        std::vector<std::unique_ptr<Device>> devices;
        devices.push_back(std::make_unique<ArriaDevice>("SMALLIO", package));
        device = static_cast<ArriaDevice*>(devices.back().get());
        chain = std::make_unique<Chain>(std::move(devices));
        jtag = std::make_unique<PinMaster>(*chain);
        jtag->reset();
    }

    std::vector<uint8_t> file_for(const Netlist& netlist) {
        Bitstream stream;
        stream.idcode = package.idcode;
        stream.netlist = netlist;
        return write_bitstream(stream);
    }

    // The boundary register's capture under `instruction`, loading `load` (cell 0 first; zeros if empty).
    std::vector<bool> capture(uint32_t instruction, std::vector<bool> load = {}) {
        load.resize(package.cells.size(), false);
        jtag->load_instruction(0, instruction);
        return jtag->scan_dr(load);
    }
    // PRELOAD then EXTEST with A3 enabled and driving `level`, everything else released.
    std::vector<bool> extest_with_switch(bool level) {
        std::vector<bool> load(package.cells.size(), false);
        load[control_cell(2)] = true;
        load[output_cell(2)] = level;
        capture(arria::kSamplePreload, load);
        return capture(arria::kExtest, load);
    }
    int count_in(const std::vector<bool>& cells) {
        return (cells[input_cell(0)] ? 1 : 0) | (cells[input_cell(1)] ? 2 : 0);
    }
};

using DeviceRunsNetlist = RunningDesignFixture;

TEST_F(DeviceRunsNetlist, CounterBallsCountBetweenSamples) {
    // 10 kHz against the 10 MHz TCK time base: one count per 1000 TCK edges.
    jtag->program(0, file_for(counter_and_echo(10'000)));
    ASSERT_TRUE(device->configured()) << device->last_configuration_error();
    std::vector<int> counts;
    uint64_t last = device->cycles();
    for (int i = 0; i < 8; ++i) {
        while (device->cycles() - last < 1000)
            jtag->clock(false);
        last = device->cycles();
        counts.push_back(count_in(capture(arria::kSamplePreload)));
    }
    // A sample is a few dozen edges long, so consecutive samples are one count apart.
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], (counts[i - 1] + 1) % 4) << "sample " << i;
}

TEST_F(DeviceRunsNetlist, OutputCellsAndControlCellsShowWhatTheCoreDrives) {
    jtag->program(0, file_for(counter_and_echo(10'000)));
    ASSERT_TRUE(device->configured()) << device->last_configuration_error();
    auto cells = capture(arria::kSamplePreload);
    for (int ball : {0, 1, 3}) {
        SCOPED_TRACE(ball);
        EXPECT_TRUE(cells[control_cell(ball)]); // enabled: the design drives it
        EXPECT_EQ(cells[output_cell(ball)], cells[input_cell(ball)]);
    }
    // The switch ball is an input of the design: not driven, so it reads its pull-up, and the echo
    // follows it.
    EXPECT_FALSE(cells[control_cell(2)]);
    EXPECT_TRUE(cells[input_cell(2)]);
    EXPECT_TRUE(cells[input_cell(3)]);
}

TEST_F(DeviceRunsNetlist, EchoFollowsWhatExtestDrivesOnTheSwitch) {
    jtag->program(0, file_for(counter_and_echo(10'000)));
    ASSERT_TRUE(device->configured()) << device->last_configuration_error();
    // Under EXTEST the balls belong to the boundary register; the output cell captures the core.
    for (bool level : {false, true, false}) {
        auto cells = extest_with_switch(level);
        EXPECT_EQ(cells[input_cell(2)], level);
        EXPECT_EQ(cells[output_cell(3)], level) << "echo of " << level;
        EXPECT_TRUE(cells[input_cell(3)]) << "A4 is released under EXTEST: pull-up";
    }
}

TEST_F(DeviceRunsNetlist, EchoFollowsWhatTheBoardDrives) {
    device->set_board(Design::parse("A3=0"));
    jtag->program(0, file_for(counter_and_echo(10'000)));
    ASSERT_TRUE(device->configured()) << device->last_configuration_error();
    auto cells = capture(arria::kSamplePreload);
    EXPECT_FALSE(cells[input_cell(2)]);
    EXPECT_FALSE(cells[input_cell(3)]);
    device->set_board(Design::parse("A3=1"));
    cells = capture(arria::kSamplePreload);
    EXPECT_TRUE(cells[input_cell(3)]);
}

TEST_F(DeviceRunsNetlist, BallsTheDesignDoesNotUseKeepTheirUnconfiguredLevels) {
    Netlist n = counter_and_echo(10'000);
    n.ports.pop_back(); // A4 unused now
    auto before = capture(arria::kSamplePreload);
    jtag->program(0, file_for(n));
    ASSERT_TRUE(device->configured()) << device->last_configuration_error();
    auto after = capture(arria::kSamplePreload);
    for (size_t cell : {input_cell(3), control_cell(3), output_cell(3)})
        EXPECT_EQ(after[cell], before[cell]) << "cell " << cell;
}

TEST_F(DeviceRunsNetlist, ClockBallShowsTheOscillator) {
    jtag->program(0, file_for(counter_and_echo(10'000)));
    ASSERT_TRUE(device->configured()) << device->last_configuration_error();
    std::set<bool> seen;
    for (int i = 0; i < 6; ++i) {
        seen.insert(capture(arria::kSamplePreload)[input_cell(4)]);
        for (int k = 0; k < 333; ++k)
            jtag->clock(false);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DeviceRunsNetlist, ProgramStopsTheDesign) {
    jtag->program(0, file_for(counter_and_echo(10'000)));
    ASSERT_TRUE(device->configured());
    jtag->load_instruction(0, arria::kProgram);
    auto cells = capture(arria::kSamplePreload);
    for (int ball = 0; ball < 4; ++ball)
        EXPECT_FALSE(cells[control_cell(ball)]) << "ball " << ball << " still driven";
}

TEST_F(DeviceRunsNetlist, BadNetlistIsRefusedAndTheDeviceStaysUnconfigured) {
    const auto good_section = write_netlist_section(counter_and_echo(10'000));
    // In the section: 7 net names ("clk" "sw" "q0" "q1" "d0" "d1" "echo"), then the cell count and the
    // first cell (NOT q0 -> d0): kind, init, input, output.
    const size_t first_cell = 4 + (2 + 3) + (2 + 2) + 4 * (2 + 2) + (2 + 4) + 4;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"combinational loop", [&](auto& s) { s[first_cell + 2] = 4; }, "combinational loop"},
        {"net that does not exist", [&](auto& s) { s[first_cell + 6] = 200; }, "names net 200"},
        {"truncated", [](auto& s) { s.resize(s.size() / 2); }, "netlist section"},
        {"absurd net count", [](auto& s) { s[3] = 0x7F; }, "over the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto section = good_section;
        c.damage(section);
        jtag->program(0, with_section(file_for(counter_and_echo(10'000)), section));
        EXPECT_FALSE(device->configured());
        EXPECT_NE(device->last_configuration_error().find(c.reason), std::string::npos)
            << device->last_configuration_error();
        // Still a working device: the good file configures it.
        jtag->program(0, file_for(counter_and_echo(10'000)));
        EXPECT_TRUE(device->configured()) << device->last_configuration_error();
    }
}

TEST(RunningDesignTimeBase, FastClockOnALargeDesignRunsSlowedToTheBudget) {
    ArriaPackage package = io_package();
    // 1000 inverters in a row after the counter: a large design for its clock.
    Netlist n = counter_and_echo(50'000'000);
    NetId last = n.ports[2].net;
    for (int i = 0; i < 1000; ++i) {
        NetId out = n.add_net();
        n.cells.push_back({GateKind::Not, {last}, out, std::nullopt});
        last = out;
    }
    RunningDesign slow(n, package);
    EXPECT_DOUBLE_EQ(slow.requested_periods_per_tck(), 5.0);
    EXPECT_GT(slow.slowdown(), 1.0);
    uint64_t before = slow.sim().gate_evaluations();
    slow.advance_to(100'000);
    // Whatever the clock asks, the work stays within the budget per TCK edge (give or take the clock
    // period under way).
    EXPECT_LE(slow.sim().gate_evaluations() - before, 100'000 * kGateEvaluationsPerTck + slow.sim().gates());
    EXPECT_GT(slow.sim().gate_evaluations() - before, 0u);

    RunningDesign small(counter_and_echo(10'000), package);
    EXPECT_DOUBLE_EQ(small.slowdown(), 1.0);
    EXPECT_DOUBLE_EQ(small.simulated_periods_per_tck(), 0.001);
}

TEST(RunningDesignTimeBase, DesignWithoutAClockHasNoSlowdown) {
    Netlist n = counter_and_echo(10'000);
    n.clock_port.reset();
    RunningDesign design(n, io_package());
    EXPECT_DOUBLE_EQ(design.slowdown(), 1.0);
    design.advance_to(1'000'000);
    EXPECT_EQ(design.output(0), false);
}

} // namespace
} // namespace jtagsim
