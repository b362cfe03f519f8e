#include "hostkit/jtag/chain_discovery.h"

#include <functional>
#include <stdexcept>

namespace hostkit {

std::string bits_text(const std::vector<uint8_t>& bits) {
    std::string s;
    s.reserve(bits.size());
    for (uint8_t b : bits)
        s.push_back(b ? '1' : '0');
    return s;
}

std::vector<uint32_t> scan_idcodes(TapController& tap, int max_devices) {
    // After reset each device shows its 32-bit IDCODE (bit 0 is 1) or a 1-bit BYPASS (0). Ones shifted
    // in come out once the chain is through, and no IDCODE reads all ones: that marks the end.
    tap.reset();
    tap.go_to(TapState::DrShift);
    const size_t total = static_cast<size_t>(max_devices + 1) * 32;
    tap.shift_constant(true, total, true, true);
    const std::vector<uint8_t> out = tap.collect();
    tap.reset();
    if (out.size() != total) throw CableError("chain scan: the cable returned too few TDO samples");

    std::vector<uint32_t> ids;
    size_t pos = 0;
    while (true) {
        if (static_cast<int>(ids.size()) > max_devices)
            throw std::runtime_error("chain scan: more than " + std::to_string(max_devices) +
                                     " devices (is TDO stuck low?)");
        if (pos >= total) break;
        if (out[pos] == 0) {
            ids.push_back(0);
            ++pos;
            continue;
        }
        if (pos + 32 > total) break;
        uint32_t id = 0;
        for (int b = 0; b < 32; ++b)
            id |= static_cast<uint32_t>(out[pos + static_cast<size_t>(b)]) << b;
        if (id == 0xFFFFFFFFu) break;
        ids.push_back(id);
        pos += 32;
    }
    // The first bits out came from the device nearest TDO.
    return {ids.rbegin(), ids.rend()};
}

std::vector<uint8_t> capture_instruction_chain(TapController& tap, int max_total_length) {
    // Zeros first, then ones: the captures come out, then the zeros, and the first one marks the length.
    tap.reset();
    tap.go_to(TapState::IrShift);
    const auto n = static_cast<size_t>(max_total_length);
    tap.shift_constant(false, n, false, true);
    tap.shift_constant(true, n, true, true); // every device ends in BYPASS
    const std::vector<uint8_t> out = tap.collect();
    tap.reset();
    if (out.size() != 2 * n) throw CableError("instruction scan: the cable returned too few TDO samples");
    for (size_t i = n; i < 2 * n; ++i)
        if (out[i]) return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i - n)};
    throw std::runtime_error("instruction scan: no bit came through " + std::to_string(n) +
                             " instruction bits (is TDO stuck low or the chain open?)");
}

std::vector<int> split_instruction_lengths(const std::vector<uint8_t>& capture,
                                           const std::vector<std::optional<int>>& known) {
    const size_t count = known.size();
    std::vector<int> lengths(count, 0);
    if (count == 0) {
        if (!capture.empty())
            throw std::runtime_error("instruction scan: " + std::to_string(capture.size()) +
                                     " instruction bits but no device answered the ID scan");
        return lengths;
    }
    const size_t total = capture.size();
    auto starts_capture = [&](size_t pos) {
        return pos + 1 < total && capture[pos] == 1 && capture[pos + 1] == 0;
    };

    // The capture begins with the device nearest TDO (the last index). Depth-first, shortest first
    // for unknown devices, so an unknown device ends at the first place the next one can start.
    // A (device, position) that led nowhere once leads nowhere again: remembering it keeps the search
    // polynomial even for a capture that does not split at all.
    std::vector<uint8_t> dead((count + 1) * (total + 1), 0);
    std::function<bool(size_t, size_t)> place = [&](size_t k, size_t pos) -> bool {
        if (k == count) return pos == total;
        uint8_t& known_dead = dead[k * (total + 1) + pos];
        if (known_dead) return false;
        known_dead = 1; // a success ends the whole search, so only failures are ever met again
        const size_t device = count - 1 - k;
        if (!starts_capture(pos)) return false;
        if (known[device]) {
            const auto len = static_cast<size_t>(*known[device]);
            lengths[device] = static_cast<int>(len);
            return len >= 2 && pos + len <= total && place(k + 1, pos + len);
        }
        for (size_t len = 2; pos + len <= total; ++len) {
            lengths[device] = static_cast<int>(len);
            if (place(k + 1, pos + len)) return true;
        }
        return false;
    };
    if (!place(0, 0))
        throw std::runtime_error("instruction scan: the capture " + bits_text(capture) + " (" +
                                 std::to_string(total) + " bits, nearest TDO first) does not split into " +
                                 std::to_string(count) + " instruction registers");
    return lengths;
}

} // namespace hostkit
