/*
 * Turns the text a person typed into one of the plug-in's drivers. An all-digit text is an index,
 * checked against the driver count. A minus sign followed by digits is refused as negative.
 * Anything else is matched case-insensitively against each driver's name, and the nearest names
 * are offered when none matches.
 */
#include "driver_ref.h"

#include "platform/dispatch_call.h"
#include "platform/files.h"
#include "usage.h"

#include <fmt/core.h>

namespace vexlo {

DriverRef resolve_driver(Context& context, const std::string& text) {
    hostkit::Plugin& plugin = context.plugin();
    const int32_t count = plugin.driver_count();
    const auto all_digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (all_digits(text)) {
        // Compared as text beyond ten digits: no count of devices is that long.
        const unsigned long long index = text.size() > 10 ? ~0ULL : std::stoull(text);
        // An all-digit text longer than ten characters maps to ~0ULL, so stoull never overflows.
        // With count 3, both "3" and "12345678901" fail here.
        if (index >= static_cast<unsigned long long>(count))
            throw UserError(fmt::format("index {} is out of range: the plug-in offers {} devices (0 to {})",
                                        text, count, count - 1));
        com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(index));
        return {static_cast<uint32_t>(index), com::Call<std::string>(driver.get(), 0x7AE54), driver};
    }
    if (text.size() > 1 && text[0] == '-' && all_digits(text.substr(1)))
        throw UserError(fmt::format("index {} is negative: the plug-in's devices count from 0 (0 to {})",
                                    text, count - 1));
    std::vector<std::string> names;
    // Names are fetched one driver at a time and the first case-insensitive match wins, so
    // duplicate names resolve to the lowest index.
    for (int32_t i = 0; i < count; ++i) {
        com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
        const std::string name = com::Call<std::string>(driver.get(), 0x7AE54);
        if (platform::SameTextIgnoringCase(name, text)) return {static_cast<uint32_t>(i), name, driver};
        names.push_back(name);
    }
    std::string nearest;
    for (const std::string& n : nearest_words(text, names, 4))
        nearest += (nearest.empty() ? "" : ", ") + n;
    throw UserError(fmt::format("no device named \"{}\"; the nearest are {} (`vexlo devices` lists all {})",
                                text, nearest, count));
}

} // namespace vexlo
