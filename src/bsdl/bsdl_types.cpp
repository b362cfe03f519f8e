/*
 * Turns each enumeration ordinal into its display name by indexing a fixed table written in
 * enumeration order. A table's entries must stay in step with its enumeration.
 */
#include "bsdl/bsdl_types.h"

#include <array>

namespace tarsen {

namespace {
template <size_t N> std::string NameAt(const std::array<const char*, N>& names, unsigned ordinal) {
    // An ordinal past the table gives "" rather than reading out of range, which can happen since
    // each enumeration is a plain byte. For example, CellKindName(static_cast<TCellKind>(12))
    // gives "".
    return ordinal < N ? names[ordinal] : "";
}
} // namespace

std::string PinElectricalName(TPinElectrical value) {
    static constexpr std::array<const char*, 8> names = {"Input",   "I/O", "Output",       "Open Collector",
                                                         "Passive", "HiZ", "Open Emitter", "Power"};
    return NameAt(names, value);
}

std::string CellKindName(TCellKind value) {
    // Entry 0 is "" for the undefined value, so an undefined kind shows as empty.
    static constexpr std::array<const char*, 12> names = {"",     "BC_0", "BC_1", "BC_2", "BC_3", "BC_4",
                                                          "BC_5", "BC_6", "BC_7", "BC_8", "BC_9", "BC_10"};
    return NameAt(names, value);
}

std::string CellFunctionName(TCellFunction value) {
    static constexpr std::array<const char*, 10> names = {"",        "Input",      "Clock",    "Output2",
                                                          "Output3", "Control",    "ControlR", "Internal",
                                                          "BiDir",   "ObserveOnly"};
    return NameAt(names, value);
}

std::string BitValueName(TBitValue value) {
    static constexpr std::array<const char*, 4> names = {"", "0", "1", "X"};
    return NameAt(names, value);
}

std::string DisableResultName(TDisableResult value) {
    static constexpr std::array<const char*, 7> names = {"",      "Z",     "Weak0", "Weak1",
                                                         "Pull0", "Pull1", "Keeper"};
    return NameAt(names, value);
}

std::string PadRight(const std::string& s, size_t n) {
    // PadRight("BC_1", 6) gives "BC_1" followed by two spaces, while PadRight("Output3", 4)
    // returns "Output3" whole.
    return s.size() >= n ? s : s + std::string(n - s.size(), ' ');
}

} // namespace tarsen
