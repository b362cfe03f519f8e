/*
 * Tests the TAP state machine's next_state and state_name. Each state's two successors are
 * compared with a hand-written copy of the state diagram, five TMS-high clocks must reach
 * Test-Logic-Reset from every state, and a few names must read as the standard spells them.
 */
#include "jtagsim/tap.h"

#include <gtest/gtest.h>

namespace jtagsim {
namespace {

// One row of the diagram: a state, and where one TCK leads from it with TMS low and with TMS high.
struct Transition {
    TapState from;
    TapState on_tms0;
    TapState on_tms1;
};

// The IEEE 1149.1 state diagram, written out once more by hand.
const Transition kDiagram[] = {
    {TapState::TestLogicReset, TapState::RunTestIdle, TapState::TestLogicReset},
    {TapState::RunTestIdle, TapState::RunTestIdle, TapState::SelectDrScan},
    {TapState::SelectDrScan, TapState::CaptureDr, TapState::SelectIrScan},
    {TapState::CaptureDr, TapState::ShiftDr, TapState::Exit1Dr},
    {TapState::ShiftDr, TapState::ShiftDr, TapState::Exit1Dr},
    {TapState::Exit1Dr, TapState::PauseDr, TapState::UpdateDr},
    {TapState::PauseDr, TapState::PauseDr, TapState::Exit2Dr},
    {TapState::Exit2Dr, TapState::ShiftDr, TapState::UpdateDr},
    {TapState::UpdateDr, TapState::RunTestIdle, TapState::SelectDrScan},
    {TapState::SelectIrScan, TapState::CaptureIr, TapState::TestLogicReset},
    {TapState::CaptureIr, TapState::ShiftIr, TapState::Exit1Ir},
    {TapState::ShiftIr, TapState::ShiftIr, TapState::Exit1Ir},
    {TapState::Exit1Ir, TapState::PauseIr, TapState::UpdateIr},
    {TapState::PauseIr, TapState::PauseIr, TapState::Exit2Ir},
    {TapState::Exit2Ir, TapState::ShiftIr, TapState::UpdateIr},
    {TapState::UpdateIr, TapState::RunTestIdle, TapState::SelectDrScan},
};

TEST(TapTransitions, EveryStateMovesAsTheStandardDiagramSays) {
    // The table must have one row per state. If no state is listed twice, every state's
    // transitions are checked.
    ASSERT_EQ(std::size(kDiagram), static_cast<size_t>(kTapStateCount));
    for (const auto& row : kDiagram) {
        // Names the row's state in every failure message from this row.
        SCOPED_TRACE(std::string(state_name(row.from)));
        EXPECT_EQ(next_state(row.from, false), row.on_tms0);
        EXPECT_EQ(next_state(row.from, true), row.on_tms1);
    }
}

TEST(TapTransitions, FiveClocksWithTmsHighReachResetFromAnyState) {
    // Casting 0..kTapStateCount-1 to TapState relies on the enum numbering its states from 0
    // without gaps.
    for (int s = 0; s < kTapStateCount; ++s) {
        TapState state = static_cast<TapState>(s);
        // Five clocks suffice even from the farthest states. Shift-IR goes to Exit1-IR, Update-IR,
        // Select-DR-Scan, Select-IR-Scan and Test-Logic-Reset.
        for (int i = 0; i < 5; ++i)
            state = next_state(state, true);
        EXPECT_EQ(state, TapState::TestLogicReset) << state_name(static_cast<TapState>(s));
    }
}

TEST(TapTransitions, StateNamesAreTheStandardOnes) {
    EXPECT_EQ(state_name(TapState::TestLogicReset), "Test-Logic-Reset");
    EXPECT_EQ(state_name(TapState::ShiftDr), "Shift-DR");
    EXPECT_EQ(state_name(TapState::UpdateIr), "Update-IR");
}

} // namespace
} // namespace jtagsim
