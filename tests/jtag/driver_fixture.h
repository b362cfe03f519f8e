// A driver of the loaded plug-in placed on a recording host device.
#pragma once

#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"
#include "recording_host.h"

#include <gtest/gtest.h>

namespace jtagtest {

inline hostkit::Plugin& LoadedPlugin() {
    static hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    return plugin;
}

// The first variant whose base name is `base`.
inline com::DispatchPtr DriverWithBase(const std::string& base) {
    hostkit::Plugin& plugin = LoadedPlugin();
    for (int32_t i = 0; i < plugin.driver_count(); ++i) {
        com::DispatchPtr driver = plugin.driver(uint32_t(i));
        if (com::Call<std::string>(driver.get(), 0x7AE5A) == base) return driver;
    }
    ADD_FAILURE() << "no variant with base " << base;
    return {};
}

// Places the driver on a recording device at `index` (without a channel when `withChannel` is false);
// takes it off again at the end.
class PlacedDriver {
public:
    PlacedDriver(com::DispatchPtr driver, ChannelLog& log, int32_t index, bool withChannel = true)
        : driver_(std::move(driver)),
          device_(hostkit::make_object<RecordingDevice>(log, index, withChannel)) {
        EXPECT_TRUE(com::Call<bool>(driver_.get(), 0x7AFCA, static_cast<com::IDispatch*>(device_.get())));
    }
    ~PlacedDriver() { com::Call<bool>(driver_.get(), 0x7AFCA, static_cast<com::IDispatch*>(nullptr)); }
    com::IDispatch* get() const { return driver_.get(); }

    int16_t State() const { return com::Call<int16_t>(get(), 0x7AFEB); }
    bool Reset() const { return com::Call<bool>(get(), 0x7AFEA); }
    uint32_t UserCode() const { return com::Call<uint32_t>(get(), 0x7AFED); }
    int32_t Program(const std::string& file) const { return com::Call<int32_t>(get(), 0x7AFEC, file); }

private:
    com::DispatchPtr driver_;
    com::ComPtr<RecordingDevice> device_;
};

} // namespace jtagtest
