// The one place that knows the TAP state: it owns the cable, the levels of TCK, TMS and TDI, follows
// every rising edge (whether the host's own scans or the plug-in's pin-level updates made it) and moves
// and shifts the controller. Everything above it (the channel, chain discovery, pin capture) speaks to
// the hardware only through this class.
#pragma once

#include "hostkit/jtag/cable.h"
#include "hostkit/jtag/tap_state.h"

#include <memory>
#include <vector>

namespace hostkit {

class TapController {
public:
    explicit TapController(std::unique_ptr<Cable> cable);

    Cable& cable() { return *cable_; }
    TapState state() const { return tracker_.state(); }
    // How often the controller entered Test-Logic-Reset (each entry reloads every device's IDCODE).
    uint64_t reset_entries() const { return reset_entries_; }
    // Line updates sent to the cable since construction.
    uint64_t updates() const { return updates_; }

    // Levels for the next update. The pin-access interface writes them directly.
    struct Lines {
        bool tck = false;
        bool tms = true;
        bool tdi = true;
    };
    Lines& lines() { return lines_; }

    // One update of all lines with the present levels.
    void update() {
        cable_->write(lines_.tck, lines_.tms, lines_.tdi);
        if (lines_.tck && !last_tck_) {
            const TapState before = tracker_.state();
            tracker_.rising_edge(lines_.tms);
            if (tracker_.state() == TapState::Reset && before != TapState::Reset) ++reset_entries_;
        }
        last_tck_ = lines_.tck;
        ++updates_;
    }

    // One TCK cycle (low, then high) at this TMS level; TDI keeps its level.
    void clock(bool tms) {
        lines_.tms = tms;
        lines_.tck = false;
        update();
        lines_.tck = true;
        update();
    }

    // Moves along the shortest path; to Reset always with five TMS-high clocks. `Undefined` is refused.
    void go_to(TapState target);
    // After another program may have moved the controller: its state is unknown until the next reset.
    void forget_state() {
        tracker_.set(TapState::Undefined);
        last_tck_ = false;
    }
    // Five TMS-high clocks, wherever the controller was.
    void reset();
    // Drives the test-reset line; asserting it resets every controller at once. False when the cable has
    // no such line.
    bool set_trst(bool asserted);

    // Shifts `count` bits in the present state, bit i of the input first. With `exit`, TMS is high on
    // the last bit, which leaves Shift-xR for Exit1-xR. With `sample`, TDO is sampled before each rising
    // edge; the samples wait in the cable until `collect`.
    void shift(const uint8_t* bits, size_t count, bool exit, bool sample);
    void shift_constant(bool level, size_t count, bool exit, bool sample);
    // The samples queued by the shifts since the last collect, oldest first.
    std::vector<uint8_t> collect();

private:
    std::unique_ptr<Cable> cable_;
    Lines lines_;
    bool last_tck_ = false;
    TapTracker tracker_;
    uint64_t reset_entries_ = 0;
    uint64_t updates_ = 0;
};

} // namespace hostkit
