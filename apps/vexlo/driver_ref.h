// Resolves the NAME|INDEX a person types to a driver of the loaded plug-in.
#pragma once

#include "command.h"
#include "platform/com_ptr.h"

namespace vexlo {

struct DriverRef {
    uint32_t index;
    std::string name;
    com::DispatchPtr driver;
};

// An index (0..count-1) or a device name (case-insensitive); UserError when neither matches.
DriverRef resolve_driver(Context& context, const std::string& name_or_index);

} // namespace vexlo
