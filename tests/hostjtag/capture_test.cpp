// Live pin states: the JTAG device object's capture (7AF0E) scans SAMPLE and writes 0, 1 or 2 into the
// entity's cells and pins.
#include "fake_entity.h"
#include "test_support.h"

#include "hostkit/jtag/jtag_device.h"

using namespace hostjtag_test;
using hostkit::TapState;

namespace {

constexpr com::DISPID kCapture = 0x7AF0E;
constexpr com::DISPID kRefresh = 0x7AF14;

class Capture : public ChannelFixture {
protected:
    // Target: the 4-bit device in the middle of the chain, whose boundary register has six cells.
    com::IDispatch* target() { return channel->device(1); }
    bool capture(com::IDispatch* entity) { return com::Call<bool>(target(), kCapture, entity); }
    std::vector<int32_t> cell_values(FakeEntity& e) {
        std::vector<int32_t> v;
        for (auto& c : e.cells)
            v.push_back(c->value);
        return v;
    }
    std::vector<int32_t> pin_values(FakeEntity& e) {
        std::vector<int32_t> v;
        for (auto& p : e.pins)
            v.push_back(p->value);
        return v;
    }
};

TEST_F(Capture, WritesEachCellsLevelAndEachPinsLevelFromItsInputCell) {
    auto entity = six_cell_entity();
    device(1).pins = {1, 0, 0, 1, 1, 0};
    EXPECT_TRUE(capture(entity.get()));
    EXPECT_EQ(cell_values(*entity.get()), (std::vector<int32_t>{1, 0, 0, 1, 1, 0}));
    // A reads its input cell 0 (not its output cell 2), B its only (output) cell, C its bidirectional
    // cell; D has no cell and is left alone.
    EXPECT_EQ(pin_values(*entity.get()), (std::vector<int32_t>{1, 1, 0, -7}));
    // The scan used SAMPLE on the target only and left the chain in Run-Test/Idle, bracket closed.
    EXPECT_EQ(device(1).instruction(), 0b0101u);
    EXPECT_EQ(device(0).instruction(), 0x3FFu);
    EXPECT_EQ(device(2).instruction(), 0xFFu);
    expect_state(TapState::Idle);
    EXPECT_EQ(channel->open_depth(), 0);
}

TEST_F(Capture, ALevelThatChangedSinceTheLastCaptureReadsTwo) {
    auto entity = six_cell_entity();
    device(1).pins = {1, 0, 0, 1, 1, 0};
    ASSERT_TRUE(capture(entity.get()));
    device(1).pins[0] = 0;
    ASSERT_TRUE(capture(entity.get()));
    EXPECT_EQ(cell_values(*entity.get()), (std::vector<int32_t>{2, 0, 0, 1, 1, 0}));
    EXPECT_EQ(pin_values(*entity.get()), (std::vector<int32_t>{2, 1, 0, -7}));
    // Steady again: the level itself.
    ASSERT_TRUE(capture(entity.get()));
    EXPECT_EQ(cell_values(*entity.get())[0], 0);
    EXPECT_EQ(pin_values(*entity.get())[0], 0);
}

TEST_F(Capture, RefreshForgetsThePreviousLevels) {
    auto entity = six_cell_entity();
    device(1).pins = {1, 0, 0, 1, 1, 0};
    ASSERT_TRUE(capture(entity.get()));
    com::Call(target(), kRefresh);
    device(1).pins[3] = 0;
    ASSERT_TRUE(capture(entity.get()));
    EXPECT_EQ(entity->cells[3]->value, 0);
    EXPECT_EQ(entity->pins[1]->value, 0);
}

TEST_F(Capture, FindsSampleInTheOpcodeListWhenTheEntityDoesNotGiveIt) {
    auto entity = six_cell_entity(0xFFFFFFFFu);
    entity->opcodes.push_back(hostkit::make_object<FakeOpcode>("BYPASS", "1111"));
    entity->opcodes.push_back(hostkit::make_object<FakeOpcode>("SAMPLE", "0101"));
    device(1).pins = {0, 1, 1, 0, 0, 1};
    EXPECT_TRUE(capture(entity.get()));
    EXPECT_EQ(cell_values(*entity.get()), (std::vector<int32_t>{0, 1, 1, 0, 0, 1}));
}

TEST_F(Capture, AnswersFalseAndScansNothingWithoutWhatItNeeds) {
    auto no_sample = six_cell_entity(0xFFFFFFFFu);
    auto too_wide = six_cell_entity(0x105); // does not fit a 4-bit instruction register
    const uint64_t edges = chain.rising_edges();
    EXPECT_FALSE(capture(nullptr));
    EXPECT_FALSE(capture(no_sample.get()));
    EXPECT_FALSE(capture(too_wide.get()));
    EXPECT_EQ(chain.rising_edges(), edges);
    EXPECT_EQ(no_sample->cells[0]->writes, 0);
}

TEST_F(Capture, BoundaryLengthZeroFallsBackToTheHighestCell) {
    auto entity = six_cell_entity();
    entity->boundary_length = 0;
    device(1).pins = {0, 0, 0, 0, 0, 1};
    EXPECT_TRUE(capture(entity.get()));
    EXPECT_EQ(entity->cells[5]->value, 1);
}

} // namespace
