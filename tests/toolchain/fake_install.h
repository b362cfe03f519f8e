// Fake vendor installations in a temporary folder: executable stubs named like the tools, the read-me
// and version files an installation carries, and the host's system folder with its accepted-version
// lists. Each fixture points the host kit at its own folders and restores a fresh host afterwards.
#pragma once

#include "../support/temp_folder.h"
#include "hostkit/host.h"
#include "hostkit/vendor_tools.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

inline void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline void write_tool_stub(const fs::path& path) {
    write_file(path, "#!/bin/sh\nexit 0\n");
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// The host kit with its application folder in a temporary folder and no vendor tools on PATH.
class FakeHost {
public:
    FakeHost() {
        hostkit::Host::instance().reset();
        hostkit::Host::instance().set_application_folder(root.str() + "host");
        fs::create_directories(system_folder());
        hostkit::VendorToolManager::instance().set_search_path(false);
    }
    ~FakeHost() { hostkit::Host::instance().reset(); }
    fs::path system_folder() const { return root.path() / "host" / "System"; }
    fs::path folder(const std::string& name) const { return root.path() / name; }

    // A Quartus installation: <root>/<name>/bin/<tools> and <root>/<name>/readme.txt.
    fs::path install_quartus(const std::string& name, const std::string& readme_first_line) {
        const fs::path install = folder(name);
        for (const char* tool : {"quartus_cmd", "quartus_sh", "quartus_map", "quartus_fit", "quartus_sta"})
            write_tool_stub(install / "bin" / tool);
        write_file(install / "readme.txt", readme_first_line + "\r\nSecond line\r\n");
        hostkit::VendorToolManager::instance().set_folder("Altera", (install / "bin").string());
        return install;
    }
    void accept_altera_versions(const std::string& lines) {
        write_file(system_folder() / "AlteraVersions.Txt", lines);
    }

    TempFolder root;
};

} // namespace testing_support

namespace testing_support {
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace testing_support
