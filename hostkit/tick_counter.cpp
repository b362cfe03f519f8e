/*
 * Counts ticks in microseconds that advance speed_ times as fast as the steady clock, and exports
 * the count to C callers as GetTickCount.
 */
#include "hostkit/tick_counter.h"

#include <chrono>

namespace hostkit {

TickCounter& TickCounter::instance() {
    static TickCounter counter;
    return counter;
}

TickCounter::TickCounter() {
    base_real_us_ = real_microseconds();
    base_ticks_us_ = base_real_us_;
}

uint64_t TickCounter::real_microseconds() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t TickCounter::ticks() {
    const uint64_t elapsed = real_microseconds() - base_real_us_;
    // At speed 1000, 5 real milliseconds add 5000 ticks; the cast wraps the millisecond count
    // modulo 2^32.
    return static_cast<uint32_t>((base_ticks_us_ + elapsed * speed_) / 1000);
}

void TickCounter::set_speed(uint32_t ticks_per_millisecond) {
    const uint64_t now = real_microseconds();
    // The time run at the old speed is folded into the base first, so the count never jumps when
    // the speed changes; a speed of zero becomes 1.
    base_ticks_us_ += (now - base_real_us_) * speed_;
    base_real_us_ = now;
    speed_ = ticks_per_millisecond ? ticks_per_millisecond : 1;
}

} // namespace hostkit

extern "C" __attribute__((visibility("default"))) uint32_t GetTickCount() {
    return hostkit::TickCounter::instance().ticks();
}
