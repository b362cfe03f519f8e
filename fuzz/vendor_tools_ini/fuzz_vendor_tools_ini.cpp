// Fuzzes "VendorTools.ini" as the host's vendor-tool manager reads it: any text gives settings keyed by
// upper-case vendor names, with values trimmed, and a folder only where a Folder key was read.
#include "hostkit/vendor_tools.h"

#include <cstdlib>
#include <string>

namespace {
bool Trimmed(const std::string& text) {
    return text.empty() ||
           (text.front() != ' ' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto settings = hostkit::VendorToolManager::parse_settings(text, "fuzz.ini");
    for (const auto& [vendor, s] : settings) {
        for (char c : vendor)
            if (c >= 'a' && c <= 'z') std::abort();
        if (vendor.empty() || !Trimmed(vendor)) std::abort();
        if (!Trimmed(s.folder) || !Trimmed(s.descriptor) || !Trimmed(s.version)) std::abort();
        if (!s.folder_source.empty() && s.folder_source != "fuzz.ini") std::abort();
        if (!s.folder.empty() && s.folder_source.empty()) std::abort();
    }
    return 0;
}
