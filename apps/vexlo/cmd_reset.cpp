// vexlo reset: drop the device's configuration (PROGRAM) and check that it is gone. Exit status 1 when
// the device still reports itself configured.
#include "command.h"
#include "device_target.h"
#include "output.h"

namespace vexlo {
namespace {

void run_reset(Context& context, const JtagOptions& o) {
    const DeviceTarget target = open_device_target(context, o);
    const bool reset = device_call<bool>(target, 0x7AFEA, "reset");
    if (context.json)
        fmt::print("{{\"device\": {}, \"index\": {}, \"reset\": {}}}\n", json_escape(target.name()),
                   target.index, reset ? "true" : "false");
    else
        fmt::print("{}: {}\n", target.where(),
                   reset ? "configuration dropped (not configured)"
                         : "reset failed: the device is still configured");
    if (!reset) throw ExitCode{1};
}

const CommandRegistration registration(52, [](CLI::App& app, Context& context) {
    static JtagOptions options;
    auto* sub = app.add_subcommand("reset", "drop a device's configuration and check that it is gone");
    add_jtag_options(sub, options, true);
    sub->footer("Examples:\n  vexlo reset\n  vexlo reset --cable remote_bitbang://127.0.0.1:3335");
    sub->callback([&context] { run_reset(context, options); });
});

} // namespace
} // namespace vexlo
