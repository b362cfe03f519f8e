// The host's windows, started on demand: a main window with the message panel and output view docked,
// and modal dialogs centred on it. They live in libhostkit_gui.so, the one part of the host kit that
// uses Qt, loaded only when windows are wanted, so plain commands never pay for Qt.
#pragma once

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
    // The main window's menu titles and docked views, for a person or a test to check.
    virtual std::vector<std::string> menus() const = 0;
    virtual std::vector<std::string> docked_views() const = 0;
    // A server view a plug-in registered (the first whose name begins with `prefix`) drawn into a PNG;
    // false when there is none or the file cannot be written.
    virtual bool save_view_png(const std::string& prefix, const std::string& png) = 0;
};

// Starts the windows (offscreen: without a display). Raises std::runtime_error with one line when the
// windows library cannot be loaded or no display can be opened.
std::unique_ptr<GuiSession> start_gui(bool offscreen);

} // namespace hostkit
