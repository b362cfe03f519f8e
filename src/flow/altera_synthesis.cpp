/*
 * Decides who synthesizes a project by comparing the host synthesizer's name for it with
 * kQuartusSynthesizerName, ignoring case.
 */
#include "flow/altera_synthesis.h"

#include "host/vhdl_synthesizer.h"
#include "platform/files.h"

namespace tarsen {

const char* const kQuartusSynthesizerName = "Altera Quartus II";

bool HostSynthesizesDesign(const IProject& Project) {
    if (!Project.Assigned()) return false;
    const IEditVHDLSynthesizer synthesizer = HostVHDLSynthesizer();
    // With no host synthesizer the name is empty, which never matches, so the host counts as the
    // synthesizer.
    const std::string name = synthesizer.Assigned() ? synthesizer.SynthesizerName(Project.FullPath()) : "";
    return !platform::SameTextIgnoringCase(name, kQuartusSynthesizerName);
}

} // namespace tarsen
