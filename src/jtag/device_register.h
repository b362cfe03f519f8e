// 32-bit data registers read through an instruction: the user code (USERCODE).
#pragma once

#include "jtag/jtag_holders.h"

namespace tarsen {

// Loads `instruction` and scans 32 zero bits through the data register it selects, least significant
// bit first. -1 (all bits set) without a channel.
int32_t ReadDeviceRegister32(const IJTagChannel& channel, int32_t chainIndex, int32_t instruction);
int32_t ReadJTagUserCode(const IJTagChannel& channel, int32_t chainIndex);

} // namespace tarsen
