// An SVF file that programs an Arria II GX with a raw bitstream by the same JTAG sequence as the
// driver's pin-level programming, so that any SVF player (OpenOCD's `svf`) can configure a device and
// be compared with it bit for bit:
//
//   STATE RESET, 40 ms; ACTIVE_DISENGAGE (when asked); PROGRAM; 1 s in Run-Test/Idle;
//   one data scan: the preamble of 1 bits, the file's bytes (each least significant bit first),
//   128 trailing 1 bits and the 0 bit that the clock leaving Shift-DR shifts;
//   STARTUP and 400 clocks in Run-Test/Idle.
//
// The file addresses a chain of this one device; a player puts the other devices of a longer chain in
// BYPASS (OpenOCD: `svf FILE -tap NAME`).
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace jtagsim {

struct SvfProgramOptions {
    int preamble_ones = 175; // the family's clock cycles before the data
    bool active_disengage = true;
    std::string source; // named in the file's leading comment
};

inline constexpr int kSvfTrailingOnes = 128;
inline constexpr int kSvfStartupClocks = 400;

// Bits of the one data scan for a file of `file_bytes` bytes.
uint64_t svf_program_scan_bits(size_t file_bytes, const SvfProgramOptions& options);

// Writes the SVF text; std::invalid_argument for a negative preamble.
void write_program_svf(std::ostream& out, std::span<const uint8_t> file, const SvfProgramOptions& options);

} // namespace jtagsim
