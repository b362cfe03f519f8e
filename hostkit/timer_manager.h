// The host's timer manager (client member 1EB): handlers registered with an interval are called with
// their timer's identifier (handler member 10E) when the host's loop finds the interval passed, on the
// main thread, one at a time. register 10C (handler, interval ms, enabled) -> identifier; enable 10F
// (identifier, enabled); remove 10D (identifier). Everything it did prints.
#pragma once

#include "hostkit/host_object.h"

#include <chrono>
#include <map>
#include <string>

namespace hostkit {

class TimerManager : public TableObject<TimerManager> {
public:
    using Clock = std::chrono::steady_clock;

    static TimerManager& instance();
    static const com::DispatchTable<TimerManager>& members();

    uint32_t register_timer(com::DispatchPtr handler, int32_t interval_ms, bool enabled); // 10C
    void enable(uint32_t id, bool enabled);                                               // 10F
    void remove(uint32_t id);                                                             // 10D

    // Calls every enabled handler whose interval has passed by `now`, once each, and starts its next
    // interval from `now`. A handler that fails is noted in the journal; the others still run. Returns
    // how many handlers were called.
    int run_due(Clock::time_point now);
    int run_due() { return run_due(Clock::now()); }

    size_t timer_count() const { return timers_.size(); }
    bool has_timer(uint32_t id) const { return timers_.count(id) != 0; }
    bool enabled(uint32_t id) const;
    int32_t interval_ms(uint32_t id) const;
    uint64_t ticks(uint32_t id) const;
    std::string print() const;
    void reset();

private:
    TimerManager() : TableObject("TimerManager") {}
    struct Timer {
        com::DispatchPtr handler;
        int32_t interval_ms = 0;
        bool enabled = false;
        Clock::time_point due;
        uint64_t ticks = 0;
    };
    std::map<uint32_t, Timer> timers_;
    uint32_t next_id_ = 1;
};

} // namespace hostkit
