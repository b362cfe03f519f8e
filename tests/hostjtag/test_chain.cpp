/*
 * Simulates a JTAG chain bit by bit. TestChain::set_pins turns pin levels into clock edges. On
 * each rising TCK edge every TestDevice samples TDI and acts on its current TAP state before
 * moving on. On each falling edge devices drive TDO and latch instructions or USER data. Every
 * register is a vector of bits whose front element is the one nearest TDO: shifting drops the
 * front and appends TDI at the back, and the chain's TDO is the last device's TDO.
 */
#include "test_chain.h"

namespace hostjtag_test {

// The data shift stage starts as one zero bit, and reset_logic picks the first instruction.
TestDevice::TestDevice(TestDeviceSpec spec)
    : spec_(spec), ir_(static_cast<size_t>(spec.ir_length), 0), dr_(1, 0) {
    user.assign(static_cast<size_t>(spec.user_length), 0);
    pins.assign(static_cast<size_t>(spec.boundary_length), 0);
    reset_logic();
}

void TestDevice::reset_logic() {
    // With an IDCODE the reset instruction is the IDCODE opcode; without one it is all ones, e.g.
    // ir_length 4 gives 0xF, which matches none of the default opcodes, so a capture then selects
    // the one-bit register.
    instruction_ = spec_.idcode ? spec_.idcode_opcode : (1u << spec_.ir_length) - 1u;
}

// The action belongs to the state the controller is in when the edge arrives, and the state
// advances only at the end: a capture therefore happens on the edge that leaves Capture, and a
// shift happens on each edge spent in Shift.
void TestDevice::rising(bool tms, bool tdi) {
    switch (state_) {
    case TapState::DrCapture:
        if (instruction_ == spec_.idcode_opcode && spec_.idcode) {
            dr_.assign(32, 0);
            // IDCODE goes in least significant bit first, so bit 0 leaves on TDO first.
            for (int i = 0; i < 32; ++i)
                dr_[static_cast<size_t>(i)] = (*spec_.idcode >> i) & 1u;
        } else if (instruction_ == spec_.user_opcode) {
            dr_ = user;
        } else if (instruction_ == spec_.sample_opcode && !pins.empty()) {
            dr_ = pins;
        } else {
            dr_.assign(1, 0);
        }
        break;
    case TapState::DrShift:
        // After n shifts of an n-bit register every old bit has left through TDO, and the register
        // holds the n TDI bits in arrival order.
        dr_.erase(dr_.begin());
        dr_.push_back(tdi ? 1 : 0);
        break;
    case TapState::IrCapture:
        for (int i = 0; i < spec_.ir_length; ++i)
            ir_[static_cast<size_t>(i)] = (spec_.ir_capture >> i) & 1u;
        break;
    case TapState::IrShift:
        ir_.erase(ir_.begin());
        ir_.push_back(tdi ? 1 : 0);
        break;
    default:
        break;
    }
    state_ = hostkit::tap_next(state_, tms);
}

void TestDevice::falling() {
    switch (state_) {
    case TapState::DrShift:
        // TDO changes on the falling edge, so the next device reads the settled value at the
        // following rising edge.
        tdo_ = dr_.front() != 0;
        break;
    case TapState::IrShift:
        tdo_ = ir_.front() != 0;
        break;
    case TapState::DrUpdate:
        // The USER register takes the shifted bits only while USER is the selected instruction;
        // other registers are discarded at Update-DR.
        if (instruction_ == spec_.user_opcode) user = dr_;
        break;
    case TapState::IrUpdate: {
        uint32_t v = 0;
        // ir_[0] becomes bit 0 of the instruction, e.g. shifted bits 0,1,1,0 give 6.
        for (int i = 0; i < spec_.ir_length; ++i)
            v |= static_cast<uint32_t>(ir_[static_cast<size_t>(i)]) << i;
        instruction_ = v;
        loaded.push_back(v);
        break;
    }
    case TapState::Reset:
        reset_logic();
        break;
    default:
        break;
    }
    if (state_ != TapState::DrShift && state_ != TapState::IrShift) tdo_ = true; // floats high
}

TestChain::TestChain(std::vector<TestDeviceSpec> specs) {
    for (const TestDeviceSpec& s : specs)
        devices_.emplace_back(s);
}

void TestChain::set_pins(bool tck, bool tms, bool tdi) {
    last_tdi_ = tdi;
    // Only a low-to-high change counts as a rising edge, so writing TCK high twice clocks once;
    // tck_ starts low, so the first high write is an edge.
    if (tck && !tck_) {
        ++rising_edges_;
        tdi_at_edges.push_back(tdi ? 1 : 0);
        // Every device samples its TDI (the previous device's TDO) before any of them moves.
        std::vector<uint8_t> inputs(devices_.size());
        for (size_t i = 0; i < devices_.size(); ++i)
            inputs[i] = i == 0 ? tdi : devices_[i - 1].tdo();
        for (size_t i = 0; i < devices_.size(); ++i)
            devices_[i].rising(tms, inputs[i] != 0);
    } else if (!tck && tck_) {
        for (TestDevice& d : devices_)
            d.falling();
    }
    tck_ = tck;
}

} // namespace hostjtag_test
