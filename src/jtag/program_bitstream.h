// Loading a raw bitstream (".RBF") into the device over JTAG: the instructions and clock sequences
// around the data, and the data itself shifted bit by bit through the channel's pin access.
#pragma once

#include "host/host_object.h"
#include "jtag/jtag_holders.h"

#include <string>

namespace tarsen {

// Driver: the driver's own ITarsenDriver (its family name selects the family parameters and the
// preamble). The number of bits in the file (ignored leading bytes included); 0 when nothing was done
// (no channel, no file).
int32_t ProgramBitstream(const THostObject& Driver, const std::string& FileName, const IJTagChannel& Channel,
                         int32_t ChainIndex);

// STARTUP and 400 TCK cycles with TMS low, inside the caller's bracket of channel use.
void RunStartupClocks(const IJTagChannel& Channel, int32_t ChainIndex);

} // namespace tarsen
