#include "jtagsim/device.h"

#include <stdexcept>

namespace jtagsim {

Device::Device(std::string name, int ir_length, uint32_t ir_capture)
    : name_(std::move(name)), ir_(static_cast<size_t>(ir_length)), ir_capture_(ir_capture) {
    if (ir_length < 2 || ir_length > 32)
        throw std::invalid_argument("instruction register of " + name_ + " must be 2 to 32 bits long");
    // Every instruction register captures ...01, so a probe can find where one ends.
    if ((ir_capture & 3u) != 1u)
        throw std::invalid_argument("instruction capture of " + name_ + " must end in 01");
}

} // namespace jtagsim
