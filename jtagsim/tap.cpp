/*
 * Gives the IEEE 1149.1 name of each TAP controller state.
 */
#include "jtagsim/tap.h"

namespace jtagsim {

std::string_view state_name(TapState state) {
    static constexpr std::array<std::string_view, kTapStateCount> names = {
        "Test-Logic-Reset", "Run-Test/Idle", "Select-DR-Scan", "Capture-DR",     "Shift-DR",   "Exit1-DR",
        "Pause-DR",         "Exit2-DR",      "Update-DR",      "Select-IR-Scan", "Capture-IR", "Shift-IR",
        "Exit1-IR",         "Pause-IR",      "Exit2-IR",       "Update-IR",
    };
    // Indexed by the enum's value, so the names must stay in the enum's declaration order.
    return names[static_cast<int>(state)];
}

} // namespace jtagsim
