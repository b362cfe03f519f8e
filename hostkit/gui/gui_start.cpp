// Starts the host's windows for start_gui(): the application object, the main window, and the dialog
// scripts run on the main loop.
#include "hostkit/gui/dialog_driver.h"
#include "hostkit/gui/main_window.h"
#include "hostkit/gui/panel_docks.h"
#include "hostkit/gui/pin_view_servers.h"
#include "hostkit/gui/rack_window.h"
#include "hostkit/gui/server_view_picture.h"
#include "hostkit/gui_session.h"
#include "hostkit/host.h"
#include "hostkit/journal.h"
#include "hostkit/message_loop.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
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
    // The library is opened with dlopen only for this check and is closed again before returning.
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
        // xcb_connect hands back a connection object even when it fails, so its error flag has to
        // be checked, and the object is disconnected either way.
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
    // Critical messages go to stderr and are then recorded. A fatal message is printed and ends
    // the process before anything is recorded.
    if (type == QtFatalMsg || type == QtCriticalMsg) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        if (type == QtFatalMsg) std::abort();
    }
    Journal::instance().record("qt", text.toStdString());
}

// The GUI session the host drives: it owns the main window, its panel docks and the optional rack,
// and it runs dialog scripts. drive_next_dialog arms a 20 ms timer. poll then waits for a visible
// modal dialog, takes the pending script once and runs it, and records whether a dialog was met,
// the error text, and whether the dialog finished accepted.
class Session : public GuiSession {
public:
    explicit Session(bool offscreen) : offscreen_(offscreen) {
        register_pin_view_servers();
        window_.show();
        // The plug-in centres its dialogs on the window behind this handle.
        Host::instance().set_window_handle(static_cast<int32_t>(window_.winId()));
        timer_.setInterval(20);
        // The timer is only connected here. It starts in drive_next_dialog and stops as soon as
        // poll meets a dialog.
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    }
    ~Session() override {
        // Docks and rack strips give back their panels before the window and its children are
        // destroyed.
        close_rack();
        Host::instance().set_window_handle(0x00010001);
    }

    bool offscreen() const override { return offscreen_; }
    // Clears the results of any earlier script; the next modal dialog that becomes active receives
    // this one.
    void drive_next_dialog(DialogScript script) override {
        script_ = std::move(script);
        met_ = false;
        accepted_ = false;
        error_.clear();
        timer_.start();
    }
    bool dialog_met() const override { return met_; }
    bool save_view_png(const std::string& prefix, const std::string& png) override {
        return save_server_view_png(prefix, png);
    }
    std::string press_in_view(const std::string& prefix, const std::string& caption) override {
        std::string error = click_in_server_view(prefix, caption);
        window_.refresh();
        return error;
    }
    std::string script_error() const override { return error_; }
    bool dialog_accepted() const override { return accepted_; }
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

    // The rack is created on first use and replaces the window's central label. Every strip is
    // tried, and the errors from several strips are joined with "; " rather than stopping at the
    // first.
    std::string show_rack(const std::vector<RackStrip>& strips) override {
        if (!rack_) {
            rack_ = new RackWindow(&window_);
            window_.setCentralWidget(rack_);
        }
        std::string problems;
        for (const RackStrip& strip : strips)
            if (std::string error = rack_->add_strip(strip.view, strip.caption); !error.empty())
                problems += (problems.empty() ? "" : "; ") + error;
        QCoreApplication::processEvents();
        return problems;
    }

