#include "hostkit/device_manager.h"

#include "hostkit/host_object.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"

namespace hostkit {

using namespace com;

namespace {

class ManagerObject : public TableObject<ManagerObject> {
public:
    ManagerObject() : TableObject("DeviceManager") {}
    static const DispatchTable<ManagerObject>& members() {
        static const DispatchTable<ManagerObject> table = {
            {0x7B0C2, Member<&ManagerObject::device_by_name>},
        };
        return table;
    }
    DispatchPtr device_by_name(std::string name) { return DeviceManager::instance().device(name); }
};

} // namespace

DeviceManager& DeviceManager::instance() {
    // Never destroyed: the driver objects it refers to belong to the plug-in, which frees them at exit
    // in an order the host does not control.
    static DeviceManager* manager = new DeviceManager;
    return *manager;
}

int DeviceManager::add_plugin_devices(const Plugin& plugin) {
    const int32_t count = plugin.driver_count();
    for (int32_t i = 0; i < count; ++i) {
        DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
        if (driver) add_device(com::Call<std::string>(driver.get(), 0x7AE54), driver);
    }
    return count;
}

void DeviceManager::add_device(const std::string& name, DispatchPtr information) {
    for (auto& [known, info] : devices_)
        if (platform::SameTextIgnoringCase(known, name)) {
            info = std::move(information);
            return;
        }
    devices_.emplace_back(name, std::move(information));
}

DispatchPtr DeviceManager::device(const std::string& name) const {
    for (const auto& [known, info] : devices_)
        if (platform::SameTextIgnoringCase(known, name)) return info;
    return {};
}

DispatchPtr DeviceManager::object() {
    if (devices_.empty()) return {};
    if (!object_) object_ = DispatchPtr(make_object<ManagerObject>().get());
    return object_;
}

void DeviceManager::reset() {
    devices_.clear();
}

} // namespace hostkit

extern "C" __attribute__((visibility("default"))) com::HRESULT GetDeviceManager(com::IDispatch** object) {
    if (!object) return com::E_POINTER;
    *object = hostkit::DeviceManager::instance().object().detach();
    return com::S_OK;
}
