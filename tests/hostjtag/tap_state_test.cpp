// The TAP state machine of the host kit: paths land where they should, and the tracker follows clocks.
#include "hostkit/jtag/tap_state.h"

#include <gtest/gtest.h>

using namespace hostkit;

namespace {

// Bit i of the path is the TMS level at the i-th rising edge, least significant first: bits 0b001
// over length 3 clock TMS 1, then 0, then 0.
TapState walk(TapState from, TmsPath path) {
    TapTracker t;
    t.set(from);
    for (int i = 0; i < path.length; ++i)
        t.rising_edge((path.bits >> i) & 1);
    return t.state();
}

TEST(TapState, NamesFollowTheChannelCodes) {
    EXPECT_STREQ(tap_state_name(TapState::Undefined), "UNDEFINED");
    EXPECT_STREQ(tap_state_name(TapState::Idle), "IDLE");
    EXPECT_STREQ(tap_state_name(TapState::DrShift), "DRSHIFT");
    EXPECT_STREQ(tap_state_name(TapState::IrUpdate), "IRUPDATE");
    // A code past the named states, here 17, gets a null name rather than a string.
    EXPECT_EQ(tap_state_name(static_cast<TapState>(17)), nullptr);
}

TEST(TapState, EveryPathLandsOnItsTarget) {
    // The start runs over every code below kTapStateCount, while targets begin at 1, so code 0 is
    // never asked for as a destination.
    for (int from = 0; from < kTapStateCount; ++from)
        for (int to = 1; to < kTapStateCount; ++to) {
            const TmsPath p = tms_path(static_cast<TapState>(from), static_cast<TapState>(to));
            EXPECT_EQ(walk(static_cast<TapState>(from), p), static_cast<TapState>(to))
                << tap_state_name(static_cast<TapState>(from)) << " -> "
                << tap_state_name(static_cast<TapState>(to));
        }
}

// Five clocks with TMS high is the path to Reset whatever the start state, so every start state
// must give exactly 0x1F over five bits.
TEST(TapState, ResetIsFiveTmsHighClocksFromAnywhere) {
    for (int from = 0; from < kTapStateCount; ++from) {
        const TmsPath p = tms_path(static_cast<TapState>(from), TapState::Reset);
        EXPECT_EQ(p.length, 5);
        EXPECT_EQ(p.bits, 0x1F);
    }
}

TEST(TapState, KnownShortestPaths) {
    struct Case {
        TapState from, to;
        uint16_t bits;
        uint8_t length;
    };
    // The bit patterns read from bit 0, so the comment lists match them right to left; Idle to
    // Idle is an empty path of length 0.
    const Case cases[] = {
        {TapState::Idle, TapState::DrShift, 0b001, 3},    // 1, 0, 0
        {TapState::Idle, TapState::IrShift, 0b0011, 4},   // 1, 1, 0, 0
        {TapState::DrExit1, TapState::Idle, 0b01, 2},     // Update-DR, Idle
        {TapState::DrExit1, TapState::DrShift, 0b010, 3}, // Pause, Exit2, Shift: no new capture
        {TapState::DrShift, TapState::Idle, 0b011, 3},    // Exit1, Update, Idle
        {TapState::Reset, TapState::Idle, 0b0, 1},        {TapState::IrUpdate, TapState::DrShift, 0b001, 3},
        {TapState::Idle, TapState::Idle, 0, 0},
    };
    for (const Case& c : cases) {
        const TmsPath p = tms_path(c.from, c.to);
        EXPECT_EQ(p.bits, c.bits) << tap_state_name(c.from) << " -> " << tap_state_name(c.to);
        EXPECT_EQ(p.length, c.length) << tap_state_name(c.from) << " -> " << tap_state_name(c.to);
    }
}

TEST(TapState, FromUndefinedThePathResetsFirst) {
    // Six clocks: five highs (bits 0 to 4 set) reach Reset, and bit 5, clear, steps into Idle.
    const TmsPath p = tms_path(TapState::Undefined, TapState::Idle);
    EXPECT_EQ(p.length, 6);
    EXPECT_EQ(p.bits, 0x1F);
}

TEST(TapTracker, FiveTmsHighEdgesReachResetFromUndefinedAndNotFewer) {
    // A new tracker starts Undefined and does not move until it has seen five consecutive TMS-high
    // edges.
    TapTracker t;
    for (int i = 0; i < 4; ++i)
        t.rising_edge(true);
    EXPECT_EQ(t.state(), TapState::Undefined);
    t.rising_edge(true);
    EXPECT_EQ(t.state(), TapState::Reset);
    t.rising_edge(false);
    EXPECT_EQ(t.state(), TapState::Idle);
}

TEST(TapTracker, ALowTmsBreaksTheRunOfHighs) {
    TapTracker t;
    // Three highs, a low, then four highs leave the tracker Undefined, because the low restarts
    // the count; a fifth high after the low reaches Reset.
    for (bool tms : {true, true, true, false, true, true, true, true})
        t.rising_edge(tms);
    EXPECT_EQ(t.state(), TapState::Undefined);
    t.rising_edge(true);
    EXPECT_EQ(t.state(), TapState::Reset);
}

} // namespace
