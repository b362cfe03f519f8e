// The host's timer manager (client member 1EB, our choice) and the call it makes on a timer handler.
// register (10C): handler, interval in ms, enabled -> timer identifier; enable (10F): identifier,
// enabled; remove (10D): identifier. The host calls the handler's member 10E (our choice) with the
// identifier at each interval while the timer is enabled, on its main thread.
#pragma once

#include "host/host_object.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace tarsen {

constexpr com::DISPID kClient_TimerManager = 0x1EB;
constexpr com::DISPID kTimerHandler_Tick = 0x10E;

class ITimerManager : public THostObject {
public:
    using THostObject::THostObject;
    uint32_t Register(com::IDispatch* handler, int32_t intervalMs, bool enabled) const {
        return Call<uint32_t>(0x10C, handler, intervalMs, enabled);
    }
    void Enable(uint32_t id, bool enabled) const { Call(0x10F, id, enabled); }
    void Remove(uint32_t id) const { Call(0x10D, id); }
};

// The host's timer manager; empty without a client or without one.
ITimerManager HostTimerManager();

// The timer-handler delegate (TMyTimerHandler): answers the host's timer call by passing the identifier
// to its owner; answers nothing for any other member.
class TMyTimerHandler {
public:
    explicit TMyTimerHandler(std::function<void(uint32_t)> onTimer) : FOnTimer(std::move(onTimer)) {}
    std::optional<com::HRESULT> Dispatch(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                         com::EXCEPINFO* excepInfo, uint32_t* argErr);
    void Timer(uint32_t id) {
        if (FOnTimer) FOnTimer(id);
    }

private:
    std::function<void(uint32_t)> FOnTimer;
};

} // namespace tarsen
