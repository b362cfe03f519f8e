/*
 * Drives JTAG over a remote-bitbang TCP stream. The constructor resolves the host and connects to
 * the first address that answers within the timeout. Queued commands in pending_ go out through
 * send_pending, and collect() waits until every awaited TDO reply has arrived and turns the
 * replies into bits. Each socket failure goes through fail(), which closes the connection, records
 * the reason and throws. After that, send_pending refuses further work through throw_if_lost.
 */
#include "hostkit/jtag/remote_bitbang_cable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hostkit {

namespace {

// The socket is non-blocking, so connect may report EINPROGRESS. The poll for writability then
// bounds the wait, and SO_ERROR tells whether the connection really succeeded. On failure the
// socket is closed, why holds the reason and -1 is returned.
int connect_with_timeout(const addrinfo* ai, std::chrono::milliseconds timeout, std::string& why) {
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            why = std::strerror(errno);
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        const int n = ::poll(&p, 1, static_cast<int>(timeout.count()));
        int error = 0;
        socklen_t len = sizeof error;
        if (n == 0) {
            why = "no answer within " + std::to_string(timeout.count()) + " ms";
            ::close(fd);
            return -1;
        }
        if (n < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            why = std::strerror(n < 0 ? errno : error);
            ::close(fd);
            return -1;
        }
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace

RemoteBitbangCable::RemoteBitbangCable(std::string host, uint16_t port, std::chrono::milliseconds timeout)
    : host_(std::move(host)), port_(port), timeout_(timeout) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found);
    if (rc != 0) throw CableError(name() + ": cannot resolve host: " + ::gai_strerror(rc));
    std::string why = "no address";
    // Each resolved address is tried in turn until one connects; why keeps the last failure's
    // reason for the error message.
    for (const addrinfo* ai = found; ai && fd_ < 0; ai = ai->ai_next)
        fd_ = connect_with_timeout(ai, timeout_, why);
    ::freeaddrinfo(found);
    if (fd_ < 0) throw CableError(name() + ": cannot connect: " + why);
}

RemoteBitbangCable::~RemoteBitbangCable() {
    // A connection that never opened or was lost has fd_ -1 and gets no goodbye.
    if (fd_ < 0) return;
    // Say goodbye without waiting: the server may already be gone.
    ::send(fd_, "Q", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd_);
}

std::string RemoteBitbangCable::name() const {
    return "remote_bitbang://" + host_ + ":" + std::to_string(port_);
}

void RemoteBitbangCable::fail(const std::string& what) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Whatever was queued can never be sent; the stream's position is unknown, so nothing is retried.
    lost_ = what;
    // Resetting the queued, awaited and received state leaves no stale replies that a later read
    // could take for its own.
    pending_count_ = 0;
    room_ = 0;
    awaited_ = 0;
    replies_.clear();
    throw CableError(name() + ": connection lost: " + what);
}

void RemoteBitbangCable::throw_if_lost() {
    if (lost_.empty()) return;
    pending_count_ = 0; // the request that brought us here is dropped with the rest
    throw CableError(name() + ": the connection was lost earlier (" + lost_ + ")");
}

bool RemoteBitbangCable::wait_and_receive(bool want_write, Clock::time_point deadline) {
    pollfd p{fd_, static_cast<short>(POLLIN | (want_write ? POLLOUT : 0)), 0};
    int n;
    do {
        // The remaining time is recomputed after each interrupted poll and rounded up, so a
        // fraction of a millisecond still polls once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        n = ::poll(&p, 1, static_cast<int>(left));
    } while (n < 0 && errno == EINTR);
    if (n < 0) fail(std::string("poll failed: ") + std::strerror(errno));
    if (n == 0) return false;
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
        // Never more than one byte beyond what was asked for: enough to see that the server broke the
        // protocol, and the reply buffer stays as small as the requests.
        char buf[4096];
        // Awaiting 5 replies with 3 received allows at most 3 bytes: the 2 still missing plus one.
        const size_t room = std::min(sizeof buf, awaited_ - std::min(awaited_, replies_.size()) + 1);
        const ssize_t got = ::recv(fd_, buf, room, 0);
        if (got == 0 || (got < 0 && errno == ECONNRESET)) fail("the server closed the connection");
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            fail(std::string("receive failed: ") + std::strerror(errno));
        if (got > 0) replies_.append(buf, static_cast<size_t>(got));
        // Any byte beyond the awaited count is an answer nobody asked for, and the connection is
        // dropped.
        if (replies_.size() > awaited_)
            fail("the server sent " + std::to_string(replies_.size() - awaited_) +
                 " byte(s) that no TDO read asked for");
    }
    return true;
}

void RemoteBitbangCable::send_pending(Clock::time_point deadline) {
    throw_if_lost();
    size_t offset = 0;
    while (offset < pending_count_) {
        const ssize_t sent =
            ::send(fd_, pending_.get() + offset, pending_count_ - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
        // Partial sends advance offset, and bytes_sent_ counts every byte the socket accepted.
        if (sent > 0) {
            offset += static_cast<size_t>(sent);
            bytes_sent_ += static_cast<uint64_t>(sent);
            continue;
        }
        if (sent < 0 && (errno == EPIPE || errno == ECONNRESET)) fail("the server closed the connection");
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            fail(std::string("send failed: ") + std::strerror(errno));
        // The socket is full: take in the server's answers meanwhile, so neither side blocks the other.
        if (!wait_and_receive(true, deadline))
            fail("the server took no more data within " + std::to_string(timeout_.count()) + " ms (" +
                 std::to_string(pending_count_ - offset) + " of " + std::to_string(pending_count_) +
                 " bytes unsent)");
    }
    // The queue is emptied only once every byte went out.
    pending_count_ = 0;
}

void RemoteBitbangCable::collect(std::vector<uint8_t>& out) {
    // One deadline, derived from the bytes still queued plus the replies awaited, covers both the
    // sending and the receiving.
    const Clock::time_point until = deadline(pending_count_ + awaited_);
    send_pending(until);
    while (replies_.size() < awaited_)
        if (!wait_and_receive(false, until))
            fail("no TDO answer within " + std::to_string(timeout_.count()) + " ms (" +
                 std::to_string(awaited_ - replies_.size()) + " of " + std::to_string(awaited_) +
                 " missing)");
    out.reserve(out.size() + awaited_);
    for (size_t i = 0; i < awaited_; ++i) {
        // Each reply must be the character 0 or 1, and it becomes bit value 0 or 1 in arrival
        // order.
        const char c = replies_[i];
        if (c != '0' && c != '1')
            fail(std::string("unexpected answer to a TDO read: byte ") + std::to_string(int(c)));
        out.push_back(static_cast<uint8_t>(c - '0'));
    }
    // Consumed replies are dropped and nothing stays awaited, so the next read starts from an
    // empty count.
    replies_.erase(0, awaited_);
    awaited_ = 0;
}

bool RemoteBitbangCable::set_trst(bool asserted) {
    // Always returns true: 't' is put when TRST is asserted and 'r' when it is released.
    put(asserted ? 't' : 'r');
    return true;
}

} // namespace hostkit
