/*
 * Gives the TCK cycle count for a device family. It checks the fixed table first, matching
 * case-insensitively, then the family's TarsenConfig entry, and otherwise returns 175.
 */
#include "jtag/family_clock_cycles.h"

#include "jtag/tarsen_config.h"
#include "platform/files.h"

namespace tarsen {

namespace {

struct TFamilyCycles {
    const char* Family;
    int32_t Cycles;
};

constexpr TFamilyCycles kFamilyCycles[] = {
    {"Cyclone", 175},     {"Stratix", 175},    {"StratixGX", 175}, {"Cyclone2", 300},
    {"Stratix2", 300},    {"Stratix2GX", 300}, {"ArriaGX", 300},   {"Cyclone3", 3181},
    {"Cyclone4GX", 3181}, {"Cyclone4E", 3181}, {"Stratix3", 4436},
};

constexpr int32_t kDefaultCycles = 175;

} // namespace

int32_t GetFamilyClockCycles(const std::string& FamilyName) {
    for (const TFamilyCycles& row : kFamilyCycles)
        if (platform::SameTextIgnoringCase(FamilyName, row.Family)) return row.Cycles;
    int32_t cycles = 0;
    // Only a family missing from the table reads the file. For example, Cyclone3 gives 3181
    // without any file, and an unknown family with no file value gives 175.
    if (GetIntegerFromTarsenConfig(FamilyName, "Cycles", "ClockCore", cycles)) return cycles;
    return kDefaultCycles;
}

} // namespace tarsen
