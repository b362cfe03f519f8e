/*
 * Turns client bytes into pin activity on the chain and appends the replies to an output string.
 * The remote_bitbang session acts on each byte as it comes and keeps no input. The XVC session
 * appends input to pending_, and run_commands executes every complete command at its front,
 * leaving a partial one for the next feed.
 */
#include "jtagsim/session.h"

#include <algorithm>
#include <cstring>
#include <fmt/core.h>
#include <string_view>

namespace jtagsim {

SessionStatus RemoteBitbangSession::feed(std::span<const uint8_t> input, std::string& output) {
    for (uint8_t c : input) {
        // Line updates are nearly all of the stream: they go first, with the chain's edge inlined.
        if (const unsigned pins = c - unsigned{'0'}; pins < 8) [[likely]] {
            chain_.set_pins_inline((pins & 4) != 0, (pins & 2) != 0, (pins & 1) != 0);
        } else if (c == 'R') {
            output.push_back(chain_.tdo() ? '1' : '0');
        } else if (c >= 'r' && c <= 'u') {
            // The system reset has nothing to reset in the model; TRST is active low on the wire.
            bool trst_asserted = ((c - 'r') & 2) != 0;
            // Bit 1 of the offset from 'r' is TRST: 's' leaves it released and calls
            // set_trst(true), while 'u' asserts it and calls set_trst(false).
            chain_.set_trst(!trst_asserted);
        } else if (c == 'B' || c == 'b') {
            lamp_ = c == 'B';
        } else if (c == 'Q') {
            // Returns at once, so bytes after 'Q', or after an unexpected byte, are not acted on.
            return SessionStatus::Closed;
        } else {
            error_ = fmt::format("remote_bitbang: unexpected byte 0x{:02X}", c);
            return SessionStatus::Malformed;
        }
    }
    return SessionStatus::Open;
}

namespace {

constexpr std::string_view kGetInfo = "getinfo:";
constexpr std::string_view kSetTck = "settck:";
constexpr std::string_view kShift = "shift:";

bool starts_with(std::span<const uint8_t> buffer, std::string_view word) {
    return buffer.size() >= word.size() && std::memcmp(buffer.data(), word.data(), word.size()) == 0;
}

// Whether the buffer could still become `word` with more bytes.
bool could_become(std::span<const uint8_t> buffer, std::string_view word) {
    size_t n = std::min(buffer.size(), word.size());
    return std::memcmp(buffer.data(), word.data(), n) == 0;
}

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

SessionStatus XvcSession::feed(std::span<const uint8_t> input, std::string& output) {
    // Input is kept across calls, so a command split between two reads completes on a later feed.
    pending_.insert(pending_.end(), input.begin(), input.end());
    return run_commands(output) ? SessionStatus::Open : SessionStatus::Malformed;
}

bool XvcSession::run_commands(std::string& output) {
    // Commands are consumed by offset and erased once at the end, instead of shifting the buffer
    // after each one.
    size_t consumed = 0;
    for (;;) {
        std::span<const uint8_t> buffer(pending_.data() + consumed, pending_.size() - consumed);
        if (buffer.empty()) break;
        // Eight bytes, the length of "getinfo:", the longest command word, are enough to tell the
        // commands apart.
        std::span<const uint8_t> head = buffer.first(std::min<size_t>(buffer.size(), 8));
        if (starts_with(head, kGetInfo)) {
            output += fmt::format("xvcServer_v1.0:{}\n", kMaxVectorBytes);
            consumed += kGetInfo.size();
        } else if (starts_with(head, kSetTck)) {
            // Waits for the four period bytes; the reply echoes them unchanged.
            if (buffer.size() < kSetTck.size() + 4) break;
            // Any period is accepted: the model has no speed limit.
            output.append(reinterpret_cast<const char*>(buffer.data() + kSetTck.size()), 4);
            consumed += kSetTck.size() + 4;
        } else if (starts_with(head, kShift)) {
            if (buffer.size() < kShift.size() + 4) break;
            uint32_t bits = le32(buffer.data() + kShift.size());
            // Rounded up to whole bytes: 13 bits take 2 bytes per vector, so the command needs 6 +
            // 4 + 2 + 2 = 14 bytes.
            size_t bytes = (static_cast<size_t>(bits) + 7) / 8;
            // Checked as soon as the count is in, before any vector bytes are waited for.
            if (bytes > kMaxVectorBytes) {
                error_ = fmt::format("xvc: shift of {} bits is over the limit of {} bytes per vector", bits,
                                     kMaxVectorBytes);
                return false;
            }
            if (buffer.size() < kShift.size() + 4 + 2 * bytes) break;
            const uint8_t* tms = buffer.data() + kShift.size() + 4;
            const uint8_t* tdi = tms + bytes;
            std::string tdo(bytes, '\0');
            for (uint32_t i = 0; i < bits; ++i) {
                bool tms_bit = (tms[i / 8] >> (i % 8)) & 1;
                bool tdi_bit = (tdi[i / 8] >> (i % 8)) & 1;
                // TDO is sampled with TCK low, before the rising edge; the falling edge after it
                // leaves TCK low for the next bit, one full cycle per bit.
                chain_.set_pins(false, tms_bit, tdi_bit);
                if (chain_.tdo()) tdo[i / 8] = static_cast<char>(tdo[i / 8] | (1 << (i % 8)));
                chain_.set_pins(true, tms_bit, tdi_bit);
                chain_.set_pins(false, tms_bit, tdi_bit);
            }
            output += tdo;
            consumed += kShift.size() + 4 + 2 * bytes;
        } else if (could_become(head, kGetInfo) || could_become(head, kSetTck) ||
                   could_become(head, kShift)) {
            // A buffer that is a prefix of some command word, such as "sh", is kept until more
            // bytes come.
            break; // a command still arriving
        } else {
            error_ = "xvc: unknown command";
            return false;
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(consumed));
    return true;
}

} // namespace jtagsim
