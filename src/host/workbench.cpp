/*
 * Walks from the client to the workbench to the device's core. It returns an empty holder at the
 * first link the host does not give.
 */
#include "host/workbench.h"

#include "host/client.h"

namespace tarsen {

THostObject HostWorkbenchCore(const com::DispatchPtr& device) {
    const THostObject client = HostClient();
    if (!client.Assigned()) return {};
    const THostObject workbench(client.Call<com::DispatchPtr>(kClient_Workbench));
    if (!workbench.Assigned()) return {};
    return THostObject(workbench.Call<com::DispatchPtr>(kWorkbench_CoreForDevice, device.get()));
}

} // namespace tarsen
