// The host's action names, in the order of its action list, and whether a driver of this family
// supports each (the capability query and the action lookup of the toolchain helpers share it).
#pragma once

namespace tarsen {

struct TSupportedAction {
    const char* Action;
    bool Supported;
};

constexpr int kHostActionCount = 31;
extern const TSupportedAction kHostActions[kHostActionCount];

} // namespace tarsen
