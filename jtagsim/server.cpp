/*
 * Runs a JTAG server over a chain that listens only on loopback. The constructor resolves the
 * endpoints, opens two wake-up pipes and binds the listeners. run() starts a reading thread, then
 * loops: it polls listeners and pending sends, accepts or queues clients, simulates bounded slices
 * of each link's input, and ends finished or idle clients. The reading thread and run() share
 * links_ under links_mutex_, and each wakes the other by writing a byte into its pipe. Index 0 of
 * every per-protocol array is remote_bitbang and index 1 is XVC, matching kProtocolNames.
 */
#include "jtagsim/server.h"

#include "jtagsim/session.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/core.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace jtagsim {

namespace {

constexpr const char* kProtocolNames[2] = {"remote_bitbang", "xvc"};

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

Address resolve(const Endpoint& endpoint) {
    Address address;
    std::string host = endpoint.host == "localhost" ? "127.0.0.1" : endpoint.host;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address.storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address.storage);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        if ((ntohl(v4->sin_addr.s_addr) >> 24) != 127)
            throw std::invalid_argument("address " + endpoint.host +
                                        " is not a loopback address (127.x.x.x)");
        v4->sin_family = AF_INET;
        v4->sin_port = htons(endpoint.port);
        address.length = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        if (!IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr))
            throw std::invalid_argument("address " + endpoint.host + " is not the loopback address ::1");
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(endpoint.port);
        address.length = sizeof(sockaddr_in6);
    } else {
        throw std::invalid_argument("'" + endpoint.host +
                                    "' is not a loopback address: use 127.0.0.1, ::1 or localhost");
    }
    return address;
}

std::string errno_text() {
    return std::strerror(errno);
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// One byte into a wake-up pipe; a full pipe already wakes its reader.
void poke(int fd) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
}

void drain(int fd) {
    char bytes[256];
    // Reads until the nonblocking pipe is empty, so one poll wake-up clears every poke made before
    // it.
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
}

// Room for a burst while the chain is simulated (connections inherit it); the kernel may cap it
// (net.core.rmem_max).
constexpr int kReceiveBufferBytes = 4 << 20;
// Simulated between two looks at the sockets: small enough that both protocols and the listeners are
// served within a millisecond or two.
constexpr size_t kSliceBytes = 16 * 1024;
// Read from one client before the reading thread looks at the other.
constexpr size_t kReadBurstBytes = 1 << 20;

} // namespace

Endpoint Endpoint::parse(const std::string& text) {
    // The last colon splits host from port, so "[::1]:5555" gives the host "[::1]", whose brackets
    // are stripped below.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        throw std::invalid_argument("'" + text + "' is not HOST:PORT");
    Endpoint endpoint;
    endpoint.host = text.substr(0, colon);
    if (endpoint.host.size() >= 2 && endpoint.host.front() == '[' && endpoint.host.back() == ']')
        endpoint.host = endpoint.host.substr(1, endpoint.host.size() - 2);
    std::string port = text.substr(colon + 1);
    unsigned long value = 0;
    for (char c : port) {
        // Checking the value before each multiplication keeps it from overflowing; the last digit
        // is caught after the loop, e.g. "70000" passes 7000 here and is refused there.
        if (c < '0' || c > '9' || value > 65535)
            throw std::invalid_argument("'" + port + "' is not a port number");
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value > 65535) throw std::invalid_argument("'" + port + "' is not a port number");
    endpoint.port = static_cast<uint16_t>(value);
    // Resolved only for its exception, so a bad host is refused when the text is parsed.
    resolve(endpoint); // refuses what is not loopback
    return endpoint;
}

Server::Server(Chain& chain, ServerOptions options) : chain_(chain), options_(std::move(options)) {
    if (!options_.remote_bitbang && !options_.xvc)
        throw std::invalid_argument("nothing to serve: no endpoint given");
    // Both pipes are nonblocking so that poke never stalls and drain returns once a pipe is empty.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(reader_wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        const std::string why = errno_text();
        // A throwing constructor runs no destructor, so what was already opened is closed here
        // before the exception leaves.
        release();
        throw std::runtime_error("pipe: " + why);
    }
    try {
        listen_all();
    } catch (...) {
        release();
        throw;
    }
}

void Server::listen_all() {
    const std::optional<Endpoint>* endpoints[2] = {&options_.remote_bitbang, &options_.xvc};
    for (int p = 0; p < 2; ++p) {
        if (!*endpoints[p]) continue;
        const Endpoint& endpoint = **endpoints[p];
        Address address = resolve(endpoint);
        int fd = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) throw std::runtime_error("socket: " + errno_text());
        // Stored before bind so that release closes the socket if a later step throws.
        listeners_[p] = fd;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Room for a burst while the chain is simulated (connections inherit it).
        int receive_buffer = kReceiveBufferBytes;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address.storage), address.length) != 0 ||
            ::listen(fd, 64) != 0) {
            throw std::runtime_error(fmt::format("{} on {}:{}: {}", kProtocolNames[p], endpoint.host,
                                                 endpoint.port, errno_text()));
        }
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        // Reads back the port actually bound, which is the kernel's choice when the endpoint asked
        // for port 0.
        ports_[p] = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                                     : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    }
}

