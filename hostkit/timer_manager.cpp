/*
 * Holds timers by identifier in an ordered map and fires them when run_due is given a time. Each
 * timer keeps its handler, interval, enabled flag, next due time and how often it fired.
 * register_timer, enable and remove are reached through the dispatch table. run_due, driven by the
 * host's loop, calls member 10E of each due handler with the timer's identifier, in ascending
 * identifier order.
 */
#include "hostkit/timer_manager.h"

#include "hostkit/journal.h"
#include "platform/dispatch_call.h"

#include <stdexcept>
#include <vector>

namespace hostkit {

using namespace com;

namespace {
constexpr DISPID kHandler_Tick = 0x10E;
}

TimerManager& TimerManager::instance() {
    // Never freed: the plug-in may keep references to it until the process ends.
    static TimerManager* manager = [] {
        auto* m = new TimerManager();
        m->AddRef();
        return m;
    }(); // the process's one; handlers may outlive statics
    return *manager;
}

const DispatchTable<TimerManager>& TimerManager::members() {
    static const DispatchTable<TimerManager> table = {
        {0x10C, Member<&TimerManager::register_timer>},
        {0x10F, Member<&TimerManager::enable>},
        {0x10D, Member<&TimerManager::remove>},
    };
    return table;
}

uint32_t TimerManager::register_timer(DispatchPtr handler, int32_t interval_ms, bool enabled) {
    if (!handler) throw std::invalid_argument("timer without a handler");
    if (interval_ms <= 0) throw std::invalid_argument("timer interval must be positive");
    // Identifiers start at 1 and are never reused, not even after reset; the first call comes one
    // interval after registration.
    const uint32_t id = next_id_++;
    timers_[id] = {std::move(handler), interval_ms, enabled,
                   Clock::now() + std::chrono::milliseconds(interval_ms)};
    Journal::instance().record("timer", "register " + std::to_string(id) + " every " +
                                            std::to_string(interval_ms) + " ms" +
                                            (enabled ? "" : " (disabled)"));
    return id;
}

void TimerManager::enable(uint32_t id, bool enabled) {
    auto it = timers_.find(id);
    if (it == timers_.end()) throw std::out_of_range("no timer " + std::to_string(id));
    // Only a change from disabled to enabled restarts the interval from now; enabling a timer that
    // is already enabled keeps its due time.
    if (enabled && !it->second.enabled)
        it->second.due = Clock::now() + std::chrono::milliseconds(it->second.interval_ms);
    it->second.enabled = enabled;
    Journal::instance().record("timer", (enabled ? "enable " : "disable ") + std::to_string(id));
}

void TimerManager::remove(uint32_t id) {
    if (timers_.erase(id) == 0) throw std::out_of_range("no timer " + std::to_string(id));
    Journal::instance().record("timer", "remove " + std::to_string(id));
}

int TimerManager::run_due(Clock::time_point now) {
    // Due identifiers are gathered first, so handlers that add or erase timers do not disturb the
    // iteration; a timer registered during the pass waits for the next pass.
    std::vector<uint32_t> due;
    for (const auto& [id, timer] : timers_)
        if (timer.enabled && timer.due <= now) due.push_back(id);
    int called = 0;
    for (uint32_t id : due) {
        // A handler may remove or disable timers, its own included: look each one up again.
        auto it = timers_.find(id);
        if (it == timers_.end() || !it->second.enabled) continue;
        // The next interval runs from `now`, not from the missed due time, so a late pass fires
        // once: with interval 100, due at 100 and a run at 350, there is one call and the next due
        // time is 450.
        it->second.due = now + std::chrono::milliseconds(it->second.interval_ms);
        ++it->second.ticks;
        DispatchPtr handler = it->second.handler; // kept alive through the call
        // The call counts, and the tick is kept, even when the handler throws; only std::exception
        // is caught here.
        ++called;
        try {
            Call(handler.get(), kHandler_Tick, id);
        } catch (const std::exception& e) {
            Journal::instance().record("timer", "handler of " + std::to_string(id) + " failed: " + e.what());
        }
    }
    return called;
}

bool TimerManager::enabled(uint32_t id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.enabled;
}

int32_t TimerManager::interval_ms(uint32_t id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.interval_ms;
}

uint64_t TimerManager::ticks(uint32_t id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.ticks;
}

std::string TimerManager::print() const {
    std::string text;
    for (const auto& [id, timer] : timers_)
        text += "timer " + std::to_string(id) + ": every " + std::to_string(timer.interval_ms) + " ms, " +
                (timer.enabled ? "enabled" : "disabled") + ", " + std::to_string(timer.ticks) + " ticks\n";
    return text;
}

void TimerManager::reset() {
    timers_.clear();
}

} // namespace hostkit
