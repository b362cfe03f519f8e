/*
 * Derives TMS paths between TAP states from the successor table kNext: a table of breadth-first
 * shortest paths built on first use, consulted by tms_path, which treats Reset and Undefined
 * specially.
 */
#include "hostkit/jtag/tap_state.h"

#include <array>
#include <cstddef>

namespace hostkit {

namespace {

using S = TapState;

// Shortest paths between the sixteen known states, found once by breadth-first search.
struct PathTable {
    std::array<std::array<TmsPath, kTapStateCount>, kTapStateCount> paths{};
    PathTable() {
        // Row Undefined stays empty: no known state leads to it, and tms_path routes moves from it
        // through Reset.
        for (int from = 1; from < kTapStateCount; ++from) {
            std::array<bool, kTapStateCount> seen{};
            std::array<int, kTapStateCount> queue{};
            int head = 0, tail = 0;
            queue[tail++] = from;
            seen[from] = true;
            while (head < tail) {
                const int s = queue[head++];
                for (int tms = 0; tms < 2; ++tms) {
                    const int n = static_cast<int>(detail::kNext[s][tms]);
                    // Breadth-first order makes the first path found to a state a shortest one;
                    // later, longer ones are skipped.
                    if (seen[n]) continue;
                    seen[n] = true;
                    TmsPath p = paths[from][s];
                    // The path to n is the path to s with this clock's TMS level appended above
                    // its existing bits.
                    p.bits = static_cast<uint16_t>(p.bits | (tms << p.length));
                    ++p.length;
                    paths[from][n] = p;
                    queue[tail++] = n;
                }
            }
        }
    }
};

const PathTable& path_table() {
    static const PathTable table;
    return table;
}

} // namespace

const char* tap_state_name(TapState state) {
    static const char* const names[kTapStateCount] = {
        "UNDEFINED", "RESET",   "IDLE",    "DRSELECT", "DRCAPTURE", "DRSHIFT",
        "DREXIT1",   "DRPAUSE", "DREXIT2", "DRUPDATE", "IRSELECT",  "IRCAPTURE",
        "IRSHIFT",   "IREXIT1", "IRPAUSE", "IREXIT2",  "IRUPDATE"};
    const auto code = static_cast<int32_t>(state);
    return valid_tap_state(code) ? names[code] : nullptr;
}

bool valid_tap_state(int32_t code) {
    return code >= 0 && code < kTapStateCount;
}

TmsPath tms_path(TapState from, TapState to) {
    // Checked before from == to, so even Reset to Reset gives five TMS-high clocks.
    if (to == TapState::Reset) return {0x1F, 5};
    if (from == to) return {};
    TmsPath p = path_table().paths[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
    if (from == TapState::Undefined) {
        // Reset first, then the way from Reset.
        const TmsPath rest =
            path_table().paths[static_cast<std::size_t>(TapState::Reset)][static_cast<std::size_t>(to)];
        // For example Undefined to Idle: five ones, then the path from Reset (one TMS-low clock),
        // giving bits 0x1F and length 6.
        p.bits = static_cast<uint16_t>(0x1F | (rest.bits << 5));
        p.length = static_cast<uint8_t>(5 + rest.length);
    }
    return p;
}

} // namespace hostkit
