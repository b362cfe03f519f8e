#include "hostkit/gui/server_view_picture.h"

#include "hostkit/journal.h"
#include "hostkit/server_modules.h"
#include "platform/dispatch_call.h"

#include <QImage>
#include <QWidget>

namespace hostkit {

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
        const bool saved = window->grab().toImage().save(QString::fromStdString(png));
        Journal::instance().record("view", name + (saved ? " drawn into " : " cannot be written to ") + png);
        return saved;
    }
    Journal::instance().record("view", "no view named " + prefix + "...");
    return false;
}

} // namespace hostkit
