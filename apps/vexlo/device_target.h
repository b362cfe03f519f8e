// The device one JTAG command acts on: the session over the cable, the position --index names and the
// host device object on which the session placed that variant's driver.
#pragma once

#include "jtag_session.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>
#include <memory>
#include <string>

namespace vexlo {

struct DeviceTarget {
    std::unique_ptr<hostkit::JtagSession> session;
    const hostkit::ChainPosition* position = nullptr;
    hostkit::HostDevice* device = nullptr;
    int index = 0;

    const std::string& name() const { return position->variant->name; }
    // "EP2AGX45CU17C4 at chain index 0"
    std::string where() const { return fmt::format("{} at chain index {}", name(), index); }
};

DeviceTarget open_device_target(Context& context, const JtagOptions& options);

// The line for a person when the cable's connection is gone ("the connection to remote_bitbang://...
// was lost: the server closed the connection"); empty while the cable works.
std::string lost_connection_text(const DeviceTarget& target);

// A driver operation failed with this error: one line for the person, naming a lost connection when
// that is the cause.
[[noreturn]] void device_call_failed(const DeviceTarget& target, const char* what,
                                     const com::DispatchError& e);

// A driver operation, by identifier, on the target's driver. A failed call (the driver reports an
// error status: the cable or the device did not answer) becomes one line for the person.
template <class R, class... A>
R device_call(const DeviceTarget& target, com::DISPID member, const char* what, const A&... args) {
    try {
        return com::Call<R>(target.position->driver.get(), member, args...);
    } catch (const com::DispatchError& e) {
        device_call_failed(target, what, e);
    }
}

// "configured" / "not configured" / "unknown state N"
std::string state_text(int32_t state);
// The state as JSON members: "state": "configured", "state_code": 2, "configured": true
std::string state_json(int32_t state);

} // namespace vexlo
