// One client's connection to the server: its socket, its protocol session, the bytes it sent that are
// not simulated yet (inbox) and the answers it has not read yet (outbox). Both buffers are bounded, so a
// client that floods or stops reading costs the server a fixed amount of memory; the socket is read as
// long as the inbox has room, so a client that writes without waiting (OpenOCD) never finds it full
// while the server keeps up on average.
#pragma once

#include "jtagsim/session.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>

namespace jtagsim {

class ClientLink {
public:
    using Clock = std::chrono::steady_clock;

    // Limits per client; the defaults hold several hundred milliseconds of OpenOCD's fastest writing.
    struct Limits {
        size_t inbox_bytes = size_t{16} << 20;
        size_t outbox_bytes = size_t{1} << 20;
    };

    // Takes the socket (made non-blocking here).
    ClientLink(int fd, std::unique_ptr<Session> session, Limits limits);
    ~ClientLink();
    ClientLink(const ClientLink&) = delete;
    ClientLink& operator=(const ClientLink&) = delete;

    int fd() const { return fd_; }
    // Whether the server should poll for input / for room to send.
    bool wants_input() const { return !ended_ && inbox_size_ < limits_.inbox_bytes; }
    bool wants_output() const { return !outbox_.empty(); }
    // Input that can be simulated now: there is some, and the client is reading its answers.
    bool can_simulate() const { return inbox_size_ > 0 && outbox_.size() < limits_.outbox_bytes; }

    // Reads what the socket holds, without waiting, up to the inbox limit.
    void receive();
    // Runs at most `max` bytes of input through the session; the answers go to the outbox.
    SessionStatus simulate(size_t max);
    // Sends what the socket takes now. False when the connection broke.
    bool send();

    // The client closed its side (or the connection broke) and everything it sent was simulated.
    bool finished() const { return ended_ && inbox_size_ == 0; }
    const std::string& end_reason() const { return end_reason_; }
    const Session& session() const { return *session_; }
    // When the client last sent a byte (or connected).
    Clock::time_point last_input() const { return last_input_; }
    size_t inbox_size() const { return inbox_size_; }
    size_t outbox_size() const { return outbox_.size(); }

private:
    static constexpr size_t kChunkBytes = 256 * 1024;
    struct Chunk {
        std::unique_ptr<uint8_t[]> bytes = std::make_unique_for_overwrite<uint8_t[]>(kChunkBytes);
        size_t length = 0;
    };

    int fd_;
    std::unique_ptr<Session> session_;
    Limits limits_;
    std::deque<Chunk> chunks_;
    size_t head_ = 0; // consumed bytes of the first chunk
    size_t inbox_size_ = 0;
    std::string outbox_;
    bool ended_ = false;
    std::string end_reason_;
    Clock::time_point last_input_ = Clock::now();
};

} // namespace jtagsim
