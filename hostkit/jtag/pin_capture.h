// Live pin states: one SAMPLE scan of a device's boundary register, written into its boundary-scan
// entity through each scan pin's and boundary cell's SetCurrentValue: 0 or 1, or 2 when the level
// differs from the previous capture (the pin is toggling).
#pragma once

#include "platform/com_ptr.h"

#include <cstdint>
#include <vector>

namespace hostkit {

class JtagChannel;

class PinCapture {
public:
    // False when the entity is empty or names no SAMPLE instruction or no boundary register.
    bool capture(JtagChannel& channel, int index, com::IDispatch* entity);
    // The next capture learns the entity again and reports no toggling.
    void forget();
    uint64_t captures() const { return captures_; }

private:
    // Entity members are owned by their entity and not counted (as the driver hands them out).
    struct Holder {
        com::IDispatch* object = nullptr;
        int bit = -1;  // boundary-register bit that gives the level; -1: none
        int last = -1; // level at the previous capture; -1: none yet
    };
    bool learn(com::IDispatch* entity);

    com::IDispatch* entity_ = nullptr; // the entity learnt (compared, never called through)
    bool usable_ = false;
    uint32_t sample_ = 0;
    int length_ = 0;
    std::vector<Holder> cells_;
    std::vector<Holder> pins_;
    uint64_t captures_ = 0;
};

} // namespace hostkit
