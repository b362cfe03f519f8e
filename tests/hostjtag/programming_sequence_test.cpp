// The channel and its pin-access interface carry the driver's device routines on the simulated Arria II
// GX: the configured check through CHECK_STATUS and ShiftChainBits, a bitstream clocked in bit by bit
// through the pins, start-up, and USERCODE through ScanDR. The sequences are the driver's documented
// ones, written here against the host's objects so the host side is proven before the driver uses it:
// in process, and over remote_bitbang to `jtagsim serve`.
#include "hostkit/jtag/chain_discovery.h"
#include "hostkit/jtag/jtag_channel.h"
#include "hostkit/jtag/remote_bitbang_cable.h"
#include "hostkit/jtag/sim_cable.h"
#include "jtagsim/bitstream.h"
#include "jtagsim_process.h"
#include "platform/dispatch_call.h"
#include "platform/guids.h"
#include "platform/interfaces.h"

#include <gtest/gtest.h>

using com::Call;

namespace {

constexpr const char* kChain = "XC6SLX9,EP2AGX95EF29C5,EP2AGX45CU17C4";

std::unique_ptr<hostkit::Cable> cable_for(bool remote,
                                          std::unique_ptr<hostjtag_test::JtagsimServer>& server) {
    if (!remote) return hostkit::make_sim_cable(kChain);
    server = std::make_unique<hostjtag_test::JtagsimServer>(kChain);
    return std::make_unique<hostkit::RemoteBitbangCable>("127.0.0.1", static_cast<uint16_t>(server->port()));
}

class ProgrammingSequence : public ::testing::TestWithParam<bool> {
protected:
    ProgrammingSequence() {
        // Three devices; the target, an EP2AGX95E, in the middle.
        channel = hostkit::make_object<hostkit::JtagChannel>(cable_for(GetParam(), server));
        auto known = [](uint32_t id) {
            return id == 0x025130DDu || id == 0x025120DDu ? std::optional<int>(10) : std::nullopt;
        };
        channel->set_layout(hostkit::discover_chain(channel->tap(), known));
        ch = channel.get();
        pins = com::DispatchPtr(ch).query<com::IJTagPinAccess>(com::IID_IJTagPinAccess);
    }

    // CHECK_STATUS, then the status bit 3 x (525 - 62) = 1389 bits from the TDO end of the device, plus
    // one BYPASS bit for each device on the TDO side.
    bool configured() {
        Call<bool>(ch, 0x7AE81);
        Call(ch, 0x7AF31, int32_t{4}, kIndex);
        Call(ch, 0x7AF36, int32_t{5});
        const int32_t count = 1389 + Call<int32_t>(ch, 0x7AF1A) - kIndex;
        const std::string bits = Call<std::string>(ch, 0x7AF23, int32_t{1}, count, false);
        Call(ch, 0x7AF36, int32_t{2});
        Call(ch, 0x7AE82);
        return static_cast<int32_t>(bits.size()) >= count && bits[0] == '1';
    }

    uint32_t usercode() {
        Call<bool>(ch, 0x7AE81);
        Call(ch, 0x7AF37, int32_t{2});
        Call(ch, 0x7AF31, int32_t{7}, kIndex);
        const auto value = static_cast<uint32_t>(Call<int32_t>(ch, 0x7AF2F, int32_t{0}, int32_t{32}, kIndex));
        Call(ch, 0x7AE82);
        return value;
    }

    void pin(int tck, int tdi = -1, int tms = -1) {
        if (tck >= 0) pins->SetTCK(tck);
        if (tdi >= 0) pins->SetTDI(tdi);
        if (tms >= 0) pins->SetTMS(tms);
        ASSERT_EQ(pins->Flush(), com::S_OK);
    }

    void program(const std::vector<uint8_t>& file, int cycles) {
        Call<bool>(ch, 0x7AE81);
        Call(ch, 0x7AF1D);
        Call(ch, 0x7AF37, int32_t{2});
        Call(ch, 0x7AF31, int32_t{2}, kIndex); // PROGRAM
        pins->SetTDI(1);
        pins->Flush();
        Call(ch, 0x7AF36, int32_t{5});
        for (int i = 0; i < cycles; ++i) {
            pin(0);
            pin(1);
        }
        pins->SetTDI(0);
        pins->SetTMS(0);
        pin(0);
        for (uint8_t byte : file)
            for (int b = 0; b < 8; ++b) {
                if (kIndex >= 1) pin(0);
                pin(0, (byte >> b) & 1);
                pin(1);
            }
        for (int i = 0; i < 128; ++i) {
            pin(0, 1);
            pin(1);
        }
        if (kIndex == 0) pin(0);
        pin(-1, 0);
        pin(0);
        for (int i = 0; i < kIndex; ++i)
            Call(ch, 0x7AF38, int32_t{0});
        Call(ch, 0x7AF38, int32_t{1});
        Call(ch, 0x7AF36, int32_t{2});
        // Start-up: STARTUP and 400 clocks in Run-Test/Idle.
        Call(ch, 0x7AF31, int32_t{3}, kIndex);
        for (int i = 0; i < 200; ++i) {
            pin(-1, 0);
            Call(ch, 0x7AF38, int32_t{0});
            pin(-1, 1);
            Call(ch, 0x7AF38, int32_t{0});
        }
        Call(ch, 0x7AF37, int32_t{2});
        Call(ch, 0x7AE82);
    }

    static constexpr int32_t kIndex = 1;
    std::unique_ptr<hostjtag_test::JtagsimServer> server;
    com::ComPtr<hostkit::JtagChannel> channel;
    com::IDispatch* ch = nullptr;
    com::ComPtr<com::IJTagPinAccess> pins;
};

TEST_P(ProgrammingSequence, AFreshDeviceIsNotConfiguredAndHasNoUserCode) {
    EXPECT_FALSE(configured());
    EXPECT_EQ(usercode(), 0xFFFFFFFFu);
    EXPECT_EQ(channel->open_depth(), 0);
}

TEST_P(ProgrammingSequence, ABitstreamClockedThroughThePinsConfiguresTheDevice) {
    jtagsim::Bitstream b;
    b.idcode = 0x025130DD;
    b.usercode = 0x1234ABCD;
    program(jtagsim::write_bitstream(b, 4096), 175);
    EXPECT_TRUE(configured());
    EXPECT_EQ(usercode(), 0x1234ABCDu);
}

TEST_P(ProgrammingSequence, ABitstreamForAnotherDeviceLeavesItUnconfigured) {
    jtagsim::Bitstream b;
    b.idcode = 0x025120DD; // an EP2AGX45's
    b.usercode = 0x1234ABCD;
    program(jtagsim::write_bitstream(b, 4096), 175);
    EXPECT_FALSE(configured());
}

INSTANTIATE_TEST_SUITE_P(Cables, ProgrammingSequence, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RemoteBitbang" : "InProcess"; });

} // namespace
