#include "driver_ref.h"

#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <fmt/core.h>

namespace vexlo {

DriverRef resolve_driver(Context& context, const std::string& text) {
    hostkit::Plugin& plugin = context.plugin();
    const int32_t count = plugin.driver_count();
    char* end = nullptr;
    const unsigned long index = std::strtoul(text.c_str(), &end, 10);
    if (!text.empty() && end && !*end) {
        if (index >= static_cast<unsigned long>(count))
            throw UserError(fmt::format("index {} is out of range: the plug-in offers {} devices (0 to {})",
                                        index, count, count - 1));
        com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(index));
        return {static_cast<uint32_t>(index), com::Call<std::string>(driver.get(), 0x7AE54), driver};
    }
    for (int32_t i = 0; i < count; ++i) {
        com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
        const std::string name = com::Call<std::string>(driver.get(), 0x7AE54);
        if (platform::SameTextIgnoringCase(name, text)) return {static_cast<uint32_t>(i), name, driver};
    }
    throw UserError(fmt::format("no device named \"{}\"; `vexlo devices` lists them", text));
}

} // namespace vexlo
