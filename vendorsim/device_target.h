// The part a project targets, with what the fitter counts against: logic elements, registers, user
// I/O pins, memory bits, DSP elements and global clocks, and which balls carry user I/O. Everything comes
// from the family's catalog and pin tables, the same data the plug-in describes the family with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vendorsim {

struct DeviceTarget {
    std::string name;    // "EP2AGX45CU17C4"
    std::string package; // "EP2AGX45CU17"
    uint32_t idcode = 0; // what the device answers to IDCODE (version field 0)
    int64_t logic_elements = 0;
    int64_t registers = 0;
    int64_t io_pins = 0;
    int64_t memory_bits = 0;
    int64_t dsp_elements = 0;
    int64_t global_clocks = 0;
    std::vector<std::string> io_balls;         // user I/O balls in pin-table order
    std::vector<std::string> input_only_balls; // those of them that cannot drive

    bool is_io_ball(const std::string& ball) const;
    bool can_drive(const std::string& ball) const;
};

// Throws std::invalid_argument for a name that is not a part of the family.
DeviceTarget device_target(const std::string& name);

} // namespace vendorsim
