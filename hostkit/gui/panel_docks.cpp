/*
 * Shows server view panels as docks in the main window when GuiManager asks, keeping one dock per
 * panel name. The constructor installs the show-panel callback, and the destructor removes it
 * before giving the panels back. show finds the view's window by its handle, docks it above the
 * message and output views, and sizes it. release_all takes the panels out of their docks and
 * deletes the docks.
 */
#include "hostkit/gui/panel_docks.h"

#include "hostkit/gui_manager.h"
#include "hostkit/journal.h"
#include "hostkit/server_modules.h"
#include "platform/dispatch_call.h"

#include <QDockWidget>
#include <QMainWindow>
#include <algorithm>

namespace hostkit {

namespace {

constexpr com::DISPID kView_WindowHandle = 0x7AF8E;

QDockWidget* dock_titled(QMainWindow& window, const QString& title) {
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        if (dock->windowTitle() == title) return dock;
    return nullptr;
}

} // namespace

PanelDocks::PanelDocks(QMainWindow& window) : window_(window) {
    GuiManager::instance().on_show_panel = [this](const std::string& name, bool visible) {
        if (std::string problem = show(name, visible); !problem.empty())
            Journal::instance().record("panel", problem);
    };
}

PanelDocks::~PanelDocks() {
    GuiManager::instance().on_show_panel = nullptr;
    release_all();
}

std::string PanelDocks::show(const std::string& name, bool visible) {
    const auto existing = docks_.find(name);
    // Hiding never creates a dock, and hiding a name that has no dock is not an error.
    if (!visible) {
        if (existing != docks_.end()) existing->second->hide();
        return "";
    }
    const com::DispatchPtr view = find_server_view(name);
    if (!view) return "no view registered as " + name;
    // The view reports a native window handle, which QWidget::find maps back to a widget of this
    // process. If it finds none, the view's window is not a widget of this process.
    QWidget* panel = QWidget::find(WId(com::Call<int32_t>(view.get(), kView_WindowHandle)));
    if (!panel) return name + " tells no window";
    QDockWidget* dock = existing != docks_.end() ? existing->second : nullptr;
    // A dock is created only on the first showing. Later calls reuse it and swap the widget only
    // if the view now reports a different one.
    if (!dock) {
        dock = new QDockWidget(kViewerPanelCaption, &window_);
        dock->setObjectName(QString::fromStdString(name));
        window_.addDockWidget(Qt::BottomDockWidgetArea, dock);
        // Under the strips, with the message panel and output view below it.
        if (QDockWidget* messages = dock_titled(window_, QStringLiteral("Messages"))) {
            window_.splitDockWidget(dock, messages, Qt::Vertical);
            if (QDockWidget* output = dock_titled(window_, QStringLiteral("Output")))
                window_.tabifyDockWidget(messages, output);
            messages->raise();
        }
        docks_[name] = dock;
    }
    if (dock->widget() != panel) dock->setWidget(panel);
    panel->show();
    dock->show();
    // The height the panel asked for, and at least half the window: its pin list is what a person reads.
    const int asked = GuiManager::instance().panel_size(name).second;
    // For example, in an 800 px tall window a panel asking for 300 px gets 400 px.
    window_.resizeDocks({dock}, {std::max(asked, window_.height() / 2)}, Qt::Vertical);
    return "";
}

void PanelDocks::release_all() {
    for (auto& [name, dock] : docks_) {
        // Each panel is unparented before its dock is deleted, so deleting the dock does not also
        // delete the view's window.
        if (QWidget* panel = dock->widget()) {
            panel->hide();
            panel->setParent(nullptr);
        }
        delete dock;
    }
    docks_.clear();
}

} // namespace hostkit
