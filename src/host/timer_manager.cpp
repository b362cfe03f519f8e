/*
 * Fetches the host's timer manager from the client. It routes the host's calls on a timer handler
 * through a dispatch table that maps the tick member to TMyTimerHandler::Timer.
 */
#include "host/timer_manager.h"

#include "host/client.h"
#include "platform/dispatch_table.h"

namespace tarsen {

using namespace com;

ITimerManager HostTimerManager() {
    THostObject client = HostClient();
    if (!client.Assigned()) return {};
    return ITimerManager(client.Call<DispatchPtr>(kClient_TimerManager));
}

std::optional<HRESULT> TMyTimerHandler::Dispatch(DISPID member, DISPPARAMS* params, VARIANT* result,
                                                 EXCEPINFO* excepInfo, uint32_t* argErr) {
    // The table is static: it is built on the first Dispatch and shared by every handler instance.
    static const DispatchTable<TMyTimerHandler> Members = {
        {kTimerHandler_Tick, Member<&TMyTimerHandler::Timer>},
    };
    return Members.Invoke(*this, member, params, result, excepInfo, argErr);
}

} // namespace tarsen
