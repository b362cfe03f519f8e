// Figures with their units, as people read them.
#pragma once

#include <cstdint>
#include <string>

namespace vexlo {

// "2.47 Mbit/s" for `bytes` in `seconds`; "-" without a time.
std::string rate_text(uint64_t bytes, double seconds);

// "10 MHz", "2.5 MHz", "500 kHz", "1 GHz", "20 Hz": the largest unit that keeps the number at 1 or above,
// to three significant digits; "not given" for 0 or less.
std::string frequency_text(double hertz);

} // namespace vexlo
