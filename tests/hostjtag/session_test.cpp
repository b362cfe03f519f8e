// The host's JTAG setup with the real plug-in, loaded as a host loads it, on the simulated hardware: in
// process and through `jtagsim serve` over remote_bitbang.
#include "jtagsim_process.h"

#include "hostkit/jtag/jtag_session.h"
#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"

#include <gtest/gtest.h>

using namespace hostkit;
using com::Call;
using com::DispatchPtr;

namespace {

class Session : public ::testing::Test {
protected:
    static void SetUpTestSuite() { plugin = new Plugin(TARSEN_PLUGIN_PATH); }
    static void TearDownTestSuite() {
        delete plugin;
        plugin = nullptr;
    }
    static Plugin* plugin;
};
Plugin* Session::plugin = nullptr;

TEST_F(Session, WithoutCableOrChainItIsOneSimulatedEP2AGX45CU17C4) {
    JtagSession s(*plugin, "", "");
    ASSERT_EQ(s.chain().size(), 1u);
    const ChainPosition& p = s.chain()[0];
    EXPECT_EQ(p.device.idcode, 0x025120DDu);
    EXPECT_EQ(p.device.ir_length, 10);
    ASSERT_NE(p.variant, nullptr);
    EXPECT_EQ(p.variant->name, "EP2AGX45CU17C4");
    EXPECT_GT(p.candidates.size(), 1u); // other packages and grades share the ID code
    EXPECT_EQ(s.channel().tap().cable().name(), "sim");
}

TEST_F(Session, TheDriverIsPlacedOnItsHostDeviceAndTakenOffAtTheEnd) {
    DispatchPtr driver;
    {
        JtagSession s(*plugin, "sim", "EP2AGX45CU17C4");
        driver = s.chain()[0].driver;
        const DispatchPtr device = Call<DispatchPtr>(driver.get(), 0x7AFC9); // GetTarsenDevice
        EXPECT_EQ(device.get(), static_cast<com::IDispatch*>(s.host_device(0)));
        // The device object leads back to the channel and the position.
        EXPECT_EQ(Call<int32_t>(device.get(), 0x7AF4D), 0);
        EXPECT_EQ(Call<DispatchPtr>(device.get(), 0x7AF4E).get(), static_cast<com::IDispatch*>(&s.channel()));
        EXPECT_EQ(Call<std::string>(device.get(), 0x7AE54), "EP2AGX45CU17C4");
        // The JTAG device object of the position answers from the same driver.
        const DispatchPtr jtag = Call<DispatchPtr>(&s.channel(), 0x7AF1B, int32_t{0});
        EXPECT_EQ(Call<DispatchPtr>(jtag.get(), 0x7AEFF).get(), driver.get());
        EXPECT_EQ(Call<std::string>(jtag.get(), 0x7AF06), "EP2AGX45CU17C4");
    }
    EXPECT_FALSE(Call<DispatchPtr>(driver.get(), 0x7AFC9));
}

TEST_F(Session, AMixedChainGetsItsVariantsFromTheIdCodesAndTheNames) {
    JtagSession s(*plugin, "sim", "EP2AGX95EF29C5,XC6SLX9,NOID_IR8,EP2AGX260FF35I3,ARM_DAP");
    const auto& chain = s.chain();
    ASSERT_EQ(chain.size(), 5u);
    const uint32_t ids[] = {0x025130DDu, 0x24001093u, 0u, 0x025040DDu, 0x4BA00477u};
    const int lengths[] = {10, 6, 8, 10, 4};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(chain[i].device.idcode, ids[i]) << i;
        EXPECT_EQ(chain[i].device.ir_length, lengths[i]) << i;
    }
    ASSERT_NE(chain[0].variant, nullptr);
    EXPECT_EQ(chain[0].variant->name, "EP2AGX95EF29C5");
    EXPECT_EQ(chain[1].variant, nullptr); // another maker's part
    EXPECT_EQ(chain[2].variant, nullptr);
    ASSERT_NE(chain[3].variant, nullptr);
    EXPECT_EQ(chain[3].variant->name, "EP2AGX260FF35I3");
    EXPECT_EQ(s.host_device(1), nullptr);
    ASSERT_NE(s.host_device(3), nullptr);
    EXPECT_EQ(Call<int32_t>(s.host_device(3), 0x7AF4D), 3);
}

