// Starts the host's windows for start_gui(): the application object, the main window, and the dialog
// scripts run on the main loop.
#include "hostkit/gui/dialog_driver.h"
#include "hostkit/gui/main_window.h"
#include "hostkit/gui/pin_view_servers.h"
#include "hostkit/gui/server_view_picture.h"
#include "hostkit/gui_session.h"
#include "hostkit/host.h"
#include "hostkit/journal.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <optional>

namespace hostkit {

namespace {

// Qt ends the process when its platform cannot connect; ask the X server first, so a missing display
// is a plain error. libxcb is what Qt's own X11 platform uses.
std::string display_problem() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "no display: DISPLAY is not set (--png draws the dialog offscreen)";
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return "cannot load libxcb.so.1 to reach the display";
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto has_error = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    std::string problem;
    if (!connect || !has_error || !disconnect) {
        problem = "libxcb.so.1 lacks the connection calls";
    } else {
        void* connection = connect(display, nullptr);
        if (has_error(connection))
            problem =
                std::string("cannot open display \"") + display + "\" (--png draws the dialog offscreen)";
        disconnect(connection);
    }
    dlclose(xcb);
    return problem;
}

// Qt's own notes (no runtime folder, window hints the platform ignores, ...) go to the host's journal
// with everything else it records; a person reading vexlo's output sees only its own lines.
void record_qt_message(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg || type == QtCriticalMsg) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        if (type == QtFatalMsg) std::abort();
    }
    Journal::instance().record("qt", text.toStdString());
}

class Session : public GuiSession {
public:
    explicit Session(bool offscreen) : offscreen_(offscreen) {
        register_pin_view_servers();
        window_.show();
        // The plug-in centres its dialogs on the window behind this handle.
        Host::instance().set_window_handle(static_cast<int32_t>(window_.winId()));
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    }
    ~Session() override { Host::instance().set_window_handle(0x00010001); }

    bool offscreen() const override { return offscreen_; }
    void drive_next_dialog(DialogScript script) override {
        script_ = std::move(script);
        met_ = false;
        error_.clear();
        timer_.start();
    }
    bool dialog_met() const override { return met_; }
    bool save_view_png(const std::string& prefix, const std::string& png) override {
        return save_server_view_png(prefix, png);
    }
    std::string script_error() const override { return error_; }
    std::vector<std::string> menus() const override {
        std::vector<std::string> titles;
        for (QAction* action : window_.menuBar()->actions())
            titles.push_back(action->text().toStdString());
        return titles;
    }
    std::vector<std::string> docked_views() const override {
        std::vector<std::string> views;
        for (QDockWidget* dock : window_.findChildren<QDockWidget*>())
            views.push_back(dock->windowTitle().toStdString());
        return views;
    }

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !script_) return;
        timer_.stop();
        met_ = true;
        const DialogScript script = std::move(*script_);
        script_.reset();
        error_ = drive_dialog(*dialog, script);
        if (!error_.empty() && dialog->isVisible()) dialog->reject();
    }

    bool offscreen_;
    MainWindow window_;
    QTimer timer_;
    std::optional<DialogScript> script_;
    bool met_ = false;
    std::string error_;
};

} // namespace

} // namespace hostkit

extern "C" __attribute__((visibility("default"))) hostkit::GuiSession*
hostkit_gui_start(bool offscreen, char* error, unsigned error_size) {
    std::string problem;
    if (offscreen) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (const char* platform = std::getenv("QT_QPA_PLATFORM");
               !platform || std::strncmp(platform, "xcb", 3) == 0) {
        problem = hostkit::display_problem();
    }
    if (problem.empty()) {
        qInstallMessageHandler(hostkit::record_qt_message);
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "vexlo";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv); // lives as long as the process, like the host's windows
        }
        return new hostkit::Session(offscreen || QGuiApplication::platformName() == "offscreen");
    }
    std::strncpy(error, problem.c_str(), error_size - 1);
    error[error_size - 1] = '\0';
    return nullptr;
}
