// A pause measured on the host's millisecond tick counter.
#pragma once

#include <cstdint>

namespace tarsen {

// Polls the tick counter until Milliseconds have passed, giving the processor away between polls.
void Wait(uint32_t Milliseconds);

} // namespace tarsen
