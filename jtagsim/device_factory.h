// Devices by name, for chain specifications.
#pragma once

#include "jtagsim/device.h"

#include <memory>
#include <string>

namespace jtagsim {

// An Arria II GX package or variant name (EP2AGX45CU17, EP2AGX45CU17C4), or one of the parts of other
// makers; any case. Throws std::invalid_argument for an unknown name.
std::unique_ptr<Device> make_device(const std::string& name);

// The names make_device knows, one per line with what they are, for --help.
std::string device_names_help();

} // namespace jtagsim
