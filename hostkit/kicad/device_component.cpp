/*
 * Reads a variant's names and package from the driver's dispatch members and, when asked, every
 * pin the driver lists, joining each one to the boundary-scan pin with the same number so the ball
 * also gets a port name, kind and direction. read_ball fills the driver-side fields of one pin.
 * read_device_component reads the boundary-scan entity once, indexes its pins by number, then
 * walks the driver's pins row by row. library_files only builds paths from a folder, a vendor and
 * a library name.
 */
#include "hostkit/kicad/device_component.h"

#include "hostkit/bsdl/driver_export.h"
#include "platform/dispatch_call.h"

#include <stdexcept>
#include <unordered_map>

namespace hostkit::kicad {

namespace {
// Driver members (device information).
constexpr com::DISPID kGetDeviceName = 0x7AE54;
constexpr com::DISPID kGetDeviceDescription = 0x7AE55;
constexpr com::DISPID kGetFamilyDescription = 0x7AE57;
constexpr com::DISPID kGetLibraryName = 0x7AE58;
constexpr com::DISPID kGetPackageTypeId = 0x7AE5D;
constexpr com::DISPID kGetPackageTypeName = 0x7AE5E;
constexpr com::DISPID kGetPackageId = 0x7AE60;
constexpr com::DISPID kGetPackageName = 0x7AE61;
constexpr com::DISPID kGetPackageDescription = 0x7AE62;
constexpr com::DISPID kGetPackageDimensions = 0x7AE63;
constexpr com::DISPID kGetBSDLFilename = 0x7AE6D;
constexpr com::DISPID kGetVendorName = 0x7AE6F;
constexpr com::DISPID kGetDevicePinCount = 0x7AE71;
constexpr com::DISPID kGetDevicePin = 0x7AE73;
// Pin members.
constexpr com::DISPID kGetPinNumber = 0x7AEE5;
constexpr com::DISPID kGetIOBank = 0x7AEE6;
constexpr com::DISPID kGetIsIOPin = 0x7AEE7;
constexpr com::DISPID kGetIsSpecialPin = 0x7AEEA;
constexpr com::DISPID kGetIsInputOnlyPin = 0x7AEED;
constexpr com::DISPID kGetIsDiffP = 0x7AEF0;
constexpr com::DISPID kGetIsDiffN = 0x7AEF1;
constexpr com::DISPID kGetIsHDiffP = 0x7AEF2;
constexpr com::DISPID kGetIsHDiffN = 0x7AEF3;
constexpr com::DISPID kGetIsTransmit = 0x7AEF4;
constexpr com::DISPID kGetIsReceive = 0x7AEF5;
constexpr com::DISPID kGetIsClkDiffP = 0x7AEF6;
constexpr com::DISPID kGetIsClkDiffN = 0x7AEF7;
constexpr com::DISPID kGetDifferentialId = 0x7AEF9;
constexpr com::DISPID kGetClkDifferentialId = 0x7AEFA;

// Changes only the ASCII letters A–Z, so tokens such as "POWER" or "INPUT" become "power" and
// "input", the forms DeviceBall's fields are compared in.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One dispatch call per field. port, port_kind and direction stay empty here; the caller fills
// them from the boundary-scan entity, so a ball read on its own lacks them.
DeviceBall read_ball(com::IDispatch* pin) {
    using com::Call;
    DeviceBall ball;
    ball.number = Call<std::string>(pin, kGetPinNumber);
    ball.bank = Call<std::string>(pin, kGetIOBank);
    ball.pair = Call<std::string>(pin, kGetDifferentialId);
    ball.clock_pair = Call<std::string>(pin, kGetClkDifferentialId);
    ball.io = Call<bool>(pin, kGetIsIOPin);
    ball.special = Call<bool>(pin, kGetIsSpecialPin);
    ball.input_only = Call<bool>(pin, kGetIsInputOnlyPin);
    ball.diff_p = Call<bool>(pin, kGetIsDiffP);
    ball.diff_n = Call<bool>(pin, kGetIsDiffN);
    ball.hdiff_p = Call<bool>(pin, kGetIsHDiffP);
    ball.hdiff_n = Call<bool>(pin, kGetIsHDiffN);
    ball.transmit = Call<bool>(pin, kGetIsTransmit);
    ball.receive = Call<bool>(pin, kGetIsReceive);
    ball.clock_p = Call<bool>(pin, kGetIsClkDiffP);
    ball.clock_n = Call<bool>(pin, kGetIsClkDiffN);
    return ball;
}

} // namespace

DeviceComponent read_device_component(com::IDispatch* driver, bool with_balls) {
    using com::Call;
    DeviceComponent component;
    component.name = Call<std::string>(driver, kGetDeviceName);
    component.description = Call<std::string>(driver, kGetDeviceDescription);
    component.family = Call<std::string>(driver, kGetFamilyDescription);
    component.vendor = Call<std::string>(driver, kGetVendorName);
    component.library_name = Call<std::string>(driver, kGetLibraryName);
    component.bsdl_file = Call<std::string>(driver, kGetBSDLFilename);
    component.package = {
        Call<std::string>(driver, kGetPackageId),          Call<std::string>(driver, kGetPackageTypeId),
        Call<std::string>(driver, kGetPackageTypeName),    Call<std::string>(driver, kGetPackageName),
        Call<std::string>(driver, kGetPackageDescription), Call<std::string>(driver, kGetPackageDimensions)};
    // Without balls the boundary-scan entity is never read and no per-pin calls are made; balls
    // stays empty.
    if (!with_balls) return component;

    const bsdl::DriverBsdl scan = bsdl::read_driver_bsdl(driver);
    // The pointers point into scan.entity.pins, so they stay valid only while scan lives, which is
    // this function. If two entity pins share a number, emplace keeps the first.
    std::unordered_map<std::string, const bsdl::Pin*> ports;
    for (const bsdl::Pin& pin : scan.entity.pins)
        ports.emplace(pin.number, &pin);
    const int32_t count = Call<int32_t>(driver, kGetDevicePinCount);
    component.balls.reserve(static_cast<size_t>(count));
    // Rows run from 0 to count - 1. A count of zero or less leaves balls empty.
    for (int32_t row = 0; row < count; ++row) {
        const com::DispatchPtr pin = Call<com::DispatchPtr>(driver, kGetDevicePin, row);
        // A null pin object stops the whole read, and the message names its row.
        if (!pin)
            throw std::runtime_error(component.name + ": the driver gives no pin " + std::to_string(row));
        DeviceBall ball = read_ball(pin.get());
        const auto port = ports.find(ball.number);
        // Every driver ball must match an entity pin by exact, case-sensitive number. A ball with
        // no match throws rather than being kept without a port.
        if (port == ports.end())
            throw std::runtime_error(component.name + ": ball " + ball.number + " has no boundary-scan pin");
        ball.port = port->second->name;
        ball.port_kind = lower(bsdl::pin_kind_token(port->second->kind));
        ball.direction = lower(bsdl::direction_token(port->second->direction));
        component.balls.push_back(std::move(ball));
    }
    return component;
}

// Example: folder "lib", vendor "Altera", name "Altera Arria II GX.IntLib" gives folder
// "lib/Altera/", stem "Altera Arria II GX", "lib/Altera/Altera Arria II GX.kicad_sym", ".pretty"
// beside it, and the .IntLib path unchanged. An empty folder gives paths relative to "Altera/".
LibraryFiles library_files(const std::string& library_folder, const std::string& vendor,
                           const std::string& library_name) {
    std::string folder = library_folder;
    // Adds the separator only when it is missing, so "lib" and "lib/" give the same result.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder += vendor + "/";
    // rfind cuts at the last dot only: "a.b.IntLib" gives the stem "a.b". A name without a dot is
    // used whole as the stem.
    const size_t dot = library_name.rfind('.');
    const std::string stem = dot == std::string::npos ? library_name : library_name.substr(0, dot);
    return {stem, folder + stem + ".kicad_sym", folder + stem + ".pretty", folder + library_name};
}

} // namespace hostkit::kicad
