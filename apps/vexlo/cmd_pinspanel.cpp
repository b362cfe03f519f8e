// vexlo pinspanel: the pins panel of the hard device viewer for one device on the chain, as the driver's
// rack viewer makes it, drawn offscreen into a PNG (every scan pin with its cells and driver pin data,
// the symbol and footprint beside them when the device's component library is found).
#include "command.h"
#include "hostkit/gui_session.h"
#include "jtag_session.h"
#include "output.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

struct PinsPanelOptions {
    JtagOptions jtag;
    std::string png;
};

void run_pinspanel(Context& context, const PinsPanelOptions& o) {
    const auto session = open_jtag_session(context, o.jtag);
    const hostkit::ChainPosition& position = attached_position(*session, o.jtag);
    std::unique_ptr<hostkit::GuiSession> gui;
    try {
        gui = hostkit::start_gui(true);
    } catch (const std::runtime_error& e) {
        throw UserError(e.what());
    }
    com::IDispatch* driver = position.driver.get();
    com::Call(driver, 0x7AFCF); // the rack viewer, with the strip and its pins panel
    const com::DispatchPtr view = com::Call<com::DispatchPtr>(driver, 0x7AFD0);
    if (!view) throw UserError(fmt::format("{}: the driver gives no rack viewer", position.variant->name));
    if (!gui->save_view_png("HardDeviceViewer_PinPanels_", o.png))
        throw UserError(fmt::format("cannot draw the pins panel of {} into {}: {}", position.variant->name,
                                    o.png, write_failure_reason(o.png)));
    fmt::print("{}: pins panel drawn into {}\n", position.variant->name, o.png);
}

const CommandRegistration registration(52, [](CLI::App& app, Context& context) {
    static PinsPanelOptions options;
    auto* sub = app.add_subcommand("pinspanel", "draw the pins panel of a device on the chain into a PNG");
    add_jtag_options(sub, options.jtag, true);
    sub->add_option("--png", options.png, "the picture to write")->required();
    sub->footer("Examples:\n  vexlo pinspanel --png panel.png\n"
                "  vexlo pinspanel --chain EP2AGX260FF35I3 --png panel.png");
    sub->callback([&context] { run_pinspanel(context, options); });
});

} // namespace
} // namespace vexlo
