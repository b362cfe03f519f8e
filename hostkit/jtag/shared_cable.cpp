#include "hostkit/jtag/shared_cable.h"

namespace hostkit {

SharedCable::SharedCable(std::string name, Connect connect)
    : name_(std::move(name)), connect_(std::move(connect)) {}

void SharedCable::connect() {
    inner_ = connect_(); // CableError when the server cannot be reached: this use fails, the next retries
    ++connections_;
}

void SharedCable::release() {
    if (!inner_) return;
    try {
        if (inner_->lost().empty()) inner_->flush();
    } catch (const CableError&) {
        // Lost while letting go: nothing more to send; the next use connects afresh.
    }
    inner_.reset();
}

} // namespace hostkit
