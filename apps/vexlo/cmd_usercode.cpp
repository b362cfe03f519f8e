// vexlo usercode: the device's 32-bit user code (USERCODE).
#include "command.h"
#include "device_target.h"
#include "output.h"

namespace vexlo {
namespace {

// Follows the same path as the state command: the device comes from open_device_target and the
// 32-bit code from its driver. The code prints as eight upper-case hex digits, so 0x1A shows as
// 0x0000001A.
void run_usercode(Context& context, const JtagOptions& o) {
    const DeviceTarget target = open_device_target(context, o);
    const uint32_t code = device_call<uint32_t>(target, 0x7AFED, "user-code read");
    if (context.json)
        fmt::print("{{\"device\": {}, \"index\": {}, \"usercode\": \"0x{:08X}\"}}\n",
                   json_escape(target.name()), target.index, code);
    else
        fmt::print("{}: user code 0x{:08X}\n", target.where(), code);
}

// Static, so the options outlive the installer and the callback reads what was parsed.
const CommandRegistration registration(53, [](CLI::App& app, Context& context) {
    static JtagOptions options;
    auto* sub = app.add_subcommand("usercode", "read a device's user code");
    add_jtag_options(sub, options, true);
    sub->footer("Examples:\n  vexlo usercode\n  vexlo usercode --cable remote_bitbang://127.0.0.1:3335");
    sub->callback([&context] { run_usercode(context, options); });
});

} // namespace
} // namespace vexlo