    std::string press(int strip, const std::string& button) override {
        QWidget* form = rack_ ? rack_->strip(strip) : nullptr;
        // Strips are indexed from 0 but named from 1 in messages, so a failing press(0, ...)
        // reports strip 1.
        if (!form) return "no strip " + std::to_string(strip + 1);
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QCheckBox*>(b)) continue; // lamps are not buttons
            // Captions are compared as a person reads them, so "&Program" matches "Program".
            if (shown_text(b->text()) != button) continue;
            // Only the first button with a matching caption counts. If it is disabled, that is an
            // error; later buttons are not tried.
            if (!b->isEnabled()) return "the button \"" + button + "\" is disabled";
            b->click();
            window_.refresh();
            return "";
        }
        return "no button \"" + button + "\" on strip " + std::to_string(strip + 1);
    }

    std::vector<std::string> rack_report() const override {
        std::vector<std::string> lines;
        // With no rack the loop body never runs, and the report is empty.
        for (int i = 0; rack_ && i < rack_->strip_count(); ++i) {
            QWidget* form = rack_->strip(i);
            if (!form) continue;
            const auto lamp = [form](const char* name) {
                auto* box = form->findChild<QCheckBox*>(name);
                // A lamp missing from the form reads "?".
                return !box ? "?" : box->isChecked() ? "on" : "off";
            };
            auto* status = form->findChild<QLabel*>("Label_Status");
            lines.push_back("strip " + std::to_string(i + 1) + ": " + rack_->caption(i) + ": lamps Reset " +
                            lamp("CheckBox_LEDReset") + ", Programmed " + lamp("CheckBox_LEDProgrammed") +
                            "; status \"" + (status ? status->text().toStdString() : "") + "\"");
        }
        return lines;
    }

    void run_for(double seconds, const std::function<void()>& each_pass) override {
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer pump;
        pump.setInterval(20);
        QObject::connect(&pump, &QTimer::timeout, [&] {
            // The host's own loop: posted work and the timers of the plug-in's forms.
            MessageLoop::instance().process_messages();
            if (each_pass) each_pass();
            // A negative duration runs until the main window is closed. Otherwise the loop quits
            // on the first tick at or after the deadline, which can be up to about one 20 ms
            // interval late.
            const bool done = seconds >= 0 ? clock.elapsed() >= qint64(seconds * 1000) : !window_.isVisible();
            if (done) loop.quit();
        });
        pump.start();
        // The local event loop keeps the Qt windows responsive while the pump also runs the host's
        // own message loop every 20 ms.
        loop.exec();
        window_.refresh();
    }

    std::string save_png(const std::string& path) override {
        // Refreshing and handling events first lets the docks show the latest records in the
        // picture.
        window_.refresh();
        QCoreApplication::processEvents();
        if (!window_.grab().save(QString::fromStdString(path), "PNG"))
            return "cannot write the picture " + path;
        return "";
    }

    std::string choose_file(const std::string& title, const std::string& filter) override {
        // An empty result means the person cancelled the file dialog.
        return QFileDialog::getOpenFileName(&window_, QString::fromStdString(title), QString(),
                                            QString::fromStdString(filter))
            .toStdString();
    }

    void close_rack() override {
        panels_.release_all();
        if (rack_) rack_->release_all();
    }

private:
    // A caption as a person reads it: "&&" shows one ampersand, a single "&" marks the accelerator.
    static std::string shown_text(QString text) {
        // QChar(1) holds each "&&" while single ampersands are removed. For example, "Save &&
        // &Exit" becomes "Save & Exit".
        text.replace("&&", QString(QChar(1))).remove('&').replace(QChar(1), "&");
        return text.toStdString();
    }

    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Does nothing until a visible modal dialog is active and a script is pending, so the
        // timer keeps polling until then.
        if (!dialog || !dialog->isVisible() || !script_) return;
        timer_.stop();
        met_ = true;
        // Connected before the script runs, so an OK or Cancel that the script clicks is seen in
        // accepted_.
        QObject::connect(dialog, &QDialog::finished, &window_,
                         [this](int result) { accepted_ = result == QDialog::Accepted; });
        // The script is moved out and the optional cleared before driving, so the same script is
        // never run twice.
        const DialogScript script = std::move(*script_);
        script_.reset();
        error_ = drive_dialog(*dialog, script);
        // A failed step rejects a dialog that is still open, so the plug-in's modal call returns
        // instead of waiting for a person.
        if (!error_.empty() && dialog->isVisible()) dialog->reject();
    }

    bool offscreen_;
    MainWindow window_;
    // Declared after window_, so it is built with a finished window and destroyed before that
    // window.
    PanelDocks panels_{window_};
    RackWindow* rack_ = nullptr;
    QTimer timer_;
    std::optional<DialogScript> script_;
    bool met_ = false;
    bool accepted_ = false;
    std::string error_;
};

} // namespace

} // namespace hostkit

extern "C" __attribute__((visibility("default"))) hostkit::GuiSession*
hostkit_gui_start(bool offscreen, char* error, unsigned error_size) {
    std::string problem;
    // The offscreen platform has to be set in the environment before the application object
    // exists, because Qt reads it when that object is created.
    if (offscreen) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (const char* platform = std::getenv("QT_QPA_PLATFORM");
               !platform || std::strncmp(platform, "xcb", 3) == 0) {
        // The display is probed only when the platform is xcb or left to Qt's default; other
        // platforms are not checked.
        problem = hostkit::display_problem();
    }
    if (problem.empty()) {
        qInstallMessageHandler(hostkit::record_qt_message);
        // An existing application object is reused, so a second start does not create another one.
        if (!QApplication::instance()) {
            // argc and argv are static because QApplication keeps references to them for its whole
            // life.
            static int argc = 1;
            static char name[] = "vexlo";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv); // lives as long as the process, like the host's windows
        }
        // A session also counts as offscreen when the environment had already chosen the offscreen
        // platform.
        return new hostkit::Session(offscreen || QGuiApplication::platformName() == "offscreen");
    }
    // On failure the problem text is copied into the caller's buffer, cut to error_size - 1
    // characters and terminated.
    std::strncpy(error, problem.c_str(), error_size - 1);
    error[error_size - 1] = '\0';
    return nullptr;
}
