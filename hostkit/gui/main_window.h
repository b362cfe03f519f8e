// The host's main window: a menu, the message panel and the output view as docked views, both showing
// what the workspace records.
#pragma once

#include <QMainWindow>

class QPlainTextEdit;
class QTreeWidget;

namespace hostkit {

class MainWindow : public QMainWindow {
public:
    MainWindow();
    // Brings the docked views up to date with the workspace.
    void refresh();

private:
    QTreeWidget* messages_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
    size_t messages_shown_ = 0, lines_shown_ = 0;
};

} // namespace hostkit
