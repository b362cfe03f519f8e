// The netlist as a bitstream carries it. Little-endian throughout; a text is a u16 length and its bytes:
//
//   net count  u32, then each net's name (a text; empty for an unnamed net)
//   cell count u32, then per cell:
//                kind u8 (GateKind), init u8 (0, 1, or 2 for none), the input nets (u32 each, as many
//                as the kind has), the output net u32
//   port count u32, then per port:
//                direction u8 (0 input, 1 output), name (text), ball (text), net u32
//   clock      u32 port index (0xFFFFFFFF without a clock), u64 frequency in Hz
//
// The section must end exactly after the clock. Reading refuses anything over the limits below before
// allocating for it, so a corrupted count cannot exhaust memory.
#pragma once

#include "jtagsim/netlist.h"

#include <cstdint>
#include <span>
#include <vector>

namespace jtagsim {

inline constexpr uint32_t kMaxNetlistNets = 1u << 21;
inline constexpr uint32_t kMaxNetlistCells = 1u << 21;
inline constexpr uint32_t kMaxNetlistPorts = 4096;
inline constexpr uint64_t kMaxClockHz = 2'000'000'000;

// Throws std::invalid_argument when the netlist fails Netlist::check or a name is too long to carry.
std::vector<uint8_t> write_netlist_section(const Netlist& netlist);

// Throws std::invalid_argument naming what is wrong: a cut or overlong section, an unknown gate kind,
// counts over the limits, and everything Netlist::check refuses.
Netlist read_netlist_section(std::span<const uint8_t> data);

} // namespace jtagsim
