/*
 * Builds a DeviceTarget for a part name by looking the name up in the family catalog and copying
 * the package name, identity code and resource counts. It then walks the package's pin table to
 * list the user I/O balls and, among them, the input-only ones. is_io_ball and can_drive answer
 * questions against those two lists, so they only give useful answers on a target filled by
 * device_target.
 */
#include "vendorsim/device_target.h"

#include "driver/catalog/catalog.h"
#include "driver/pins/data/pin_tables.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace vendorsim {

namespace {
// Adaptive logic modules per logic element of this family (a module counts as 2.38 logic elements),
// and two registers per module.
constexpr double kLogicElementsPerModule = 2.38;
} // namespace

// Linear search with an exact, case-sensitive match against the names as the pin table writes
// them.
bool DeviceTarget::is_io_ball(const std::string& ball) const {
    return std::find(io_balls.begin(), io_balls.end(), ball) != io_balls.end();
}

// A ball can drive only if it is user I/O and is not also listed among the input-only balls.
bool DeviceTarget::can_drive(const std::string& ball) const {
    return is_io_ball(ball) &&
           std::find(input_only_balls.begin(), input_only_balls.end(), ball) == input_only_balls.end();
}

DeviceTarget device_target(const std::string& name) {
    const auto kind = tarsen::catalog::FindKind(name);
    if (!kind) {
        throw std::invalid_argument(fmt::format("Device {} is not a device of the Arria II GX family", name));
    }
    DeviceTarget device;
    device.name = std::string(tarsen::catalog::FullNameOf(*kind));
    const auto& package = tarsen::catalog::DevicePackage(tarsen::catalog::DevicePackageOf(*kind));
    device.package =
        std::string(tarsen::BaseNameIdTable[package.BaseName].Name) + tarsen::PackageIds[package.Package];
    device.idcode = package.IdCode;
    const auto& base = tarsen::catalog::BaseDeviceOf(*kind);
    const auto& resources = tarsen::catalog::ResourcesOf(*kind);
    device.logic_elements = base.EquivalentGates;
    // Registers are derived, not read: logic elements divided by 2.38 and rounded give the
    // modules, two registers each; for example 238 logic elements give 100 modules and 200
    // registers.
    device.registers = 2 * std::llround(base.EquivalentGates / kLogicElementsPerModule);
    device.io_pins = base.MaxIO;
    // Widened to 64 bits before multiplying by 1024, so a large catalog memory size cannot
    // overflow 32-bit arithmetic.
    device.memory_bits = int64_t{resources.MemorySize} * 1024;
    device.dsp_elements = resources.DSPMultiplierCount;
    device.global_clocks = resources.GlobalClockCount;
    const auto& pins = tarsen::PinSet(package.PinSet);
    for (int32_t i = 0; i < pins.PinCount; ++i) {
        const auto& pin = pins.Pins[i];
        // Input-only pins are added to io_balls too, which keeps input_only_balls a subset of
        // io_balls.
        if (pin.Options & tarsen::ePinOption_IO) {
            device.io_balls.emplace_back(pin.PinNumber);
            if (pin.Options & tarsen::ePinOption_InputOnly) {
                device.input_only_balls.emplace_back(pin.PinNumber);
            }
        }
    }
    return device;
}

} // namespace vendorsim
