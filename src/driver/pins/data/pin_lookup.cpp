// Lookups over the pin tables.
#include "driver/pins/data/pin_tables.h"

namespace tarsen {

int32_t FindPinRow(const TPinSetParameters& pinSet, std::string_view ball) {
    for (int32_t row = 0; row < pinSet.PinCount; ++row)
        if (ball == pinSet.Pins[row].PinNumber) return row;
    return -1;
}

} // namespace tarsen
