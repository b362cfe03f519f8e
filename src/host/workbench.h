// The host workbench, where the host keeps a core object for each device it knows as a processor core.
// Reached as client member 1EC (our choice); core for a device (7B0E0: device -> core or none); a
// core's two texts (7B0E1 first, 7B0E2 second; our choice).
#pragma once

#include "host/host_object.h"

namespace tarsen {

constexpr com::DISPID kClient_Workbench = 0x1EC;
constexpr com::DISPID kWorkbench_CoreForDevice = 0x7B0E0;
constexpr com::DISPID kCore_FirstText = 0x7B0E1;
constexpr com::DISPID kCore_SecondText = 0x7B0E2;

// The workbench's core object for the host device; empty without a client, a workbench or a core.
THostObject HostWorkbenchCore(const com::DispatchPtr& device);

} // namespace tarsen
