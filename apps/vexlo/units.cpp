/*
 * Formats transfer rates and frequencies as short text with a unit.
 */
#include "units.h"

#include <fmt/core.h>
#include <string>

namespace vexlo {

std::string rate_text(uint64_t bytes, double seconds) {
    if (seconds <= 0) return "-";
    // Bits per second in millions: 1,000,000 bytes in 4 s gives "2.00 Mbit/s".
    return fmt::format("{:.2f} Mbit/s", bytes * 8.0 / seconds / 1e6);
}

std::string frequency_text(double hertz) {
    if (!(hertz > 0)) return "not given";
    hertz = std::stod(fmt::format("{:.3g}", hertz)); // 999999 Hz is 1 MHz, not 1000 kHz
    static const struct {
        double scale;
        const char* unit;
    } units[] = {{1e9, "GHz"}, {1e6, "MHz"}, {1e3, "kHz"}, {1, "Hz"}};
    for (const auto& u : units)
        if (hertz >= u.scale || u.scale == 1) return fmt::format("{:.3g} {}", hertz / u.scale, u.unit);
    return {};
}

} // namespace vexlo
