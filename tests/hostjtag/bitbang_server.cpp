#include "bitbang_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace hostjtag_test {

namespace {

// Port 0 lets the kernel choose a free port, and getsockname reads the chosen one back into the
// out parameter. Socket, bind or listen failures throw std::runtime_error, and the socket is
// closed before the bind/listen error is thrown.
int listen_loopback(uint16_t& port, int backlog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen");
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

} // namespace

BitbangServer::BitbangServer(TestChain& chain, Mode mode, uint64_t hang_up_after)
    : chain_(chain), mode_(mode), hang_up_after_(hang_up_after) {
    // The listener exists before the thread starts, so port() and address() are valid as soon as
    // the constructor returns.
    listener_ = listen_loopback(port_, 1);
    thread_ = std::thread([this] { run(); });
}

// The thread notices stop_ within one 20 ms poll, so the join waits no longer than that plus any
// Trickle sleep still in progress.
BitbangServer::~BitbangServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void BitbangServer::run() {
    int client = -1;
    // Only one client is ever accepted; when that session ends, run returns and later connections
    // wait in the backlog unanswered.
    while (!stop_ && client < 0) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (client < 0) return;
    // Chatty never reads. It sends 4096 '1' bytes whenever the socket is writable, until stop_ is
    // set or a send fails. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
    if (mode_ == Mode::Chatty) {
        const std::string noise(4096, '1');
        while (!stop_) {
            pollfd p{client, POLLOUT, 0};
            if (::poll(&p, 1, 20) > 0 && ::send(client, noise.data(), noise.size(), MSG_NOSIGNAL) < 0) break;
        }
        ::close(client);
        return;
    }
    char buf[4096];
    std::string replies;
    while (!stop_) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        bool quit = false;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buf[i];
            // The limit is checked before counting, so exactly hang_up_after_ bytes are counted.
            // With 10, bytes 1 to 10 are taken, the 11th ends the session, and the rest of that
            // batch is dropped.
            if (mode_ == Mode::HangUpAfter && received_ >= hang_up_after_) {
                quit = true;
                break;
            }
            ++received_;
            // Silent counts every byte but never touches the chain and never queues a reply.
            if (mode_ == Mode::Silent) continue;
            if (c >= '0' && c <= '7') {
                const int v = c - '0';
                // Bits 4, 2 and 1 of the digit become the three arguments in that order, so '5'
                // passes true, false, true.
                chain_.set_pins(v & 4, v & 2, v & 1);
            } else if (c == 'R') {
                replies.push_back(chain_.tdo() ? '1' : '0');
            } else if (c == 'Q') {
                quit = true;
                break;
            }
        }
        // Trickle sends each reply byte on its own after a 100 ms pause and then clears the queue,
        // so the batch send below has nothing left to send.
        if (mode_ == Mode::Trickle) {
            for (size_t i = 0; i < replies.size() && !stop_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ::send(client, &replies[i], 1, MSG_NOSIGNAL);
            }
            replies.clear();
        }
        if (!replies.empty()) {
            ::send(client, replies.data(), replies.size(), MSG_NOSIGNAL);
            replies.clear();
        }
        // Quitting only after the send means an 'R' that comes before 'Q' in the same batch is
        // still answered.
        if (quit) break;
    }
    ::close(client);
}

DeafListener::DeafListener() {
    fd_ = listen_loopback(port_, 4);
}

DeafListener::~DeafListener() {
    ::close(fd_);
}

// Returns a port that had a listener a moment ago and has none now, so connecting to it is
// refused.
uint16_t closed_port() {
    uint16_t port = 0;
    const int fd = listen_loopback(port, 1);
    ::close(fd); // nothing listens there now
    return port;
}

} // namespace hostjtag_test
