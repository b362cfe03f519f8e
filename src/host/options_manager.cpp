#include "host/options_manager.h"

#include "host/client.h"

namespace tarsen {

namespace {

constexpr com::DISPID kClient_OptionsManager = 0x1ED; // our choice

// None when the client lacks the manager: the caller then keeps its defaults.
com::DispatchPtr ClientMember(com::DISPID member) {
    THostObject client = HostClient();
    if (!client.Assigned()) return {};
    try {
        return client.Call<com::DispatchPtr>(member);
    } catch (const std::exception&) {
        return {}; // a client without that manager
    }
}

} // namespace

IOptionsManager HostOptionsManager() {
    return IOptionsManager(ClientMember(kClient_OptionsManager));
}

} // namespace tarsen
