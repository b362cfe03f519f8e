#include "jtag/wait.h"

#include "platform/files.h"

#include <chrono>
#include <thread>

namespace tarsen {

void Wait(uint32_t Milliseconds) {
    const uint32_t start = platform::TickCount();
    // Unsigned difference: right across the counter's wrap.
    while (platform::TickCount() - start < Milliseconds)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

} // namespace tarsen
