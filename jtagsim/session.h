// The two wire protocols a chain is served over, apart from sockets: each session takes the bytes a
// client sent and appends its answers, so the protocols are tested byte for byte without a network.
#pragma once

#include "jtagsim/chain.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace jtagsim {

enum class SessionStatus {
    Open,      // more input welcome
    Closed,    // the client said goodbye
    Malformed, // the input broke the protocol; `error()` says how
};

class Session {
public:
    virtual ~Session() = default;
    virtual SessionStatus feed(std::span<const uint8_t> input, std::string& output) = 0;
    const std::string& error() const { return error_; }

protected:
    std::string error_;
};

// OpenOCD's remote_bitbang: one ASCII character per request. '0'..'7' write TCK, TMS, TDI (weights 4,
// 2, 1); 'R' reads TDO as '0' or '1'; 'r'..'u' set TRST and SRST (weights 2, 1; 1 asserts); 'B' and 'b'
// switch a lamp; 'Q' ends the session.
class RemoteBitbangSession final : public Session {
public:
    explicit RemoteBitbangSession(Chain& chain) : chain_(chain) {}
    SessionStatus feed(std::span<const uint8_t> input, std::string& output) override;

    bool lamp() const { return lamp_; }

private:
    Chain& chain_;
    bool lamp_ = false;
};

// Xilinx Virtual Cable 1.0: "getinfo:", "settck:" with a 32-bit period, and "shift:" with a 32-bit bit
// count, that many TMS bits and as many TDI bits, answered with as many TDO bits (all little-endian,
// least significant bit first).
class XvcSession final : public Session {
public:
    static constexpr uint32_t kMaxVectorBytes = 2048;

    explicit XvcSession(Chain& chain) : chain_(chain) {}
    SessionStatus feed(std::span<const uint8_t> input, std::string& output) override;

private:
    // Runs every whole command at the front of the buffer; false on a protocol violation.
    bool run_commands(std::string& output);

    Chain& chain_;
    std::vector<uint8_t> pending_;
};

} // namespace jtagsim
