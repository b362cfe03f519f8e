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

// The state the controller enters on a rising TCK edge with the given TMS level.
constexpr TapState next_state(TapState state, bool tms) {
    using S = TapState;
    // Row per state: {TMS=0, TMS=1}.
    constexpr std::array<std::array<S, 2>, kTapStateCount> table = {{
        {S::RunTestIdle, S::TestLogicReset}, // TestLogicReset
        {S::RunTestIdle, S::SelectDrScan},   // RunTestIdle
        {S::CaptureDr, S::SelectIrScan},     // SelectDrScan
        {S::ShiftDr, S::Exit1Dr},            // CaptureDr
        {S::ShiftDr, S::Exit1Dr},            // ShiftDr
        {S::PauseDr, S::UpdateDr},           // Exit1Dr
        {S::PauseDr, S::Exit2Dr},            // PauseDr
        {S::ShiftDr, S::UpdateDr},           // Exit2Dr
        {S::RunTestIdle, S::SelectDrScan},   // UpdateDr
        {S::CaptureIr, S::TestLogicReset},   // SelectIrScan
        {S::ShiftIr, S::Exit1Ir},            // CaptureIr
        {S::ShiftIr, S::Exit1Ir},            // ShiftIr
        {S::PauseIr, S::UpdateIr},           // Exit1Ir
        {S::PauseIr, S::Exit2Ir},            // PauseIr
        {S::ShiftIr, S::UpdateIr},           // Exit2Ir
        {S::RunTestIdle, S::SelectDrScan},   // UpdateIr
    }};
    return table[static_cast<int>(state)][tms ? 1 : 0];
}

// "Test-Logic-Reset", "Shift-DR", ... as IEEE 1149.1 names them.
std::string_view state_name(TapState state);

} // namespace jtagsim
