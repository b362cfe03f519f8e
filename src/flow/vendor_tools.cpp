#include "flow/vendor_tools.h"

namespace tarsen {

// Tool location and version checks arrive with the toolchain module; until then only the fixed
// descriptors are known and the checks keep their starting answer (true).
std::string VendorToolsDescriptorFor(const std::string& vendor) {
    if (vendor == "Altera") return "Altera Quartus II";
    if (vendor == "Actel") return "ACTEL LiberoIDE";
    return "";
}

bool VendorToolsPresentFor(const std::string&) {
    return true;
}
bool VendorToolsUpToDateFor(const std::string&) {
    return true;
}

} // namespace tarsen
