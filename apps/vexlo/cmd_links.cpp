// vexlo links: how a device's pins join the FPGA design and the board, without a window. The FPGA
// project is compiled as the host does (its top module's ports with their pin assignments), the board
// is made from its KiCad netlist, and each assigned ball is printed with its port, the board net the
// device's component has there, the port's direction and I/O standard. What the files get wrong is
// noted, one line each; the valid rest is still listed.
#include "command.h"
#include "hostkit/design/pin_links.h"
#include "hostkit/design/project_design.h"
#include "hostkit/device_manager.h"
#include "hostkit/project.h"
#include "hostkit/workspace.h"
#include "jtag_session.h"
#include "output.h"
#include "platform/files.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

struct LinksOptions {
    JtagOptions jtag;
    std::string project, board;
};

// The family's default, as the pins panel shows it for a port without its own standard.
constexpr const char* kDefaultIOStandard = "LVTTL 3.3V";

// Gives the device name and may change o.jtag: without --chain it is the project's Device=
// setting, and an empty setting is an error. With a chain it opens a JTAG session and takes the
// variant at the attached position, with an ambiguous variant resolved to the first.
std::string device_name(Context& context, LinksOptions& o, hostkit::Project& project) {
    if (o.jtag.chain.empty()) {
        const std::string device = project.setting("Device");
        if (device.empty())
            throw UserError(fmt::format(
                "{} names no device; give the chain (--chain) to take the device from", o.project));
        return device;
    }
    o.jtag.ambiguous = hostkit::AmbiguousVariant::first;
    const auto session = open_jtag_session(context, o.jtag);
    return attached_position(*session, o.jtag).variant->name;
}

void run_links(Context& context, LinksOptions& o) {
    // Both paths are checked before any project opens, so a bad path fails first. An empty --board
    // is skipped here.
    for (const std::string* file : {&o.project, &o.board})
        if (!file->empty() && !platform::FileExistsIgnoringCase(*file))
            throw UserError("no such file: " + *file);
    hostkit::Projects& projects = hostkit::Projects::instance();
    // The shared output is cleared so that the notes printed below come only from opening,
    // compiling and reading this project and board.
    hostkit::Workspace::instance().output().clear();
    const auto fpga = projects.open(platform::ResolveFileIgnoringCase(o.project));
    // The device is needed before the board is read, because components are looked up by this part
    // name.
    const std::string device = device_name(context, o, *fpga.get());
    hostkit::DeviceManager::instance().add_plugin_devices(context.plugin()); // the package's balls
    // Compiling fills the design whose top level gives the ports and pin assignments. Without a
    // top level, the design's warnings are printed as notes before the error.
    fpga->compile();
    const hostkit::DesignDocument* top = fpga->design().top_level();
    if (!top) {
        for (const std::string& line : fpga->design().warnings())
            note(line);
        throw UserError(fmt::format("the ports of {} cannot be read", o.project));
    }
    // These stay null and empty when there is no board or no matching component. pin_links then
    // gets a null component and every board net stays empty.
    const hostkit::DesignComponent* component = nullptr;
    std::string reference;
    if (!o.board.empty()) {
        const auto board = projects.open_board(platform::ResolveFileIgnoringCase(o.board));
        // There is no break, so when several PCB documents carry the part, the last one with a
        // match is the one linked. The many-components note is given for each such document.
        for (const auto& document : board->design().documents()) {
            if (document->document_kind() != "PCB") continue;
            const auto found = hostkit::components_of_part(*document.get(), device);
            if (found.empty()) continue;
            component = found.front();
            reference = component->reference();
            if (found.size() > 1)
                note(fmt::format("{} carries {} components of {}; {} is linked", o.board, found.size(),
                                 device, reference));
        }
        // An uncompiled board gets no note here; its messages reach the output notes printed just
        // below.
        if (!component && board->design().compiled())
            note(fmt::format("{} has no component of {}: no board nets", o.board, device));
    }
    for (const std::string& line : hostkit::Workspace::instance().output().texts())
        note(line);
    // Ports without their own I/O standard get kDefaultIOStandard.
    const std::vector<hostkit::PinLink> links = hostkit::pin_links(*top, component, kDefaultIOStandard);
    if (context.json) {
        std::string out = fmt::format("{{\"device\": {}, \"component\": {}, \"links\": [",
                                      json_escape(device), json_escape(reference));
        // Entries are separated by a leading ", " on every entry but the first. For three links
        // the output is [a, b, c].
        for (size_t i = 0; i < links.size(); ++i) {
            const hostkit::PinLink& l = links[i];
            out += fmt::format("{}{{\"pin\": {}, \"port\": {}, \"net\": {}, \"direction\": {}, "
                               "\"standard\": {}, \"slew_rate\": {}, \"drive_strength\": {}}}",
                               i ? ", " : "", json_escape(l.ball), json_escape(l.port),
                               json_escape(l.board_net), json_escape(l.direction), json_escape(l.io_standard),
                               json_escape(l.slew_rate), json_escape(l.drive_strength));
        }
        fmt::print("{}]}}\n", out);
        return;
    }
    // With a component the label is "as REF". Without a board it is "(no board)". With a board but
    // no match it is "(not on the board)".
    const std::string where = !reference.empty() ? "as " + reference
                              : o.board.empty()  ? "(no board)"
                                                 : "(not on the board)";
    fmt::print("{} {}: {} linked pins\n", device, where, links.size());
    fmt::print("  {:<6} {:<12} {:<16} {:<14} {}\n", "pin", "FPGA port", "board net", "direction", "standard");
    for (const hostkit::PinLink& l : links)
        fmt::print("  {:<6} {:<12} {:<16} {:<14} {}\n", l.ball, l.port,
                   l.board_net.empty() ? "-" : l.board_net, l.direction, l.io_standard);
}

const CommandRegistration registration(91, [](CLI::App& app, Context& context) {
    // Static, because the callback runs after parsing has filled it and after this lambda has
    // returned. It reads the options without capturing them. The context is captured by reference
    // and must outlive the parse.
    static LinksOptions options;
    auto* sub = app.add_subcommand("links", "print how a device's pins join the FPGA design and the board");
    sub->add_option("--project", options.project, "the FPGA project (.PrjFpg): ports and pin assignments")
        ->required();
    sub->add_option("--board", options.board, "the board's KiCad netlist export (.net)");
    add_jtag_options(sub, options.jtag, true);
    sub->footer("The device is the project's (Device=) unless --chain names the chain to take it from.\n"
                "Examples:\n"
                "  vexlo links --project examples/blinky/blinky.PrjFpg "
                "--board examples/blinky_board/blinky_board.net\n"
                "  vexlo links --project examples/blinky/blinky.PrjFpg --board board.net --json");
    sub->callback([&context] { run_links(context, options); });
});

} // namespace
} // namespace vexlo
