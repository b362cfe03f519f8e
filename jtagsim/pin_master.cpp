/*
 * Drives a chain at the pin level through clock, whose first argument is TMS and whose result is
 * the bit read while shifting. reset and scan both leave the TAP in Run-Test/Idle, which is where
 * scan expects to start. Whole-chain scans are laid out from the IR lengths taken at construction.
 * program loads a device's program instruction, streams the file into its data register, then runs
 * the startup instruction.
 */
#include "jtagsim/pin_master.h"

#include "jtagsim/arria_device.h"

namespace jtagsim {

PinMaster::PinMaster(Chain& chain)
    : own_port_(std::make_unique<ChainPort>(chain)), port_(own_port_.get()), ir_lengths_(chain.ir_lengths()) {
}

void PinMaster::reset() {
    // Five clocks with TMS high reach Test-Logic-Reset from any TAP state; the low one then moves
    // to Run-Test/Idle.
    for (int i = 0; i < 5; ++i)
        clock(true);
    clock(false);
}

// LSB first, and zero past bit 63: bits(5, 4) gives 1, 0, 1, 0.
std::vector<bool> PinMaster::bits(uint64_t value, size_t count) {
    std::vector<bool> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = i < 64 && ((value >> i) & 1);
    return out;
}

uint64_t PinMaster::value(const std::vector<bool>& bits, size_t from, size_t count) {
    uint64_t v = 0;
    for (size_t i = 0; i < count && i < 64 && from + i < bits.size(); ++i)
        if (bits[from + i]) v |= uint64_t{1} << i;
    return v;
}

std::vector<bool> PinMaster::scan(const std::vector<bool>& in, bool ir) {
    clock(true);         // Select-DR-Scan
    if (ir) clock(true); // Select-IR-Scan
    clock(false);        // Capture
    clock(false);        // Shift
    std::vector<bool> out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = clock(i + 1 == in.size(), in[i]); // the last bit moves on to Exit1
    clock(true);                                   // Update
    clock(false);                                  // Run-Test/Idle
    return out;
}

void PinMaster::load_instruction(size_t index, uint32_t instruction) {
    // The first bit shifted ends in the device nearest TDO.
    std::vector<bool> in;
    // Every other device gets all ones, its BYPASS instruction. With IR lengths {10, 4} and index
    // 0, four ones are shifted first, then the instruction's ten bits.
    for (size_t d = ir_lengths_.size(); d-- > 0;) {
        size_t length = static_cast<size_t>(ir_lengths_[d]);
        auto part = d == index ? bits(instruction, length) : std::vector<bool>(length, true);
        in.insert(in.end(), part.begin(), part.end());
    }
    scan_ir(in);
}

std::vector<bool> PinMaster::scan_device_dr(size_t index, const std::vector<bool>& in) {
    // Assumes every other device has a 1-bit register, as in BYPASS after load_instruction. With
    // three devices and index 0, two filler bits come before the data, and its result is out[2, 2
    // + in.size()).
    size_t after = ir_lengths_.size() - 1 - index; // BYPASS bits between the device and TDO
    std::vector<bool> all(after, false);
    all.insert(all.end(), in.begin(), in.end());
    all.insert(all.end(), index, false); // these stay in the BYPASS bits on the TDI side
    auto out = scan_dr(all);
    return {out.begin() + static_cast<long>(after), out.begin() + static_cast<long>(after + in.size())};
}

void PinMaster::program(size_t index, std::span<const uint8_t> file, int preamble) {
    load_instruction(index, arria::kProgram);
    clock(true);  // Select-DR-Scan
    clock(false); // Capture-DR
    clock(false); // Shift-DR
    for (int i = 0; i < preamble; ++i)
        clock(false, true, false);
    for (uint8_t byte : file)
        for (int b = 0; b < 8; ++b)
            clock(false, (byte >> b) & 1, false);
    for (int i = 0; i < 128; ++i)
        clock(false, true, false);
    // Zeros that carry the stream past the BYPASS bits of the devices on the TDI side.
    for (size_t i = 0; i < index; ++i)
        clock(false, false, false);
    clock(true);  // Exit1-DR
    clock(true);  // Update-DR
    clock(false); // Run-Test/Idle
    load_instruction(index, arria::kStartup);
    for (int i = 0; i < 400; ++i)
        clock(false, i % 2 == 1, false);
}

} // namespace jtagsim
