/*
 * Collects a driver's boundary-scan data through dispatch calls into a DriverBsdl, renders it as
 * BSDL text with write_bsdl, and works out where that text belongs below a library folder.
 * read_driver_bsdl reads the plain device fields before the entity, so a driver without an entity
 * can be reported by its device name. write_driver_bsdl then hands the package, ID code and
 * instruction length to the writer as options and adds two header comment lines.
 */
#include "hostkit/bsdl/driver_export.h"

#include "hostkit/bsdl/entity_reader.h"
#include "hostkit/bsdl/writer.h"
#include "platform/dispatch_call.h"

namespace hostkit::bsdl {

namespace {
// Driver members (device information).
constexpr com::DISPID kGetIdCode = 0x7AE53;
constexpr com::DISPID kGetDeviceName = 0x7AE54;
constexpr com::DISPID kGetFamilyName = 0x7AE56;
constexpr com::DISPID kGetPackageName = 0x7AE61;
constexpr com::DISPID kGetBSDLFilename = 0x7AE6D;
constexpr com::DISPID kGetBSDLEntity = 0x7AE6E;
constexpr com::DISPID kGetVendorName = 0x7AE6F;
constexpr com::DISPID kGetInstructionLength = 0x7AE70;
} // namespace

std::string driver_bsdl_file_name(com::IDispatch* driver) {
    return com::Call<std::string>(driver, kGetBSDLFilename);
}

DriverBsdl read_driver_bsdl(com::IDispatch* driver) {
    using com::Call;
    DriverBsdl bsdl;
    bsdl.device = Call<std::string>(driver, kGetDeviceName);
    bsdl.file_name = driver_bsdl_file_name(driver);
    bsdl.vendor = Call<std::string>(driver, kGetVendorName);
    bsdl.family = Call<std::string>(driver, kGetFamilyName);
    bsdl.package = Call<std::string>(driver, kGetPackageName);
    bsdl.idcode = Call<uint32_t>(driver, kGetIdCode);
    bsdl.instruction_length = Call<int32_t>(driver, kGetInstructionLength);
    const com::DispatchPtr entity = Call<com::DispatchPtr>(driver, kGetBSDLEntity);
    // The null check happens here, and not only inside read_entity, so that the message can name
    // the device.
    if (!entity) throw BsdlError(bsdl.device + ": the driver gives no boundary-scan entity");
    bsdl.entity = read_entity(entity.get());
    return bsdl;
}

std::string write_driver_bsdl(const DriverBsdl& bsdl) {
    WriteOptions options;
    options.package_name = bsdl.package;
    options.instruction_length = bsdl.instruction_length;
    options.idcode = bsdl.idcode;
    options.comments = {
        "BSDL description of " + bsdl.entity.name + " (" + bsdl.vendor + " " + bsdl.family + ", " +
            bsdl.package + "),",
        "written from the built-in boundary-scan data of the family's device driver.",
    };
    return write_bsdl(bsdl.entity, options);
}

std::string library_path(const std::string& library_folder, const DriverBsdl& bsdl) {
    std::string folder = library_folder;
    // A separator is added only when it is missing. An empty folder yields the relative
    // "BSDL/V/F/f.bsd", and "lib" or "lib/" both give "lib/BSDL/V/F/f.bsd".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "BSDL/" + bsdl.vendor + "/" + bsdl.family + "/" + bsdl.file_name;
}

} // namespace hostkit::bsdl
