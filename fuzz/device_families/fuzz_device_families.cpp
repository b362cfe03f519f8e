// Fuzzes the host's device-family ini and what programming reads from it: any text loads, and for every
// family it defines the plug-in reads its parameters through the host's device manager as programming
// does, where an integer parameter the family says it has can always be read.
#include "host/device_manager.h"
#include "hostkit/device_manager.h"
#include "platform/bstr.h"

#include <cstdlib>
#include <string>

// Names cross the binary contract as UTF-16: a name that is not UTF-8 text cannot be asked for.
static bool CrossesTheContract(const std::string& name) {
    return com::Utf16ToUtf8(com::Utf8ToUtf16(name)) == name;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    hostkit::DeviceManager& manager = hostkit::DeviceManager::instance();
    manager.reset();
    manager.load_families_text(text, "fuzz.ini");
    for (const auto& family : manager.families()) {
        if (!CrossesTheContract(family->family_name())) continue;
        const tarsen::IDeviceFamily record = tarsen::HostDeviceFamily(family->family_name());
        if (!record.Assigned()) std::abort();
        (void)record.ParameterBoolean("ND_ActiveDisengage");
        for (const auto& [name, value] : family->parameters()) {
            if (!CrossesTheContract(name)) continue;
            if (!record.HasParameter(name)) std::abort();
            if (record.HasIntegerParameter(name)) (void)record.ParameterInteger(name);
        }
    }
    return 0;
}
