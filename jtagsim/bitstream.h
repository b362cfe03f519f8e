// The raw bitstream the simulated Arria II GX accepts. Little-endian throughout:
//
//   padding        kPaddingBytes bytes 0xFF
//   sync word      "JSIM"; the device ignores every bit before it (the preamble of 1 bits, padding,
//                  BYPASS bits of the devices in front) and counts bytes from it
//   version        u32, 1 or 2
//   ID code        u32, the device the design is made for
//   user code      u32, what USERCODE captures once the design runs
//   design length  u32
//   netlist length u32, version 2 only
//   payload length u32
//   design text    (see design.h)
//   netlist        version 2 only: the design's gates (see netlist_section.h)
//   payload        configuration frames; filler here
//   CRC-32         u32 over everything from the sync word to the end of the payload
//
// A bitstream without a netlist is written as version 1, so files made before netlists existed and
// files made now for a pin design alike read the same. A device accepts the bitstream only when every
// length fits in what it received, the CRC matches, the netlist (if any) is sound and the ID code is its
// own.
#pragma once

#include "jtagsim/netlist.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace jtagsim {

inline constexpr size_t kPaddingBytes = 64;
// The sync word as the device assembles it, least significant bit first.
inline constexpr uint32_t kSyncWord = 0x4D49534A;
inline constexpr uint32_t kBitstreamVersionPins = 1;
inline constexpr uint32_t kBitstreamVersionNetlist = 2;
inline constexpr size_t kMaxDesignBytes = 64 * 1024;
inline constexpr size_t kMaxNetlistBytes = 64u * 1024 * 1024;
inline constexpr size_t kMaxPayloadBytes = 256u * 1024 * 1024;

struct Bitstream {
    uint32_t idcode = 0;
    uint32_t usercode = 0xFFFFFFFF;
    std::string design; // text of a Design
    std::vector<uint8_t> payload;
    std::optional<Netlist> netlist; // the design's gates; when present the device runs them
};

// Filler for the payload: the same bytes for the same size and seed, never all ones.
std::vector<uint8_t> filler_payload(size_t size, uint32_t seed);

// The file's bytes. With `file_size` above 0, the payload is grown so the file has exactly that size
// (std::invalid_argument when the header alone is larger, or the netlist cannot be written).
std::vector<uint8_t> write_bitstream(const Bitstream& bitstream, size_t file_size = 0);

// Size of the file for a payload of `payload_size` bytes.
size_t bitstream_file_size(const Bitstream& bitstream, size_t payload_size);

struct BitstreamCheck {
    std::optional<Bitstream> bitstream;
    std::string error;        // why it was refused; empty when accepted
    size_t payload_bytes = 0; // of an accepted bitstream, whether its payload was kept or not
};

// Whether a read keeps the payload: a check before programming, or a device configuring itself, has no
// use for a copy of megabytes of frames.
enum class Payload { keep, skip };

// Reads a bitstream from `data`, skipping leading 0xFF padding; bytes after the CRC are ignored.
// Checks structure, CRC and the netlist; the ID code is the device's to check. With Payload::skip the
// bitstream's payload stays empty.
BitstreamCheck read_bitstream(std::span<const uint8_t> data, Payload payload = Payload::keep);

uint32_t crc32_of(std::span<const uint8_t> data);

} // namespace jtagsim
