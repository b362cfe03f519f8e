/*
 * Implements the controller's moves, resets and shifts on top of update() and clock(), which pass
 * every level to the cable and advance the tracked state on each rising edge.
 */
#include "hostkit/jtag/tap_controller.h"

#include <stdexcept>

namespace hostkit {

TapController::TapController(std::unique_ptr<Cable> cable) : cable_(std::move(cable)) {
    if (!cable_) throw std::invalid_argument("a TAP controller needs a cable");
}

void TapController::go_to(TapState target) {
    if (target == TapState::Undefined || !valid_tap_state(static_cast<int32_t>(target)))
        throw std::invalid_argument("cannot move the TAP controller to state " +
                                    std::to_string(static_cast<int32_t>(target)));
    // Bit i of the path is the TMS level of clock i; for example Idle to DrShift gives bits 0b001
    // and length 3: TMS high, then low twice.
    const TmsPath path = tms_path(state(), target);
    for (int i = 0; i < path.length; ++i)
        clock((path.bits >> i) & 1);
}

void TapController::reset() {
    for (int i = 0; i < 5; ++i)
        clock(true);
}

bool TapController::set_trst(bool asserted) {
    if (!cable_->set_trst(asserted)) return false;
    if (asserted) {
        // Only a change into Reset counts as an entry; deasserting the line leaves the tracked
        // state alone.
        if (tracker_.state() != TapState::Reset) ++reset_entries_;
        tracker_.set(TapState::Reset);
    }
    return true;
}

void TapController::shift(const uint8_t* bits, size_t count, bool exit, bool sample) {
    for (size_t i = 0; i < count; ++i) {
        lines_.tck = false;
        lines_.tms = exit && i + 1 == count;
        lines_.tdi = bits[i] != 0;
        update();
        // TDO is sampled while TCK is low, before the rising edge that shifts the next bit.
        if (sample) cable_->sample();
        lines_.tck = true;
        update();
    }
}

void TapController::shift_constant(bool level, size_t count, bool exit, bool sample) {
    for (size_t i = 0; i < count; ++i) {
        lines_.tck = false;
        lines_.tms = exit && i + 1 == count;
        lines_.tdi = level;
        update();
        if (sample) cable_->sample();
        lines_.tck = true;
        update();
    }
}

std::vector<uint8_t> TapController::collect() {
    std::vector<uint8_t> out;
    cable_->collect(out);
    return out;
}

} // namespace hostkit
