/*
 * Looks up the GUI manager through the client on every call.
 */
#include "host/gui_manager.h"

#include "host/client.h"

namespace tarsen {

IGUIManager HostGUIManager() {
    THostObject client = HostClient();
    if (!client.Assigned()) return {};
    return IGUIManager(client.Call<com::DispatchPtr>(0x1EA));
}

} // namespace tarsen
