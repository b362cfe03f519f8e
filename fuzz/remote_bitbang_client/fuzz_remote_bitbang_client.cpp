// Fuzzes how the remote_bitbang cable handles what a server answers. The first byte says how many of
// the following bytes are the cable's requests (writes, TDO samples, collects, flushes, reset line);
// the rest is what the server sends before it closes its side. Whatever arrives, a collect returns one
// sample, 0 or 1, per TDO request or throws CableError, and after the first error every request fails.
#include "hostkit/jtag/remote_bitbang_cable.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// A loopback listener for the whole run; each input gets a fresh connection.
struct Listener {
    int fd = -1;
    uint16_t port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            std::abort();
        port = ntohs(a.sin_port);
    }
};

// One request; false when it failed with a CableError.
bool request(hostkit::RemoteBitbangCable& cable, uint8_t op, size_t& awaited) {
    try {
        switch (op % 5) {
        case 0:
            cable.write(op & 0x20, op & 0x40, op & 0x80);
            break;
        case 1:
            cable.sample();
            ++awaited;
            break;
        case 2: {
            std::vector<uint8_t> out;
            const size_t expected = awaited;
            awaited = 0;
            cable.collect(out);
            check(out.size() == expected);
            for (uint8_t bit : out)
                check(bit <= 1);
            break;
        }
        case 3:
            cable.flush();
            break;
        default:
            check(cable.set_trst(op & 0x80));
            break;
        }
        return true;
    } catch (const hostkit::CableError&) {
        awaited = 0;
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Listener listener;
    if (size < 1) return 0;
    const size_t ops = std::min<size_t>(data[0] % 64, size - 1);
    const uint8_t* replies = data + 1 + ops;
    const size_t reply_count = size - 1 - ops;

    hostkit::RemoteBitbangCable cable("127.0.0.1", listener.port, std::chrono::milliseconds(200));
    const int server = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
    check(server >= 0);
    // Small inputs: the socket takes all of it at once.
    check(::send(server, replies, reply_count, MSG_NOSIGNAL) == static_cast<ssize_t>(reply_count));
    ::shutdown(server, SHUT_WR);

    size_t awaited = 0;
    bool lost = false;
    for (size_t i = 0; i < ops; ++i) {
        const bool ok = request(cable, data[1 + i], awaited);
        if (lost) check(!ok); // every request after the first failure fails
        if (!ok) {
            lost = true;
            check(!cable.lost().empty());
        }
    }
    if (lost) {
        // Nothing works any more, and says so.
        size_t none = 0;
        check(!request(cable, 2, none));
        check(!request(cable, 3, none));
    }
    ::close(server);
    return 0;
}
