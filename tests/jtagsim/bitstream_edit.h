// Edits a written bitstream file the way a corrupted writer or a bad tool would, keeping its lengths and
// CRC right, so a test shows the device refusing exactly the damage.
#pragma once

#include "jtagsim/bitstream.h"

#include <cstdint>
#include <span>
#include <vector>

namespace jtagsim {

// Replaces the netlist section of a bitstream file with `section` and fixes up the lengths and CRC, so
// the device sees exactly the damage and nothing else.
inline std::vector<uint8_t> with_section(std::vector<uint8_t> file, const std::vector<uint8_t>& section) {
    const size_t header = kPaddingBytes + 4 + 6 * 4;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
               static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
    };
    auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    size_t design = u32(kPaddingBytes + 16), netlist = u32(kPaddingBytes + 20);
    size_t at = header + design;
    file.erase(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + netlist));
    file.insert(file.begin() + static_cast<long>(at), section.begin(), section.end());
    put(kPaddingBytes + 20, static_cast<uint32_t>(section.size()));
    file.resize(file.size() - 4);
    uint32_t crc = crc32_of(std::span(file).subspan(kPaddingBytes));
    file.resize(file.size() + 4);
    put(file.size() - 4, crc);
    return file;
}

} // namespace jtagsim
