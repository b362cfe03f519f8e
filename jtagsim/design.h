// What a configured design does with its pins, in the text form a person writes after --pins and the
// bitstream carries:
//
//   A17=1; B3=0                 constant levels
//   C10=clock:500               a clock: the level toggles every 500 TCK cycles
//   D1,D2,D3,D4=counter:1000    a counter counting every 1000 TCK cycles, bit 0 on the first ball
//
// Time is counted in rising TCK edges since the device started up: the device sees no other clock, and
// the same scans always see the same levels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jtagsim {

struct PinDrive {
    enum class Kind : uint8_t { Constant, Clock, CounterBit };
    std::string ball;
    Kind kind = Kind::Constant;
    bool constant = false;
    uint64_t period = 1; // cycles per toggle or per count
    unsigned bit = 0;    // counter bit driven on this ball

    bool level(uint64_t cycles) const {
        switch (kind) {
        case Kind::Constant:
            return constant;
        case Kind::Clock:
            return ((cycles / period) & 1u) != 0;
        case Kind::CounterBit:
            return bit < 64 && (((cycles / period) >> bit) & 1u) != 0;
        }
        return false;
    }
};

class Design {
public:
    // Throws std::invalid_argument naming the entry that is wrong.
    static Design parse(std::string_view text);

    const std::vector<PinDrive>& drives() const { return drives_; }
    bool empty() const { return drives_.empty(); }
    // The canonical text: parse(to_text()) gives the same design.
    std::string to_text() const;

private:
    std::vector<PinDrive> drives_;
};

} // namespace jtagsim
