// The host's millisecond tick counter (exported as GetTickCount, which the plug-in's platform layer
// asks for). It follows the monotonic clock; tests may run it faster than real time, so that a routine
// that waits a second on it waits a millisecond.
#pragma once

#include <cstdint>

namespace hostkit {

class TickCounter {
public:
    static TickCounter& instance();
    uint32_t ticks();
    // Ticks per real millisecond (1 by default); the count goes on from where it was.
    void set_speed(uint32_t ticks_per_millisecond);
    uint32_t speed() const { return speed_; }

private:
    TickCounter();
    uint64_t real_microseconds() const;
    uint64_t base_real_us_ = 0;  // real time when the speed last changed
    uint64_t base_ticks_us_ = 0; // counter, in microseconds, at that moment
    uint32_t speed_ = 1;
};

} // namespace hostkit
