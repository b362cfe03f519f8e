/*
 * Formats a member identifier as upper-case hex for empty-holder error messages.
 */
#include "host/host_object.h"

#include <cstdio>

namespace tarsen {

std::string THostObject::HexId(com::DISPID member) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(member));
    return buf;
}

} // namespace tarsen
