// A device on a simulated chain: one TAP controller with its instruction register, and the data
// registers the device's instructions select. The controller's per-edge work is here, not virtual, so a
// bit costs a switch and a ring shift; a device only hears about the events it cares for.
#pragma once

#include "jtagsim/bit_collector.h"
#include "jtagsim/shift_register.h"
#include "jtagsim/tap.h"

#include <cstdint>
#include <optional>
#include <string>

namespace jtagsim {

class Device {
public:
    virtual ~Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const std::string& name() const { return name_; }
    int ir_length() const { return static_cast<int>(ir_.length()); }
    TapState state() const { return state_; }
    // The instruction in effect (latched at Update-IR or set by a reset).
    uint32_t instruction() const { return instruction_; }
    // The identification code this device captures under IDCODE, if it has one.
    virtual std::optional<uint32_t> idcode() const = 0;
    // Length of the data register that the current instruction puts between TDI and TDO.
    size_t selected_dr_length() const { return dr_->length(); }
    // Rising TCK edges seen since power-up.
    uint64_t cycles() const { return cycles_; }

    // TDO as the pin drives it: it changes on the falling edge; outside Shift-xR the line floats and
    // the board's pull-up makes it read 1.
    bool tdo() const { return tdo_; }

    // Rising edge of TCK: capture or shift in the current state, then the move TMS selects. Long scans
    // are nearly every edge, so Shift-DR is inline and every other state is a call.
    [[gnu::always_inline]] void rising(bool tms, bool tdi) {
        if (++cycles_ == alarm_) [[unlikely]]
            on_alarm();
        if (state_ != TapState::ShiftDr) [[unlikely]] {
            rising_elsewhere(tms, tdi);
            return;
        }
        if (stream_) stream_->push(tdi);
        dr_->shift(tdi);
        state_ = next_state(TapState::ShiftDr, tms);
    }

    // Falling edge of TCK: TDO follows the register in Shift-xR; updates happen in Update-xR.
    [[gnu::always_inline]] void falling() {
        if (state_ != TapState::ShiftDr) [[unlikely]] {
            falling_elsewhere();
            return;
        }
        tdo_ = dr_->out();
    }

    // TRST, or power-up: the controller goes to Test-Logic-Reset at once.
    void reset_tap() {
        state_ = TapState::TestLogicReset;
        tdo_ = true;
        reset_logic();
    }

protected:
    Device(std::string name, int ir_length, uint32_t ir_capture);

    // Instruction to select in Test-Logic-Reset (IDCODE, or BYPASS for a device without one); called
    // once from the derived constructor too.
    virtual void reset_logic() = 0;
    // The new instruction is in instruction(); select its data register.
    virtual void update_ir() = 0;
    // Parallel load of the selected register; BYPASS (which captures 0) is handled here.
    virtual void capture_dr() = 0;
    virtual void update_dr() {}
    // Each rising edge in Run-Test/Idle, when watching is on.
    virtual void on_idle_clock() {}
    // The rising edge that brings cycles() to the alarm set last, before the TAP acts on it.
    virtual void on_alarm() {}
    // 0 turns the alarm off.
    void set_alarm(uint64_t cycle) { alarm_ = cycle; }

    void set_instruction(uint32_t instruction) { instruction_ = instruction; }
    // With `stream`, every bit entering the register in Shift-DR also goes there.
    void select_dr(ShiftRegister& reg, BitCollector* stream = nullptr) {
        dr_ = &reg;
        stream_ = stream;
    }
    void watch_idle(bool on) { watch_idle_ = on; }
    ShiftRegister& bypass_register() { return bypass_; }

private:
    void rising_elsewhere(bool tms, bool tdi);
    void falling_elsewhere();

    std::string name_;
    ShiftRegister ir_;
    uint32_t ir_capture_;
    uint32_t instruction_ = 0;
    ShiftRegister bypass_{1};
    ShiftRegister* dr_ = &bypass_;
    TapState state_ = TapState::TestLogicReset;
    bool tdo_ = true;
    BitCollector* stream_ = nullptr;
    bool watch_idle_ = false;
    uint64_t cycles_ = 0;
    uint64_t alarm_ = 0;
};

} // namespace jtagsim
