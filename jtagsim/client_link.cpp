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

void ClientLink::receive() {
    while (!ended_ && inbox_size_ < limits_.inbox_bytes) {
        if (chunks_.empty() || chunks_.back().length == kChunkBytes) chunks_.emplace_back();
        Chunk& tail = chunks_.back();
        const size_t room = std::min(kChunkBytes - tail.length, limits_.inbox_bytes - inbox_size_);
        const ssize_t n = ::recv(fd_, tail.bytes.get() + tail.length, room, MSG_DONTWAIT);
        if (n > 0) {
            tail.length += static_cast<size_t>(n);
            inbox_size_ += static_cast<size_t>(n);
            last_input_ = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            ended_ = true;
            end_reason_ = "left";
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            ended_ = true;
            end_reason_ = std::string("lost: ") + std::strerror(errno);
        }
        return;
    }
}

SessionStatus ClientLink::simulate(size_t max) {
    SessionStatus status = SessionStatus::Open;
    while (max > 0 && inbox_size_ > 0 && status == SessionStatus::Open) {
        Chunk& chunk = chunks_.front();
        const size_t count = std::min(max, chunk.length - head_);
        status = session_->feed({chunk.bytes.get() + head_, count}, outbox_);
        head_ += count;
        inbox_size_ -= count;
        max -= count;
        // A chunk still being filled stays; a used-up one goes, so memory follows what is buffered.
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

} // namespace jtagsim
