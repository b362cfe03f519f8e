/*
 * Points the vendor-tool manager's Altera folder at the bin directory of a given Quartus version
 * under a vendor folder beside the module holding this code. When that directory is missing it
 * refuses, listing what is installed.
 */
#include "stand_in_quartus.h"

#include "command.h"
#include "hostkit/vendor_tools.h"
#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace vexlo {

namespace fs = std::filesystem;

void use_stand_in_quartus(const std::string& version) {
    const fs::path vendor =
        fs::path(platform::ModuleFolderOf(reinterpret_cast<const void*>(&use_stand_in_quartus))) / "vendor";
    const fs::path bin = vendor / ("quartus-" + version) / "bin";
    // With no vendor folder the list stays empty and the message ends at the path. Names are
    // sorted because directory order is unspecified.
    if (!fs::is_directory(bin)) {
        std::vector<std::string> installed;
        if (fs::is_directory(vendor))
            for (const auto& entry : fs::directory_iterator(vendor))
                installed.push_back(entry.path().filename().string());
        std::sort(installed.begin(), installed.end());
        std::string known;
        for (const std::string& name : installed)
            known += (known.empty() ? "" : ", ") + name;
        throw UserError("no Quartus " + version + " installation at " + bin.string() +
                        (known.empty() ? "" : " (installed: " + known + ")"));
    }
    hostkit::VendorToolManager::instance().set_folder("Altera", bin.string());
}

} // namespace vexlo
