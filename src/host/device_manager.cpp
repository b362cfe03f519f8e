/*
 * Fetches the host's device manager anew on each call and walks through the family manager to a
 * family record, returning an empty holder at the first missing link.
 */
#include "host/device_manager.h"

#include "platform/host_lookup.h"

namespace tarsen {

IDeviceManager HostDeviceManager() {
    return IDeviceManager(
        platform::GetHostObject(platform::kDeviceManagerModule, platform::kDeviceManagerEntry));
}

IDeviceFamily HostDeviceFamily(const std::string& familyName) {
    IDeviceManager manager = HostDeviceManager();
    if (!manager.Assigned()) return {};
    IFamilyManager families = manager.FamilyManager();
    if (!families.Assigned()) return {};
    return families.FamilyByName(familyName);
}

} // namespace tarsen
