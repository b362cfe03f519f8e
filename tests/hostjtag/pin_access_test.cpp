// The channel's pin-access interface, reached by query as the plug-in reaches it, in the slots the
// plug-in calls: SetTCK (3), SetTDI (5), SetTMS (6), Flush (11).
#include "test_support.h"

#include "platform/guids.h"
#include "platform/interfaces.h"

using namespace hostjtag_test;
using hostkit::TapState;

namespace {

class PinAccess : public ChannelFixture {
protected:
    PinAccess() : ChannelFixture({plain4()}) {
        pins = com::DispatchPtr(dispatch()).query<com::IJTagPinAccess>(com::IID_IJTagPinAccess);
    }
    void tck_cycle(int tms) {
        ASSERT_EQ(pins->SetTMS(tms), com::S_OK);
        ASSERT_EQ(pins->SetTCK(0), com::S_OK);
        ASSERT_EQ(pins->Flush(), com::S_OK);
        ASSERT_EQ(pins->SetTCK(1), com::S_OK);
        ASSERT_EQ(pins->Flush(), com::S_OK);
    }
    com::ComPtr<com::IJTagPinAccess> pins;
};

TEST_F(PinAccess, TheChannelAnswersTheQueryAndCountsTheReference) {
    ASSERT_TRUE(pins);
    const com::ULONG before = channel->ref_count();
    {
        auto again = com::DispatchPtr(dispatch()).query<com::IJTagPinAccess>(com::IID_IJTagPinAccess);
        EXPECT_EQ(channel->ref_count(), before + 1);
        // Back from the pin interface to the channel.
        void* d = nullptr;
        ASSERT_EQ(again->QueryInterface(com::IID_IDispatch, &d), com::S_OK);
        EXPECT_EQ(d, static_cast<void*>(dispatch()));
        static_cast<com::IDispatch*>(d)->Release();
    }
    EXPECT_EQ(channel->ref_count(), before);
}

TEST_F(PinAccess, LevelsTakeEffectAtFlushAndEachFlushIsOneUpdate) {
    const uint64_t writes = cable->writes;
    ASSERT_EQ(pins->SetTCK(0), com::S_OK);
    ASSERT_EQ(pins->SetTMS(1), com::S_OK);
    ASSERT_EQ(pins->SetTDI(1), com::S_OK);
    EXPECT_EQ(cable->writes, writes);
    ASSERT_EQ(pins->Flush(), com::S_OK);
    EXPECT_EQ(cable->writes, writes + 1);
    ASSERT_EQ(pins->SetTCK(1), com::S_OK);
    EXPECT_EQ(chain.rising_edges(), 0u);
    ASSERT_EQ(pins->Flush(), com::S_OK);
    EXPECT_EQ(chain.rising_edges(), 1u);
    ASSERT_EQ(pins->Flush(), com::S_OK); // no new edge: TCK stays high
    EXPECT_EQ(chain.rising_edges(), 1u);
    uint64_t count = 0;
    ASSERT_EQ(pins->GetFlushCount(&count), com::S_OK);
    EXPECT_EQ(count, 3u);
}

TEST_F(PinAccess, TheChannelFollowsTheControllerThroughPinLevelClocks) {
    for (int i = 0; i < 5; ++i)
        tck_cycle(1);
    expect_state(TapState::Reset);
    for (int tms : {0, 1, 0, 0}) // Idle, Select-DR, Capture-DR, Shift-DR
        tck_cycle(tms);
    expect_state(TapState::DrShift);
    // The channel moves on from where the pins left it.
    call(kGotoState, int32_t{2});
    expect_state(TapState::Idle);
}

TEST_F(PinAccess, BitsClockedThroughPinsLandInTheDeviceBetweenChannelCalls) {
    // The shape of a bitstream download: the channel positions the controller, the pins move the data,
    // the channel leaves Shift-DR again.
    call(kScanIR, int32_t{3}, int32_t{0}); // USER
    ASSERT_EQ(pins->SetTDI(1), com::S_OK);
    ASSERT_EQ(pins->Flush(), com::S_OK);
    call(kGotoState, int32_t{5});
    const uint8_t data[8] = {1, 0, 0, 1, 1, 1, 0, 1};
    for (uint8_t b : data) {
        ASSERT_EQ(pins->SetTCK(0), com::S_OK);
        ASSERT_EQ(pins->SetTDI(b), com::S_OK);
        ASSERT_EQ(pins->Flush(), com::S_OK);
        ASSERT_EQ(pins->SetTCK(1), com::S_OK);
        ASSERT_EQ(pins->Flush(), com::S_OK);
    }
    expect_state(TapState::DrShift); // TMS stayed low: the channel's last clock into Shift-DR set it so
    call(kClock, int32_t{1});
    expect_state(TapState::DrExit1);
    call(kGotoState, int32_t{2});
    // Leaving Shift-DR clocks one more bit in, at the TDI level the pins left (the last data bit):
    // the register holds data bits 1 to 7 and that bit.
    EXPECT_EQ(device(0).user, (std::vector<uint8_t>{0, 0, 1, 1, 1, 0, 1, 1}));
}

TEST_F(PinAccess, ReadsTdoAndTheLevelsItHolds) {
    call(kScanIR, int32_t{3}, int32_t{0});
    device(0).user = bits_of(0b10, 8);
    call(kGotoState, int32_t{5});
    // In Shift-DR, TDO shows bit 0 once TCK has fallen.
    tck_cycle(0);
    ASSERT_EQ(pins->SetTCK(0), com::S_OK);
    ASSERT_EQ(pins->Flush(), com::S_OK);
    int32_t tdo = -1, tck = -1, tms = -1;
    ASSERT_EQ(pins->GetTDO(&tdo), com::S_OK);
    EXPECT_EQ(tdo, 1); // bit 1 of the captured value, after one shift
    ASSERT_EQ(pins->GetTCK(&tck), com::S_OK);
    ASSERT_EQ(pins->GetTMS(&tms), com::S_OK);
    EXPECT_EQ(tck, 0);
    EXPECT_EQ(tms, 0);
}

TEST_F(PinAccess, RefusesLevelsOtherThanZeroAndOneAndNullResults) {
    EXPECT_EQ(pins->SetTCK(2), com::E_INVALIDARG);
    EXPECT_EQ(pins->SetTDI(-1), com::E_INVALIDARG);
    EXPECT_EQ(pins->SetTMS(5), com::E_INVALIDARG);
    EXPECT_EQ(pins->GetTDO(nullptr), com::E_POINTER);
    EXPECT_EQ(pins->GetFlushCount(nullptr), com::E_POINTER);
    // A cable without a reset line says so.
    EXPECT_EQ(pins->SetTRST(0), com::E_NOTIMPL);
}

TEST_F(PinAccess, SyncPushesTheCableAndCostsNoUpdate) {
    uint64_t before = 0, after = 0;
    pins->GetFlushCount(&before);
    EXPECT_EQ(pins->Sync(), com::S_OK);
    pins->GetFlushCount(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(cable->flushes, 1u);
}

} // namespace
