#include "jtag/device_state.h"

#include "jtag/channel_bracket.h"
#include "jtag/status_bit_table.h"

namespace tarsen {

bool IsDeviceConfigured(const std::string& baseName, const IJTagChannel& channel, int32_t chainIndex) {
    if (!channel.Assigned()) return false;
    // Nothing pin-level follows, but a channel without pin access is not one this driver can work with.
    channel.PinAccess();

    TChannelBracket bracket(channel);
    channel.ScanIR(kInstruction_CheckStatus, chainIndex);
    channel.GotoState(eTap_DRShift);

    int32_t first = 0, second = 0;
    if (!LookupStatusBitPosition(baseName, first, second) || first == 0) {
        bracket.Close(); // left in Shift-DR: nothing was shifted
        return false;
    }

    // The device's capture up to its status bit, and one BYPASS bit for each device on the TDO side.
    const int32_t count = 3 * (first - second) + channel.GetDeviceCount() - chainIndex;
    const std::string bits = channel.ShiftChainBits(1, count, false);
    // The first character is the last bit shifted out: the status bit.
    const bool configured = !bits.empty() && int64_t(bits.size()) >= int64_t(count) && bits[0] == '1';

    channel.GotoState(eTap_Idle);
    bracket.Close();
    return configured;
}

int32_t QueryDeviceState(const std::string& baseName, const IJTagChannel& channel, int32_t chainIndex) {
    return IsDeviceConfigured(baseName, channel, chainIndex) ? eDeviceState_Configured
                                                             : eDeviceState_NotConfigured;
}

bool ResetConfiguration(const std::string& baseName, const IJTagChannel& channel, int32_t chainIndex) {
    if (!channel.Assigned()) return false;
    {
        TChannelBracket bracket(channel);
        channel.ParkInState(eTap_Idle);
        // The device drops its configuration on PROGRAM; no data scan is needed.
        channel.ScanIR(kInstruction_Program, chainIndex);
        channel.ParkInState(eTap_Idle);
        bracket.Close();
    }
    return QueryDeviceState(baseName, channel, chainIndex) == eDeviceState_NotConfigured;
}

} // namespace tarsen
