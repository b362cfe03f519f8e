// A JTAG cable at pin level: drive TCK, TMS and TDI, sample TDO. Every cable decides how it batches:
// writes and samples may be held back until `collect` needs the samples or `flush` asks for them to be
// sent, so that a loop of single-bit updates costs a few stores and no system call.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostkit {

// A cable that failed: lost connection, a server that stopped answering, a malformed reply.
class CableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Cable {
public:
    virtual ~Cable() = default;

    // How a person names this cable: "sim", "remote_bitbang://127.0.0.1:3335".
    virtual std::string name() const = 0;

    // One update of the three lines.
    virtual void write(bool tck, bool tms, bool tdi) = 0;
    // Queues a sample of TDO as it is after the updates written so far.
    virtual void sample() = 0;
    // Appends the queued samples (0 or 1, oldest first) to `out` and empties the queue; waits for them.
    virtual void collect(std::vector<uint8_t>& out) = 0;
    // Sends whatever the cable holds back; returns once the hardware has it.
    virtual void flush() = 0;
    // Why the cable stopped working for good ("the server closed the connection"); empty while it works.
    virtual std::string lost() const { return {}; }
    // Drives the test-reset line (true: asserted). False when the cable has no such line.
    virtual bool set_trst(bool asserted) {
        (void)asserted;
        return false;
    }

    // Whether the cable lets go of the hardware between uses (see SharedCable), so that other programs
    // reach it meanwhile and the TAP state is unknown at the next use.
    virtual bool shared() const { return false; }
    // Lets go of the hardware until the next use; nothing for a cable that keeps it.
    virtual void release() {}

    // TDO now (a round trip on a remote cable).
    bool read_tdo() {
        sample();
        scratch_.clear();
        collect(scratch_);
        if (scratch_.size() != 1) throw CableError(name() + ": expected one TDO sample");
        return scratch_[0] != 0;
    }

private:
    std::vector<uint8_t> scratch_;
};

} // namespace hostkit
