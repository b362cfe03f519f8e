// A cable the host shares with other programs: it connects when the channel first needs it and lets go
// when the channel's outermost bracket closes, so a remote server that serves one client at a time is
// free for others between uses (another `vexlo` resetting or programming the same device while a viewer
// watches it). A failed connection or a lost one fails only the bracket it happens in: the next use
// connects afresh, so the host recovers when the server comes back.
#pragma once

#include "hostkit/jtag/cable.h"

#include <functional>
#include <memory>
#include <string>

namespace hostkit {

class SharedCable : public Cable {
public:
    using Connect = std::function<std::unique_ptr<Cable>()>;
    SharedCable(std::string name, Connect connect);

    std::string name() const override { return name_; }
    void write(bool tck, bool tms, bool tdi) override { cable().write(tck, tms, tdi); }
    void sample() override { cable().sample(); }
    void collect(std::vector<uint8_t>& out) override { cable().collect(out); }
    void flush() override {
        if (inner_) inner_->flush();
    }
    std::string lost() const override { return inner_ ? inner_->lost() : std::string(); }
    bool set_trst(bool asserted) override { return cable().set_trst(asserted); }
    bool shared() const override { return true; }
    // Flushes what is held back (when the connection still works) and disconnects.
    void release() override;

    bool connected() const { return inner_ != nullptr; }
    // How many connections were made so far.
    uint64_t connections() const { return connections_; }

private:
    // Every line update passes here: the connection is made out of line, once.
    Cable& cable() {
        if (!inner_) [[unlikely]]
            connect();
        return *inner_;
    }
    void connect();
    std::string name_;
    Connect connect_;
    std::unique_ptr<Cable> inner_;
    uint64_t connections_ = 0;
};

} // namespace hostkit
