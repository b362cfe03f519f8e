// The host device object (ITarsenDevice) and the JTAG device object (IJTagDevice) as a driver and the
// viewer call them.
#include "fake_entity.h"
#include "test_support.h"

#include "hostkit/journal.h"
#include "hostkit/jtag/host_device.h"
#include "hostkit/jtag/jtag_device.h"

using namespace hostjtag_test;
using com::Call;
using com::DispatchPtr;

namespace {

// Each test gets a new FakeDriver and a HostDevice on the fixture's channel with index 1. The
// journal is cleared after both are built, so only lines written during the test itself are
// compared.
class Devices : public ChannelFixture {
protected:
    Devices() {
        driver = hostkit::make_object<FakeDriver>();
        host = hostkit::make_object<hostkit::HostDevice>(channel, 1, DispatchPtr(driver.get()));
        hostkit::Journal::instance().clear();
    }
    // A raw IDispatch pointer, so Call can address the host device's members by number.
    com::IDispatch* h() { return host.get(); }
    com::ComPtr<FakeDriver> driver;
    com::ComPtr<hostkit::HostDevice> host;
};

TEST_F(Devices, HostDeviceTellsTheDriverWhereItsDeviceSits) {
    // The test expects the index given to the constructor.
    EXPECT_EQ(Call<int32_t>(h(), 0x7AF4D), 1);
    const DispatchPtr ch = Call<DispatchPtr>(h(), 0x7AF4E);
    EXPECT_EQ(ch.get(), static_cast<com::IDispatch*>(channel.get()));
    EXPECT_EQ(Call<DispatchPtr>(h(), 0x7AF53).get(), static_cast<com::IDispatch*>(driver.get()));
    EXPECT_FALSE(Call<DispatchPtr>(h(), 0x7AF6D, int32_t{0})); // no processor registers
}

TEST_F(Devices, ResetStateAndProgramAreHandedToTheDriver) {
    EXPECT_TRUE(Call<bool>(h(), 0x7AF54));
    EXPECT_EQ(driver->resets, 1);
    // Turning reset_answer to false shows that the host passes on the driver's answer rather than
    // a fixed true.
    driver->reset_answer = false;
    EXPECT_FALSE(Call<bool>(h(), 0x7AF54));
    EXPECT_EQ(Call<int32_t>(h(), 0x7AF55), 2);
    // Changing the driver's state shows that the value is read anew on each call.
    driver->state = 1;
    EXPECT_EQ(Call<int32_t>(h(), 0x7AF55), 1);
    EXPECT_EQ(Call<int32_t>(h(), 0x7AF56, std::string("/tmp/design.rbf")), 80);
    EXPECT_EQ(driver->programmed, std::vector<std::string>{"/tmp/design.rbf"});
}

TEST_F(Devices, DeviceInformationComesFromTheDriver) {
    EXPECT_EQ(Call<std::string>(h(), 0x7AE54), "EP2AGX45CU17C4");
    EXPECT_EQ(Call<std::string>(h(), 0x7AE55), "Altera Arria2GX EP2AGX45CU17C4");
    EXPECT_EQ(Call<std::string>(h(), 0x7AE56), "Arria2GX");
    EXPECT_EQ(Call<std::string>(h(), 0x7AE58), "Altera Arria II GX.IntLib");
    EXPECT_EQ(Call<std::string>(h(), 0x7AE6F), "Altera");
    EXPECT_EQ(Call<std::string>(h(), 0x7AE74), "");
}

TEST_F(Devices, RegisterTrafficIsRecordedAndReadsAnswerTheLastWrite) {
    Call(h(), 0x7AF7B);
    EXPECT_EQ(host->access_depth(), 1);
    Call(h(), 0x7AF73, int32_t{64}, int32_t{8}, int32_t{0x1F4});
    EXPECT_EQ(Call<int32_t>(h(), 0x7AF72, int32_t{64}, int32_t{8}), 0xF4); // width 8 keeps the low byte
    EXPECT_EQ(Call<int32_t>(h(), 0x7AF72, int32_t{65}, int32_t{8}), 0);
    Call(h(), 0x7AF7C);
    EXPECT_EQ(host->access_depth(), 0);
    // The journal shows the values in decimal: 0x1F4 written is 500, and the 0xF4 read back is
    // 244. Address 65, never written, reads 0.
    EXPECT_EQ(hostkit::Journal::instance().lines("register"),
              (std::vector<std::string>{"begin device access", "write 64/8 = 500", "read 64/8 -> 244",
                                        "read 65/8 -> 0", "end device access"}));
    // A width of 0 is refused with a DispatchError.
    EXPECT_THROW(Call<int32_t>(h(), 0x7AF72, int32_t{64}, int32_t{0}), com::DispatchError);
}

TEST_F(Devices, WithoutADriverDeviceOperationsFailAndTextsAreEmpty) {
    // Index 0 and an empty driver. Device operations throw, while text queries answer with an
    // empty string.
    auto bare = hostkit::make_object<hostkit::HostDevice>(channel, 0, DispatchPtr());
    EXPECT_THROW(Call<bool>(bare.get(), 0x7AF54), com::DispatchError);
    EXPECT_THROW(Call<int32_t>(bare.get(), 0x7AF55), com::DispatchError);
    EXPECT_EQ(Call<std::string>(bare.get(), 0x7AE54), "");
}

TEST_F(Devices, JtagDeviceAnswersFromTheAttachedDriver) {
    auto entity = six_cell_entity();
    driver->entity = DispatchPtr(entity.get());
    hostkit::JtagDevice* dev = channel->device(0);
    com::IDispatch* d = dev;
    // Nothing attached yet.
    EXPECT_FALSE(Call<DispatchPtr>(d, 0x7AEFE));
    EXPECT_FALSE(Call<DispatchPtr>(d, 0x7AEFF));
    // Without a driver, the name falls back to the device's ID code in hex. Device 1 has no
    // IDCODE, so it gets the other text.
    EXPECT_EQ(Call<std::string>(d, 0x7AF06), "Unknown device 0x025120DD");
    EXPECT_EQ(Call<std::string>(channel->device(1), 0x7AF06), "Unknown device without IDCODE");

    // After attaching, the entity comes from the driver's GetBSDLEntity, and the name is the one
    // passed here.
    dev->attach_driver(DispatchPtr(driver.get()), "EP2AGX45CU17C4");
    EXPECT_EQ(Call<DispatchPtr>(d, 0x7AEFE).get(), static_cast<com::IDispatch*>(entity.get()));
    EXPECT_EQ(Call<DispatchPtr>(d, 0x7AEFF).get(), static_cast<com::IDispatch*>(driver.get()));
    EXPECT_EQ(Call<int32_t>(d, 0x7AF00), 0);
    EXPECT_EQ(Call<int32_t>(channel->device(2), 0x7AF04), 2);
    EXPECT_EQ(Call<std::string>(d, 0x7AF06), "EP2AGX45CU17C4");
    dev->attach_driver({}, {});
}

} // namespace
