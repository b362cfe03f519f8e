// Client of the remote_bitbang protocol that OpenOCD speaks: one character per line update ('0'..'7'
// = TCK<<2 | TMS<<1 | TDI), 'R' to read TDO (answered '0' or '1'), 'r'..'u' for the reset lines,
// 'Q' to quit. Nothing is sent until a TDO sample is needed, the buffer is full or the caller flushes.
// Every operation on the server (a send, a collect) has one deadline for the whole of it, from its size
// and the timeout: a server that stops answering, trickles, or sends what nobody asked for gives a
// CableError, never a hang. The first
// failure closes the connection for good; every later request is the same clear error.
#pragma once

#include "hostkit/jtag/cable.h"

#include <chrono>
#include <memory>
#include <string>

namespace hostkit {

class RemoteBitbangCable : public Cable {
public:
    // Connects at once; CableError when the server cannot be reached within the timeout.
    RemoteBitbangCable(std::string host, uint16_t port,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    ~RemoteBitbangCable() override;
    RemoteBitbangCable(const RemoteBitbangCable&) = delete;
    RemoteBitbangCable& operator=(const RemoteBitbangCable&) = delete;

    std::string name() const override;
    void write(bool tck, bool tms, bool tdi) override {
        put(static_cast<char>('0' + ((tck ? 4 : 0) | (tms ? 2 : 0) | (tdi ? 1 : 0))));
    }
    void sample() override {
        put('R');
        ++awaited_;
    }
    void collect(std::vector<uint8_t>& out) override;
    void flush() override { send_pending(); }
    bool set_trst(bool asserted) override;

    // Bytes sent to the server so far (for measurements).
    uint64_t bytes_sent() const { return bytes_sent_; }
    std::string lost() const override { return lost_; }

    // Large enough that a long transfer costs few system calls, small enough that the server starts on
    // it at once.
    static constexpr size_t kBufferSize = 64 * 1024;

private:
    using Clock = std::chrono::steady_clock;

    // A store and a compare per request: the programming loop sends two per bit. `room_` drops to zero
    // when the connection is lost, so the store never passes the buffer and the next request fails.
    void put(char request) {
        pending_[pending_count_] = request;
        if (++pending_count_ >= room_) [[unlikely]]
            send_pending();
    }
    // An operation may take the timeout, plus time for its size at a rate no working server falls
    // below: a large one is not cut short, a server that trickles is still given up on.
    Clock::time_point deadline(size_t bytes) const {
        return Clock::now() + timeout_ + bytes * std::chrono::microseconds(10);
    }
    void send_pending() { send_pending(deadline(pending_count_)); }
    void send_pending(Clock::time_point deadline);
    // Waits for the socket (POLLIN and/or POLLOUT) until the deadline; reads whatever replies arrived.
    // False when the deadline passed.
    bool wait_and_receive(bool want_write, Clock::time_point deadline);
    // Closes the connection for good and throws.
    [[noreturn]] void fail(const std::string& what);
    void throw_if_lost();

    std::string host_;
    uint16_t port_;
    std::chrono::milliseconds timeout_;
    int fd_ = -1;
    std::unique_ptr<char[]> pending_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    size_t pending_count_ = 0;
    size_t room_ = kBufferSize;
    std::string lost_;
    std::string replies_;
    size_t awaited_ = 0; // 'R' requests whose answers are not collected yet
    uint64_t bytes_sent_ = 0;
};

} // namespace hostkit
