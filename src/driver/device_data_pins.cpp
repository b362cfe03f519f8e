// TDeviceData: the answers from the variant's pin table.
#include "driver/device_data.h"
#include "driver/pins/device_io_standard_data.h"

namespace tarsen {

const TPinSetParameters& TDeviceData::PinTable() const {
    return PinSet(Row().PinSet);
}

int32_t TDeviceData::GetDevicePinCount() {
    return PinTable().PinCount;
}
int32_t TDeviceData::GetDeviceIOCount() {
    return PinTable().IOCount;
}
int32_t TDeviceData::GetDiffPairCount() {
    return PinTable().DiffCount;
}
int32_t TDeviceData::GetHighSpeedDiffPairCount() {
    return PinTable().HSpeedDiffCount;
}
int32_t TDeviceData::GetIOStandardCount() {
    return IOStandardCountOf(PinTable().Standards);
}
com::DispatchPtr TDeviceData::GetIOStandard(int32_t Index) {
    return IOStandardOf(PinTable().Standards, Index);
}

com::DispatchPtr TDeviceData::GetDevicePin(int32_t Index) {
    if (Pins.empty()) {
        // All or none: a failure part way leaves no half-made array behind.
        std::vector<std::unique_ptr<TDevicePinData>> made;
        const int32_t count = GetDevicePinCount();
        made.reserve(count);
        for (int32_t row = 0; row < count; ++row)
            made.push_back(std::make_unique<TDevicePinData>(Row().PinSet, row));
        Pins = std::move(made);
    }
    // The host asks only for rows of the table; any other index answers no pin.
    if (Index < 0 || Index >= static_cast<int32_t>(Pins.size())) return {};
    return com::DispatchPtr(Pins[Index]->AsDispatch());
}

} // namespace tarsen
