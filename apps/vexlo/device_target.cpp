/*
 * Builds the DeviceTarget a single-device command acts on, and turns driver failures and state
 * codes into text for a person. open_device_target opens the session, then derives the chain
 * position and the index from the same options. It fails when the session placed no host device at
 * that index. device_call_failed always throws, preferring the cable's lost-connection reason over
 * the driver's error.
 */
#include "device_target.h"

namespace vexlo {

DeviceTarget open_device_target(Context& context, const JtagOptions& options) {
    DeviceTarget target;
    JtagOptions o = options;
    // These operations are the same on every package of a die.
    if (o.ambiguous == hostkit::AmbiguousVariant::ask) o.ambiguous = hostkit::AmbiguousVariant::first;
    target.session = open_jtag_session(context, o);
    target.position = &attached_position(*target.session, o);
    target.index = chain_index(*target.session, o);
    target.device = target.session->host_device(target.index);
    if (!target.device) throw UserError(fmt::format("chain index {} has no host device", target.index));
    return target;
}

std::string lost_connection_text(const DeviceTarget& target) {
    hostkit::Cable& cable = target.session->channel().tap().cable();
    const std::string why = cable.lost();
    return why.empty() ? std::string() : fmt::format("the connection to {} was lost: {}", cable.name(), why);
}

void device_call_failed(const DeviceTarget& target, const char* what, const com::DispatchError& e) {
    const std::string lost = lost_connection_text(target);
    if (!lost.empty()) throw UserError(fmt::format("{} of {} failed: {}", what, target.where(), lost));
    throw UserError(
        fmt::format("{} of {} failed: the driver reported an error (is the cable still there?) [{}]", what,
                    target.where(), e.what()));
}

std::string state_text(int32_t state) {
    if (state == 2) return "configured";
    if (state == 1) return "not configured";
    return fmt::format("unknown state {}", state);
}

// Only codes 1 and 2 get their text; any other code is "unknown" with its raw value, and only 2
// gives configured true, e.g. 7 gives "unknown", 7, false.
std::string state_json(int32_t state) {
    return fmt::format("\"state\": \"{}\", \"state_code\": {}, \"configured\": {}",
                       state == 1 || state == 2 ? state_text(state) : "unknown", state,
                       state == 2 ? "true" : "false");
}

} // namespace vexlo
