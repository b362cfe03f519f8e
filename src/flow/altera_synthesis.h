// Who synthesizes the design of a project: the host (its synthesizer writes the EDIF netlist that the
// Quartus project is made from) or the Quartus tools themselves, when the project names "Altera
// Quartus II" as its synthesizer. In the second case the first two build stages only check files.
#pragma once

#include "host/project.h"

namespace tarsen {

extern const char* const kQuartusSynthesizerName;

// True when a project is given and the host's synthesizer names another synthesizer than Quartus for it.
bool HostSynthesizesDesign(const IProject& Project);

} // namespace tarsen
