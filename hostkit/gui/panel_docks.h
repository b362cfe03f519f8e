// The panels a plug-in asks the GUI manager to show (a hard device viewer's pins panel, for one): each
// registered server view shown in a view docked under the main window's centre, above the message
// panel, at the size the plug-in asked for. The panel's window stays the plug-in's: it is taken out of
// its dock before the windows go, so the plug-in deletes it, never the dock.
#pragma once

#include <QString>
#include <map>
#include <string>

class QDockWidget;
class QMainWindow;

namespace hostkit {

class PanelDocks {
public:
    explicit PanelDocks(QMainWindow& window);
    ~PanelDocks();
    PanelDocks(const PanelDocks&) = delete;
    PanelDocks& operator=(const PanelDocks&) = delete;

    // Shows or hides the panel registered under that name; "" when done, otherwise why not.
    std::string show(const std::string& name, bool visible);
    // Gives every panel's window back to the plug-in (hidden, without a parent).
    void release_all();

private:
    QMainWindow& window_;
    std::map<std::string, QDockWidget*> docks_;
};

// The caption of a panel's dock.
inline const QString kViewerPanelCaption = QStringLiteral("JTAG Viewer Panel");

} // namespace hostkit
