/*
 * Drives a modal dialog for a script. drive_dialog finds the grid named "Inspector" and sets each
 * scripted option through set_value. It then can save a picture of every tab page and a screen
 * grab, and finally clicks OK or Cancel. set_value goes through the editor the grid itself opens
 * for a row, so a value meets the same checks a person's typing would, and it reads the row's
 * second column back to confirm. Each step returns an error text that is empty on success, and the
 * first non-empty one stops the run.
 */
#include "hostkit/gui/dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace hostkit {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Looks only one level down, at the children of each top-level category, and matches column 0
// ignoring case. When two categories hold the same caption the first one wins, and category rows
// themselves are never returned.
QTreeWidgetItem* find_row(QTreeWidget& grid, const QString& caption) {
    for (int c = 0; c < grid.topLevelItemCount(); ++c) {
        QTreeWidgetItem* category = grid.topLevelItem(c);
        for (int r = 0; r < category->childCount(); ++r)
            if (category->child(r)->text(0).compare(caption, Qt::CaseInsensitive) == 0)
                return category->child(r);
    }
    return nullptr;
}

// The editor the grid has open in its viewport over the current cell.
QWidget* open_editor(QTreeWidget& grid) {
    // Only a direct child of the viewport counts: it must be one of the three editor types, be
    // visible, and have geometry covering the centre of the current cell. That picks this cell's
    // editor rather than one left over elsewhere.
    const QPoint cell = grid.visualRect(grid.currentIndex()).center();
    for (QWidget* child : grid.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if ((qobject_cast<QComboBox*>(child) || qobject_cast<QSpinBox*>(child) ||
             qobject_cast<QLineEdit*>(child)) &&
            child->isVisible() && child->geometry().contains(cell))
            return child;
    return nullptr;
}

std::string set_value(QTreeWidget& grid, const std::string& name, const std::string& value) {
    QTreeWidgetItem* row = find_row(grid, q(name));
    if (!row) return "the dialog shows no option \"" + name + "\"";
    if (!(row->flags() & Qt::ItemIsEditable))
        return "option \"" + name + "\" is disabled by its conditions and cannot be edited";
    grid.scrollToItem(row);
    grid.setCurrentItem(row, 1); // a grid that edits on a change of row opens the editor here
    QWidget* editor = open_editor(grid);
    // If selecting the row opened nothing, edit() asks the grid explicitly to open an editor for
    // the current index.
    if (!editor) {
        grid.edit(grid.currentIndex());
        editor = open_editor(grid);
    }
    if (!editor) return "option \"" + name + "\" opened no editor";
    // A text editor's value is expected back verbatim; the list and number branches replace it
    // with the form their editor will show.
    QString expected = q(value);
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // MatchFixedString compares whole texts ignoring case, so "high" finds "High". The
        // expected value then takes the item's own spelling, so the read-back compares like with
        // like.
        const int index = list->findText(q(value), Qt::MatchFixedString);
        if (index < 0) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            return "\"" + value + "\" is not a choice of option \"" + name + "\" (" +
                   items.join(", ").toStdString() + ")";
        }
        list->setCurrentIndex(index);
        expected = list->itemText(index);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        bool ok = false;
        // Surrounding spaces are dropped, so " 7 " becomes 7. "7.5", or a number outside the spin
        // box's range, is refused before the editor is changed.
        const int number = q(value).trimmed().toInt(&ok);
        if (!ok || number < spin->minimum() || number > spin->maximum())
            return "option \"" + name + "\" takes a whole number from " + std::to_string(spin->minimum()) +
                   " to " + std::to_string(spin->maximum()) + ", not \"" + value + "\"";
        spin->setValue(number);
        expected = QString::number(number);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(q(value));
    }
    // Enter commits the editor's value, as it does for a person.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    // Handling pending events lets the grid take the committed value into the row and close the
    // editor before the row is read back.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
    // A mismatch means the value was refused or rewritten after Enter, and that is reported as an
    // error.
    if (row->text(1) != expected)
        return "option \"" + name + "\" shows \"" + row->text(1).toStdString() + "\" after \"" + value +
               "\" was entered";
    return {};
}

std::string save_picture(const QPixmap& picture, const std::string& file) {
    if (picture.isNull()) return "no picture of the dialog could be taken";
    // Always written as PNG, whatever extension the file name has.
    if (!picture.save(q(file), "PNG")) return "cannot write " + file;
    return {};
}

// The dialog as drawn, and under it each tab page of its tab widgets that the dialog does not show, so
// one picture holds every page (a person would click through them).
QPixmap picture_with_every_tab(QDialog& dialog) {
    std::vector<QPixmap> parts{dialog.grab()};
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        // Each tab widget is put back on the page it showed, so the dialog looks unchanged
        // afterwards. Only the other pages are grabbed, because the dialog's own grab already
        // holds the shown one.
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            if (i != shown) {
                tabs->setCurrentIndex(i);
                parts.push_back(tabs->grab());
            }
        tabs->setCurrentIndex(shown);
    }
    // Parts are stacked top to bottom: the width is the widest part and the height is the sum. For
    // example, a 400x300 dialog with two hidden pages of 380x200 gives a 400x700 picture.
    int width = 0, height = 0;
    for (const QPixmap& part : parts) {
        width = std::max(width, part.width());
        height += part.height();
    }
    QPixmap all(width, height);
    // The window colour fills the strip to the right of any part narrower than the widest.
    all.fill(dialog.palette().color(QPalette::Window));
    QPainter painter(&all);
    int y = 0;
    for (const QPixmap& part : parts) {
        painter.drawPixmap(0, y, part);
        y += part.height();
    }
    return all;
}

// Exact, case-sensitive comparison of the button text; the first match in findChildren order is
// used.
QAbstractButton* button(QDialog& dialog, const QString& text) {
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

} // namespace

std::string drive_dialog(QDialog& dialog, const DialogScript& script) {
    if (!script.values.empty()) {
        // The grid is looked up by object name, and only when there are values to set.
        auto* grid = dialog.findChild<QTreeWidget*>("Inspector");
        if (!grid) return "the dialog has no property grid";
        for (const auto& [name, value] : script.values)
            if (std::string error = set_value(*grid, name, value); !error.empty()) return error;
    }
    // Lets the dialog repaint after the edits, before any picture is taken.
    QApplication::processEvents();
    if (!script.png.empty())
        if (std::string error = save_picture(picture_with_every_tab(dialog), script.png); !error.empty())
            return error;
    if (!script.screenshot.empty()) {
        // Falls back to the primary screen when the dialog has no native window handle yet.
        QScreen* screen =
            dialog.windowHandle() ? dialog.windowHandle()->screen() : QGuiApplication::primaryScreen();
        if (!screen) return "the dialog is on no screen";
        if (std::string error = save_picture(screen->grabWindow(dialog.winId()), script.screenshot);
            !error.empty())
            return error;
    }
    // With by_user no button is pressed, and the dialog stays open for a person.
    if (script.close != DialogScript::Close::by_user) {
        const QString text = script.close == DialogScript::Close::ok ? "OK" : "Cancel";
        QAbstractButton* b = button(dialog, text);
        if (!b) return "the dialog has no " + text.toStdString() + " button";
        b->click();
    }
    return {};
}

} // namespace hostkit
