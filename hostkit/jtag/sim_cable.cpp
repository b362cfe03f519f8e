#include "hostkit/jtag/sim_cable.h"

namespace hostkit {

std::unique_ptr<Cable> make_sim_cable(const std::string& chain) {
    throw CableError("sim: the simulated chain \"" + chain + "\" is not available in this build yet");
}

} // namespace hostkit
