// Shared pieces of the option-model tests: option sets from XML text, and devices the host kit's device
// manager knows by name (what the option model asks for device conditions).
#pragma once

#include "hostkit/device_manager.h"
#include "hostkit/host.h"
#include "hostkit/host_object.h"
#include "options/fpga_options.h"

#include <memory>
#include <string>

namespace testing_support {

class FakeDevice : public hostkit::TableObject<FakeDevice> {
public:
    FakeDevice(std::string family, std::string base, std::string package, std::string speed)
        : TableObject("FakeDevice"), family_(std::move(family)), base_(std::move(base)),
          package_(std::move(package)), speed_(std::move(speed)) {}
    static const com::DispatchTable<FakeDevice>& members() {
        static const com::DispatchTable<FakeDevice> table = {
            {0x7AE56, com::Member<&FakeDevice::family>},
            {0x7AE5A, com::Member<&FakeDevice::base>},
            {0x7AE61, com::Member<&FakeDevice::package>},
            {0x7AE68, com::Member<&FakeDevice::speed>},
        };
        return table;
    }
    std::string family() { return family_; }
    std::string base() { return base_; }
    std::string package() { return package_; }
    std::string speed() { return speed_; }

private:
    std::string family_, base_, package_, speed_;
};

inline void add_device(const std::string& name, const std::string& family, const std::string& base = "",
                       const std::string& package = "", const std::string& speed = "") {
    hostkit::DeviceManager::instance().add_device(
        name, com::DispatchPtr(hostkit::make_object<FakeDevice>(family, base, package, speed).get()));
}

// A fresh host for each test (no devices, no projects), restored afterwards.
class FreshHost {
public:
    FreshHost() { hostkit::Host::instance().reset(); }
    ~FreshHost() { hostkit::Host::instance().reset(); }
};

inline std::unique_ptr<tarsen::TFPGAOptions>
options_from(const std::string& xml, const std::string& device = "", const std::string& tool = "") {
    auto options = std::make_unique<tarsen::TFPGAOptions>(device, tool);
    options->LoadOptionsFromText(xml, "test.xml");
    return options;
}

} // namespace testing_support
