// install_kicad_library PLUGIN LIBRARY_FOLDER: writes the component libraries of the plug-in's family
// below the library folder, where the library manager finds them by the device's library name: one
// KiCad symbol library with a symbol per variant and a ".pretty" folder with a footprint per package.
// Variants that share a boundary-scan file share their balls: the first of them carries the drawn
// symbol and the others derive from it, which keeps the file small.
#include "hostkit/kicad/ball_grid_footprint.h"
#include "hostkit/kicad/component_symbol.h"
#include "hostkit/kicad/device_component.h"
#include "hostkit/library_manager.h"
#include "hostkit/plugin.h"
#include "hostkit/replace_file.h"

#include <algorithm>
#include <filesystem>
#include <fmt/core.h>
#include <map>

namespace {

using namespace hostkit::kicad;

std::vector<std::string> ball_names(const DeviceComponent& component) {
    std::vector<std::string> names;
    for (const DeviceBall& ball : component.balls)
        names.push_back(ball.number);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: install_kicad_library PLUGIN LIBRARY_FOLDER\n");
        return 2;
    }
    try {
        hostkit::Plugin plugin(argv[1]);
        SymbolLibrary symbols;
        std::map<std::string, std::string> base_of_bsdl;          // boundary-scan file -> drawn symbol
        std::map<std::string, std::vector<std::string>> packages; // footprint name -> its balls
        std::map<std::string, Footprint> footprints;
        LibraryFiles files;
        for (int32_t index = 0; index < plugin.driver_count(); ++index) {
            const com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(index));
            DeviceComponent component = read_device_component(driver.get(), false);
            const LibraryFiles these = library_files(argv[2], component.vendor, component.library_name);
            if (index == 0)
                files = these;
            else if (these.symbol_library != files.symbol_library)
                throw std::runtime_error(component.name +
                                         " names another library: " + component.library_name);
            const std::string footprint = footprint_name(component.vendor, component.package);
            const std::string reference = files.nickname + ":" + footprint;
            const auto base = base_of_bsdl.find(component.bsdl_file);
            if (base != base_of_bsdl.end()) {
                symbols.symbols.push_back(make_derived_symbol(component, base->second, reference));
                continue;
            }
            component = read_device_component(driver.get(), true);
            base_of_bsdl.emplace(component.bsdl_file, component.name);
            symbols.symbols.push_back(make_symbol(component, reference));
            // Every die bonded into a package uses its balls; a difference would make one footprint wrong.
            const std::vector<std::string> balls = ball_names(component);
            const auto known = packages.find(footprint);
            if (known == packages.end()) {
                packages.emplace(footprint, balls);
                footprints.emplace(footprint, make_footprint(component.vendor, component.package, balls));
            } else if (known->second != balls) {
                throw std::runtime_error(component.name +
                                         ": its balls differ from those of another variant in package " +
                                         component.package.name);
            }
        }
        hostkit::replace_file(files.symbol_library, write_symbol_library(symbols));
        // The library the device names: an index of the two, which the library manager installs.
        hostkit::replace_file(files.integrated_library,
                              hostkit::write_integrated_library(
                                  std::filesystem::path(files.symbol_library).filename().string(),
                                  std::filesystem::path(files.footprint_folder).filename().string()));
        for (const auto& [name, footprint] : footprints)
            hostkit::replace_file(
                (std::filesystem::path(files.footprint_folder) / (name + ".kicad_mod")).string(),
                write_footprint(footprint));
        fmt::print("{} symbols ({} drawn) in {}, {} footprints in {}\n", symbols.symbols.size(),
                   base_of_bsdl.size(), files.symbol_library, footprints.size(), files.footprint_folder);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "install_kicad_library: {}\n", error.what());
        return 1;
    }
}
