// Finding out what sits on a chain: the ID codes (an IDCODE scan right after Test-Logic-Reset) and the
// instruction-register lengths (the length of the whole instruction chain, split per device with the
// lengths the caller already knows and the 1149.1 capture pattern "...01" of every device).
#pragma once

#include "hostkit/jtag/tap_controller.h"

#include <optional>
#include <string>
#include <vector>

namespace hostkit {

// One device, index 0 nearest the cable's TDI.
struct ChainDevice {
    uint32_t idcode = 0; // 0: the device answered with a BYPASS bit after reset (it has no IDCODE)
    int ir_length = 0;
};

// The data registers after Test-Logic-Reset, read from TDO, in chain order (index 0 nearest TDI).
// Ends in Test-Logic-Reset. CableError or std::runtime_error when TDO reads nonsense.
std::vector<uint32_t> scan_idcodes(TapController& tap, int max_devices = 64);

// The instruction register captures of the whole chain: the first bit is the one nearest TDO.
// Ends in Test-Logic-Reset.
std::vector<uint8_t> capture_instruction_chain(TapController& tap, int max_total_length = 2048);

// Splits a chain's instruction capture among its devices (known[i]: a length the caller knows for
// device i). A device of unknown length ends where the next device's capture (starting "10" from the
// TDO side) can begin. std::runtime_error naming the capture when no split fits.
std::vector<int> split_instruction_lengths(const std::vector<uint8_t>& capture,
                                           const std::vector<std::optional<int>>& known);

// Both steps: ID codes, then instruction lengths (known_length answers for an ID code, or nothing).
template <class KnownLength>
std::vector<ChainDevice> discover_chain(TapController& tap, KnownLength&& known_length,
                                        int max_devices = 64) {
    const std::vector<uint32_t> ids = scan_idcodes(tap, max_devices);
    std::vector<std::optional<int>> known;
    known.reserve(ids.size());
    for (uint32_t id : ids)
        known.push_back(id ? known_length(id) : std::nullopt);
    const std::vector<int> lengths = split_instruction_lengths(capture_instruction_chain(tap), known);
    std::vector<ChainDevice> chain;
    for (size_t i = 0; i < ids.size(); ++i)
        chain.push_back({ids[i], lengths[i]});
    return chain;
}

// "1001..." of a bit vector, first bit first (for messages).
std::string bits_text(const std::vector<uint8_t>& bits);

} // namespace hostkit
