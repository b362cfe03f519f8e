// A small, exact JTAG chain for the host kit's tests: 1149.1 TAP controllers with an instruction
// register of any length and capture pattern, IDCODE (or none), BYPASS, a read-back USER register of
// any length and a boundary register whose SAMPLE capture the test sets. Devices are chained TDI of
// device 0 first, as on a board.
#pragma once

#include "hostkit/jtag/cable.h"
#include "hostkit/jtag/tap_state.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hostjtag_test {

using hostkit::TapState;

struct TestDeviceSpec {
    int ir_length = 4;
    uint32_t ir_capture = 0b0001; // bit 0 must be 1 and bit 1 0
    std::optional<uint32_t> idcode;
    uint32_t idcode_opcode = 0b0010;
    uint32_t user_opcode = 0b0011; // selects the USER register
    int user_length = 8;
    uint32_t sample_opcode = 0b0101; // selects the boundary register
    int boundary_length = 0;
};

class TestDevice {
public:
    explicit TestDevice(TestDeviceSpec spec);

    const TestDeviceSpec& spec() const { return spec_; }
    TapState state() const { return state_; }
    uint32_t instruction() const { return instruction_; }
    bool tdo() const { return tdo_; }
    // Contents of the USER register (bit 0 nearest TDO) and what SAMPLE captures.
    std::vector<uint8_t> user;
    std::vector<uint8_t> pins;
    // Every instruction latched at Update-IR, in order.
    std::vector<uint32_t> loaded;

    void rising(bool tms, bool tdi);
    void falling();

private:
    void reset_logic();

    TestDeviceSpec spec_;
    TapState state_ = TapState::Reset;
    uint32_t instruction_ = 0;
    std::vector<uint8_t> ir_;
    std::vector<uint8_t> dr_; // the shift stage of the selected data register
    std::vector<uint8_t> bypass_{0};
    bool tdo_ = true;
};

class TestChain {
public:
    explicit TestChain(std::vector<TestDeviceSpec> specs);
    std::vector<TestDevice>& devices() { return devices_; }
    void set_pins(bool tck, bool tms, bool tdi);
    bool tdo() const { return devices_.empty() ? last_tdi_ : devices_.back().tdo(); }
    uint64_t rising_edges() const { return rising_edges_; }
    // TDI as sampled at each rising edge, in order (what the chain received).
    std::vector<uint8_t> tdi_at_edges;

private:
    std::vector<TestDevice> devices_;
    bool tck_ = false;
    bool last_tdi_ = true;
    uint64_t rising_edges_ = 0;
};

// A cable straight onto a TestChain (no batching).
class TestCable : public hostkit::Cable {
public:
    explicit TestCable(TestChain& chain) : chain_(chain) {}
    std::string name() const override { return "test"; }
    void write(bool tck, bool tms, bool tdi) override {
        ++writes;
        chain_.set_pins(tck, tms, tdi);
    }
    void sample() override { samples_.push_back(chain_.tdo() ? 1 : 0); }
    void collect(std::vector<uint8_t>& out) override {
        out.insert(out.end(), samples_.begin(), samples_.end());
        samples_.clear();
    }
    void flush() override { ++flushes; }
    uint64_t writes = 0;
    uint64_t flushes = 0;

private:
    TestChain& chain_;
    std::vector<uint8_t> samples_;
};

} // namespace hostjtag_test
