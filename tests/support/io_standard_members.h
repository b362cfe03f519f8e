// Member identifiers of an I/O-standard object, as a host calls them.
#pragma once

#include "platform/com.h"

namespace test_support {

inline constexpr com::DISPID kGetDisplayName = 0x7AEDF;
inline constexpr com::DISPID kGetParamName = 0x7AEE0;
inline constexpr com::DISPID kGetSlewCount = 0x7AEE1;
inline constexpr com::DISPID kGetSlewValue = 0x7AEE2;
inline constexpr com::DISPID kGetDriveCount = 0x7AEE3;
inline constexpr com::DISPID kGetDriveStrength = 0x7AEE4;

} // namespace test_support
