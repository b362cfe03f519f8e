#include "device_target.h"

namespace vexlo {

DeviceTarget open_device_target(Context& context, const JtagOptions& options) {
    DeviceTarget target;
    target.session = open_jtag_session(context, options);
    target.position = &attached_position(*target.session, options);
    target.device = target.session->host_device(options.index);
    target.index = options.index;
    if (!target.device) throw UserError(fmt::format("chain index {} has no host device", options.index));
    return target;
}

std::string state_text(int32_t state) {
    if (state == 2) return "configured";
    if (state == 1) return "not configured";
    return fmt::format("unknown state {}", state);
}

} // namespace vexlo
