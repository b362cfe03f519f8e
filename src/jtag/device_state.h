// Configuration state and reset of a device on the chain, through its 10-bit instruction register:
// CHECK_STATUS tells whether the device is configured, PROGRAM drops its configuration.
#pragma once

#include "jtag/jtag_holders.h"

#include <string>

namespace tarsen {

enum TDeviceState : int32_t {
    eDeviceState_NotConfigured = 1,
    eDeviceState_Configured = 2,
};

inline constexpr int32_t kInstruction_Program = 2;
inline constexpr int32_t kInstruction_Startup = 3;
inline constexpr int32_t kInstruction_CheckStatus = 4;
inline constexpr int32_t kInstruction_UserCode = 7;
inline constexpr int32_t kInstruction_ActiveDisengage = 720;

// False without a channel, and for a base name without a status bit.
bool IsDeviceConfigured(const std::string& baseName, const IJTagChannel& channel, int32_t chainIndex);
// eDeviceState_Configured or eDeviceState_NotConfigured.
int32_t QueryDeviceState(const std::string& baseName, const IJTagChannel& channel, int32_t chainIndex);
// Loads PROGRAM; true when the device then reports not configured. False without a channel.
bool ResetConfiguration(const std::string& baseName, const IJTagChannel& channel, int32_t chainIndex);

} // namespace tarsen
