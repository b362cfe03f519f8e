/*
 * Turns scan-pin and boundary-scan entity values into the text the pins panel shows. Name lookups
 * go through a bounds-checked table, so out-of-range codes give empty text instead of reading past
 * it. DescribeEntity reads each entity field once. It formats every opcode against the same
 * instruction length, and the ID code as fixed eight-digit hex.
 */
#include "viewer/pins_panel_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tarsen {

namespace {

// Negative or too-large indexes give "" instead of indexing out of bounds.
template <size_t N> std::string NameAt(const std::array<const char*, N>& names, int32_t index) {
    return index >= 0 && size_t(index) < N ? names[size_t(index)] : "";
}

// Keeps the text after the last / or \; a path with neither comes back whole.
std::string FileNameWithoutFolder(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An absent pin, such as an entity with no TRST, gives "" rather than a call through an empty
// holder.
std::string PinNumberOf(const IScanPin& pin) {
    return pin.Assigned() ? pin.GetPinNumber() : std::string();
}

} // namespace

std::string PinDirectionName(int32_t direction) {
    static const std::array<const char*, 8> names = {"Input",   "I/O", "Output",       "Open Collector",
                                                     "Passive", "HiZ", "Open Emitter", "Power"};
    return NameAt(names, direction);
}

std::string PinKindName(int32_t kind) {
    static const std::array<const char*, 8> names = {"Normal", "TRST", "TCK",   "TDO",
                                                     "TDI",    "TMS",  "Power", "Ground"};
    return NameAt(names, kind);
}

// Kind 1 maps to "BC_0" and 11 to "BC_10"; 0 and anything outside 1..11 give "".
std::string CellKindName(int32_t kind) {
    if (kind == 0) return "";
    if (kind < 1 || kind > 11) return "";
    return "BC_" + std::to_string(kind - 1);
}

// Traced for opcode 5, length 10: hex "00000005" sheds leading zeros down to 3 digits, "005". The
// top 22 bits turn blank, and grouping and trimming leave "00-0000-0101", giving "005H
// 00-0000-0101".
std::string FormatOpCode(uint32_t opcode, int32_t instructionLength) {
    if (opcode == 0xFFFFFFFFu) return "Undefined";
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", opcode);
    std::string digits = hex;
    // Rounds the bit length up to whole hex digits (10 bits gives 3). Zeros are stripped only
    // while the text is longer than that, so a wider value keeps all its digits.
    const size_t wanted = size_t(std::max(0, (instructionLength + 3) / 4));
    while (digits.size() > wanted && digits[0] == '0')
        digits.erase(0, 1);

    std::string bits(32, ' ');
    for (int i = 0; i < 32; ++i)
        bits[size_t(i)] = (opcode >> (31 - i)) & 1u ? '1' : '0';
    // Bits above the instruction length become blanks; a length of 32 or more blanks nothing, and
    // 0 or less blanks all 32.
    const int blanks = std::clamp(32 - instructionLength, 0, 32);
    for (int i = 0; i < blanks; ++i)
        bits[size_t(i)] = ' ';
    std::string grouped;
    for (int g = 0; g < 8; ++g) {
        if (g) grouped += '-';
        grouped += bits.substr(size_t(g) * 4, 4);
    }
    // A dash next to a blank only separates blank groups, so it is blanked too and trimmed away
    // with them.
    for (size_t i = 0; i < grouped.size(); ++i)
        if (grouped[i] == '-' &&
            ((i > 0 && grouped[i - 1] == ' ') || (i + 1 < grouped.size() && grouped[i + 1] == ' ')))
            grouped[i] = ' ';
    const size_t first = grouped.find_first_not_of(' ');
    const size_t last = grouped.find_last_not_of(' ');
    const std::string binary = first == std::string::npos ? "" : grouped.substr(first, last - first + 1);
    return digits + "H  " + binary;
}

std::string ValueMarkerText(int32_t value) {
    switch (value) {
    case 0:
        return "0";
    case 1:
        return "1";
    case 2:
        return "Toggling";
    default:
        return "";
    }
}

TBSDLDescription DescribeEntity(const IBSDLEntity& entity) {
    TBSDLDescription d;
    const int32_t length = entity.GetInstructionLength();
    d.InstructionLength = std::to_string(length);
    d.BoundaryLength = std::to_string(entity.GetBoundaryLength());
    d.PinCount = std::to_string(entity.GetPinCount());
    char id[16];
    // Always eight hex digits, unlike opcodes, which are cut to the instruction length.
    std::snprintf(id, sizeof id, "%08X", entity.GetIdCode());
    d.IdCode = id;
    d.TDI = PinNumberOf(entity.GetPin_TDI());
    d.TDO = PinNumberOf(entity.GetPin_TDO());
    d.TMS = PinNumberOf(entity.GetPin_TMS());
    d.TCK = PinNumberOf(entity.GetPin_TCK());
    d.TRST = PinNumberOf(entity.GetPin_TRST());
    // Every opcode uses the instruction length read once at the top.
    d.SAMPLE = FormatOpCode(entity.GetInstruction_SAMPLE(), length);
    d.EXTEST = FormatOpCode(entity.GetInstruction_EXTEST(), length);
    d.IDCODE = FormatOpCode(entity.GetInstruction_IDCODE(), length);
    d.USERCODE = FormatOpCode(entity.GetInstruction_USERCODE(), length);
    d.CLAMP = FormatOpCode(entity.GetInstruction_CLAMP(), length);
    d.HIGHZ = FormatOpCode(entity.GetInstruction_HIGHZ(), length);
    char speed[64];
    // The value is divided by one million and labelled MHz with two decimals: 10000000 gives
    // "10.00 MHz".
    std::snprintf(speed, sizeof speed, "%.2f MHz", entity.GetScanClockMaxSpeed() / 1000000.0);
    d.MaxClockSpeed = speed;
    static const std::array<const char*, 3> haltModes = {"None", "Low", "Both"};
    // Halt-mode codes 0 to 2 read None, Low and Both; any other code shows empty.
    d.ClockHaltMode = NameAt(haltModes, entity.GetScanClockHaltMode());
    d.Conformance = entity.GetConformanceStatement();
    d.Compliance = entity.GetCompliancePattern();
    d.BSDLFilename = FileNameWithoutFolder(entity.GetFilename());
    d.EntityName = entity.GetName();
    return d;
}

} // namespace tarsen
