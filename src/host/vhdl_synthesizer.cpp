/*
 * Gets the host's synthesizer object from its library entry point, starting the EDITVHDL server
 * once when the first lookup fails.
 */
#include "host/vhdl_synthesizer.h"

#include "host/client.h"
#include "platform/host_lookup.h"

namespace tarsen {

IEditVHDLSynthesizer HostVHDLSynthesizer() {
    com::DispatchPtr synthesizer =
        platform::GetHostObject(platform::kEditVHDLModule, platform::kEditVHDLEntry);
    // If the second lookup also fails, the returned holder is empty.
    if (!synthesizer) {
        HostServerModule("EDITVHDL"); // starting the server loads its library
        synthesizer = platform::GetHostObject(platform::kEditVHDLModule, platform::kEditVHDLEntry);
    }
    return IEditVHDLSynthesizer(std::move(synthesizer));
}

} // namespace tarsen
