// `vexlo` alone: what the plug-in offers and what to try next.
#include "command.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>

namespace vexlo {

void print_overview(Context& context) {
    hostkit::Plugin& plugin = context.plugin();
    const int32_t count = plugin.driver_count();
    com::DispatchPtr first = plugin.driver(0);
    const std::string family = com::Call<std::string>(first.get(), 0x7AE57);
    const std::string vendor = com::Call<std::string>(first.get(), 0x7AE6F);
    if (context.json) {
        fmt::print("{{\"plugin\": \"{}\", \"devices\": {}, \"family\": \"{}\", \"vendor\": \"{}\"}}\n",
                   plugin.path(), count, family, vendor);
        return;
    }
    fmt::print("Plug-in  {}\n", plugin.path());
    fmt::print("Family   {} ({}), {} device variants\n\n", family, vendor, count);
    fmt::print("Try next:\n");
    fmt::print("  vexlo devices                  list the variants with their ID codes\n");
    fmt::print("  vexlo describe 0               every answer of one variant (by index or name)\n");
    fmt::print("  vexlo bsdl 0                   a variant's boundary-scan entity (--export writes BSDL)\n");
    fmt::print("  vexlo call 0 7AE54             call any member by identifier or name\n");
    fmt::print("  vexlo chain                    the JTAG chain (in-process simulated EP2AGX45CU17C4)\n");
    fmt::print("  vexlo pinstates                capture and print the pin levels of a device on it\n");
    fmt::print("  vexlo --help                   every command\n");
}

} // namespace vexlo
