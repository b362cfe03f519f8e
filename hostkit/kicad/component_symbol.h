// The schematic symbol of a variant: one unit per I/O bank (in the driver's bank order), one for the
// transceivers, one for configuration and test, and units of power, ground and unconnected balls, at
// most kPowerUnitPins each so no unit outgrows a sheet. Every ball is a pin, its number the ball name.
#pragma once

#include "hostkit/kicad/device_component.h"
#include "hostkit/kicad/symbol_library.h"

namespace hostkit::kicad {

inline constexpr size_t kPowerUnitPins = 100;

// One group of balls drawn as one unit, with the caption written above its body.
struct SymbolUnitPlan {
    std::string caption; // "Bank 3A", "Transceivers", "Configuration", "Power 1"
    std::vector<const DeviceBall*> balls;
};
std::vector<SymbolUnitPlan> plan_units(const DeviceComponent& component);

// A pin's name from what the driver says of the ball: "DIFFIO_RX9p", "CLK1n", "REFCLK4p", "GXB_TX0n",
// "IO", or the boundary-scan port name outside the banks ("VCC", "nCONFIG").
std::string pin_name(const DeviceBall& ball);
// KiCad's electrical type of the ball's pin.
std::string pin_type(const DeviceBall& ball);

// The symbol named after the component, its footprint field naming `footprint` ("nickname:name").
Symbol make_symbol(const DeviceComponent& component, const std::string& footprint);
// A variant that shares its balls with `base`: derived from it, with its own name and description.
Symbol make_derived_symbol(const DeviceComponent& component, const std::string& base,
                           const std::string& footprint);

} // namespace hostkit::kicad
