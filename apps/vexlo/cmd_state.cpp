// vexlo state: whether the device on the chain is configured (the driver's CHECK_STATUS query).
#include "command.h"
#include "device_target.h"
#include "output.h"

namespace vexlo {
namespace {

// Opens the session and picks the device through open_device_target, then asks that device's
// driver for its state. A failed driver call becomes a one-line UserError naming the device, so
// nothing is printed without a state.
void run_state(Context& context, const JtagOptions& o) {
    const DeviceTarget target = open_device_target(context, o);
    const int32_t state = device_call<int32_t>(target, 0x7AFEB, "state query");
    if (context.json)
        fmt::print("{{\"device\": {}, \"index\": {}, {}}}\n", json_escape(target.name()), target.index,
                   state_json(state));
    else
        fmt::print("{}: {} (state {})\n", target.where(), state_text(state), state);
}

// The options are static, so the object the parser fills still exists when the callback runs after
// this installer has returned.
const CommandRegistration registration(51, [](CLI::App& app, Context& context) {
    static JtagOptions options;
    auto* sub = app.add_subcommand("state", "tell whether a device on the chain is configured");
    add_jtag_options(sub, options, true);
    sub->footer("Examples:\n  vexlo state\n  vexlo state --cable remote_bitbang://127.0.0.1:3335 --index 1");
    sub->callback([&context] { run_state(context, options); });
});

} // namespace
} // namespace vexlo
