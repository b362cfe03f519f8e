// The channel members as the plug-in calls them, by identifier, on a chain of three devices with
// instruction registers of 10, 4 and 8 bits.
#include "test_support.h"

#include "hostkit/jtag/jtag_device.h"
#include "platform/guids.h"

using namespace hostjtag_test;
using hostkit::TapState;

namespace {

// All of the setup is ChannelFixture's: the three-device chain, call, device, cable and
// expect_state.
class Channel : public ChannelFixture {};

// A mask of the low bits: 4 gives 0xF and 10 gives 0x3FF. It only holds below 32 bits, which is
// why callers cap the length at 31.
uint32_t all_ones(int bits) {
    return (1u << bits) - 1u;
}

// For each target in turn, that device must hold its user opcode and each other device the
// all-ones instruction of its own length, with the chain back in Idle after every scan.
TEST_F(Channel, ScanIRLoadsTheInstructionInTheAddressedDeviceAndBypassInTheOthers) {
    for (int target = 0; target < 3; ++target) {
        const int32_t opcode = static_cast<int32_t>(device(target).spec().user_opcode);
        call(kScanIR, opcode, int32_t{target});
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(device(d).instruction(),
                      d == target ? static_cast<uint32_t>(opcode) : all_ones(device(d).spec().ir_length))
                << "target " << target << ", device " << d;
        expect_state(TapState::Idle);
    }
}

// Both values are cut to the register's length, capped at 31 bits. For an 8-bit register that
// leaves 0x0F before and 0xF1 after. The captured result must equal the earlier contents.
TEST_F(Channel, ScanDRShiftsTheValueInAndAnswersTheCapturedBitsFirstBitInBitZero) {
    for (int target = 0; target < 3; ++target) {
        TestDevice& dev = device(target);
        const int len = dev.spec().user_length;
        const uint32_t before = 0xA5C3F00Fu & all_ones(std::min(len, 31)),
                       after = 0x5A3C0FF1u & all_ones(std::min(len, 31));
        dev.user = bits_of(before, len);
        call(kScanIR, static_cast<int32_t>(dev.spec().user_opcode), int32_t{target});
        const int32_t captured =
            call<int32_t>(kScanDR, static_cast<int32_t>(after), int32_t{len}, int32_t{target});
        EXPECT_EQ(static_cast<uint32_t>(captured), before) << "target " << target;
        EXPECT_EQ(dev.user, bits_of(after, len)) << "target " << target;
        expect_state(TapState::Idle);
    }
}

// Before each reset-and-read, the chain is reset again so the scan always starts from what the
// devices capture after reset.
TEST_F(Channel, ScanDRAfterResetStepsOverTheOtherDevicesIdcodeRegisters) {
    // After reset every device with an IDCODE puts 32 bits on the chain, the other one a BYPASS bit.
    call(kReset);
    EXPECT_EQ(static_cast<uint32_t>(call<int32_t>(kScanDR, int32_t{0}, int32_t{32}, int32_t{0})),
              0x025120DDu);
    call(kReset);
    EXPECT_EQ(static_cast<uint32_t>(call<int32_t>(kScanDR, int32_t{0}, int32_t{32}, int32_t{2})),
              0x149511C3u);
    call(kReset);
    EXPECT_EQ(call<int32_t>(kScanDR, int32_t{-1}, int32_t{1}, int32_t{1}), 0); // a BYPASS bit captures 0
}

// ShiftDR leaves the chain in Exit1-DR with the register unchanged. Going on to state 2, which is
// Idle, passes Update-DR, and only then does 0x81 land.
TEST_F(Channel, ShiftDRStopsInExit1AndTheValueLandsAtTheNextUpdate) {
    TestDevice& dev = device(1);
    dev.user = bits_of(0x3C, 8);
    call(kScanIR, int32_t{3}, int32_t{1});
    call(kShiftDR, int32_t{0x81}, int32_t{8}, int32_t{1});
    expect_state(TapState::DrExit1);
    EXPECT_EQ(dev.user, bits_of(0x3C, 8)); // not updated yet
    call(kGotoState, int32_t{2});
    EXPECT_EQ(dev.user, bits_of(0x81, 8));

    // The capturing variant returns the 0x81 loaded before and shifts in 0x42. ParkInState 2 then
    // applies 0x42 on its way to Idle.
    EXPECT_EQ(call<int32_t>(kShiftDRCapture, int32_t{0x42}, int32_t{8}, int32_t{1}), 0x81);
    expect_state(TapState::DrExit1);
    call(kParkInState, int32_t{2});
    EXPECT_EQ(dev.user, bits_of(0x42, 8));
}

TEST_F(Channel, ShiftDRStringWritesBitStringsMostSignificantFirst) {
    TestDevice& dev = device(2);
    dev.user = bits_of(0b100000000011, 12);
    call(kScanIR, int32_t{3}, int32_t{2});
    // The 12-bit string goes in most significant bit first, and the old contents come back in the
    // same order.
    const std::string out = call<std::string>(kShiftDRString, std::string("101100000001"), int32_t{2});
    EXPECT_EQ(out, "100000000011");
    call(kGotoState, int32_t{2});
    EXPECT_EQ(dev.user, bits_of(0b101100000001, 12));
}

TEST_F(Channel, ShiftChainBitsShiftsThroughTheWholeChainAndAnswersTheLastBitFirst) {
    // Device 0 holds a 32-bit value; in Shift-DR its bits come out after the BYPASS bits of devices 2
    // and 1, so 34 bits bring its bit 31 out last: it is the first character.
    TestDevice& dev = device(0);
    dev.user = bits_of(0x80000001u, 32);
    call(kScanIR, int32_t{7}, int32_t{0});
    call(kGotoState, int32_t{5});
    // The arguments here are 1, 34 and false: 34 bits are shifted through the whole chain, 1 is
    // shifted in, and false leaves the chain in Shift-DR.
    const std::string bits = call<std::string>(kShiftChainBits, int32_t{1}, int32_t{34}, false);
    ASSERT_EQ(bits.size(), 34u);
    // The first two bits out are the BYPASS bits, which end the string. Device 0's bit 0 and bit
    // 31 are the ones around the 30 zeros.
    EXPECT_EQ(bits, "1" + std::string(30, '0') + "1" + "00");
    expect_state(TapState::DrShift); // third argument false: stays in Shift-DR
    // The ones shifted in now lead the chain: three more bits bring out the first of them.
    EXPECT_EQ(call<std::string>(kShiftChainBits, int32_t{0}, int32_t{35}, true).substr(0, 1), "0");
    expect_state(TapState::DrExit1);
}

// A count of zero must return an empty string without a single clock edge.
TEST_F(Channel, ShiftChainBitsWithNoBitsDoesNothing) {
    call(kGotoState, int32_t{5});
    const uint64_t edges = chain.rising_edges();
    EXPECT_EQ(call<std::string>(kShiftChainBits, int32_t{1}, int32_t{0}, false), "");
    EXPECT_EQ(chain.rising_edges(), edges);
}

// Each of the states 1 to 16 is reached from Idle, and ParkInState 2 brings the chain back to Idle
// before the next one.
TEST_F(Channel, GotoStateReachesEveryStateAndTheHardwareAgrees) {
    for (int32_t s = 1; s <= 16; ++s) {
        call(kGotoState, s);
        expect_state(static_cast<TapState>(s));
        call(kParkInState, int32_t{2});
        expect_state(TapState::Idle);
    }
}

TEST_F(Channel, TransitionStateGoesThroughTheFromState) {
    call(kGotoState, int32_t{2});
    const size_t edges = chain.tdi_at_edges.size();
    call(kTransitionState, int32_t{7}, int32_t{2}); // via Pause-DR: Idle->...->Pause (4) then ->Idle (3)
    expect_state(TapState::Idle);
    EXPECT_EQ(chain.tdi_at_edges.size() - edges, 4u + 3u);
    // 0 as the from state starts at the current state, Idle, and goes on to state 12, Shift-IR.
    call(kTransitionState, int32_t{0}, int32_t{12}); // from wherever it is
    expect_state(TapState::IrShift);
}

// Clock(0) must give exactly one rising edge with TDI at its previous level and keep the chain in
// Idle. Clock(1) then moves from Idle to Select-DR-Scan.
TEST_F(Channel, ClockIsOneCycleWithTdiUnchanged) {
    call(kGotoState, int32_t{2});
    const bool tdi = channel->tap().lines().tdi;
    const uint64_t edges = chain.rising_edges();
    call(kClock, int32_t{0});
    EXPECT_EQ(chain.rising_edges(), edges + 1);
    EXPECT_EQ(chain.tdi_at_edges.back(), tdi ? 1 : 0);
    expect_state(TapState::Idle);
    call(kClock, int32_t{1});
    expect_state(TapState::DrSelect);
}

// open_depth counts the nested opens. The cable is flushed only when the depth returns to 0, and
// outer_opens counts the two nested opens as one.
TEST_F(Channel, OpenAndCloseNestAndOnlyTheOutermostCloseFlushes) {
    EXPECT_EQ(channel->tap_state(), TapState::Undefined);
    EXPECT_TRUE(call<bool>(kOpen));
    expect_state(TapState::Reset); // an unknown controller is brought to a known state first
    EXPECT_TRUE(call<bool>(kOpen));
    EXPECT_EQ(channel->open_depth(), 2);
    call(kClose);
    EXPECT_EQ(cable->flushes, 0u);
    call(kClose);
    EXPECT_EQ(channel->open_depth(), 0);
    EXPECT_EQ(cable->flushes, 1u);
    EXPECT_EQ(channel->outer_opens(), 1u);
}

// The second ScanDR returns 0x11 because it captures what the first one shifted in. This shows the
// channel still shifts data after the failed close.
TEST_F(Channel, CloseWithoutOpenIsAnErrorAndTheChannelStaysUsable) {
    EXPECT_THROW(call(kClose), com::DispatchError);
    // A routine that failed inside its bracket leaves it open: the channel keeps working.
    call<bool>(kOpen);
    call(kScanIR, int32_t{3}, int32_t{1});
    EXPECT_EQ(call<int32_t>(kScanDR, int32_t{0x11}, int32_t{8}, int32_t{1}), 0);
    EXPECT_EQ(call<int32_t>(kScanDR, int32_t{0x22}, int32_t{8}, int32_t{1}), 0x11);
}

// Every case must throw DispatchError with DISP_E_EXCEPTION, and a case that returns normally is
// reported by ADD_FAILURE. A scan after all the cases checks that the channel still works.
TEST_F(Channel, BadArgumentsFailTheCallAndLeaveTheChannelWorking) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"index past the chain", [&] { call(kScanIR, int32_t{1}, int32_t{3}); }},
        {"negative index", [&] { call<int32_t>(kScanDR, int32_t{0}, int32_t{8}, int32_t{-1}); }},
        {"zero bits", [&] { call<int32_t>(kScanDR, int32_t{0}, int32_t{0}, int32_t{1}); }},
        {"state 0", [&] { call(kGotoState, int32_t{0}); }},
        {"state 17", [&] { call(kParkInState, int32_t{17}); }},
        {"TMS 2", [&] { call(kClock, int32_t{2}); }},
        {"not a bit string", [&] { call<std::string>(kShiftDRString, std::string("10x1"), int32_t{1}); }},
        {"negative count", [&] { call<std::string>(kShiftChainBits, int32_t{1}, int32_t{-1}, false); }},
    };
    for (const Case& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const com::DispatchError& e) {
            EXPECT_EQ(e.status(), com::DISP_E_EXCEPTION) << c.what;
        }
    }
    call(kScanIR, int32_t{3}, int32_t{1});
    EXPECT_EQ(call<int32_t>(kScanDR, int32_t{0x5}, int32_t{8}, int32_t{1}), 0);
    expect_state(TapState::Idle);
}

