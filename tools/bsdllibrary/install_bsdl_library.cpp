// install_bsdl_library PLUGIN LIBRARY_FOLDER: asks every variant of the plug-in for its boundary-scan
// entity and writes one BSDL description per boundary-scan file name below the library folder. Variants
// that share a file name share the description, so the first of them writes it.
#include "hostkit/bsdl/driver_export.h"
#include "hostkit/plugin.h"
#include "hostkit/replace_file.h"

#include <fmt/core.h>
#include <set>

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: install_bsdl_library PLUGIN LIBRARY_FOLDER\n");
        return 2;
    }
    try {
        hostkit::Plugin plugin(argv[1]);
        std::set<std::string> written;
        for (int32_t index = 0; index < plugin.driver_count(); ++index) {
            const com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(index));
            if (!written.insert(hostkit::bsdl::driver_bsdl_file_name(driver.get())).second) continue;
            const hostkit::bsdl::DriverBsdl bsdl = hostkit::bsdl::read_driver_bsdl(driver.get());
            hostkit::replace_file(hostkit::bsdl::library_path(argv[2], bsdl),
                                  hostkit::bsdl::write_driver_bsdl(bsdl));
        }
        fmt::print("{} boundary-scan descriptions in {}\n", written.size(), argv[2]);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "install_bsdl_library: {}\n", error.what());
        return 1;
    }
}
