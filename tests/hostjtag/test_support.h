// Shared fixtures of the host kit's JTAG tests: a three-device chain with mixed instruction lengths
// (10, 4 and 8 bits; the middle one without IDCODE) behind a channel, reached through dispatch.
#pragma once

#include "hostkit/jtag/jtag_channel.h"
#include "platform/dispatch_call.h"
#include "test_chain.h"

#include <gtest/gtest.h>

namespace hostjtag_test {

// The capture pattern 0b0101010101 keeps bit 0 set and bit 1 clear, as the spec field's rule asks,
// and the 24-bit boundary register makes SAMPLE capture something.
inline TestDeviceSpec arria_like() {
    TestDeviceSpec s;
    s.ir_length = 10;
    s.ir_capture = 0b0101010101;
    s.idcode = 0x025120DDu;
    s.idcode_opcode = 6;
    s.user_opcode = 7;
    s.user_length = 32;
    s.sample_opcode = 5;
    s.boundary_length = 24;
    return s;
}

// Without an IDCODE this device comes out of reset selecting its one-bit register, so discovery
// sees a single 0 there and layout_of reports its code as 0.
inline TestDeviceSpec plain4() {
    TestDeviceSpec s;
    s.ir_length = 4;
    s.ir_capture = 0b0001;
    s.idcode.reset();
    s.user_opcode = 0b0011;
    s.user_length = 8;
    s.sample_opcode = 0b0101;
    s.boundary_length = 6;
    return s;
}

inline TestDeviceSpec other8() {
    TestDeviceSpec s;
    s.ir_length = 8;
    s.ir_capture = 0b00000001;
    s.idcode = 0x149511C3u;
    s.idcode_opcode = 0x02;
    s.user_opcode = 0x03;
    s.user_length = 12;
    s.sample_opcode = 0x05;
    s.boundary_length = 10;
    return s;
}

// Pairs each device's IDCODE, or 0 when it has none, with its instruction length, in chain order
// from the TDI end; this is what set_layout takes without running discovery.
inline std::vector<hostkit::ChainDevice> layout_of(TestChain& chain) {
    std::vector<hostkit::ChainDevice> layout;
    for (TestDevice& d : chain.devices())
        layout.push_back({d.spec().idcode.value_or(0), d.spec().ir_length});
    return layout;
}

inline std::vector<uint8_t> bits_of(uint64_t value, int count) {
    // Least significant bit first, e.g. bits_of(6, 3) gives {0, 1, 1}.
    std::vector<uint8_t> bits(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        bits[static_cast<size_t>(i)] = (value >> i) & 1u;
    return bits;
}

// A channel over a TestChain, laid out as the chain is, called through its dispatch interface.
class ChannelFixture : public ::testing::Test {
protected:
    explicit ChannelFixture(std::vector<TestDeviceSpec> specs = {arria_like(), plain4(), other8()})
        : chain(std::move(specs)) {
        // The raw pointer is kept before ownership moves into the channel, so tests can still read
        // the cable's write and flush counters; it stays valid as long as the channel holds the
        // cable.
        auto owned = std::make_unique<TestCable>(chain);
        cable = owned.get();
        channel = hostkit::make_object<hostkit::JtagChannel>(std::move(owned));
        channel->set_layout(layout_of(chain));
    }
    com::IDispatch* dispatch() { return channel.get(); }
    // R defaults to void, so members without a result can be called as call(kReset).
    template <class R = void, class... A> R call(com::DISPID id, const A&... args) {
        return com::Call<R>(dispatch(), id, args...);
    }
    TestDevice& device(int i) { return chain.devices()[static_cast<size_t>(i)]; }
    // Every simulated controller agrees with the channel's idea of the state.
    void expect_state(hostkit::TapState s) {
        EXPECT_EQ(channel->tap_state(), s) << hostkit::tap_state_name(channel->tap_state());
        for (TestDevice& d : chain.devices())
            EXPECT_EQ(d.state(), s) << hostkit::tap_state_name(d.state());
    }

    TestChain chain;
    TestCable* cable = nullptr;
    com::ComPtr<hostkit::JtagChannel> channel;
};

// Channel member identifiers.
enum : com::DISPID {
    kOpen = 0x7AE81,
    kClose = 0x7AE82,
    kGetDeviceCount = 0x7AF1A,
    kGetDevice = 0x7AF1B,
    kReset = 0x7AF1D,
    kShiftChainBits = 0x7AF23,
    kShiftDR = 0x7AF24,
    kShiftDRCapture = 0x7AF25,
    kShiftDRString = 0x7AF27,
    kScanDR = 0x7AF2F,
    kScanIR = 0x7AF31,
    kTransitionState = 0x7AF35,
    kGotoState = 0x7AF36,
    kParkInState = 0x7AF37,
    kClock = 0x7AF38,
    kGetPort = 0x7AF3B,
};

} // namespace hostjtag_test
