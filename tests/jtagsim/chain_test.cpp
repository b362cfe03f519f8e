/*
 * Builds JTAG chains from a comma-separated list of part names and drives them through PinMaster.
 * Device 0 is the one nearest TDI, while scan output starts with the device nearest TDO. After
 * reset each device's data register is its IDCODE or a one-bit bypass capturing 0, and an IR scan
 * spreads one concatenated bit vector over all instruction registers. TRST holds every TAP in
 * reset whatever TCK does.
 */
#include "jtagsim/arria_device.h"
#include "jtagsim/chain.h"
#include "jtagsim/pin_master.h"

#include <gtest/gtest.h>

namespace jtagsim {
namespace {

// Joins bit vectors in the given order, so the first part is the first shifted in and ends in the
// device nearest TDO.
std::vector<bool> concat(std::initializer_list<std::vector<bool>> parts) {
    std::vector<bool> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ChainSpec, NamesMapToDevicesInOrderFromTdi) {
    // Spaces around names are trimmed and lower case is accepted; the IR lengths follow the same
    // order as the names.
    auto chain = Chain::from_spec("EP2AGX45CU17C4, xc6slx9 ,NOID_IR8,EP2AGX260FF35");
    ASSERT_EQ(chain->device_count(), 4u);
    EXPECT_EQ(chain->ir_lengths(), (std::vector<int>{10, 6, 8, 10}));
    EXPECT_EQ(chain->device(0).idcode(), 0x025120DDu);
    EXPECT_EQ(chain->device(1).idcode(), 0x24001093u);
    EXPECT_FALSE(chain->device(2).idcode().has_value());
    EXPECT_EQ(chain->device(3).idcode(), 0x025040DDu);
}

TEST(ChainSpec, RefusesUnknownAndEmptyNamesWithTheName) {
    // An empty spec, an empty name between commas, an unknown speed grade and an unknown part are
    // all refused; only the unknown part's message is checked for the name itself.
    for (const char* spec : {"", "EP2AGX45CU17,,XC6SLX9", "EP2AGX45CU17Q9", "FOO"}) {
        SCOPED_TRACE(spec);
        try {
            Chain::from_spec(spec);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            std::string message = e.what();
            EXPECT_FALSE(message.empty());
            if (std::string(spec) == "FOO") {
                EXPECT_NE(message.find("FOO"), std::string::npos);
            }
        }
    }
    // U17 packages have no I3 grade.
    EXPECT_THROW(Chain::from_spec("EP2AGX45CU17I3"), std::invalid_argument);
    // The same speed grade is accepted on another package, with a trailing N as well.
    EXPECT_NO_THROW(Chain::from_spec("EP2AGX45DF25I3N"));
}

TEST(ChainScan, IdcodesAfterResetComeOutNearestTdoFirstWithOneBitPerBypassDevice) {
    auto chain = Chain::from_spec("EP2AGX95EF35,NOID_IR8,ARM_DAP");
    PinMaster jtag(*chain);
    jtag.reset();
    // 73 bits: 32 + 1 + 32 for the three devices' captured registers, then 8 more to see the ones
    // shifted in reappear.
    auto out = jtag.scan_dr(std::vector<bool>(32 + 1 + 32 + 8, true));
    EXPECT_EQ(PinMaster::value(out, 0, 32), 0x4BA00477u);  // ARM_DAP, nearest TDO
    EXPECT_FALSE(out[32]);                                 // NOID_IR8 in BYPASS captures 0
    EXPECT_EQ(PinMaster::value(out, 33, 32), 0x025130DDu); // the Arria
    // What was shifted in comes out behind them.
    for (size_t i = 65; i < out.size(); ++i)
        EXPECT_TRUE(out[i]) << i;
}

TEST(ChainScan, InstructionRegistersCaptureTheirPatternsInChainOrder) {
    auto chain = Chain::from_spec("EP2AGX45CU17,XC6SLX9");
    PinMaster jtag(*chain);
    jtag.reset();
    // 6 + 10 bits make one full pass through both instruction registers, so the output holds
    // exactly the two capture patterns.
    auto out = jtag.scan_ir(std::vector<bool>(16, true));
    EXPECT_EQ(PinMaster::value(out, 0, 6), 0b010001u); // XC6SLX9 nearest TDO
    EXPECT_EQ(PinMaster::value(out, 6, 10), arria::kIrCapture);
}

TEST(ChainScan, UserCodeOfTheMiddleDeviceWithOthersInBypass) {
    auto chain = Chain::from_spec("XC6SLX9,EP2AGX65DF29C5,ARM_DAP");
    PinMaster jtag(*chain);
    jtag.reset();
    // IR path from TDO: ARM_DAP (4), Arria (10), XC6SLX9 (6); first bit in lands in the TDO-most one.
    jtag.scan_ir(
        concat({PinMaster::bits(0xF, 4), PinMaster::bits(arria::kUsercode, 10), PinMaster::bits(0x3F, 6)}));
    // Device indices count from TDI, so the middle device holds the 10-bit slice of the scan and
    // the outer ones hold the 6-bit and 4-bit slices.
    EXPECT_EQ(chain->device(1).instruction(), arria::kUsercode);
    EXPECT_EQ(chain->device(0).instruction(), 0x3Fu);
    EXPECT_EQ(chain->device(2).instruction(), 0xFu);
    // 34 bits: one bypass bit per outer device and the 32-bit user code between them.
    auto out = jtag.scan_dr(std::vector<bool>(34, false));
    EXPECT_FALSE(out[0]); // ARM_DAP bypass
    EXPECT_EQ(PinMaster::value(out, 1, 32), arria::kUnconfiguredUsercode);
}

TEST(ChainScan, TrstHoldsEveryTapInReset) {
    auto chain = Chain::from_spec("EP2AGX45CU17,NOID_IR8");
    PinMaster jtag(*chain);
    jtag.reset();
    // The first 8 bits land in NOID_IR8, nearest TDO. Loading non-reset instructions first makes
    // the reset below observable.
    jtag.scan_ir(concat({PinMaster::bits(0x00, 8), PinMaster::bits(arria::kUsercode, 10)}));
    chain->set_trst(false);
    for (int i = 0; i < 4; ++i)
        jtag.clock(false);
    EXPECT_EQ(chain->device(0).state(), TapState::TestLogicReset);
    EXPECT_EQ(chain->device(0).instruction(), arria::kIdcode);
    // A device without IDCODE resets to an all-ones instruction.
    EXPECT_EQ(chain->device(1).instruction(), 0xFFu);
    chain->set_trst(true);
    // Once TRST is released, a single clock with false leaves Test-Logic-Reset for Run-Test/Idle,
    // as a TMS-low edge does.
    jtag.clock(false);
    EXPECT_EQ(chain->device(0).state(), TapState::RunTestIdle);
}

} // namespace
} // namespace jtagsim
