// Where the configuration-status bit lies in a device's CHECK_STATUS capture, by base-device name.
// A row gives two numbers, first and second; the bit sits 3 x (first - second) bits from the TDO end.
// A row whose first number is 0 names a device without a usable status bit.
#pragma once

#include <cstdint>
#include <string>

namespace tarsen {

struct TStatusBitRow {
    const char* Key; // base-device name, matched without regard to case
    int32_t First;
    int32_t Second;
};

inline constexpr int kStatusBitRowCount = 284;

// The whole table in its order.
const TStatusBitRow* StatusBitRows();

// Found: First and Second of the row; not found: both 0.
bool LookupStatusBitPosition(const std::string& baseName, int32_t& First, int32_t& Second);

} // namespace tarsen
