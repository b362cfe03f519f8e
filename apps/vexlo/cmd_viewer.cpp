// vexlo viewer: the host kit's main window with the rack of the chain's devices, each the plug-in's
// hard device viewer where its driver gives one. The strips' commands are carried out by the host kit's
// FPGA flow server on the same chain (reset, download and compile-and-download with --project, choose
// and download with --choose). --png draws the window offscreen after --after seconds and exits;
// --press presses a strip's button first; --watch prints each change of the lamps as it happens.
#include "command.h"
#include "hostkit/design/notifications.h"
#include "hostkit/design/project_design.h"
#include "hostkit/device_manager.h"
#include "hostkit/fpga_flow_server.h"
#include "hostkit/gui_session.h"
#include "hostkit/host.h"
#include "hostkit/jtag/cable_factory.h"
#include "hostkit/jtag/shared_cable.h"
#include "hostkit/project.h"
#include "hostkit/workspace.h"
#include "jtag_session.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fmt/core.h>

namespace vexlo {
namespace {

// after is the seconds before the picture and run the seconds before exiting; run stays -1 unless
// given. presses keep their command-line order.
struct ViewerOptions {
    JtagOptions jtag;
    std::string project, png, choose, board;
    double after = 2.0, run = -1;
    std::vector<std::string> presses;
    bool watch = false, panel_only = false, live = false;
};

constexpr com::DISPID kDriver_CreateRackViewer = 0x7AFCF, kDriver_GetRackViewer = 0x7AFD0;
constexpr com::DISPID kView_SetProjectDetails = 0x7AF93;

// A remote cable is shared: the viewer holds it only while it uses it, so other programs reach the
// same server between the lamp checks.
std::unique_ptr<hostkit::JtagSession> open_session(Context& context, const JtagOptions& o) {
    if (o.cable.rfind("remote_bitbang://", 0) != 0) return open_jtag_session(context, o);
    const std::string spec = o.cable;
    const auto timeout = std::chrono::milliseconds(o.timeout_ms);
    try {
        // The SharedCable receives a factory that opens the cable from the captured spec and
        // timeout, rather than an already open cable.
        auto cable = std::make_unique<hostkit::SharedCable>(
            spec, [spec, timeout] { return hostkit::open_cable(spec, "", timeout); });
        return std::make_unique<hostkit::JtagSession>(context.plugin(), std::move(cable),
                                                      hostkit::split_chain_names(o.chain), o.ambiguous);
    } catch (const std::exception& e) {
        // Any error while opening becomes a one-line UserError.
        throw UserError(e.what());
    }
}

// "BUTTON" presses on the first strip, "BUTTON@N" on strip N (counted from 1).
std::pair<std::string, int> parse_press(const std::string& text) {
    // Splitting at the last '@' lets a caption hold '@': "A@B@2" presses "A@B" on strip index 1.
    // The returned index is zero-based, and a text without '@' gives 0.
    const size_t at = text.rfind('@');
    if (at == std::string::npos) return {text, 0};
    int n = 0;
    const std::string number = text.substr(at + 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The number must use up the whole suffix and be at least 1, so "Reset@2x", "Reset@" and
    // "Reset@0" are rejected.
    if (error != std::errc() || end != number.data() + number.size() || n < 1)
        throw UsageError("--press " + text + ": strips are counted from 1 (BUTTON@N)");
    return {text.substr(0, at), n - 1};
}

void view(Context& context, const ViewerOptions& o) {
    // These checks run before the cable is opened, so a bad combination or a missing file needs no
    // connection.
    if (o.panel_only && o.png.empty()) throw UsageError("--panel-only draws the pins panel; give --png FILE");
    if (!o.project.empty() && !platform::FileExistsIgnoringCase(o.project))
        throw UserError("no such project: " + o.project);
    if (!o.board.empty() && !platform::FileExistsIgnoringCase(o.board))
        throw UserError("no such board netlist: " + o.board);
    JtagOptions jtag = o.jtag;
    // Forced to first, so an ambiguous variant on the chain never stops to ask.
    jtag.ambiguous = hostkit::AmbiguousVariant::first;
    auto session = open_session(context, jtag);
    session->channel().let_go();

    std::unique_ptr<hostkit::GuiSession> gui;
    try {
        // The GUI is started offscreen exactly when --png is given.
        gui = hostkit::start_gui(!o.png.empty());
    } catch (const std::runtime_error& e) {
        throw UserError(e.what());
    }
    // The host knows the plug-in's devices by name (Device Information browses them).
    hostkit::DeviceManager::instance().add_plugin_devices(context.plugin());
    // Attaching the flow server to this session makes the strips' commands act on the chain being
    // shown.
    auto& server = hostkit::FpgaFlowServer::instance();
    server.attach(session.get());
    // The project is resolved ignoring case and made absolute, so the server and the views all get
    // one path whatever the working folder.
    const std::string project =
        o.project.empty() ? ""
                          : std::filesystem::absolute(platform::ResolveFileIgnoringCase(o.project)).string();
    // The designs the pins panels link to: the FPGA project and the board, open in the workspace before
    // the panels look for them; faults in their files are written to the output view.
    if (!project.empty()) hostkit::Projects::instance().open(project);
    if (!o.board.empty())
        hostkit::Projects::instance().open_board(platform::ResolveFileIgnoringCase(o.board));
    hostkit::GuiSession* g = gui.get();
    // --choose always wins; otherwise an offscreen run gets an empty name instead of a dialog, and
    // only an on-screen run asks.
    server.set_file_chooser([&o, g](const std::string& title, const std::string& filter) {
        if (!o.choose.empty()) return std::filesystem::absolute(o.choose).string();
        return g->offscreen() ? std::string() : g->choose_file(title, filter);
    });

    // The views hear the host's notifications while the rack is up, and never after (whatever ends it).
    struct Unsubscribe {
        ~Unsubscribe() { hostkit::Notifications::instance().reset(); }
    } unsubscribe;
    std::vector<hostkit::RackStrip> strips;
    const auto& chain = session->chain();
    // Strips are built only for positions that have a host device and a rack view, so --press N
    // counts strips, not chain indices.
    for (size_t i = 0; i < chain.size(); ++i) {
        hostkit::HostDevice* device = session->host_device(static_cast<int>(i));
        if (!device) continue;
        const std::string where = fmt::format("{} at chain index {}", chain[i].variant->name, i);
        // Each device with a host device gets the project, or an empty one, even if it turns out
        // to have no viewer.
        server.set_project(static_cast<int>(i), project);
        // The viewer is created first and then fetched; a null result means that driver gives
        // none.
        com::Call(device->driver().get(), kDriver_CreateRackViewer);
        com::DispatchPtr rack_view =
            com::Call<com::DispatchPtr>(device->driver().get(), kDriver_GetRackViewer);
        if (!rack_view) {
            fmt::print("{}: no hard device viewer\n", where);
            continue;
        }
        hostkit::Notifications::instance().subscribe(rack_view);
        // The variant's name is passed only with a project; without one, both values are empty.
        com::Call(rack_view.get(), kView_SetProjectDetails, project,
                  project.empty() ? "" : chain[i].variant->name);
        strips.push_back({rack_view, where});
    }
    for (const std::string& box : hostkit::Host::instance().message_boxes())
        fmt::print("message box: {}\n", box);
    session->channel().let_go();
    // Thrown only after the channel was let go.
    if (strips.empty()) throw UserError("no device on the chain has a hard device viewer");

    bool failed = false;
    // An empty result means the rack was placed. A message marks the run as failed, but it goes on
    // so that the reports and the picture still come out.
    const std::string placed = gui->show_rack(strips);
    strips.clear();
    if (!placed.empty()) {
        fmt::print(stderr, "vexlo: {}\n", placed);
        failed = true;
    }

    std::vector<std::string> shown = gui->rack_report();
    for (const std::string& line : shown)
        fmt::print("{}\n", line);
    std::fflush(stdout);
    // Output lines from here on are counted, so only the ones written during the presses and the
    // run are printed at the end.
    const size_t output_before = hostkit::Workspace::instance().output().lines().size();
    for (const std::string& press : o.presses) {
        const auto [button, strip] = parse_press(press);
        fmt::print("press {} on strip {}\n", button, strip + 1);
        std::fflush(stdout);
        // Presses before a failing one have already acted; the rack is closed and the server
        // detached before the error.
        if (std::string error = gui->press(strip, button); !error.empty()) {
            gui->close_rack();
            server.detach();
            throw UsageError("--press " + press + ": " + error);
        }
    }

    if (o.live) {
        if (std::string error = gui->press_in_view("HardDeviceViewer_PinPanels_", "Live Update");
            !error.empty()) {
            gui->close_rack();
            server.detach();
            throw UserError("--live: " + error);
        }
        fmt::print("live update on\n");
    }
    // With --png the running time is --after; otherwise it is --run, which is -1 when not given.
    const double seconds = !o.png.empty() ? o.after : o.run;
    // With --watch, lines are compared with the last printed report by position. A changed or
    // added line prints once; a shorter report prints nothing for the lines that are gone.
    gui->run_for(seconds, [&] {
        if (!o.watch) return;
        const std::vector<std::string> now = gui->rack_report();
        for (size_t i = 0; i < now.size(); ++i)
            if (i >= shown.size() || now[i] != shown[i]) fmt::print("{}\n", now[i]);
        shown = now;
        std::fflush(stdout);
    });

    // --panel-only saves only the pins panel's view, otherwise the whole rack is saved. A failure
    // sets failed but the final reports still print.
    if (o.panel_only) {
        if (!gui->save_view_png("HardDeviceViewer_PinPanels_", o.png)) {
            fmt::print(stderr, "vexlo: cannot draw the pins panel into {}\n", o.png);
            failed = true;
        } else {
            fmt::print("picture of the pins panel: {}\n", o.png);
        }
    } else if (!o.png.empty()) {
        if (std::string error = gui->save_png(o.png); !error.empty()) {
            fmt::print(stderr, "vexlo: {}\n", error);
            failed = true;
        } else {
            fmt::print("picture of the rack: {}\n", o.png);
        }
    }
    // The lamps are reported again after the run, whether or not they changed.
    for (const std::string& line : gui->rack_report())
        fmt::print("{}\n", line);
    // What the designs show live: net highlights and texts the pins panel set.
    for (const auto& p : hostkit::Projects::instance().all())
        for (const std::string& line : p->design().model().live_state())
            fmt::print("live: {}: {}\n", p->name(), line);
    // Only output lines added after output_before are printed.
    const auto& lines = hostkit::Workspace::instance().output().lines();
    for (size_t i = output_before; i < lines.size(); ++i)
        fmt::print("output: {}\n", lines[i].text);
    gui->close_rack();
    server.detach();
    session->channel().let_go();
    // Exit status 1 comes only after everything is printed and the rack is closed.
    if (failed) throw ExitCode{1};
}

// The options are static so the callback sees what was parsed; --after and --run are range-checked
// by CLI11 before view runs.
const CommandRegistration registration(90, [](CLI::App& app, Context& context) {
    auto* sub =
        app.add_subcommand("viewer", "the rack of the chain's devices with their hard device viewers");
    static ViewerOptions o;
    add_jtag_options(sub, o.jtag, false);
    sub->add_option("--project", o.project,
                    "the host project (.PrjFpg) whose bitstream Download programs and Compile & Download "
                    "builds");
    sub->add_option("--board", o.board,
                    "the board's KiCad netlist (.net): the pins panel links each pin to its board net and "
                    "lights the nets while live update runs");
    sub->add_flag("--live", o.live,
                  "check the first pins panel's Live Update: its pins are captured and the linked nets lit "
                  "(printed as \"live:\" lines at the end)");
    sub->add_option("--png", o.png,
                    "draw the window offscreen into a PNG file after --after seconds and exit");
    sub->add_flag("--panel-only", o.panel_only,
                  "with --png: draw only the first strip's pins panel (\"JTAG Viewer Panel\")");
    sub->add_option("--after", o.after, "seconds of running time before the picture (default 2)")
        ->check(CLI::Range(0.0, 3600.0));
    sub->add_option("--run", o.run, "seconds to run before exiting (default: until the window closes)")
        ->check(CLI::Range(0.0, 86400.0));
    sub->add_option(
        "--press", o.presses,
        "press a strip's button first: its caption (Reset, Download, \"Compile & Download\", "
        "\"Choose & Download\", \"Device Information\", \"JTAG Viewer Panel\"), BUTTON@N for strip N");
    sub->add_option("--choose", o.choose, "the file Choose & Download takes (instead of asking)");
    sub->add_flag("--watch", o.watch, "print each change of a strip's lamps as it happens");
    sub->footer("Examples:\n"
                "  vexlo viewer --png rack.png --after 2\n"
                "  vexlo viewer --press \"JTAG Viewer Panel\" --png rack-and-panel.png\n"
                "  vexlo viewer --panel-only --png panel.png\n"
                "  vexlo viewer --project examples/blinky/Blinky.PrjFpg --press Download --png rack.png\n"
                "  vexlo viewer --cable remote_bitbang://127.0.0.1:3335 --watch --run 60");
    sub->callback([&context] { view(context, o); });
});

} // namespace
} // namespace vexlo