TEST_F(Channel, DevicesArePositionsOfTheChainAndStayTheSameObjects) {
    EXPECT_EQ(call<int32_t>(kGetDeviceCount), 3);
    // Asking twice for index 1 must give the same object, and indexes 3 and -1 must give a null
    // pointer.
    const com::DispatchPtr a = call<com::DispatchPtr>(kGetDevice, int32_t{1});
    const com::DispatchPtr b = call<com::DispatchPtr>(kGetDevice, int32_t{1});
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    // Member 0x7AF04 answers 1 here, for the device at index 1.
    EXPECT_EQ(com::Call<int32_t>(a.get(), 0x7AF04), 1);
    EXPECT_FALSE(call<com::DispatchPtr>(kGetDevice, int32_t{3}));
    EXPECT_FALSE(call<com::DispatchPtr>(kGetDevice, int32_t{-1}));
}

TEST_F(Channel, PortNamesTheCable) {
    const com::DispatchPtr port = call<com::DispatchPtr>(kGetPort);
    ASSERT_TRUE(port);
    // Member 1 of the port object returns "test", the name given by the fixture's cable.
    EXPECT_EQ(com::Call<std::string>(port.get(), 1), "test");
}

TEST_F(Channel, AnswersAQueryForTheChannelInterface) {
    EXPECT_TRUE(com::DispatchPtr(dispatch()).query<com::IDispatch>(com::IID_IDispJTagChannel));
}

// The device pointer is kept after channel.reset(). Member 0x7AF04 then answers 0, and member
// 0x7AF0E throws DispatchError instead of scanning.
TEST_F(Channel, DevicesOutliveTheirChannelAndThenRefuseHardwareWork) {
    com::DispatchPtr dev = call<com::DispatchPtr>(kGetDevice, int32_t{0});
    channel.reset();
    EXPECT_EQ(com::Call<int32_t>(dev.get(), 0x7AF04), 0);
    EXPECT_THROW(com::Call<bool>(dev.get(), 0x7AF0E, static_cast<com::IDispatch*>(dev.get())),
                 com::DispatchError);
}

} // namespace
