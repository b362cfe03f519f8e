// A remote_bitbang server on 127.0.0.1 for the host kit's tests, serving a TestChain on a thread of its
// own. It can also play a server that stopped answering (it takes the connection and reads, but never
// replies), one that hangs up after some bytes, one that never reads but keeps sending, and one that
// answers correctly but one byte at a time, slowly.
#pragma once

#include "test_chain.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace hostjtag_test {

class BitbangServer {
public:
    enum class Mode { Serve, Silent, HangUpAfter, Chatty, Trickle };
    explicit BitbangServer(TestChain& chain, Mode mode = Mode::Serve, uint64_t hang_up_after = 0);
    ~BitbangServer();
    uint16_t port() const { return port_; }
    // Bytes received so far.
    uint64_t received() const { return received_.load(); }
    std::string address() const { return "remote_bitbang://127.0.0.1:" + std::to_string(port_); }

private:
    void run();
    TestChain& chain_;
    Mode mode_;
    uint64_t hang_up_after_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> received_{0};
    std::thread thread_;
};

// A port on 127.0.0.1 that listens but never accepts: connecting works, nothing ever answers.
class DeafListener {
public:
    DeafListener();
    ~DeafListener();
    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
uint16_t closed_port();

} // namespace hostjtag_test
