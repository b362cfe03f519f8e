/*
 * Builds the main window, with a placeholder centre, the Messages and Output docks tabbed together
 * at the bottom, and File and View menus. It then mirrors the workspace's records into the two
 * docks. refresh appends only the entries past those already shown; a 250 ms timer calls it, and
 * other code calls it directly after changing things.
 */
#include "hostkit/gui/main_window.h"

#include "hostkit/workspace.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace hostkit {

MainWindow::MainWindow() {
    setObjectName("MainWindow");
    setWindowTitle("Vexlo");
    resize(1000, 800);
    auto* centre = new QLabel("Vexlo host kit", this);
    centre->setAlignment(Qt::AlignCenter);
    setCentralWidget(centre);

    messages_ = new QTreeWidget(this);
    messages_->setHeaderLabels({"Class", "Text"});
    messages_->setRootIsDecorated(false);
    messages_->header()->resizeSection(0, 160);
    auto* messages = new QDockWidget("Messages", this);
    messages->setObjectName("Messages");
    messages->setWidget(messages_);
    addDockWidget(Qt::BottomDockWidgetArea, messages);

    output_ = new QPlainTextEdit(this);
    output_->setReadOnly(true);
    auto* output = new QDockWidget("Output", this);
    output->setObjectName("Output");
    output->setWidget(output_);
    addDockWidget(Qt::BottomDockWidgetArea, output);
    tabifyDockWidget(messages, output);
    messages->raise();

    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("E&xit", qApp, &QApplication::quit);
    QMenu* view = menuBar()->addMenu("&View");
    // The View entries are the docks' own toggle actions, so closing a dock by its title bar
    // unticks its menu entry.
    view->addAction(messages->toggleViewAction());
    view->addAction(output->toggleViewAction());

    // The workspace is plain recording code without signals: the views follow it on the main loop.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MainWindow::refresh);
    timer->start(250);
    refresh();
}

void MainWindow::refresh() {
    Workspace& workspace = Workspace::instance();
    const auto& messages = workspace.messages().messages();
    // A record list shorter than what was already shown means it was cleared or replaced. The view
    // then starts over from the first entry instead of indexing past the end.
    if (messages.size() < messages_shown_) {
        messages_->clear();
        messages_shown_ = 0;
    }
    // messages_shown_ advances as each row is added, so the next refresh resumes where this one
    // stopped.
    for (; messages_shown_ < messages.size(); ++messages_shown_) {
        const PanelMessage& m = messages[messages_shown_];
        new QTreeWidgetItem(messages_,
                            {QString::fromStdString(m.message_class()), QString::fromStdString(m.text())});
    }
    const auto& lines = workspace.output().lines();
    if (lines.size() < lines_shown_) {
        output_->clear();
        lines_shown_ = 0;
    }
    for (; lines_shown_ < lines.size(); ++lines_shown_)
        output_->appendPlainText(QString::fromStdString(lines[lines_shown_].text));
}

} // namespace hostkit
