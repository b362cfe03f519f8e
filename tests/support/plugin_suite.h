// A test suite that loads the built plug-in once, as a host does (dlopen, the two exports), and hands
// out its drivers.
#pragma once

#include "hostkit/plugin.h"

#include <gtest/gtest.h>

namespace test_support {

class PluginSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { plugin = new hostkit::Plugin(TARSEN_PLUGIN_PATH); }
    static void TearDownTestSuite() {
        delete plugin;
        plugin = nullptr;
    }
    static com::DispatchPtr Driver(uint32_t index = 0) { return plugin->driver(index); }

    static inline hostkit::Plugin* plugin = nullptr;
};

} // namespace test_support
