// The host's synthesizer ("GetEditVHDLSynthesizer" of the host library "EditVHDL.DLL"). The build flow
// asks it which synthesizer a project uses (member 7C901: project's full path -> name): the host's own,
// which writes the EDIF netlist the flow starts from, or "Altera Quartus II", whose tools synthesize.
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

class IEditVHDLSynthesizer : public THostObject {
public:
    using THostObject::THostObject;

    std::string SynthesizerName(const std::string& projectPath) const {
        return Call<std::string>(0x7C901, projectPath);
    }
};

// The host's synthesizer; when its library is not loaded yet, the client is asked for the server
// "EDITVHDL" first, which loads it. Empty when the host has none.
IEditVHDLSynthesizer HostVHDLSynthesizer();

} // namespace tarsen
