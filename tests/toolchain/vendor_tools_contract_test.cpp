// The driver's vendor-tool operations seen through the binary contract, with the host kit's vendor-tool
// manager pointed at fake installations.
#include "../support/plugin_suite.h"
#include "fake_install.h"
#include "platform/dispatch_call.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// These are the member identifiers that the tests call on the driver through the dispatch
// interface, as a host would.
constexpr com::DISPID kVendorToolsDescriptor = 0x7AFD3;
constexpr com::DISPID kVendorToolsPresent = 0x7AFD4;
constexpr com::DISPID kVendorToolsUpToDate = 0x7AFD5;

// PluginSuite loads the plug-in once for the whole suite, while the FakeHost member gives each
// test fresh folders and a reset host kit. The same driver therefore sees a different installation
// in each test.
class VendorToolsContract : public test_support::PluginSuite {
protected:
    FakeHost host;
};

// The descriptor is a fixed text, the same here with nothing installed and further below with the
// manager turned off.
TEST_F(VendorToolsContract, DescriptorIsQuartusWithOrWithoutTools) {
    EXPECT_EQ(com::Call<std::string>(Driver().get(), kVendorToolsDescriptor), "Altera Quartus II");
}

TEST_F(VendorToolsContract, NothingInstalledIsNeitherPresentNorUpToDate) {
    host.accept_altera_versions("9.1\n");
    EXPECT_FALSE(com::Call<bool>(Driver().get(), kVendorToolsPresent));
    EXPECT_FALSE(com::Call<bool>(Driver().get(), kVendorToolsUpToDate));
}

TEST_F(VendorToolsContract, AcceptedInstallationIsPresentAndUpToDate) {
    host.install_quartus("altera/91/quartus", "Quartus II Version 9.1 Build 222 10/21/2009 SJ Full Version");
    host.accept_altera_versions("9.0\n9.1\n");
    EXPECT_TRUE(com::Call<bool>(Driver().get(), kVendorToolsPresent));
    EXPECT_TRUE(com::Call<bool>(Driver().get(), kVendorToolsUpToDate));
}

TEST_F(VendorToolsContract, UnacceptedVersionIsPresentButNotUpToDate) {
    host.install_quartus("quartus", "Quartus II Version 13.0 Build 1 x");
    host.accept_altera_versions("9.0\n9.1\n");
    EXPECT_TRUE(com::Call<bool>(Driver().get(), kVendorToolsPresent));
    EXPECT_FALSE(com::Call<bool>(Driver().get(), kVendorToolsUpToDate));
}

// A failure inside the driver reaches the caller as DispatchError, with DISP_E_EXCEPTION as the
// status and the driver's own code as the scode. FAIL() catches a call that returns normally.
TEST_F(VendorToolsContract, MissingReadMeIsAFailedCall) {
    const fs::path install = host.install_quartus("quartus", "Quartus II Version 9.1 Build 222");
    fs::remove(install / "readme.txt");
    try {
        com::Call<bool>(Driver().get(), kVendorToolsUpToDate);
        FAIL() << "the call should fail";
    } catch (const com::DispatchError& e) {
        EXPECT_EQ(e.status(), com::DISP_E_EXCEPTION);
        EXPECT_EQ(e.scode(), static_cast<com::HRESULT>(0x8000FFFF));
    }
}

TEST_F(VendorToolsContract, WithoutManagerToolsAreNotPresent) {
    host.install_quartus("quartus", "Quartus II Version 9.1 Build 222");
    hostkit::VendorToolManager::instance().set_available(false);
    EXPECT_FALSE(com::Call<bool>(Driver().get(), kVendorToolsPresent));
    EXPECT_EQ(com::Call<std::string>(Driver().get(), kVendorToolsDescriptor), "Altera Quartus II");
}

} // namespace
