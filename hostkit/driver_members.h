// What a host knows of the driver interface: every member's name, identifier, result kind and argument
// count. Lets `vexlo` call members by name and show every answer of a driver.
#pragma once

#include "platform/com.h"

#include <span>
#include <string>

namespace hostkit {

struct DriverMember {
    const char* name;
    com::DISPID id;
    const char* result; // "text", "int", "uint", "bool", "small", "int64", "object", "none"
    int arguments;
    char group; // 'A' device information, 'B' everything else
};

std::span<const DriverMember> driver_members();
// By name (case-insensitive) or by hexadecimal identifier ("7AE54", "0x7AE54"); null when unknown.
const DriverMember* find_driver_member(const std::string& name_or_id);

} // namespace hostkit
