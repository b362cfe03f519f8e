// The stand-in Quartus installations the build lays out beside vexlo (vendor/quartus-<V>/bin), for
// commands that let a person pick a tool version without installing one.
#pragma once

#include <string>

namespace vexlo {

// Points the host's vendor tool manager at the stand-in Quartus of that version; UserError naming the
// installed versions when there is none.
void use_stand_in_quartus(const std::string& version);

} // namespace vexlo
