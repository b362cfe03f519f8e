#include "jtagsim/server.h"

#include "jtagsim/session.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fmt/core.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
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

// Sends everything or reports that the client is gone (or stopped reading for seconds).
bool send_all(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Bytes a client sent that are not simulated yet. The server takes in everything a client has sent
// before it simulates the next slice, as an adapter with a deep FIFO would: OpenOCD 0.12 leaves its
// remote_bitbang socket non-blocking and gives up when a write finds the socket full, and it writes a
// long scan far faster than the chain is simulated on a busy machine. The limit holds the whole scan
// of a large bitstream (two bytes per bit).
constexpr size_t kInboxLimit = size_t{512} << 20; // beyond this, reading stops and TCP pushes back
constexpr size_t kSliceBytes = 64 * 1024;         // simulated between two looks at the sockets
constexpr size_t kChunkBytes = 256 * 1024;
constexpr int kReceiveBufferBytes = 4 << 20; // the kernel may cap it (net.core.rmem_max)

class Inbox {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        chunks_.clear();
        head_ = 0;
        size_ = 0;
        ended = false;
        end_reason.clear();
    }
    // The oldest bytes, at most `max` of them (fewer at the end of a chunk).
    std::span<const uint8_t> front(size_t max) const {
        if (empty()) return {};
        const Chunk& chunk = chunks_.front();
        return {chunk.bytes.get() + head_, std::min(max, chunk.length - head_)};
    }
    void consume(size_t count) {
        head_ += count;
        size_ -= count;
        if (head_ == chunks_.front().length && (chunks_.size() > 1 || head_ == kChunkBytes)) {
            chunks_.pop_front();
            head_ = 0;
        }
    }
    // Reads what the socket holds, without waiting; notes the end of the connection.
    void drain(int fd) {
        while (!ended && size_ < kInboxLimit) {
            if (chunks_.empty() || chunks_.back().length == kChunkBytes) chunks_.emplace_back();
            Chunk& tail = chunks_.back();
            const ssize_t n =
                ::recv(fd, tail.bytes.get() + tail.length, kChunkBytes - tail.length, MSG_DONTWAIT);
            if (n > 0) {
                tail.length += static_cast<size_t>(n);
                size_ += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                ended = true;
                end_reason = "left";
            } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                ended = true;
                end_reason = "lost: " + errno_text();
            }
            return;
        }
    }

    bool ended = false; // the client closed its side (or the connection broke)
    std::string end_reason;

private:
    struct Chunk {
        std::unique_ptr<uint8_t[]> bytes = std::make_unique_for_overwrite<uint8_t[]>(kChunkBytes);
        size_t length = 0;
    };
    std::deque<Chunk> chunks_;
    size_t head_ = 0; // consumed bytes of the first chunk
    size_t size_ = 0;
};

} // namespace

Endpoint Endpoint::parse(const std::string& text) {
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
        if (c < '0' || c > '9' || value > 65535)
            throw std::invalid_argument("'" + port + "' is not a port number");
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value > 65535) throw std::invalid_argument("'" + port + "' is not a port number");
    endpoint.port = static_cast<uint16_t>(value);
    resolve(endpoint); // refuses what is not loopback
    return endpoint;
}

Server::Server(Chain& chain, ServerOptions options) : chain_(chain), options_(std::move(options)) {
    if (!options_.remote_bitbang && !options_.xvc)
        throw std::invalid_argument("nothing to serve: no endpoint given");
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe: " + errno_text());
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
        int fd = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) throw std::runtime_error("socket: " + errno_text());
        listeners_[p] = fd;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Room for a burst while the chain is simulated (connections inherit it); see Inbox.
        int receive_buffer = kReceiveBufferBytes;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address.storage), address.length) != 0 ||
            ::listen(fd, 8) != 0) {
            throw std::runtime_error(fmt::format("{} on {}:{}: {}", kProtocolNames[p], endpoint.host,
                                                 endpoint.port, errno_text()));
        }
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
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
}

void Server::log(const std::string& line) const {
    if (options_.log) options_.log(line);
}

void Server::stop() {
    stopping_ = true;
    if (wake_[1] >= 0) {
        char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
    }
}

void Server::run() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + options_.time_limit;
    int clients[2] = {-1, -1};
    std::unique_ptr<Session> sessions[2];
    Inbox inboxes[2];

    auto finish = [&](int p, const std::string& why) {
        log(fmt::format("{}: client {}", kProtocolNames[p], why));
        close_fd(clients[p]);
        sessions[p].reset();
        inboxes[p].clear();
        ++clients_served_;
    };
    auto limit_reached = [&] {
        return options_.client_limit > 0 && clients_served_ >= options_.client_limit;
    };

    while (!stopping_ && !limit_reached()) {
        // Input waiting to be simulated: look at the sockets without sleeping.
        const bool busy = !inboxes[0].empty() || !inboxes[1].empty();
        int timeout = busy ? 0 : -1;
        if (options_.time_limit.count() > 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                log("time limit reached");
                break;
            }
            if (!busy) timeout = static_cast<int>(std::min<long long>(left, 1 << 30));
        }
        pollfd fds[3] = {{wake_[0], POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
        for (int p = 0; p < 2; ++p) {
            if (clients[p] < 0)
                fds[p + 1].fd = listeners_[p];
            else if (!inboxes[p].ended && inboxes[p].size() < kInboxLimit)
                fds[p + 1].fd = clients[p];
        }
        int ready = ::poll(fds, 3, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll: " + errno_text());
        }
        for (int p = 0; p < 2; ++p) {
            if (fds[p + 1].fd < 0 || fds[p + 1].revents == 0) continue;
            if (clients[p] < 0) {
                int fd = ::accept4(listeners_[p], nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) continue;
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                timeval send_timeout{5, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_timeout, sizeof send_timeout);
                clients[p] = fd;
                if (p == 0)
                    sessions[p] = std::make_unique<RemoteBitbangSession>(chain_);
                else
                    sessions[p] = std::make_unique<XvcSession>(chain_);
                log(fmt::format("{}: client connected", kProtocolNames[p]));
                continue;
            }
            inboxes[p].drain(clients[p]);
        }
        for (int p = 0; p < 2; ++p) {
            if (clients[p] < 0) continue;
            Inbox& inbox = inboxes[p];
            if (!inbox.empty()) {
                std::string output;
                const std::span<const uint8_t> slice = inbox.front(kSliceBytes);
                SessionStatus status = sessions[p]->feed(slice, output);
                inbox.consume(slice.size());
                if (!output.empty() && !send_all(clients[p], output)) {
                    finish(p, "stopped reading");
                    continue;
                }
                if (status == SessionStatus::Closed) {
                    finish(p, "said goodbye");
                    continue;
                }
                if (status == SessionStatus::Malformed) {
                    finish(p, "dropped: " + sessions[p]->error());
                    continue;
                }
            }
            // What the client sent before it left is simulated first.
            if (inbox.ended && inbox.empty()) finish(p, inbox.end_reason);
        }
    }
    for (int p = 0; p < 2; ++p)
        if (clients[p] >= 0) finish(p, "disconnected: server stopping");
}

} // namespace jtagsim
