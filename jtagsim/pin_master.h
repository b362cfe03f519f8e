// A small JTAG master over a chain's pins: walks the TAP by TMS paths, scans registers of one device
// with the others in BYPASS, and runs the Arria II GX programming sequence. For tests, benchmarks and
// the command line; it reads TDO before each rising edge, as a cable does.
#pragma once

#include "jtagsim/chain.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace jtagsim {

// The pins a master drives: a chain in this process, or a cable to a server.
class PinPort {
public:
    virtual ~PinPort() = default;
    virtual void set_pins(bool tck, bool tms, bool tdi) = 0;
    virtual bool tdo() = 0;
};

class PinMaster {
public:
    // `ir_lengths` from TDI to TDO.
    PinMaster(PinPort& port, std::vector<int> ir_lengths)
        : port_(&port), ir_lengths_(std::move(ir_lengths)) {}
    explicit PinMaster(Chain& chain);

    // One TCK cycle; returns TDO as it was before the rising edge (or false without reading it).
    bool clock(bool tms, bool tdi = false, bool read = true) {
        port_->set_pins(false, tms, tdi);
        bool tdo = read && port_->tdo();
        port_->set_pins(true, tms, tdi);
        return tdo;
    }

    // Test-Logic-Reset, then Run-Test/Idle.
    void reset();

    // From Run-Test/Idle through Shift-xR and back to Run-Test/Idle, over the whole chain; bit 0 of
    // `in` enters first and the first bit out comes back as element 0.
    std::vector<bool> scan_dr(const std::vector<bool>& in) { return scan(in, false); }
    std::vector<bool> scan_ir(const std::vector<bool>& in) { return scan(in, true); }

    // Loads `instruction` into device `index` and BYPASS into all others.
    void load_instruction(size_t index, uint32_t instruction);
    // Scans `length` bits of device `index`'s selected register (the others in BYPASS): `in` goes
    // into it, what it captured comes back.
    std::vector<bool> scan_device_dr(size_t index, const std::vector<bool>& in);

    // The device-level programming sequence: PROGRAM, `preamble` 1 bits in Shift-DR, every byte of
    // `file` least significant bit first, 128 trailing 1 bits, the clocks through the BYPASS bits in
    // front, then STARTUP with 400 clocks in Run-Test/Idle.
    void program(size_t index, std::span<const uint8_t> file, int preamble = 175);

    static std::vector<bool> bits(uint64_t value, size_t count);
    static uint64_t value(const std::vector<bool>& bits, size_t from = 0, size_t count = 64);

private:
    std::vector<bool> scan(const std::vector<bool>& in, bool ir);

    struct ChainPort final : PinPort {
        explicit ChainPort(Chain& c) : chain(c) {}
        void set_pins(bool tck, bool tms, bool tdi) override { chain.set_pins(tck, tms, tdi); }
        bool tdo() override { return chain.tdo(); }
        Chain& chain;
    };
    std::unique_ptr<ChainPort> own_port_;
    PinPort* port_;
    std::vector<int> ir_lengths_;
};

} // namespace jtagsim
