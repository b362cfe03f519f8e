/*
 * Answers the I/O-standard object interface from a standard's row of the I/O-standard table, and
 * keeps one shared object per standard for as long as the library stays loaded. The objects are
 * built as the library loads, through a function-local static that a namespace-scope reference
 * forces early, and each holds one reference of its own. Lookups by id, or by position in a
 * standard set, hand out those same objects.
 */
#include "driver/pins/device_io_standard_data.h"

#include <array>

namespace tarsen {

using namespace com;

int32_t TDeviceIOStandardData::GetStandardIndex() {
    return Row().StandardIndex;
}

// Counts over the three slew positions, so a row with kSlowAndFast gives 2.
int32_t TDeviceIOStandardData::GetSlewCount() {
    return SetMemberCount(Row().SlewSet, kSlewRateCount);
}

std::string TDeviceIOStandardData::GetSlewValue(int32_t Index) {
    return SlewRateName(Row().SlewSet, Index);
}

// Counts over the 21 drive positions: sSSTL18I's set of 8, 10 and 12 mA gives 3, and a row whose
// set is 0 gives 0.
int32_t TDeviceIOStandardData::GetDriveCount() {
    return SetMemberCount(Row().DriveSet, kDriveStrengthCount);
}

std::string TDeviceIOStandardData::GetDriveStrength(int32_t Index) {
    return DriveStrengthName(Row().DriveSet, Index);
}

ULONG TDeviceIOStandardData::Release() {
    // Answers the count left after this release.
    return static_cast<ULONG>(FRefCount.fetch_sub(1) - 1);
}

namespace {

// The library's own reference to each shared object; freed at unload whatever the host still counts.
class TIOStandardObjects {
public:
    TIOStandardObjects() {
        for (int id = 0; id < kDeviceIOStandardCount; ++id) {
            FObjects[id] = new TDeviceIOStandardData(static_cast<TDeviceIOStandardID>(id));
            FObjects[id]->AddRef();
        }
    }
    ~TIOStandardObjects() {
        for (TDeviceIOStandardData*& object : FObjects) {
            delete object;
            object = nullptr;
        }
    }
    TIOStandardObjects(const TIOStandardObjects&) = delete;
    TIOStandardObjects& operator=(const TIOStandardObjects&) = delete;

    // An id outside 0 to 46 gives null instead of an index past the array.
    TDeviceIOStandardData* At(int32_t id) const {
        return id >= 0 && id < kDeviceIOStandardCount ? FObjects[id] : nullptr;
    }

private:
    std::array<TDeviceIOStandardData*, kDeviceIOStandardCount> FObjects{};
};

TIOStandardObjects& SharedObjects() {
    static TIOStandardObjects objects;
    return objects;
}

// Built while the library is loaded, not on first use.
[[maybe_unused]] const TIOStandardObjects& kBuiltAtLoad = SharedObjects();

} // namespace

IDispatch* DeviceIOStandard(int32_t id) {
    TDeviceIOStandardData* object = SharedObjects().At(id);
    return object ? object->AsDispatch() : nullptr;
}

DispatchPtr DeviceIOStandardPtr(int32_t id) {
    return DispatchPtr(DeviceIOStandard(id));
}

int32_t IOStandardCountOf(TDeviceIOStandardSet set) {
    return SetMemberCount(set, kDeviceIOStandardCount);
}

// A missing member makes SetMemberPosition answer -1, which At turns into null and so into an
// empty pointer; a set of sLVDS and sHCSL with Index 1 gives standard 34.
DispatchPtr IOStandardOf(TDeviceIOStandardSet set, int32_t Index) {
    return DeviceIOStandardPtr(SetMemberPosition(set, kDeviceIOStandardCount, Index));
}

} // namespace tarsen
