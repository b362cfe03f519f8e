/*
 * Models a TAP with only BYPASS and, when the part has one, a 32-bit IDCODE register. Reset
 * selects IDCODE if there is one, an IR update selects it only when the instruction matches, and
 * BYPASS is selected otherwise. Capture loads the ID word.
 */
#include "jtagsim/other_device.h"

namespace jtagsim {

OtherDevice::OtherDevice(const OtherDeviceSpec& spec)
    : Device(spec.name, spec.ir_length, spec.ir_capture), idcode_(spec.idcode),
      idcode_instruction_(spec.idcode_instruction) {
    reset_logic();
}

void OtherDevice::reset_logic() {
    if (idcode_) {
        set_instruction(idcode_instruction_);
        select_dr(idcode_register_);
    } else {
        // Without IDCODE the reset instruction is BYPASS: all ones.
        set_instruction(static_cast<uint32_t>((uint64_t{1} << ir_length()) - 1));
        select_dr(bypass_register());
    }
}

void OtherDevice::update_ir() {
    if (idcode_ && instruction() == idcode_instruction_)
        select_dr(idcode_register_);
    else
        select_dr(bypass_register());
}

void OtherDevice::capture_dr() {
    idcode_register_.capture_word(*idcode_);
}

} // namespace jtagsim
