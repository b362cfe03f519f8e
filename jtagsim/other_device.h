// Parts of other makers, to build mixed chains: a TAP with BYPASS and, when the part has one, IDCODE.
#pragma once

#include "jtagsim/device.h"

#include <optional>
#include <string>

namespace jtagsim {

struct OtherDeviceSpec {
    std::string name;
    std::string description;
    int ir_length;
    uint32_t ir_capture;
    std::optional<uint32_t> idcode;
    uint32_t idcode_instruction; // meaningful only with an idcode
};

class OtherDevice final : public Device {
public:
    explicit OtherDevice(const OtherDeviceSpec& spec);

    std::optional<uint32_t> idcode() const override { return idcode_; }

protected:
    void reset_logic() override;
    void update_ir() override;
    void capture_dr() override;

private:
    std::optional<uint32_t> idcode_;
    uint32_t idcode_instruction_;
    ShiftRegister idcode_register_{32};
};

} // namespace jtagsim
