// vexlo picture NAME|INDEX --out FILE: the driver's device picture (GetBitmapHandle), as PNG or BMP.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/gdi.h"
#include "output.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"
#include "usage.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

struct PictureOptions {
    std::string device;
    std::string out = "device.png";
};

// Checks the output name, resolves the device, asks the driver for a bitmap handle, looks it up in
// the host's bitmaps, writes it and reports its size and handle.
void run_picture(Context& context, const PictureOptions& o) {
    // Told by its name: a .jpg would otherwise hold BMP bytes.
    const std::string extension = platform::ToLowerAscii(platform::ExtractFileExt(o.out));
    // The extension is lowercased first, so DEVICE.PNG passes. Any other extension fails here,
    // before a driver is resolved or a file is written.
    if (extension != ".png" && extension != ".bmp")
        throw UsageError(
            fmt::format("picture: cannot write {}: the formats are PNG (.png) and BMP (.bmp)", o.out));
    const DriverRef ref = resolve_driver(context, o.device);
    // Zero is taken to mean no picture. A nonzero handle must still be known to the host, which
    // find_bitmap checks below.
    const uint32_t handle = com::Call<uint32_t>(ref.driver.get(), 0x7AFCC);
    if (handle == 0)
        throw UserError(
            "the driver has no device picture (the host's System/Generic_Hard_Device.bmp is missing)");
    const auto bitmap = hostkit::find_bitmap(handle);
    if (!bitmap) throw UserError(fmt::format("bitmap handle 0x{:08X} is unknown to the host", handle));
    // A write error arrives as runtime_error and becomes a user error naming the file and the
    // reason write_failure_reason gives.
    try {
        hostkit::save_bitmap(*bitmap, o.out);
    } catch (const std::runtime_error&) {
        throw UserError(fmt::format("cannot write {}: {}", o.out, write_failure_reason(o.out)));
    }
    // The format field follows the extension checked above, so it is only ever PNG or BMP.
    if (context.json)
        fmt::print(
            "{{\"device\": {}, \"index\": {}, \"width\": {}, \"height\": {}, \"handle\": \"0x{:08X}\", "
            "\"file\": {}, \"format\": \"{}\"}}\n",
            json_escape(ref.name), ref.index, bitmap->width, bitmap->height, handle, json_escape(o.out),
            extension == ".png" ? "PNG" : "BMP");
    else
        fmt::print("{}: {} x {} picture (handle 0x{:08X}) written to {}\n", ref.name, bitmap->width,
                   bitmap->height, handle, o.out);
}

const CommandRegistration registration(40, [](CLI::App& app, Context& context) {
    // Static so the options outlive this lambda: the callback reads them when the subcommand runs,
    // after parsing.
    static PictureOptions options;
    auto* sub = app.add_subcommand("picture", "write a variant's device picture to a PNG or BMP file");
    sub->add_option("device", options.device, "device name or index")->required();
    sub->add_option("-o,--out", options.out, "file to write (.png or .bmp)");
    sub->callback([&context] { run_picture(context, options); });
});

} // namespace
} // namespace vexlo
