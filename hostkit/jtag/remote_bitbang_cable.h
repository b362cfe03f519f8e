// Client of the remote_bitbang protocol that OpenOCD speaks: one character per line update ('0'..'7'
// = TCK<<2 | TMS<<1 | TDI), 'R' to read TDO (answered '0' or '1'), 'r'..'u' for the reset lines,
// 'Q' to quit. Nothing is sent until a TDO sample is needed, the buffer is full or the caller flushes.
// Every wait on the server is bounded: a server that stops answering gives a CableError, never a hang.
#pragma once

#include "hostkit/jtag/cable.h"

#include <chrono>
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
        pending_.push_back(static_cast<char>('0' + ((tck ? 4 : 0) | (tms ? 2 : 0) | (tdi ? 1 : 0))));
        if (pending_.size() >= kBufferSize) send_pending();
    }
    void sample() override {
        pending_.push_back('R');
        ++awaited_;
        if (pending_.size() >= kBufferSize) send_pending();
    }
    void collect(std::vector<uint8_t>& out) override;
    void flush() override { send_pending(); }
    bool set_trst(bool asserted) override;

    // Bytes sent to the server so far (for measurements).
    uint64_t bytes_sent() const { return bytes_sent_; }

    static constexpr size_t kBufferSize = 8192;

private:
    void send_pending();
    // Waits for the socket (POLLIN and/or POLLOUT); reads whatever replies arrived. False on timeout.
    bool wait_and_receive(bool want_write);
    [[noreturn]] void fail(const std::string& what) const;

    std::string host_;
    uint16_t port_;
    std::chrono::milliseconds timeout_;
    int fd_ = -1;
    std::string pending_;
    std::string replies_;
    size_t awaited_ = 0; // 'R' requests whose answers are not collected yet
    uint64_t bytes_sent_ = 0;
};

} // namespace hostkit
