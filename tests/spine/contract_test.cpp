// The plug-in seen only through the binary contract: dlopen, the two exports, dispatch by identifier.
#include "hostkit/dispatch_client.h"
#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"
#include "platform/guids.h"

#include <gtest/gtest.h>

using namespace com;

namespace {

class PluginContract : public ::testing::Test {
protected:
    static void SetUpTestSuite() { plugin = new hostkit::Plugin(TARSEN_PLUGIN_PATH); }
    static void TearDownTestSuite() {
        delete plugin;
        plugin = nullptr;
    }
    static hostkit::Plugin* plugin;
};
hostkit::Plugin* PluginContract::plugin = nullptr;

TEST_F(PluginContract, CountsOneHundredFiftySixDrivers) {
    int32_t count = 0;
    EXPECT_EQ(plugin->count_entry()(&count), S_OK);
    EXPECT_EQ(count, 156);
}

TEST_F(PluginContract, IndexAtOrAboveCountGivesEmptyInterfaceAndStatusZero) {
    for (uint32_t index : {156u, 4294967295u}) {
        IDispatch* driver = reinterpret_cast<IDispatch*>(0x1);
        EXPECT_EQ(plugin->driver_entry()(index, &driver), S_OK);
        EXPECT_EQ(driver, nullptr);
    }
}

TEST_F(PluginContract, SupportsServiceThroughIdentifier3FF) {
    DispatchPtr driver = plugin->driver(0);
    EXPECT_TRUE(Call<bool>(driver.get(), 0x3FF, std::string("tarsendriver")));
    EXPECT_TRUE(Call<bool>(driver.get(), 0x3FF, std::string("DeviceInformation")));
    EXPECT_FALSE(Call<bool>(driver.get(), 0x3FF, std::string("Pin")));
}

} // namespace
