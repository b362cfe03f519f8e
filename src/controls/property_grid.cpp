/*
 * Builds a two-column property grid on QTreeWidget. Bold category rows hold caption-and-value
 * rows, and each value row carries its editor kind, list items and spin range as item data under
 * custom roles. The delegate reads those roles to create a spin box, a fixed-choice combo box or
 * the default editor, and loads it from the displayed text. On commit it passes the new text to
 * EditorCommitted instead of writing the model. EditorCommitted ignores read-only rows and
 * unchanged values, sets the text, and then calls the value-changed callback if one is set.
 */
#include "controls/property_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace tarsen {

namespace {
constexpr int kValueColumn = 1;
}

// Creates the value editor a row asks for and hands the edited text back to the grid.
class TPropertyGridDelegate : public QStyledItemDelegate {
public:
    explicit TPropertyGridDelegate(TPropertyGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The caption column never gets an editor.
        if (index.column() != kValueColumn) return nullptr;
        // The kind comes from the value column's data, stored there by AddRow.
        switch (index.data(TPropertyGrid::eRole_Kind).toInt()) {
        case TPropertyGrid::eEditor_Spin: {
            auto* spin = new QSpinBox(parent);
            // A row with no range set reads 0 for both bounds, so the spin box allows only 0.
            spin->setRange(index.data(TPropertyGrid::eRole_Min).toInt(),
                           index.data(TPropertyGrid::eRole_Max).toInt());
            spin->setFrame(false);
            return spin;
        }
        case TPropertyGrid::eEditor_List: {
            auto* list = new QComboBox(parent);
            list->setEditable(false);
            list->addItems(index.data(TPropertyGrid::eRole_Items).toStringList());
            // A choice from the list takes effect at once, without leaving the row.
            QObject::connect(list, &QComboBox::activated, list, [this, list] {
                // commitData is a signal and this method is const, so the cast is needed to emit
                // it.
                auto* self = const_cast<TPropertyGridDelegate*>(this);
                // Goes through setModelData, so the choice reaches EditorCommitted while the combo
                // box stays open.
                Q_EMIT self->commitData(list);
            });
            return list;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString value = index.data(Qt::DisplayRole).toString();
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(value.toInt());
        else if (auto* list = qobject_cast<QComboBox*>(editor))
            list->setCurrentIndex(std::max(0, list->findText(value, Qt::MatchFixedString)));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        QString value;
        // The text goes to the grid rather than the model, so the grid's read-only and
        // unchanged-value checks apply.
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            value = QString::number(spin->value());
        else if (auto* list = qobject_cast<QComboBox*>(editor))
            value = list->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            value = line->text();
        else
            return;
        FGrid->EditorCommitted(FGrid->itemFromIndex(index), value);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // Grid lines in the button-face colour, as property inspectors draw them.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Button));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        // Draws a vertical divider only on the right of the caption column.
        if (index.column() == 0) painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    TPropertyGrid* FGrid;
};

TPropertyGrid::TPropertyGrid(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderHidden(true);
    setItemDelegate(new TPropertyGridDelegate(this));
    // Editing opens as soon as a row becomes current or a key is typed, so no double click is
    // needed.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
}

QTreeWidgetItem* TPropertyGrid::AddCategory(const QString& caption) {
    auto* row = new QTreeWidgetItem(this, {caption});
    // Enabled only, so a category can be neither selected nor edited.
    row->setFlags(Qt::ItemIsEnabled);
    row->setFirstColumnSpanned(true);
    QFont font = row->font(0);
    font.setBold(true);
    row->setFont(0, font);
    row->setBackground(0, palette().button());
    return row;
}

QTreeWidgetItem* TPropertyGrid::AddRow(QTreeWidgetItem* category, const QString& caption,
                                       const QString& value, TEditorKind kind) {
    // A null category puts the row at top level, where FindRow does not search.
    auto* row = category ? new QTreeWidgetItem(category, {caption, value})
                         : new QTreeWidgetItem(this, {caption, value});
    row->setData(kValueColumn, eRole_Kind, int(kind));
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return row;
}

void TPropertyGrid::SetListItems(QTreeWidgetItem* row, const QStringList& items) {
    row->setData(kValueColumn, eRole_Items, items);
}

void TPropertyGrid::SetSpinRange(QTreeWidgetItem* row, int minimum, int maximum) {
    // Swapped bounds are put in order; for example, (10, 1) stores 1 to 10.
    row->setData(kValueColumn, eRole_Min, std::min(minimum, maximum));
    row->setData(kValueColumn, eRole_Max, std::max(minimum, maximum));
}

void TPropertyGrid::SetHint(QTreeWidgetItem* row, const QString& hint) {
    row->setToolTip(0, hint);
    row->setToolTip(kValueColumn, hint);
}

void TPropertyGrid::SetReadOnly(QTreeWidgetItem* row, bool readOnly) {
    // Only a persistent editor open on the current row is closed before the row loses its editable
    // flag.
    if (readOnly && currentItem() == row && isPersistentEditorOpen(row, kValueColumn))
        closePersistentEditor(row, kValueColumn);
    Qt::ItemFlags flags = row->flags();
    row->setFlags(readOnly ? flags & ~Qt::ItemIsEditable : flags | Qt::ItemIsEditable);
}

bool TPropertyGrid::IsReadOnly(const QTreeWidgetItem* row) const {
    return !(row->flags() & Qt::ItemIsEditable);
}

void TPropertyGrid::SetRowStyle(QTreeWidgetItem* row, bool bold, bool grey) {
    for (int column = 0; column < 2; ++column) {
        QFont font = row->font(column);
        // Grey takes precedence over bold: a grey row is never bold.
        font.setBold(bold && !grey);
        row->setFont(column, font);
        if (grey)
            row->setForeground(column, QColor(192, 192, 192));
        else
            row->setData(column, Qt::ForegroundRole, QVariant());
    }
}

void TPropertyGrid::SetDivider(int pixels) {
    // Sets the caption column's width; the value column stretches to fill the rest.
    header()->resizeSection(0, pixels);
}

QTreeWidgetItem* TPropertyGrid::FindRow(const QString& caption) const {
    // Searches one level down only, matching rows under categories by exact caption; the first
    // match wins.
    for (int c = 0; c < topLevelItemCount(); ++c) {
        QTreeWidgetItem* category = topLevelItem(c);
        for (int r = 0; r < category->childCount(); ++r)
            if (category->child(r)->text(0) == caption) return category->child(r);
    }
    return nullptr;
}

TPropertyGrid::TEditorKind TPropertyGrid::EditorKind(const QTreeWidgetItem* row) {
    return TEditorKind(row->data(kValueColumn, eRole_Kind).toInt());
}

QStringList TPropertyGrid::ListItems(const QTreeWidgetItem* row) {
    return row->data(kValueColumn, eRole_Items).toStringList();
}

void TPropertyGrid::EditorCommitted(QTreeWidgetItem* row, const QString& value) {
    // Null rows, read-only rows and unchanged values stop here, so the callback fires only on a
    // real change.
    if (!row || IsReadOnly(row) || row->text(kValueColumn) == value) return;
    row->setText(kValueColumn, value);
    // The callback runs after the text is set, so the row already shows the new value.
    if (FValueChanged) FValueChanged(row, value);
}

} // namespace tarsen
