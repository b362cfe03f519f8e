// Window messages sent to the host's windows by handle ("SendMessageW" of the host): a window that wants
// them registers a receiver under its handle. Every message sent is recorded ("windowmessage").
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace hostkit {

class WindowMessages {
public:
    using Receiver = std::function<long long(unsigned message, long long first, long long second)>;
    static WindowMessages& instance();

    void set_receiver(long long window, Receiver receiver);
    void remove_receiver(long long window);
    // 0 when no window has that handle.
    long long send(long long window, unsigned message, long long first, long long second);

private:
    std::map<long long, Receiver> receivers_;
};

} // namespace hostkit
