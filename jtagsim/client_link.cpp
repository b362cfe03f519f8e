#include "jtagsim/client_link.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace jtagsim {

ClientLink::ClientLink(int fd, std::unique_ptr<Session> session, Limits limits)
    : fd_(fd), session_(std::move(session)), limits_(limits) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

ClientLink::~ClientLink() {
    ::close(fd_);
}

bool ClientLink::wants_input() const {
    std::lock_guard lock(inbox_mutex_);
    return !ended_ && inbox_size_ < limits_.inbox_bytes;
}

void ClientLink::receive(size_t max) {
    size_t taken = 0;
    for (;;) {
        uint8_t* into = nullptr;
        size_t room = 0;
        {
            std::lock_guard lock(inbox_mutex_);
            if (ended_ || inbox_size_ >= limits_.inbox_bytes || taken >= max) return;
            if (chunks_.empty() || chunks_.back().length == kChunkBytes) chunks_.emplace_back();
            Chunk& tail = chunks_.back();
            into = tail.bytes.get() + tail.length;
            room = std::min({kChunkBytes - tail.length, limits_.inbox_bytes - inbox_size_, max - taken});
        }
        // Outside the lock: the simulation reads only the bytes before the tail's length, and a chunk
        // with room is never dropped, so the tail stays where it is.
        const ssize_t n = ::recv(fd_, into, room, MSG_DONTWAIT);
        const int error = errno;
        std::lock_guard lock(inbox_mutex_);
        if (n > 0) {
            chunks_.back().length += static_cast<size_t>(n);
            inbox_size_ += static_cast<size_t>(n);
            received_ += static_cast<uint64_t>(n);
            taken += static_cast<size_t>(n);
            last_input_ = Clock::now();
            continue;
        }
        if (n < 0 && error == EINTR) continue;
        if (n == 0) {
            ended_ = true;
            end_reason_ = "left";
        } else if (error != EAGAIN && error != EWOULDBLOCK) {
            ended_ = true;
            end_reason_ = std::string("lost: ") + std::strerror(error);
        }
        return;
    }
}

SessionStatus ClientLink::simulate(size_t max) {
    SessionStatus status = SessionStatus::Open;
    while (max > 0 && status == SessionStatus::Open) {
        const uint8_t* from = nullptr;
        size_t count = 0;
        {
            std::lock_guard lock(inbox_mutex_);
            if (inbox_size_ == 0) break;
            const Chunk& chunk = chunks_.front();
            from = chunk.bytes.get() + head_;
            count = std::min(max, chunk.length - head_);
        }
        status = session_->feed({from, count}, outbox_);
        max -= count;
        std::lock_guard lock(inbox_mutex_);
        head_ += count;
        inbox_size_ -= count;
        // A chunk still being filled stays; a used-up one goes, so memory follows what is buffered.
        const Chunk& chunk = chunks_.front();
        if (head_ == chunk.length && (chunks_.size() > 1 || head_ == kChunkBytes)) {
            chunks_.pop_front();
            head_ = 0;
        }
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
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    return true;
}

bool ClientLink::finished() const {
    std::lock_guard lock(inbox_mutex_);
    return ended_ && inbox_size_ == 0;
}

std::string ClientLink::end_reason() const {
    std::lock_guard lock(inbox_mutex_);
    return end_reason_;
}

ClientLink::Clock::time_point ClientLink::last_input() const {
    std::lock_guard lock(inbox_mutex_);
    return last_input_;
}

size_t ClientLink::inbox_size() const {
    std::lock_guard lock(inbox_mutex_);
    return inbox_size_;
}

uint64_t ClientLink::received() const {
    std::lock_guard lock(inbox_mutex_);
    return received_;
}

} // namespace jtagsim
