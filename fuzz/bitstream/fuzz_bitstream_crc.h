// Puts the CRC of a simulated-device bitstream right, where the lengths in its header fit in the bytes
// there are, so that a fuzzer reaches what lies behind the check. Shared by the bitstream targets.
#pragma once

#include "jtagsim/bitstream.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fuzz_support {

inline void fix_bitstream_crc(std::vector<uint8_t>& file) {
    size_t at = 0;
    while (at < file.size() && file[at] == 0xFF)
        ++at;
    // Sync word, version, ID code, user code and the lengths: design and payload, and for version 2 the
    // netlist between them.
    constexpr size_t kHeaderPins = 24, kHeaderNetlist = 28;
    if (file.size() - at < kHeaderPins) return;
    auto u32 = [&](size_t offset) {
        return uint32_t(file[offset]) | uint32_t(file[offset + 1]) << 8 | uint32_t(file[offset + 2]) << 16 |
               uint32_t(file[offset + 3]) << 24;
    };
    const bool netlist = u32(at + 4) == jtagsim::kBitstreamVersionNetlist;
    const size_t header = netlist ? kHeaderNetlist : kHeaderPins;
    if (file.size() - at < header) return;
    uint64_t whole = header + uint64_t(u32(at + 16)) + uint64_t(u32(at + header - 4));
    if (netlist) whole += u32(at + 20);
    if (file.size() - at < whole + 4) return;
    const uint32_t crc = jtagsim::crc32_of(std::span(file).subspan(at, size_t(whole)));
    for (int i = 0; i < 4; ++i)
        file[at + size_t(whole) + size_t(i)] = uint8_t(crc >> (8 * i));
}

} // namespace fuzz_support
