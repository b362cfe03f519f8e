// vexlo devices: every variant the plug-in offers, with its index and ID code.
#include "command.h"
#include "output.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

// Asks each driver index from 0 to driver_count()-1 for a name (member 0x7AE54, as text) and an ID
// code (member 0x7AE53, as uint32). Results are printed as they come, either as a JSON array or as
// an aligned table with a closing count.
void run_devices(Context& context) {
    hostkit::Plugin& plugin = context.plugin();
    const int32_t count = plugin.driver_count();
    if (context.json)
        fmt::print("[");
    else
        fmt::print("{:>5}  {:<20}  {}\n", "index", "name", "ID code");
    for (int32_t i = 0; i < count; ++i) {
        com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
        const std::string name = com::Call<std::string>(driver.get(), 0x7AE54);
        const uint32_t idcode = com::Call<uint32_t>(driver.get(), 0x7AE53);
        if (context.json)
            fmt::print("{}{{\"index\": {}, \"name\": {}, \"idcode\": \"0x{:08X}\"}}", i ? ",\n " : "", i,
                       json_escape(name), idcode);
        else
            fmt::print("{:>5}  {:<20}  0x{:08X}\n", i, name, idcode);
    }
    if (context.json)
        fmt::print("]\n");
    else
        fmt::print("{} devices\n", count);
}

const CommandRegistration registration(10, [](CLI::App& app, Context& context) {
    app.add_subcommand("devices", "list the device variants: index, name, ID code")->callback([&] {
        run_devices(context);
    });
});

} // namespace
} // namespace vexlo
