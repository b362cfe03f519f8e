// The host's server modules by name (client member 31F), besides the FPGA flow module: servers that a
// part of the host kit registers when it starts (the schematic server "Sch" and the footprint editor's
// server "PCB" come with the windows). Client member 1FB asks for a server to be running: true when one
// of that name is registered.
#pragma once

#include "platform/com_ptr.h"

#include <string>

namespace hostkit {

void register_server_module(const std::string& name, com::DispatchPtr server);
void unregister_server_module(const std::string& name);
// Empty when no server of that name (any case) is registered.
com::DispatchPtr find_server_module(const std::string& name);

} // namespace hostkit
