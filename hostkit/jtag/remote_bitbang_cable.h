// Client of the remote_bitbang protocol that OpenOCD speaks: one character per line update ('0'..'7'
// = TCK<<2 | TMS<<1 | TDI), 'R' to read TDO (answered '0' or '1'), 'r'..'u' for the reset lines,
// 'Q' to quit. Nothing is sent until a TDO sample is needed, the buffer is full or the caller flushes.
// Every wait on the server is bounded: a server that stops answering gives a CableError, never a hang.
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

    // Large enough that a long transfer costs few system calls, small enough that the server starts on
    // it at once.
    static constexpr size_t kBufferSize = 64 * 1024;

private:
    // A store and a compare per request: the programming loop sends two per bit.
    void put(char request) {
        pending_[pending_count_++] = request;
        if (pending_count_ == kBufferSize) [[unlikely]]
            send_pending();
    }
    void send_pending();
    // Waits for the socket (POLLIN and/or POLLOUT); reads whatever replies arrived. False on timeout.
    bool wait_and_receive(bool want_write);
    [[noreturn]] void fail(const std::string& what) const;

    std::string host_;
    uint16_t port_;
    std::chrono::milliseconds timeout_;
    int fd_ = -1;
    std::unique_ptr<char[]> pending_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    size_t pending_count_ = 0;
    std::string replies_;
    size_t awaited_ = 0; // 'R' requests whose answers are not collected yet
    uint64_t bytes_sent_ = 0;
};

} // namespace hostkit
