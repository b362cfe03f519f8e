/*
 * Holds the TAP controller work that Device keeps out of line: the constructor's checks, and every
 * edge outside Shift-DR. rising_elsewhere captures or shifts for the current state, then takes the
 * TMS transition. falling_elsewhere drives TDO and, in Update-xR or Test-Logic-Reset, calls the
 * derived class's hooks.
 */
#include "jtagsim/device.h"

#include <stdexcept>

namespace jtagsim {

Device::Device(std::string name, int ir_length, uint32_t ir_capture)
    : name_(std::move(name)), ir_(static_cast<size_t>(ir_length)), ir_capture_(ir_capture) {
    // Capped at 32 bits so the latched instruction fits the uint32_t instruction_.
    if (ir_length < 2 || ir_length > 32)
        throw std::invalid_argument("instruction register of " + name_ + " must be 2 to 32 bits long");
    // Every instruction register captures ...01, so a probe can find where one ends.
    if ((ir_capture & 3u) != 1u)
        throw std::invalid_argument("instruction capture of " + name_ + " must end in 01");
}

void Device::rising_elsewhere(bool tms, bool tdi) {
    switch (state_) {
    case TapState::CaptureDr:
        // BYPASS is handled here, so capture_dr in a derived class only loads the registers it
        // selected itself.
        if (dr_ == &bypass_)
            bypass_.capture_word(0);
        else
            capture_dr();
        break;
    case TapState::CaptureIr:
        ir_.capture_word(ir_capture_);
        break;
    case TapState::ShiftIr:
        ir_.shift(tdi);
        break;
    case TapState::RunTestIdle:
        if (watch_idle_) on_idle_clock();
        break;
    default:
        break;
    }
    // The state moves after the action, so the action belongs to the state the controller was in
    // before this edge.
    state_ = next_state(state_, tms);
}

void Device::falling_elsewhere() {
    switch (state_) {
    case TapState::ShiftIr:
        // Returns early to keep the IR bit on TDO. Every other state leaves the line reading 1.
        tdo_ = ir_.out();
        return;
    case TapState::UpdateDr:
        update_dr();
        break;
    case TapState::UpdateIr:
        instruction_ = static_cast<uint32_t>(ir_.word());
        update_ir();
        break;
    case TapState::TestLogicReset:
        reset_logic();
        break;
    default:
        break;
    }
    tdo_ = true;
}

} // namespace jtagsim
