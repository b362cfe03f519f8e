#include "hostkit/jtag/cable_factory.h"

#include "hostkit/jtag/remote_bitbang_cable.h"
#include "hostkit/jtag/sim_cable.h"

#include <stdexcept>

namespace hostkit {

namespace {
constexpr const char* kRemotePrefix = "remote_bitbang://";
}

CableAddress parse_remote_bitbang(const std::string& spec) {
    const std::string prefix = kRemotePrefix;
    // rfind starting at position 0 can only match at the very start, so this is a prefix test that
    // does not search the rest of the string.
    if (spec.rfind(prefix, 0) != 0)
        throw std::invalid_argument("\"" + spec + "\" is not a remote_bitbang://HOST:PORT address");
    const std::string rest = spec.substr(prefix.size());
    std::string host, port;
    // A bracketed host is IPv6, whose colons belong to the address, so the port is taken after
    // "]:"; "[::1]:3335" gives close 4, host "::1" and port "3335".
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
            throw std::invalid_argument("\"" + spec + "\": expected remote_bitbang://[IPV6]:PORT");
        host = rest.substr(1, close - 1);
        port = rest.substr(close + 2);
    } else {
        const size_t colon = rest.rfind(':');
        if (colon == std::string::npos)
            throw std::invalid_argument("\"" + spec + "\": the port is missing (remote_bitbang://HOST:PORT)");
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    if (host.empty()) throw std::invalid_argument("\"" + spec + "\": the host is missing");
    char* end = nullptr;
    const unsigned long number = std::strtoul(port.c_str(), &end, 10);
    // end points at the first character strtoul did not use, so leftovers such as "33x" are
    // rejected along with an empty port, 0 and anything above 65535; that range check lets the
    // cast below keep every bit.
    if (port.empty() || !end || *end || number == 0 || number > 65535)
        throw std::invalid_argument("\"" + spec + "\": port \"" + port +
                                    "\" is not a number from 1 to 65535");
    return {host, static_cast<uint16_t>(number)};
}

std::unique_ptr<Cable> open_cable(const std::string& spec, const std::string& sim_chain,
                                  std::chrono::milliseconds timeout) {
    // An empty sim_chain falls back to kDefaultSimChain.
    if (spec.empty() || spec == "sim")
        return make_sim_cable(sim_chain.empty() ? kDefaultSimChain : sim_chain);
    if (spec.rfind(kRemotePrefix, 0) == 0) {
        const CableAddress a = parse_remote_bitbang(spec);
        return std::make_unique<RemoteBitbangCable>(a.host, a.port, timeout);
    }
    throw std::invalid_argument("unknown cable \"" + spec + "\" (sim, or remote_bitbang://HOST:PORT)");
}

} // namespace hostkit
