/*
 * Moves one client's bytes between its non-blocking socket, a chunked inbox and its session's
 * outbox. receive() appends to the tail chunk and publishes lengths and links with release stores.
 * simulate() reads them with acquire loads, feeds the session and frees finished chunks, while
 * send() drains the outbox. inbox_size_ is the only counter both sides change, and end_reason_ is
 * written before ended_ is set.
 */
#include "jtagsim/client_link.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace jtagsim {

// head_ and tail_ start on one empty chunk, and last_input_ starts at connection time, so an idle
// client is timed from when it connected.
ClientLink::ClientLink(int fd, std::unique_ptr<Session> session, Limits limits)
    : fd_(fd), session_(std::move(session)), limits_(limits), tail_(new Chunk), head_(tail_),
      last_input_(Clock::now().time_since_epoch().count()) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

ClientLink::~ClientLink() {
    ::close(fd_);
    // Chunks before head_ were already freed by simulate(), so walking from head_ frees each
    // remaining chunk once.
    for (Chunk* chunk = head_; chunk;)
        delete std::exchange(chunk, chunk->next.load(std::memory_order_acquire));
}

void ClientLink::receive(size_t max) {
    size_t taken = 0;
    while (!ended_.load(std::memory_order_relaxed) && taken < max) {
        const size_t buffered = inbox_size();
        if (buffered >= limits_.inbox_bytes) return;
        size_t length = tail_->length.load(std::memory_order_relaxed);
        if (length == kChunkBytes) {
            Chunk* fresh = new Chunk;
            tail_->next.store(fresh, std::memory_order_release);
            tail_ = fresh;
            length = 0;
        }
        // Each read is bounded by the least of three amounts: the chunk's free space, the inbox's
        // remaining room and what is left of max.
        const size_t room = std::min({kChunkBytes - length, limits_.inbox_bytes - buffered, max - taken});
        const ssize_t n = ::recv(fd_, tail_->bytes.get() + length, room, MSG_DONTWAIT);
        if (n > 0) {
            const auto got = static_cast<size_t>(n);
            tail_->length.store(length + got, std::memory_order_release);
            inbox_size_.fetch_add(got, std::memory_order_release);
            received_.fetch_add(got, std::memory_order_relaxed);
            last_input_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            taken += got;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // recv returns 0 only when the peer has closed its side; EAGAIN just means nothing more
        // for now and leaves the link open.
        if (n == 0) {
            end_reason_ = "left";
            ended_.store(true, std::memory_order_release);
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            end_reason_ = std::string("lost: ") + std::strerror(errno);
            ended_.store(true, std::memory_order_release);
        }
        return;
    }
}

SessionStatus ClientLink::simulate(size_t max) {
    SessionStatus status = SessionStatus::Open;
    while (max > 0 && status == SessionStatus::Open && inbox_size() > 0) {
        const size_t length = head_->length.load(std::memory_order_acquire);
        if (head_offset_ == length) {
            // Used up; the input side has moved on only when it was full, and memory follows what is
            // buffered.
            Chunk* next = head_->next.load(std::memory_order_acquire);
            // A used-up chunk with no successor may still be filled by receive(), so it stays
            // until the input side links a fresh one.
            if (!next) break;
            delete std::exchange(head_, next);
            head_offset_ = 0;
            continue;
        }
        const size_t count = std::min(max, length - head_offset_);
        // A status other than Open ends the loop after this slice, leaving later bytes in the
        // inbox.
        status = session_->feed({head_->bytes.get() + head_offset_, count}, outbox_);
        head_offset_ += count;
        max -= count;
        inbox_size_.fetch_sub(count, std::memory_order_release);
    }
    return status;
}

bool ClientLink::send() {
    while (!outbox_.empty()) {
        const ssize_t n = ::send(fd_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            outbox_.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full socket buffer is not a failure, since the rest stays in the outbox for the next
        // poll; a return of zero or any other error means the connection broke.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    return true;
}

} // namespace jtagsim
