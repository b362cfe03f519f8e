// Driver objects live until the library is unloaded: the registry owns every driver it creates and
// frees them at unload, never earlier.
#pragma once

#include "driver/device_arria2gx_driver.h"

namespace tarsen {

TDevice_Arria2GXDriver* CreateDriver(TDeviceKind kind);
size_t DriverCount();

} // namespace tarsen
