// The in-process simulated chain as a cable: every update goes straight to the simulated devices.
#pragma once

#include "hostkit/jtag/cable.h"

#include <memory>
#include <string>

namespace hostkit {

// A cable over a simulated chain built from its description ("EP2AGX45CU17C4,..."); CableError when
// the description is refused.
std::unique_ptr<Cable> make_sim_cable(const std::string& chain);

} // namespace hostkit
