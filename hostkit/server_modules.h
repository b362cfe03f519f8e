// The host's server modules by name (client member 31F), besides the FPGA flow module: servers that a
// part of the host kit registers when it starts (the schematic server "Sch" and the footprint editor's
// server "PCB" come with the windows). Client member 1FB asks for a server to be running: true when one
// of that name is registered.
#pragma once

#include "platform/com_ptr.h"

#include <string>
#include <vector>

namespace hostkit {

void register_server_module(const std::string& name, com::DispatchPtr server);
void unregister_server_module(const std::string& name);
// Empty when no server of that name (any case) is registered.
com::DispatchPtr find_server_module(const std::string& name);

// Server views the plug-ins register with the client under a name (client members 2A1 register, 2A2
// find, 2A3 unregister; our choice), such as a pins panel under "HardDeviceViewer_PinPanels_<handle>".
// A view tells its window handle (7AF8E).
void register_server_view(const std::string& name, com::DispatchPtr view);
void unregister_server_view(const std::string& name);
com::DispatchPtr find_server_view(const std::string& name);
std::vector<std::string> server_view_names();

} // namespace hostkit
