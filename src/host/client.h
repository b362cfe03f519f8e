// The host's client object and what the plug-in asks of it: the application window (1E6), the client
// folder (313), its server modules by name (31F) and the plug-in registry (7E1 count, 7E2 item; an
// item's folder 7D9 and excluded flag 7DA).
#pragma once

#include "host/host_object.h"

#include <functional>
#include <string>

namespace tarsen {

// The client object ("GetClient" of the host); empty when the host has none.
THostObject HostClient();
// The client folder; "" without a client.
std::string HostClientFolder();
// The client's server module of that name (for example "FPGAFlow"); empty without a client or module.
constexpr com::DISPID kClient_ServerModuleByName = 0x31F;
THostObject HostServerModule(const std::string& name);
// The host's mouse cursor: set a cursor (317, cursor code) and put the previous one back (318). Nothing
// happens without a client.
constexpr int32_t kCursor_HourGlass = -11;
void HostSetCursor(int32_t cursor);
void HostRestoreCursor();
// Starts a host process by name with its parameter text (member 271; the text is passed by reference and
// whatever the host writes back is ignored) and no document view. Nothing happens without a client.
void HostLaunchProcess(const std::string& process, const std::string& parameters);
// The client's display text for a project path (member 34C); the path itself without a client.
std::string HostDisplayTextForPath(const std::string& path);
// Walks the folders of the registered plug-ins that are not excluded, in registry order, each ending in
// '/', until `visit` answers true; returns whether it did.
bool ForEachPluginRegistryFolder(const std::function<bool(const std::string&)>& visit);

} // namespace tarsen
