// The host's device manager ("GetDeviceManager" of "TarsenManager.dll"): the devices of the loaded
// plug-ins by name. So far it answers the device information by name (7B0C2), which the option model
// uses to match options to a device's family, base device, package and speed grade; the device
// information it hands out is the plug-in's own driver object. Family records and parameters (family
// manager 7B0CE and below) belong here too and are not built yet.
//
// The host hands out a manager only once devices have been registered: a host without devices behaves
// like a host without a device manager.
#pragma once

#include "hostkit/plugin.h"
#include "platform/com_ptr.h"

#include <string>
#include <utility>
#include <vector>

namespace hostkit {

class DeviceManager {
public:
    static DeviceManager& instance();

    // Every device the plug-in offers, under the name its driver answers (7AE54). Returns the count.
    int add_plugin_devices(const Plugin& plugin);
    void add_device(const std::string& name, com::DispatchPtr information);
    // The device of that name, without regard to case; empty when unknown.
    com::DispatchPtr device(const std::string& name) const;
    size_t device_count() const { return devices_.size(); }

    // The manager's dispatch face; empty while no device is registered.
    com::DispatchPtr object();
    void reset();

private:
    std::vector<std::pair<std::string, com::DispatchPtr>> devices_;
    com::DispatchPtr object_;
};

} // namespace hostkit
