/*
 * Reads a 32-bit data register inside one channel bracket. It parks in Idle, loads the
 * instruction, then scans 32 zero bits and returns what comes back; the user code uses instruction
 * 7.
 */
#include "jtag/device_register.h"

#include "jtag/channel_bracket.h"
#include "jtag/device_state.h"

namespace tarsen {

int32_t ReadDeviceRegister32(const IJTagChannel& channel, int32_t chainIndex, int32_t instruction) {
    if (!channel.Assigned()) return -1;
    TChannelBracket bracket(channel);
    channel.ParkInState(eTap_Idle);
    channel.ScanIR(instruction, chainIndex);
    const int32_t value = channel.ScanDR(0, 32, chainIndex);
    // Closing here lets an error from Close reach the caller. An error before this point leaves
    // the close to the bracket's destructor.
    bracket.Close();
    return value;
}

int32_t ReadJTagUserCode(const IJTagChannel& channel, int32_t chainIndex) {
    return ReadDeviceRegister32(channel, chainIndex, kInstruction_UserCode);
}

} // namespace tarsen
