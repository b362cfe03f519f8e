// vexlo picture NAME|INDEX --out FILE: the driver's device picture (GetBitmapHandle), as PNG or BMP.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/gdi.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

struct PictureOptions {
    std::string device;
    std::string out = "device.png";
};

void run_picture(Context& context, const PictureOptions& o) {
    const DriverRef ref = resolve_driver(context, o.device);
    const uint32_t handle = com::Call<uint32_t>(ref.driver.get(), 0x7AFCC);
    if (handle == 0)
        throw UserError(
            "the driver has no device picture (the host's System/Generic_Hard_Device.bmp is missing)");
    const auto bitmap = hostkit::find_bitmap(handle);
    if (!bitmap) throw UserError(fmt::format("bitmap handle 0x{:08X} is unknown to the host", handle));
    hostkit::save_bitmap(*bitmap, o.out);
    fmt::print("{}: {} x {} picture (handle 0x{:08X}) written to {}\n", ref.name, bitmap->width,
               bitmap->height, handle, o.out);
}

const CommandRegistration registration(40, [](CLI::App& app, Context& context) {
    static PictureOptions options;
    auto* sub = app.add_subcommand("picture", "write a variant's device picture to a PNG or BMP file");
    sub->add_option("device", options.device, "device name or index")->required();
    sub->add_option("-o,--out", options.out, "file to write (.png or .bmp)");
    sub->callback([&context] { run_picture(context, options); });
});

} // namespace
} // namespace vexlo
