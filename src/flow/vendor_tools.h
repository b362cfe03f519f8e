// The driver's vendor-tool questions, answered for a vendor name.
#pragma once

#include <string>

namespace tarsen {

std::string VendorToolsDescriptorFor(const std::string& vendor);
bool VendorToolsPresentFor(const std::string& vendor);
bool VendorToolsUpToDateFor(const std::string& vendor);

} // namespace tarsen
