// The host's own view of how a device's pins join the two designs, for a table without a window: each
// ball named by a port's "FPGA_PINNUM" (a bus bit by its place in the list) with the port, its
// direction and I/O standard, and the board net the device's component has on that ball.
#pragma once

#include "hostkit/design/design_objects.h"

#include <string>
#include <vector>

namespace hostkit {

struct PinLink {
    std::string ball;
    std::string port; // "led[0]"
    std::string direction;
    std::string io_standard; // the port's, else the default
    std::string slew_rate, drive_strength;
    std::string board_net; // "" when the board does not connect the ball
};

// In the FPGA document's port order; bits in port order. `board` may be null (no board).
std::vector<PinLink> pin_links(const DesignDocument& fpga_top, const DesignComponent* board,
                               const std::string& default_io_standard);

// The components of a board document whose library reference is `part` (case-insensitive).
std::vector<DesignComponent*> components_of_part(const DesignDocument& document, const std::string& part);

} // namespace hostkit
