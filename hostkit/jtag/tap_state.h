// The IEEE 1149.1 TAP controller as the host sees it: its sixteen states (plus "undefined" before the
// host knows anything), the move on each TCK rising edge and the shortest TMS path between two states.
// The codes are those of the channel's state members (GotoState, ParkInState, TransitionState).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hostkit {

enum class TapState : int32_t {
    Undefined = 0,
    Reset,
    Idle,
    DrSelect,
    DrCapture,
    DrShift,
    DrExit1,
    DrPause,
    DrExit2,
    DrUpdate,
    IrSelect,
    IrCapture,
    IrShift,
    IrExit1,
    IrPause,
    IrExit2,
    IrUpdate,
};

constexpr int kTapStateCount = 17;

// "UNDEFINED", "RESET", "IDLE", ... "IRUPDATE"; nullptr for a code outside 0..16.
const char* tap_state_name(TapState state);
bool valid_tap_state(int32_t code);

namespace detail {
using S = TapState;
// Successor on TMS low and on TMS high, indexed by state code. In the header: the tracker looks it up
// at every rising edge of a pin-level transfer.
inline constexpr std::array<std::array<S, 2>, kTapStateCount> kNext = {{
    {S::Undefined, S::Undefined}, // Undefined
    {S::Idle, S::Reset},          // Reset
    {S::Idle, S::DrSelect},       // Idle
    {S::DrCapture, S::IrSelect},  // DrSelect
    {S::DrShift, S::DrExit1},     // DrCapture
    {S::DrShift, S::DrExit1},     // DrShift
    {S::DrPause, S::DrUpdate},    // DrExit1
    {S::DrPause, S::DrExit2},     // DrPause
    {S::DrShift, S::DrUpdate},    // DrExit2
    {S::Idle, S::DrSelect},       // DrUpdate
    {S::IrCapture, S::Reset},     // IrSelect
    {S::IrShift, S::IrExit1},     // IrCapture
    {S::IrShift, S::IrExit1},     // IrShift
    {S::IrPause, S::IrUpdate},    // IrExit1
    {S::IrPause, S::IrExit2},     // IrPause
    {S::IrShift, S::IrUpdate},    // IrExit2
    {S::Idle, S::DrSelect},       // IrUpdate
}};
} // namespace detail

// The state after one rising edge of TCK with TMS at `tms`. From Undefined the state stays undefined:
// only five rising edges with TMS high are known to reach Reset (see TapTracker).
inline TapState tap_next(TapState state, bool tms) {
    return detail::kNext[static_cast<size_t>(state)][tms ? 1 : 0];
}

// TMS levels of the clocks that move the controller from one known state to another, first clock in
// bit 0. Reset is always reached with five TMS-high clocks, whatever the starting state, so a
// controller whose state was guessed wrong still lands there. Empty when from == to.
struct TmsPath {
    uint16_t bits = 0;
    uint8_t length = 0;
};
TmsPath tms_path(TapState from, TapState to);

// Follows a controller from the clocks it receives; five consecutive TMS-high edges reach Reset from
// anywhere, including from Undefined.
class TapTracker {
public:
    TapState state() const { return state_; }
    void set(TapState state) {
        state_ = state;
        tms_high_run_ = state == TapState::Reset ? 5 : 0;
    }
    void rising_edge(bool tms) {
        tms_high_run_ = tms ? tms_high_run_ + 1 : 0;
        state_ = tms_high_run_ >= 5 ? TapState::Reset : tap_next(state_, tms);
    }

private:
    TapState state_ = TapState::Undefined;
    int tms_high_run_ = 0;
};

} // namespace hostkit
