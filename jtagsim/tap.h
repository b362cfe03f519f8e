// The IEEE 1149.1 test access port controller: sixteen states, the TMS-driven transitions between them,
// and the edge at which each register action happens. Written once and shared by every simulated device.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace jtagsim {

enum class TapState : uint8_t {
    TestLogicReset,
    RunTestIdle,
    SelectDrScan,
    CaptureDr,
    ShiftDr,
    Exit1Dr,
    PauseDr,
    Exit2Dr,
    UpdateDr,
    SelectIrScan,
    CaptureIr,
    ShiftIr,
    Exit1Ir,
    PauseIr,
    Exit2Ir,
    UpdateIr,
};

inline constexpr int kTapStateCount = 16;

namespace detail {
// Row per state: {TMS=0, TMS=1}. At namespace scope, so a lookup is one load and not a table built
// on the stack at every edge.
inline constexpr std::array<std::array<TapState, 2>, kTapStateCount> kNextState = {{
    {TapState::RunTestIdle, TapState::TestLogicReset}, // TestLogicReset
    {TapState::RunTestIdle, TapState::SelectDrScan},   // RunTestIdle
    {TapState::CaptureDr, TapState::SelectIrScan},     // SelectDrScan
    {TapState::ShiftDr, TapState::Exit1Dr},            // CaptureDr
    {TapState::ShiftDr, TapState::Exit1Dr},            // ShiftDr
    {TapState::PauseDr, TapState::UpdateDr},           // Exit1Dr
    {TapState::PauseDr, TapState::Exit2Dr},            // PauseDr
    {TapState::ShiftDr, TapState::UpdateDr},           // Exit2Dr
    {TapState::RunTestIdle, TapState::SelectDrScan},   // UpdateDr
    {TapState::CaptureIr, TapState::TestLogicReset},   // SelectIrScan
    {TapState::ShiftIr, TapState::Exit1Ir},            // CaptureIr
    {TapState::ShiftIr, TapState::Exit1Ir},            // ShiftIr
    {TapState::PauseIr, TapState::UpdateIr},           // Exit1Ir
    {TapState::PauseIr, TapState::Exit2Ir},            // PauseIr
    {TapState::ShiftIr, TapState::UpdateIr},           // Exit2Ir
    {TapState::RunTestIdle, TapState::SelectDrScan},   // UpdateIr
}};
} // namespace detail

// The state the controller enters on a rising TCK edge with the given TMS level.
constexpr TapState next_state(TapState state, bool tms) {
    return detail::kNextState[static_cast<int>(state)][tms ? 1 : 0];
}

// "Test-Logic-Reset", "Shift-DR", ... as IEEE 1149.1 names them.
std::string_view state_name(TapState state);

} // namespace jtagsim
