// A variant as the component libraries see it, read through the driver's dispatch interface as a host
// reads it: names, package, and every ball with its bank, pair names, option flags and the port name
// and kind its boundary-scan entity gives. Also where the libraries of a device lie in a library folder.
#pragma once

#include "platform/com.h"

#include <string>
#include <vector>

namespace hostkit::kicad {

struct DeviceBall {
    std::string number; // ball name, "AL29"
    std::string bank;   // "" outside the I/O banks
    std::string pair;   // differential channel, "9T"; ""
    std::string clock_pair;
    bool io = false, input_only = false, special = false;
    bool diff_p = false, diff_n = false, hdiff_p = false, hdiff_n = false;
    bool transmit = false, receive = false, clock_p = false, clock_n = false;
    std::string port;      // boundary-scan port name: "VCC", "GND", "NC", "TCK", "nCONFIG", "IOA1"
    std::string port_kind; // "normal", "power", "ground", "tck", "tdi", "tdo", "tms", "trst"
    std::string direction; // "input", "output", "io", ...
};

struct DevicePackage {
    std::string id;          // "F35"
    std::string type_id;     // "F"
    std::string type_name;   // "FBGA"
    std::string name;        // "FBGA1152"
    std::string description; // "1152-Ball FineLine Ball Grid Array (FBGA1152) - Flip Chip"
    std::string dimensions;  // "35 x 35 mm"
};

struct DeviceComponent {
    std::string name;         // "EP2AGX260FF35C4"
    std::string description;  // "Altera Arria2GX EP2AGX260FF35C4"
    std::string family;       // "Arria II GX FPGA"
    std::string vendor;       // "Altera"
    std::string library_name; // "Altera Arria II GX.IntLib"
    std::string bsdl_file;    // variants with the same file share their balls
    DevicePackage package;
    std::vector<DeviceBall> balls; // in the driver's pin order; empty unless read with balls
};

// Throws com::DispatchError when a member fails, std::runtime_error when a ball has no boundary-scan pin.
DeviceComponent read_device_component(com::IDispatch* driver, bool with_balls);

// Where a device's libraries lie in a library folder: <library>/<vendor>/<library name> (the integrated
// library's index), <library>/<vendor>/<stem>.kicad_sym and <library>/<vendor>/<stem>.pretty/, the stem
// being the library name without its extension.
struct LibraryFiles {
    std::string nickname; // the stem: what a footprint reference names before the colon
    std::string symbol_library;
    std::string footprint_folder;
    std::string integrated_library;
};
LibraryFiles library_files(const std::string& library_folder, const std::string& vendor,
                           const std::string& library_name);

} // namespace hostkit::kicad
