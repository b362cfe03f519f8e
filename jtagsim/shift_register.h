// A data or instruction register as seen from TDI and TDO. Shifting moves the head of a ring instead of
// every bit, so one shift costs the same for a 1-bit BYPASS and a 100 000-bit configuration register.
// Bit 0 is the bit nearest TDO: the first one shifted out after a capture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jtagsim {

class ShiftRegister {
public:
    ShiftRegister() = default;
    explicit ShiftRegister(size_t length) : bits_(length, 0) {}

    size_t length() const { return bits_.size(); }

    // The bit at the TDO end.
    bool out() const { return bits_[head_] != 0; }

    // One Shift-xR clock: the bit at TDO leaves, `tdi` enters at the far end.
    void shift(bool tdi) {
        bits_[head_] = tdi ? 1 : 0;
        if (++head_ == bits_.size()) head_ = 0;
    }

    bool bit(size_t index) const {
        size_t at = head_ + index;
        if (at >= bits_.size()) at -= bits_.size();
        return bits_[at] != 0;
    }

    // Parallel load (Capture-xR): bit i of the register becomes `value(i)`.
    template <typename Fn> void capture(Fn&& value) {
        head_ = 0;
        for (size_t i = 0; i < bits_.size(); ++i)
            bits_[i] = value(i) ? 1 : 0;
    }

    // Loads the low bits of `value` (bit 0 nearest TDO); bits past 64 become 0.
    void capture_word(uint64_t value) {
        capture([value](size_t i) { return i < 64 && ((value >> i) & 1) != 0; });
    }

    // The register's contents as a number (the first 64 bits).
    uint64_t word() const {
        uint64_t value = 0;
        for (size_t i = 0; i < bits_.size() && i < 64; ++i)
            if (bit(i)) value |= uint64_t{1} << i;
        return value;
    }

private:
    std::vector<uint8_t> bits_ = std::vector<uint8_t>(1, 0);
    size_t head_ = 0;
};

} // namespace jtagsim
