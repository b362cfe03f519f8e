// Finding the chain: ID codes after reset and the instruction length of every device.
#include "test_support.h"

#include "hostkit/jtag/chain_discovery.h"

using namespace hostjtag_test;
using namespace hostkit;

namespace {

std::vector<uint8_t> bits(const std::string& text) {
    std::vector<uint8_t> v;
    for (char c : text)
        v.push_back(c == '1');
    return v;
}

class Discovery : public ChannelFixture {};

TEST_F(Discovery, FindsIdcodesBypassOnlyDevicesAndMixedInstructionLengths) {
    auto known = [](uint32_t id) -> std::optional<int> {
        if (id == 0x025120DDu) return 10; // what the plug-in says of its variant
        return std::nullopt;
    };
    const std::vector<ChainDevice> found = discover_chain(channel->tap(), known);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].idcode, 0x025120DDu);
    EXPECT_EQ(found[1].idcode, 0u); // no IDCODE: a BYPASS bit after reset
    EXPECT_EQ(found[2].idcode, 0x149511C3u);
    EXPECT_EQ(found[0].ir_length, 10);
    EXPECT_EQ(found[1].ir_length, 4);
    EXPECT_EQ(found[2].ir_length, 8);
    // Discovery leaves every device reset, holding its reset instruction.
    expect_state(TapState::Reset);
    EXPECT_EQ(device(0).instruction(), 6u);
    EXPECT_EQ(device(2).instruction(), 2u);
}

TEST_F(Discovery, TheInstructionCaptureComesNearestTdoFirst) {
    const std::vector<uint8_t> capture = capture_instruction_chain(channel->tap());
    // Device 2 (8 bits), device 1 (4 bits), device 0 (10 bits), each least significant bit first.
    EXPECT_EQ(bits_text(capture), "10000000"
                                  "1000"
                                  "1010101010");
}

TEST(SplitInstructionLengths, Cases) {
    struct Case {
        const char* capture; // nearest TDO first
        std::vector<std::optional<int>> known;
        std::vector<int> expected; // empty: no split fits
    };
    const Case cases[] = {
        // Unknown devices whose captures are 0...01 split at every leading 1.
        {"10000000"
         "1000"
         "1000000000",
         {std::nullopt, std::nullopt, std::nullopt},
         {10, 4, 8}},
        // A capture with more ones needs the known length of its device; one unknown device among
        // known ones takes what is left.
        {"10001000"
         "1000"
         "1010101010",
         {10, std::nullopt, 8},
         {10, 4, 8}},
        {"10001000"
         "1000"
         "1010101010",
         {10, 4, std::nullopt},
         {10, 4, 8}},
        // Two unknown devices with extra ones in their captures: the first split that fits is taken
        // (here not the real one), which is why the plug-in's lengths are asked first.
        {"10001000"
         "1000"
         "1010101010",
         {10, std::nullopt, std::nullopt},
         {10, 8, 4}},
        {"10", {std::nullopt}, {2}},
        {"1011", {std::nullopt}, {4}},
        // Known lengths that do not add up, and captures without the 1149.1 "01" ending.
        {"1000"
         "1000",
         {5, std::nullopt},
         {}},
        {"0100", {std::nullopt}, {}},
        {"11", {std::nullopt}, {}},
        {"100", {std::nullopt, std::nullopt}, {}},
    };
    for (const Case& c : cases) {
        if (c.expected.empty()) {
            EXPECT_THROW(split_instruction_lengths(bits(c.capture), c.known), std::runtime_error)
                << c.capture;
        } else {
            EXPECT_EQ(split_instruction_lengths(bits(c.capture), c.known), c.expected) << c.capture;
        }
    }
}

TEST(SplitInstructionLengths, ACaptureThatCannotSplitIsRefusedWithoutSearchingEveryWay) {
    // Forty unknown devices over "10" repeated, and the device nearest TDI known to be 7 bits: no
    // split exists, and there are astronomically many ways to try.
    std::string capture;
    for (int i = 0; i < 300; ++i)
        capture += "10";
    std::vector<std::optional<int>> known(41, std::nullopt);
    known[0] = 7;
    EXPECT_THROW(split_instruction_lengths(bits(capture), known), std::runtime_error);
}

TEST(SplitInstructionLengths, AnEmptyChainHasNoInstructionBits) {
    EXPECT_TRUE(split_instruction_lengths({}, {}).empty());
    EXPECT_THROW(split_instruction_lengths(bits("10"), {}), std::runtime_error);
}

TEST(ChainDiscovery, AnEmptyChainHasNoDevices) {
    TestChain chain({});
    TapController tap(std::make_unique<TestCable>(chain));
    EXPECT_TRUE(discover_chain(tap, [](uint32_t) { return std::optional<int>(); }).empty());
}

// TDO held low by a broken cable: the ID scan would see endless BYPASS bits.
class StuckLowCable : public Cable {
public:
    std::string name() const override { return "stuck"; }
    void write(bool, bool, bool) override {}
    void sample() override { ++samples_; }
    void collect(std::vector<uint8_t>& out) override {
        out.insert(out.end(), samples_, 0);
        samples_ = 0;
    }
    void flush() override {}

private:
    size_t samples_ = 0;
};

TEST(ChainDiscovery, TdoStuckLowIsAnErrorNotAnEndlessChain) {
    TapController tap(std::make_unique<StuckLowCable>());
    EXPECT_THROW(scan_idcodes(tap, 8), std::runtime_error);
    EXPECT_THROW(capture_instruction_chain(tap, 64), std::runtime_error);
}

} // namespace