TEST_F(Session, APackageNameNarrowsTheChoiceButDoesNotPickAGrade) {
    JtagSession s(*plugin, "sim", "EP2AGX45CU17");
    const ChainPosition& p = s.chain()[0];
    EXPECT_EQ(p.variant, nullptr);
    ASSERT_GT(p.candidates.size(), 1u);
    for (const Variant* v : p.candidates)
        EXPECT_EQ(v->name.substr(0, 12), "EP2AGX45CU17");
}

TEST_F(Session, NamesThatContradictTheChainAreErrors) {
    hostjtag_test::JtagsimServer server("EP2AGX45CU17C4");
    // The remote chain holds an EP2AGX45; naming an EP2AGX95 there is a mistake, and so is a name the
    // plug-in does not know for a device it does know, and naming more devices than there are.
    EXPECT_THROW(JtagSession(*plugin, server.address(), "EP2AGX95EF29C5"), std::runtime_error);
    EXPECT_THROW(JtagSession(*plugin, server.address(), "EP2AGX45XX99"), std::runtime_error);
    EXPECT_THROW(JtagSession(*plugin, server.address(), "EP2AGX45CU17C4,EP2AGX45CU17C4"), std::runtime_error);
}

TEST_F(Session, OverRemoteBitbangTheSameChainAndTheUserNamesTheVariant) {
    hostjtag_test::JtagsimServer server("EP2AGX45CU17C4,XC6SLX9,EP2AGX125EF35C4");
    {
        JtagSession unnamed(*plugin, server.address(), "");
        const auto& chain = unnamed.chain();
        ASSERT_EQ(chain.size(), 3u);
        EXPECT_EQ(chain[0].device.idcode, 0x025120DDu);
        EXPECT_EQ(chain[1].device.ir_length, 6);
        EXPECT_EQ(chain[2].device.idcode, 0x025030DDu);
        // Several variants share each Arria ID code: without a name none is attached.
        EXPECT_EQ(chain[0].variant, nullptr);
        EXPECT_GT(chain[0].candidates.size(), 1u);
    }
    JtagSession named(*plugin, server.address(), "EP2AGX45CU17I5,,EP2AGX125EF35C4");
    ASSERT_NE(named.chain()[0].variant, nullptr);
    EXPECT_EQ(named.chain()[0].variant->name, "EP2AGX45CU17I5");
    EXPECT_EQ(named.chain()[1].variant, nullptr);
    EXPECT_EQ(named.chain()[2].variant->name, "EP2AGX125EF35C4");
    // The channel members work over the connection: IDCODE of the last device after reset.
    com::IDispatch* ch = &named.channel();
    Call(ch, 0x7AF1D);
    EXPECT_EQ(static_cast<uint32_t>(Call<int32_t>(ch, 0x7AF2F, int32_t{0}, int32_t{32}, int32_t{2})),
              0x025030DDu);
}

TEST_F(Session, HostDeviceHandsStateAndResetToTheDriver) {
    JtagSession s(*plugin, "sim", "");
    com::IDispatch* device = s.host_device(0);
    com::IDispatch* driver = s.chain()[0].driver.get();
    EXPECT_EQ(Call<int32_t>(device, 0x7AF55), Call<int32_t>(driver, 0x7AFEB));
    EXPECT_EQ(Call<bool>(device, 0x7AF54), Call<bool>(driver, 0x7AFEA));
}

TEST_F(Session, ASimulatedChainThatCannotBeBuiltIsACableError) {
    EXPECT_THROW(JtagSession(*plugin, "sim", "NOSUCHPART"), CableError);
}

} // namespace
