// Drives one client's connection of `jtagsim serve` as a client on the other end of a socket pair
// would: the input goes in pieces whose sizes the input itself chooses, the server side reads and
// simulates in slices of varying size, and the client sometimes leaves the answers unread for a while.
// The answers must be the same as from feeding the whole input to a fresh session at once, and the
// connection's buffers must stay within their limits at every step.
#pragma once

#include "jtagsim/chain.h"
#include "jtagsim/client_link.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace fuzz_server {

using SessionFactory = std::function<std::unique_ptr<jtagsim::Session>(jtagsim::Chain&)>;

// Aborts on any difference or overrun.
void check_link(const uint8_t* data, size_t size, const SessionFactory& make_session);

} // namespace fuzz_server
