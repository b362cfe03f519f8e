// TDeviceIOStandardData: one shared object per I/O standard of the family, answering from its row of
// the I/O-standard table. The 47 objects are made when the library is loaded and freed when it is
// unloaded; every driver and pin hands out the same objects.
#pragma once

#include "driver/pins/abstract_device_io_standard.h"
#include "driver/pins/data/io_standard_table.h"
#include "platform/com_ptr.h"

namespace tarsen {

class TDeviceIOStandardData : public TTarsenAbstractDeviceIOStandard {
public:
    explicit TDeviceIOStandardData(TDeviceIOStandardID id) : FID(id) {}

    TDeviceIOStandardID ID() const { return FID; }

    int32_t GetSlewCount() override;
    std::string GetSlewValue(int32_t Index) override;
    int32_t GetDriveCount() override;
    std::string GetDriveStrength(int32_t Index) override;

    // References count, but the library owns the object: a release never frees it, however unbalanced
    // a host's references are.
    com::ULONG Release() override;

protected:
    int32_t GetStandardIndex() override;

private:
    const TIOStandardParameters& Row() const { return IOStandardTable[FID]; }

    const TDeviceIOStandardID FID;
};

// The shared object of standard `id` (its dispatch interface, no reference added); null for an id
// outside 0 to 46.
com::IDispatch* DeviceIOStandard(int32_t id);
// The same as a counted reference; empty for an id outside 0 to 46.
com::DispatchPtr DeviceIOStandardPtr(int32_t id);

// Standards of a set in TDeviceIOStandardID order: how many there are, and the shared object of the
// Index-th (empty when there is none, a negative Index included).
int32_t IOStandardCountOf(TDeviceIOStandardSet set);
com::DispatchPtr IOStandardOf(TDeviceIOStandardSet set, int32_t Index);

} // namespace tarsen
