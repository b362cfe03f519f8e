// A minimal JTAG master over a chain's pins, for tests: walks the TAP by TMS paths and shifts
// registers, reading TDO before each rising edge as a cable does.
#pragma once

#include "jtagsim/chain.h"

#include <cstdint>
#include <vector>

namespace jtagsim::testing {

class PinDriver {
public:
    explicit PinDriver(Chain& chain) : chain_(chain) {}

    // One TCK cycle; returns TDO as it was before the rising edge.
    bool clock(bool tms, bool tdi = false) {
        chain_.set_pins(false, tms, tdi);
        bool tdo = chain_.tdo();
        chain_.set_pins(true, tms, tdi);
        return tdo;
    }

    // Test-Logic-Reset, then Run-Test/Idle.
    void reset() {
        for (int i = 0; i < 5; ++i)
            clock(true);
        clock(false);
    }

    // From Run-Test/Idle through Shift-xR and back to Run-Test/Idle; bit 0 of `in` enters first and
    // the first bit out comes back as element 0.
    std::vector<bool> scan_dr(const std::vector<bool>& in) { return scan(in, false); }
    std::vector<bool> scan_ir(const std::vector<bool>& in) { return scan(in, true); }

    static std::vector<bool> bits(uint64_t value, size_t count) {
        std::vector<bool> out(count);
        for (size_t i = 0; i < count; ++i)
            out[i] = i < 64 && ((value >> i) & 1);
        return out;
    }
    static uint64_t value(const std::vector<bool>& bits, size_t from = 0, size_t count = 64) {
        uint64_t v = 0;
        for (size_t i = 0; i < count && from + i < bits.size(); ++i)
            if (bits[from + i]) v |= uint64_t{1} << i;
        return v;
    }

private:
    std::vector<bool> scan(const std::vector<bool>& in, bool ir) {
        clock(true);         // Select-DR-Scan
        if (ir) clock(true); // Select-IR-Scan
        clock(false);        // Capture
        clock(false);        // Shift
        std::vector<bool> out(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = clock(i + 1 == in.size(), in[i]); // the last bit leaves for Exit1
        clock(true);                                   // Update
        clock(false);                                  // Run-Test/Idle
        return out;
    }

    Chain& chain_;
};

} // namespace jtagsim::testing
