// The host's windows, started on demand: a main window with the message panel and output view docked,
// and modal dialogs centred on it. They live in libhostkit_gui.so, the one part of the host kit that
// uses Qt, loaded only when windows are wanted, so plain commands never pay for Qt.
#pragma once

#include "platform/com_ptr.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hostkit {

// What to do with the next modal dialog, without a person: values typed into its property grid rows
// (by caption, through the row's own editor), a picture of it, and the button that closes it.
struct DialogScript {
    enum class Close { by_user, ok, cancel };
    std::vector<std::pair<std::string, std::string>> values;
    std::string png;        // rendered from the widgets (works offscreen), every tab page below the dialog
    std::string screenshot; // taken from the screen the window is on
    Close close = Close::by_user;
};

// A strip for the rack: an instrument view and the device it shows.
struct RackStrip {
    com::DispatchPtr view;
    std::string caption; // "EP2AGX45CU17C4 at chain index 1"
};

class GuiSession {
public:
    virtual ~GuiSession() = default;
    // Whether the windows are drawn offscreen (no display).
    virtual bool offscreen() const = 0;
    // The script runs once the next modal dialog shows.
    virtual void drive_next_dialog(DialogScript script) = 0;
    // Whether a dialog was met, and what went wrong while driving it ("" when nothing). A failed step
    // cancels the dialog.
    virtual bool dialog_met() const = 0;
    virtual std::string script_error() const = 0;
    // Whether the dialog met last was closed with OK (by the script or by a person).
    virtual bool dialog_accepted() const = 0;
    // The main window's menu titles and docked views, for a person or a test to check.
    virtual std::vector<std::string> menus() const = 0;
    virtual std::vector<std::string> docked_views() const = 0;

    // The rack of instrument strips as the main window's centre; "" when every strip was placed,
    // otherwise what went wrong (the strips that could be placed are shown).
    virtual std::string show_rack(const std::vector<RackStrip>& strips) = 0;
    // Presses the button of a strip by its caption as shown ("Compile & Download"); "" when pressed.
    virtual std::string press(int strip, const std::string& button) = 0;
    // One line per strip as a person reads it: caption, lamps, status line.
    virtual std::vector<std::string> rack_report() const = 0;
    // Runs the windows (and the host's message loop with its timers) for that many seconds, or until
    // the main window closes when `seconds` is negative; `each_pass` runs after every pass of the host's
    // loop.
    virtual void run_for(double seconds, const std::function<void()>& each_pass) = 0;
    // The main window drawn into a PNG file; "" when written, otherwise why not.
    virtual std::string save_png(const std::string& path) = 0;
    // Asks a person for a file; "" when none was chosen.
    virtual std::string choose_file(const std::string& title, const std::string& filter) = 0;
    // Gives the strips back to their owners (before the devices go).
    virtual void close_rack() = 0;
    // A server view a plug-in registered (the first whose name begins with `prefix`) drawn into a PNG;
    // false when there is none or the file cannot be written.
    virtual bool save_view_png(const std::string& prefix, const std::string& png) = 0;
    // Clicks the button or check box with that caption in the first such server view; "" when done.
    virtual std::string press_in_view(const std::string& prefix, const std::string& caption) = 0;
};

// Starts the windows (offscreen: without a display). Raises std::runtime_error with one line when the
// windows library cannot be loaded or no display can be opened.
std::unique_ptr<GuiSession> start_gui(bool offscreen);

} // namespace hostkit
