// What the pins panel writes in its list and its boundary-scan description: names of directions,
// kinds and cell kinds, the opcode format, and the description fields of an entity.
#pragma once

#include "viewer/scan_pin_holders.h"

#include <cstdint>
#include <string>

namespace tarsen {

// "Input" ... "Power" by the scan pin's direction 0 to 7; "" outside.
std::string PinDirectionName(int32_t direction);
// "Normal" ... "Ground" by the scan pin's kind 0 to 7; "" outside.
std::string PinKindName(int32_t kind);
// "" for undefined, "BC_0" to "BC_10"; "" outside.
std::string CellKindName(int32_t kind);
// "Undefined" for -1; else upper-case hex cut to the instruction's digits, "H  ", and the low bits in
// groups of four ("005H  00-0000-0101" for opcode 5, length 10).
std::string FormatOpCode(uint32_t opcode, int32_t instructionLength);
// The level shown in the value column: "0", "1" and "Toggling" for 0, 1 and 2; "" otherwise.
std::string ValueMarkerText(int32_t value);

struct TBSDLDescription {
    std::string EntityName, ClockHaltMode, Conformance, MaxClockSpeed, Compliance;
    std::string InstructionLength, BoundaryLength, BSDLFilename, PinCount, IdCode;
    std::string SAMPLE, EXTEST, IDCODE, USERCODE, CLAMP, HIGHZ;
    std::string TDI, TDO, TMS, TCK, TRST;
};

// The fields of the "BSDL Information" drop-down for an entity (which must be present).
TBSDLDescription DescribeEntity(const IBSDLEntity& entity);

} // namespace tarsen
