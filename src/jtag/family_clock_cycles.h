// TCK cycles shifted with TDI high ahead of a bitstream, by device family.
#pragma once

#include <cstdint>
#include <string>

namespace tarsen {

// The fixed rows for older families; any other family takes "Cycles" of section "ClockCore" from its
// TarsenConfig.ini (-1 when that is not an integer), or 175 when no file gives one.
int32_t GetFamilyClockCycles(const std::string& FamilyName);

} // namespace tarsen
