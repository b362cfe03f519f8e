// A JTAG chain at the pin level: TCK, TMS and TDI go in, TDO comes out. Device 0 is nearest the cable's
// TDI; the chain's TDO is the last device's. The per-edge path allocates nothing.
#pragma once

#include "jtagsim/device.h"

#include <memory>
#include <string>
#include <vector>

namespace jtagsim {

class Chain {
public:
    explicit Chain(std::vector<std::unique_ptr<Device>> devices);

    // "EP2AGX45CU17C4,XC6SLX9,...": device names (see device_names_help()) separated by commas, the
    // first nearest TDI. Throws std::invalid_argument naming the unknown part.
    static std::unique_ptr<Chain> from_spec(const std::string& spec);

    // Devices act on the rising edge of TCK and move TDO on the falling edge.
    void set_pins(bool tck, bool tms, bool tdi) { set_pins_inline(tck, tms, tdi); }
    // The same, inlined into a caller's loop of updates (a server's byte stream).
    [[gnu::always_inline]] void set_pins_inline(bool tck, bool tms, bool tdi) {
        if (tck != tck_ && !trst_asserted_) {
            if (tck) {
                bool in = tdi;
                for (Device* device : raw_) {
                    bool out = device->tdo();
                    device->rising(tms, in);
                    in = out;
                }
            } else {
                for (Device* device : raw_)
                    device->falling();
            }
        }
        tck_ = tck;
        tms_ = tms;
        tdi_ = tdi;
    }

    bool tdo() const { return raw_.back()->tdo(); }

    // The electrical level of the active-low TRST line: low holds every TAP in Test-Logic-Reset.
    void set_trst(bool level);

    bool tck() const { return tck_; }
    bool tms() const { return tms_; }
    bool tdi() const { return tdi_; }

    size_t device_count() const { return devices_.size(); }
    Device& device(size_t index) { return *devices_.at(index); }
    const Device& device(size_t index) const { return *devices_.at(index); }
    // Instruction lengths from TDI to TDO.
    std::vector<int> ir_lengths() const;

private:
    std::vector<std::unique_ptr<Device>> devices_;
    std::vector<Device*> raw_;
    bool tck_ = false;
    bool tms_ = false;
    bool tdi_ = false;
    bool trst_asserted_ = false;
};

} // namespace jtagsim
