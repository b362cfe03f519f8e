// Holder of a driver's ITarsenDriver interface, as the flow stages call it: by member identifier.
// Driver objects ignore reference counting, so holding one counted costs nothing and frees nothing.
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

class ITarsenDriver : public THostObject {
public:
    using THostObject::THostObject;

    std::string GetDeviceName() const { return Call<std::string>(0x7AE54); }
    std::string GetFamilyName() const { return Call<std::string>(0x7AE56); }
    std::string GetVendorName() const { return Call<std::string>(0x7AE6F); }
    com::DispatchPtr GetTarsenDevice() const { return Call<com::DispatchPtr>(0x7AFC9); }
    int32_t GetDeviceState() const { return Call<int32_t>(0x7AFEB); }
};

} // namespace tarsen
