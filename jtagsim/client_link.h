// One client's connection to the server: its socket, its protocol session, the bytes it sent that are
// not simulated yet (inbox) and the answers it has not read yet (outbox). Both buffers are bounded, so a
// client that floods or stops reading costs the server a fixed amount of memory.
//
// Input and simulation may run on two threads: one thread calls receive() whenever the socket has
// something, another simulates and sends. Neither waits for the other (no lock between them), so the
// socket is read as soon as the client writes, however long a slice of simulation takes or however
// little processor the simulation gets: a client that writes without waiting (OpenOCD) never finds the
// socket full while the inbox has room.
#pragma once

#include "jtagsim/session.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace jtagsim {

class ClientLink {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        // The whole programming sequence of the family's largest bitstream (about 10 MB: 160 MB of
        // remote_bitbang bytes, two per bit) fits with room to spare, so a client that never waits for an
        // answer is not pushed back by a simulation that falls behind. Memory is taken as bytes arrive
        // and given back as they are simulated; one client per protocol is served at a time.
        size_t inbox_bytes = size_t{256} << 20;
        size_t outbox_bytes = size_t{1} << 20;
    };

    // Takes the socket (made non-blocking here).
    ClientLink(int fd, std::unique_ptr<Session> session, Limits limits);
    ~ClientLink();
    ClientLink(const ClientLink&) = delete;
    ClientLink& operator=(const ClientLink&) = delete;

    int fd() const { return fd_; }

    // The input side (one thread).
    // Whether the socket should be watched for input: the client is there and the inbox has room.
    bool wants_input() const {
        return !ended_.load(std::memory_order_acquire) && inbox_size() < limits_.inbox_bytes;
    }
    // Reads what the socket holds, without waiting, up to the inbox limit and at most `max` bytes.
    void receive(size_t max = SIZE_MAX);

    // The simulating side (one thread, may be another than the input side's).
    // Whether the server should poll for room to send.
    bool wants_output() const { return !outbox_.empty(); }
    // Input that can be simulated now: there is some, and the client is reading its answers.
    bool can_simulate() const { return inbox_size() > 0 && outbox_.size() < limits_.outbox_bytes; }
    // Runs at most `max` bytes of input through the session; the answers go to the outbox.
    SessionStatus simulate(size_t max);
    // Sends what the socket takes now. False when the connection broke.
    bool send();

    // The client closed its side (or the connection broke) and everything it sent was simulated.
    bool finished() const { return ended_.load(std::memory_order_acquire) && inbox_size() == 0; }
    // Why the input ended ("left", "lost: ..."); read once finished().
    const std::string& end_reason() const { return end_reason_; }
    const Session& session() const { return *session_; }
    // When the client last sent a byte (or connected).
    Clock::time_point last_input() const {
        return Clock::time_point(Clock::duration(last_input_.load(std::memory_order_relaxed)));
    }
    size_t inbox_size() const { return inbox_size_.load(std::memory_order_acquire); }
    size_t outbox_size() const { return outbox_.size(); }
    // Bytes received since the client connected.
    uint64_t received() const { return received_.load(std::memory_order_relaxed); }

private:
    static constexpr size_t kChunkBytes = 256 * 1024;
    // The inbox is a list of chunks that the input side fills at the tail and the simulating side
    // empties at the head, neither waiting for the other: a chunk's length and its successor are
    // published by the input side (release) after the bytes they cover, and a chunk is left behind (and
    // then freed by the simulating side) only when full.
    struct Chunk {
        std::unique_ptr<uint8_t[]> bytes = std::make_unique_for_overwrite<uint8_t[]>(kChunkBytes);
        std::atomic<size_t> length{0};
        std::atomic<Chunk*> next{nullptr};
    };

    int fd_;
    std::unique_ptr<Session> session_;
    Limits limits_;

    Chunk* tail_;            // the input side's
    Chunk* head_;            // the simulating side's
    size_t head_offset_ = 0; // bytes of the head chunk already simulated
    std::atomic<size_t> inbox_size_{0};
    std::atomic<uint64_t> received_{0};
    std::atomic<Clock::rep> last_input_;
    std::string end_reason_; // written once, before ended_ is set
    std::atomic<bool> ended_{false};

    std::string outbox_;
};

} // namespace jtagsim
