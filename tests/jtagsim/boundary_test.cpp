// The boundary register of the Arria model on a small made-up package, so each cell's behaviour shows.
#include "jtagsim/arria_device.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/chain.h"
#include "jtagsim/pin_master.h"

#include <gtest/gtest.h>
#include <set>

namespace jtagsim {
namespace {

// Cells from TDO: 0 internal, 1-3 input/control/output of A1, 4-6 the same for B2, 7 input of C3 (an
// input-only ball), 8 the internal cell that CHECK_STATUS loads with the configuration status.
ArriaPackage small_package() {
    ArriaPackage package;
    package.name = "SMALL";
    package.base_name = "EP2AGX45C";
    package.idcode = 0x025120DD;
    package.boundary_length = 9;
    package.iocsr_length = 4;
    package.status_cell = 8;
    package.balls = {"A1", "B2", "C3"};
    using R = CellRole;
    package.cells = {
        {R::Internal, -1, -1, false}, {R::Input, 0, -1, false}, {R::Control, 0, -1, false},
        {R::Output, 0, 2, false},     {R::Input, 1, -1, false}, {R::Control, 1, -1, false},
        {R::Output, 1, 5, false},     {R::Input, 2, -1, false}, {R::Internal, -1, -1, false},
    };
    return package;
}

struct Fixture : ::testing::Test {
    ArriaPackage package = small_package();
    std::unique_ptr<Chain> chain;
    ArriaDevice* device = nullptr;
    std::unique_ptr<PinMaster> jtag;

    void SetUp() override {
        std::vector<std::unique_ptr<Device>> devices;
        devices.push_back(std::make_unique<ArriaDevice>("SMALL", package));
        device = static_cast<ArriaDevice*>(devices.back().get());
        chain = std::make_unique<Chain>(std::move(devices));
        jtag = std::make_unique<PinMaster>(*chain);
        jtag->reset();
    }

    void configure(const std::string& design) {
        Bitstream stream;
        stream.idcode = package.idcode;
        stream.usercode = 1;
        stream.design = design;
        jtag->program(0, write_bitstream(stream));
        ASSERT_TRUE(device->configured()) << device->last_configuration_error();
    }

    // Cells 0..8 as a string, cell 0 first.
    std::string capture(uint32_t instruction, const std::string& load = "000000000") {
        jtag->load_instruction(0, instruction);
        std::vector<bool> in;
        for (char c : load)
            in.push_back(c == '1');
        auto out = jtag->scan_dr(in);
        std::string text;
        for (bool b : out)
            text += b ? '1' : '0';
        return text;
    }
};

using BoundaryScan = Fixture;

TEST_F(BoundaryScan, UnconfiguredDeviceLeavesEveryBallToItsPullUp) {
    //                cell: 012345678
    EXPECT_EQ(capture(arria::kSamplePreload), "010010010");
    EXPECT_EQ(capture(arria::kCheckStatus), "010010010");
}

TEST_F(BoundaryScan, SampleSeesTheDesignDriveItsBalls) {
    configure("A1=0;B2=1");
    // A1: input 0, enabled (1), output 0. B2: input 1, enabled, output 1. C3: pulled up.
    EXPECT_EQ(capture(arria::kSamplePreload), "001011110");
    // CHECK_STATUS is the same capture with the status cell set.
    EXPECT_EQ(capture(arria::kCheckStatus), "001011111");
}

TEST_F(BoundaryScan, ClocksAndCountersMoveWithTck) {
    configure("C3=clock:50;A1,B2=counter:100");
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        std::string cells = capture(arria::kSamplePreload);
        seen.insert(std::string{cells[1], cells[4], cells[7]});
        for (int k = 0; k < 37; ++k)
            jtag->clock(false);
    }
    // Over 12 samples 37+ cycles apart, both counter bits and the clock take both levels.
    std::set<char> a1, b2, c3;
    for (const auto& s : seen) {
        a1.insert(s[0]);
        b2.insert(s[1]);
        c3.insert(s[2]);
    }
    EXPECT_EQ(a1.size(), 2u);
    EXPECT_EQ(b2.size(), 2u);
    EXPECT_EQ(c3.size(), 2u);
}

TEST_F(BoundaryScan, DesignLevelsFollowTheCycleCountSinceStartUp) {
    configure("A1=clock:1000");
    // Right after start-up the clock is low, after 1000 more cycles high.
    uint64_t start = device->cycles();
    std::string first = capture(arria::kSamplePreload);
    ASSERT_LT(device->cycles() - start, 500u);
    EXPECT_EQ(first[1], '0');
    while (device->cycles() - start < 1200)
        jtag->clock(false);
    EXPECT_EQ(capture(arria::kSamplePreload)[1], '1');
}

TEST_F(BoundaryScan, ExtestDrivesBallsFromThePreloadedCells) {
    configure("A1=1;B2=1");
    // PRELOAD: A1 enabled driving 0; B2 disabled.
    //           cell: 012345678
    capture(arria::kSamplePreload, "001000000");
    std::string cells = capture(arria::kExtest, "001000000");
    EXPECT_EQ(cells[1], '0'); // A1 driven low by the boundary register, not by the design
    EXPECT_EQ(cells[4], '1'); // B2 released: pull-up
    EXPECT_EQ(device->ball_levels(), (std::vector<bool>{false, true, true}));

    // HIGHZ releases every ball; CLAMP drives them from the boundary register again.
    jtag->load_instruction(0, arria::kHighz);
    EXPECT_EQ(device->ball_levels(), (std::vector<bool>{true, true, true}));
    jtag->load_instruction(0, arria::kClamp);
    EXPECT_EQ(device->ball_levels(), (std::vector<bool>{false, true, true}));
    // Back to a system instruction: the design drives again.
    jtag->load_instruction(0, arria::kBypass);
    EXPECT_EQ(device->ball_levels(), (std::vector<bool>{true, true, true}));
}

TEST_F(BoundaryScan, CheckStatusDoesNotChangeThePreloadedCells) {
    capture(arria::kSamplePreload, "001100000"); // A1 enabled, driving 1
    capture(arria::kCheckStatus, "000000000");
    jtag->load_instruction(0, arria::kExtest);
    EXPECT_EQ(device->ball_levels()[0], true);
    capture(arria::kSamplePreload, "001000000"); // A1 enabled, driving 0
    jtag->load_instruction(0, arria::kExtest);
    EXPECT_EQ(device->ball_levels()[0], false);
}

} // namespace
} // namespace jtagsim
