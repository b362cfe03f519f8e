// Sets of small enumerations kept as bit masks (bit n = member n): standards of a pin, slew rates and
// drive strengths of a standard. Members are counted and selected by position over a fixed range; bits
// beyond the range are ignored.
#pragma once

#include <cstdint>

namespace tarsen {

// Number of members of `set` among positions 0 to positions - 1.
constexpr int32_t SetMemberCount(uint64_t set, int positions) {
    int32_t count = 0;
    for (int position = 0; position < positions; ++position)
        if ((set >> position) & 1u) ++count;
    return count;
}

// The position of the Index-th member (counting from 0) of `set` among positions 0 to positions - 1;
// -1 when the set has no such member, a negative Index included.
constexpr int SetMemberPosition(uint64_t set, int positions, int32_t index) {
    int32_t seen = 0;
    for (int position = 0; position < positions; ++position) {
        if (!((set >> position) & 1u)) continue;
        if (seen == index) return position;
        ++seen;
    }
    return -1;
}

} // namespace tarsen
