#include "flow/vendor_tools.h"

#include "flow/toolchain.h"

namespace tarsen {

std::string VendorToolsDescriptorFor(const std::string& vendor) {
    if (vendor == "Xilinx") return XilinxDescriptor();
    if (vendor == "Altera") return QuartusDescriptor();
    if (vendor == "Actel") return ActelDescriptor();
    if (vendor == "Lattice") return LatticeDescriptor();
    return "";
}

bool VendorToolsPresentFor(const std::string& vendor) {
    bool present = true;
    if (vendor == "Xilinx") present = XilinxPresent();
    if (vendor == "Lattice") present = LatticePresent();
    if (vendor == "Altera") present = QuartusPresent();
    if (vendor == "Actel") present = ActelPresent();
    return present;
}

// Up to date means the installed version is one the accepted-version list names (Altera, Actel), or
// that the host's manager reports a version at all (Xilinx, Lattice).
bool VendorToolsUpToDateFor(const std::string& vendor) {
    bool upToDate = true;
    if (vendor == "Altera") upToDate = QuartusVersion().Accepted;
    if (vendor == "Actel") upToDate = !ActelVersion().empty();
    if (vendor == "Xilinx" || vendor == "Lattice") upToDate = !VendorToolVersion(vendor).empty();
    return upToDate;
}

} // namespace tarsen