Server::~Server() {
    release();
}

void Server::release() {
    for (int& fd : listeners_)
        close_fd(fd);
    for (int& fd : wake_)
        close_fd(fd);
    for (int& fd : reader_wake_)
        close_fd(fd);
}

void Server::log(const std::string& line) const {
    if (options_.log) options_.log(line);
}

void Server::stop() {
    stopping_ = true;
    if (wake_[1] >= 0) poke(wake_[1]);
}

void Server::wake_reader() {
    poke(reader_wake_[1]);
}

void Server::read_clients() {
    for (;;) {
        // poll ignores a slot left at fd -1; the pipe is always watched so that wake_reader can
        // refresh the set.
        pollfd fds[3] = {{reader_wake_[0], POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
        const ClientLink* watched[2] = {nullptr, nullptr};
        {
            std::lock_guard lock(links_mutex_);
            if (reader_stopping_) return;
            for (int p = 0; p < 2; ++p) {
                // Links whose inbox cannot take input are left out until serve calls wake_reader.
                if (!links_[p] || !links_[p]->wants_input()) continue;
                watched[p] = links_[p].get();
                fds[1 + p] = {links_[p]->fd(), POLLIN, 0};
            }
        }
        // Polls without the lock, so run() can create and end links while this thread waits.
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            log("reading stopped: poll: " + errno_text());
            return;
        }
        if (fds[0].revents) drain(reader_wake_[0]);
        bool arrived = false;
        {
            std::lock_guard lock(links_mutex_);
            for (int p = 0; p < 2; ++p) {
                // A link that ended meanwhile is gone; its successor is simply asked too.
                if (!watched[p] || !fds[1 + p].revents || !links_[p]) continue;
                // Runs under the lock, so run() cannot destroy the link while its socket is being
                // read.
                links_[p]->receive(kReadBurstBytes);
                arrived = true;
            }
        }
        // Wakes run() so it simulates what just arrived instead of sleeping until its timeout.
        if (arrived) poke(wake_[1]);
    }
}

void Server::accept_clients(int p) {
    for (;;) {
        // The listener is nonblocking, so the loop takes every pending connection and ends when
        // accept4 fails.
        const int fd = ::accept4(listeners_[p], nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (!links_[p]) {
            start(p, fd);
        } else if (waiting_[p].size() < static_cast<size_t>(options_.max_waiting)) {
            waiting_[p].push_back(fd);
            log(fmt::format("{}: client waiting ({} in line)", kProtocolNames[p], waiting_[p].size()));
        } else {
            ::close(fd);
            log(fmt::format("{}: client refused: {} already waiting", kProtocolNames[p], waiting_[p].size()));
        }
    }
}

void Server::start(int p, int fd) {
    std::unique_ptr<Session> session;
    if (p == 0)
        session = std::make_unique<RemoteBitbangSession>(chain_);
    else
        session = std::make_unique<XvcSession>(chain_);
    {
        // The session is built outside the lock because only publishing the link needs it; the
        // reading thread is then woken to watch the new socket.
        std::lock_guard lock(links_mutex_);
        links_[p] = std::make_unique<ClientLink>(fd, std::move(session), options_.limits);
    }
    wake_reader();
    log(fmt::format("{}: client connected", kProtocolNames[p]));
}

void Server::finish(int p, const std::string& why) {
    log(fmt::format("{}: client {}", kProtocolNames[p], why));
    {
        std::lock_guard lock(links_mutex_);
        links_[p].reset();
    }
    // The reading thread may be waiting on the closed socket, which keeps the connection open.
    wake_reader();
    // The next client finds the board as it was left, but not held in reset: a real adapter releases
    // its reset lines when its client goes. The devices keep their configuration.
    chain_.set_trst(true);
    // Counted here, once for each client that ends, which is the number client_limit is compared
    // against in run().
    ++clients_served_;
    // The longest-waiting client is served next, on the same board state.
    if (!waiting_[p].empty()) {
        const int fd = waiting_[p].front();
        waiting_[p].pop_front();
        start(p, fd);
    }
}

// Runs a slice of the client's input and sends the answers; false when the client is gone.
bool Server::serve(int p) {
    ClientLink& link = *links_[p];
    if (link.can_simulate()) {
        // Recorded before simulating: a link that could not take input before, and can now, is off
        // the reading thread's watch list.
        const bool was_full = !link.wants_input();
        const SessionStatus status = link.simulate(kSliceBytes);
        // A full inbox is not watched; now that it has room, it is again.
        if (was_full && link.wants_input()) wake_reader();
        // Sending comes before the status checks, so replies produced before a goodbye or a
        // violation are sent first.
        if (!link.send()) {
            finish(p, "stopped reading");
            return false;
        }
        if (status == SessionStatus::Closed) {
            finish(p, "said goodbye");
            return false;
        }
        if (status == SessionStatus::Malformed) {
            finish(p, "dropped: " + link.session().error());
            return false;
        }
    }
    // What the client sent before it left is simulated first.
    if (link.finished()) {
        // Copied because finish destroys the link that owns the reason.
        const std::string reason = link.end_reason();
        finish(p, reason);
        return false;
    }
    return true;
}

bool Server::idle(const ClientLink& link, Clock::time_point now) const {
    // Only a link with nothing left to simulate can be idle, so a client whose input is still
    // being simulated is not dropped, however long ago it wrote.
    return options_.idle_timeout.count() > 0 && !link.can_simulate() &&
           now - link.last_input() >= options_.idle_timeout;
}

void Server::run() {
    // With a zero time_limit the deadline is never consulted.
    const auto deadline = Clock::now() + options_.time_limit;
    if (options_.idle_timeout.count() > 0)
        log(fmt::format("clients that send nothing for {} s are dropped; {} more may wait in line",
                        options_.idle_timeout.count() / 1000.0, options_.max_waiting));
    auto limit_reached = [&] {
        return options_.client_limit > 0 && clients_served_ >= options_.client_limit;
    };
    // Set without the lock because the reading thread does not exist yet; a previous run() left it
    // true.
    reader_stopping_ = false;
    std::thread reader([this] { read_clients(); });
    // However run() ends, the reading thread ends first.
    struct ReaderStop {
        Server& server;
        std::thread& thread;
        // Sets the flag under the lock the reader checks, then wakes it, so the join does not wait
        // on a thread blocked in poll; this also happens when poll throws below.
        ~ReaderStop() {
            {
                std::lock_guard lock(server.links_mutex_);
                server.reader_stopping_ = true;
            }
            server.wake_reader();
            thread.join();
        }
    } reader_stop{*this, reader};

    while (!stopping_ && !limit_reached()) {
        const Clock::time_point now = Clock::now();
        // Input waiting to be simulated: look at the sockets without sleeping.
        bool busy = false;
        Clock::time_point wake_at = Clock::time_point::max();
        if (options_.time_limit.count() > 0) {
            if (now >= deadline) {
                log("time limit reached");
                break;
            }
            wake_at = deadline;
        }
        // The slots are the wake pipe, the two listeners, then the two client sockets; unused ones
        // carry fd -1.
        pollfd fds[5] = {{wake_[0], POLLIN, 0}};
        for (int p = 0; p < 2; ++p) {
            fds[1 + p] = {listeners_[p], POLLIN, 0};
            fds[3 + p] = {-1, 0, 0};
            if (!links_[p]) continue;
            const ClientLink& link = *links_[p];
            busy = busy || link.can_simulate();
            // Input is the reading thread's; it wakes this one through wake_.
            if (link.wants_output()) fds[3 + p] = {link.fd(), POLLOUT, 0};
            if (options_.idle_timeout.count() > 0)
                wake_at = std::min(wake_at, link.last_input() + options_.idle_timeout);
        }
        int timeout = -1;
        // With input waiting, poll only looks; otherwise it sleeps until the deadline or the
        // earliest idle expiry, or indefinitely when neither exists.
        if (busy)
            timeout = 0;
        else if (wake_at != Clock::time_point::max())
            timeout = static_cast<int>(std::clamp<long long>(
                std::chrono::ceil<std::chrono::milliseconds>(wake_at - now).count(), 0, 1 << 30));
        if (::poll(fds, 5, timeout) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll: " + errno_text());
        }
        // Cleared before handling, so pokes made after this point wake the next poll.
        if (fds[0].revents) drain(wake_[0]);
        for (int p = 0; p < 2; ++p) {
            if (fds[1 + p].revents) accept_clients(p);
            if (!links_[p] || fds[3 + p].fd < 0 || fds[3 + p].revents == 0) continue;
            // A broken connection shows here too; sending then fails.
            if (!links_[p]->send()) finish(p, "stopped reading");
        }
        // A fresh time, since poll may have slept; idleness is judged against it.
        const Clock::time_point after = Clock::now();
        for (int p = 0; p < 2; ++p) {
            // When serve ends the link it returns false, and the slot, perhaps refilled from the
            // queue, is left until the next pass.
            if (!links_[p] || !serve(p)) continue;
            if (idle(*links_[p], after))
                finish(p,
                       fmt::format("dropped: sent nothing for {} s", options_.idle_timeout.count() / 1000.0));
        }
    }
    // Ends each protocol's current client through finish, then closes the connections still
    // queued.
    for (int p = 0; p < 2; ++p) {
        if (links_[p]) finish(p, "disconnected: server stopping");
        for (int fd : waiting_[p])
            ::close(fd);
        waiting_[p].clear();
    }
}

} // namespace jtagsim
