/*
 * Finds a registered server view by name prefix and resolves the window it reports through member
 * 0x7AF8E. It then either presses a button in that window by caption or grabs the window into a
 * PNG. Only the first name with the prefix is considered: if that view has no window, later
 * matches are not tried. A hidden window is shown first.
 */
#include "hostkit/gui/server_view_picture.h"

#include "hostkit/journal.h"
#include "hostkit/server_modules.h"
#include "platform/dispatch_call.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

namespace hostkit {

namespace {

// The window of the first registered view whose name begins with `prefix`; nullptr without one.
QWidget* server_view_window(const std::string& prefix) {
    for (const std::string& name : server_view_names()) {
        // rfind at position 0 is a starts-with test: "Pins" matches "PinsPanel", and an empty
        // prefix matches every name.
        if (name.rfind(prefix, 0) != 0) continue;
        const com::DispatchPtr view = find_server_view(name);
        return view ? QWidget::find(WId(com::Call<int32_t>(view.get(), 0x7AF8E))) : nullptr;
    }
    return nullptr;
}

} // namespace

std::string click_in_server_view(const std::string& prefix, const std::string& caption) {
    QWidget* window = server_view_window(prefix);
    if (!window) return "no view " + prefix + "... with a window";
    if (!window->isVisible()) window->show();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QString text = button->text();
        // "&Apply" becomes "Apply" and is then trimmed. Only the first button with that caption is
        // considered, so if it is disabled no later one is tried.
        text.remove('&');
        if (text.trimmed().toStdString() != caption) continue;
        if (!button->isEnabled()) return "\"" + caption + "\" is disabled";
        button->click();
        Journal::instance().record("view", "clicked \"" + caption + "\" in " + prefix + "...");
        return "";
    }
    return "no \"" + caption + "\" in " + prefix + "...";
}

bool save_server_view_png(const std::string& prefix, const std::string& png) {
    for (const std::string& name : server_view_names()) {
        if (name.rfind(prefix, 0) != 0) continue;
        const com::DispatchPtr view = find_server_view(name);
        QWidget* window = view ? QWidget::find(WId(com::Call<int32_t>(view.get(), 0x7AF8E))) : nullptr;
        if (!window) {
            Journal::instance().record("view", name + " tells no window");
            return false;
        }
        if (!window->isVisible()) window->show();
        // grab renders the widget with its children. save picks the format from the file's
        // extension.
        const bool saved = window->grab().toImage().save(QString::fromStdString(png));
        Journal::instance().record("view", name + (saved ? " drawn into " : " cannot be written to ") + png);
        return saved;
    }
    Journal::instance().record("view", "no view named " + prefix + "...");
    return false;
}

} // namespace hostkit
