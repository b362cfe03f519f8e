// Fuzzes the reading of a "TarsenConfig.ini" text as the family-settings lookup reads it: any text
// answers. A value found is never empty and the file names the family; the integer reading of any value
// is the number or -1.
#include "jtag/tarsen_config.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* family : {"Arria2GX", ""}) {
        std::string value = "unchanged";
        if (tarsen::ReadTarsenConfigText(text, family, "Cycles", "ClockCore", value)) {
            if (value.empty()) std::abort();
            const int32_t cycles = tarsen::StrToIntDef(value, -1);
            if (cycles != -1 && std::to_string(cycles) != value && value[0] != '+' && value[0] != '0' &&
                value.rfind("-0", 0) != 0)
                std::abort();
        } else if (value != "unchanged") {
            std::abort();
        }
    }
    return 0;
}
