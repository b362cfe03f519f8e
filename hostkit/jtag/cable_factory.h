// Cables by the name a person types: "sim" (the in-process simulated chain, built from a chain
// description such as "EP2AGX45CU17C4,EP2AGX95EF29C5") or "remote_bitbang://HOST:PORT".
#pragma once

#include "hostkit/jtag/cable.h"

#include <chrono>
#include <memory>
#include <string>

namespace hostkit {

// The chain the simulated cable carries when none is given.
inline constexpr const char* kDefaultSimChain = "EP2AGX45CU17C4";

struct CableAddress {
    std::string host;
    uint16_t port = 0;
};
// "remote_bitbang://HOST:PORT" ("[::1]:PORT" for IPv6); std::invalid_argument when malformed.
CableAddress parse_remote_bitbang(const std::string& spec);

// std::invalid_argument for an unknown cable name, CableError when the cable cannot be opened.
std::unique_ptr<Cable> open_cable(const std::string& spec, const std::string& sim_chain,
                                  std::chrono::milliseconds timeout);

} // namespace hostkit
