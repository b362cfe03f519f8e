// The two exports of Device_Arria2GX.TSN; every other symbol of the library is hidden.
#include "driver/device_arria2gx_driver.h"
#include "driver/driver_registry.h"
#include "platform/guids.h"

using namespace com;

extern "C" {

__attribute__((visibility("default"))) HRESULT GetTarsenDriver_Plugin(uint32_t Index, IDispatch** Driver) {
    // Cleared before anything else, so an out-of-range index, a failed interface query or a caught
    // exception all leave the caller's pointer null.
    if (Driver) *Driver = nullptr;
    try {
        // Indexes outside 0 to kDeviceKindCount-1 still return S_OK, with a null driver.
        if (Index < static_cast<uint32_t>(tarsen::kDeviceKindCount)) {
            tarsen::TDevice_Arria2GXDriver* driver =
                tarsen::CreateDriver(static_cast<tarsen::TDeviceKind>(Index));
            void* dispatch = nullptr;
            if (driver->QueryInterface(IID_IDispatch, &dispatch) == S_OK && Driver)
                *Driver = static_cast<IDispatch*>(dispatch);
        }
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

__attribute__((visibility("default"))) HRESULT GetTarsenDriverCount(int32_t* Count) {
    try {
        // The same bound the plugin export checks, so the host can ask for indexes 0 to this count
        // minus one.
        if (Count) *Count = tarsen::kDeviceKindCount;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // extern "C"
