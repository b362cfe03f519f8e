// The host's client object and what the plug-in asks of it: the application window (1E6), the client
// folder (313) and the plug-in registry (7E1 count, 7E2 item; an item's folder 7D9 and excluded flag 7DA).
#pragma once

#include "host/host_object.h"

#include <string>
#include <vector>

namespace tarsen {

// The client object ("GetClient" of the host); empty when the host has none.
THostObject HostClient();
// The client folder; "" without a client.
std::string HostClientFolder();
// Folders of the registered plug-ins that are not excluded, in registry order, each ending in '/'.
std::vector<std::string> PluginRegistryFolders();

} // namespace tarsen
