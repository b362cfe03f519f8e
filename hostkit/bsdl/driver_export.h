// A driver's boundary-scan description as a host exports it: the entity read through the driver's
// GetBSDLEntity, written as BSDL with what only the driver knows (its catalog ID code and instruction
// length; the built-in entity carries neither), and the place in a library folder where a host looks
// for the file: <library>/BSDL/<vendor>/<family>/<file>.
#pragma once

#include "hostkit/bsdl/model.h"
#include "platform/com.h"

#include <string>

namespace hostkit::bsdl {

struct DriverBsdl {
    std::string device;    // the variant's name
    std::string file_name; // GetBSDLFilename
    std::string vendor;
    std::string family;
    std::string package; // the package name, for the pin-map constant
    uint32_t idcode = 0;
    int32_t instruction_length = 0;
    Entity entity;
};

// The driver's boundary-scan file name (GetBSDLFilename), without building its entity.
std::string driver_bsdl_file_name(com::IDispatch* driver);
// Throws com::DispatchError when a member fails, BsdlError when the driver gives no entity.
DriverBsdl read_driver_bsdl(com::IDispatch* driver);
// The description text; BsdlError when the entity cannot be written whole.
std::string write_driver_bsdl(const DriverBsdl& bsdl);
// Where the description of this driver lies below a library folder.
std::string library_path(const std::string& library_folder, const DriverBsdl& bsdl);

} // namespace hostkit::bsdl
