/*
 * Creates simulated devices by name and lists those names for help text. The Arria II GX packages
 * and variants are looked up first. Other names are matched, upper-cased, against a fixed table of
 * three parts from other makers. device_names_help builds its list from the same two sources, so
 * the help matches what make_device accepts.
 */
#include "jtagsim/device_factory.h"

#include "jtagsim/arria_device.h"
#include "jtagsim/arria_package.h"
#include "jtagsim/other_device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fmt/core.h>
#include <stdexcept>

namespace jtagsim {

namespace {

const std::array<OtherDeviceSpec, 3>& other_devices() {
    // Built once on first use. Each IR capture value ends in binary 01, which the Device
    // constructor requires.
    static const std::array<OtherDeviceSpec, 3> specs = {{
        {"XC6SLX9", "FPGA of another maker: IR 6, IDCODE 0x24001093 (instruction 0x09)", 6, 0b010001,
         0x24001093u, 0x09},
        {"ARM_DAP", "debug access port: IR 4, IDCODE 0x4BA00477 (instruction 0xE)", 4, 0b0001, 0x4BA00477u,
         0xE},
        {"NOID_IR8", "part without IDCODE: IR 8, BYPASS after reset", 8, 0b00000001, std::nullopt, 0},
    }};
    return specs;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::unique_ptr<Device> make_device(const std::string& name) {
    if (const ArriaPackage* package = find_arria_package(name))
        return std::make_unique<ArriaDevice>(upper(name), *package);
    for (const auto& spec : other_devices())
        if (spec.name == upper(name)) return std::make_unique<OtherDevice>(spec);
    throw std::invalid_argument("unknown device '" + name +
                                "': use an Arria II GX package or variant name (e.g. EP2AGX45CU17 or "
                                "EP2AGX45CU17C4) or one of XC6SLX9, ARM_DAP, NOID_IR8");
}

std::string device_names_help() {
    std::string text = "Arria II GX, IR 10, by package or by variant (package + C4/C5/C6/I3/I5 [+N]):\n";
    for (const auto& name : arria_package_names())
        text += fmt::format("  {:<16}ID code {:08X}\n", name, find_arria_package(name)->idcode);
    text += "Parts of other makers:\n";
    for (const auto& spec : other_devices())
        text += fmt::format("  {:<16}{}\n", spec.name, spec.description);
    return text;
}

} // namespace jtagsim
