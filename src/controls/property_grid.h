// A property grid: category rows with option rows under them, each option row a caption and a value
// edited in place by a spin box, a drop-down list or a line edit; per-row hints, read-only rows, and
// bold or grey drawing set by the form that owns it.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <functional>

namespace tarsen {

class TPropertyGrid : public QTreeWidget {
public:
    enum TEditorKind { eEditor_Text, eEditor_Spin, eEditor_List };
    using TValueChanged = std::function<void(QTreeWidgetItem* row, const QString& value)>;

    explicit TPropertyGrid(QWidget* parent = nullptr);

    QTreeWidgetItem* AddCategory(const QString& caption);
    QTreeWidgetItem* AddRow(QTreeWidgetItem* category, const QString& caption, const QString& value,
                            TEditorKind kind);
    void SetListItems(QTreeWidgetItem* row, const QStringList& items);
    void SetSpinRange(QTreeWidgetItem* row, int minimum, int maximum);
    void SetHint(QTreeWidgetItem* row, const QString& hint);
    void SetReadOnly(QTreeWidgetItem* row, bool readOnly);
    void SetRowStyle(QTreeWidgetItem* row, bool bold, bool grey);
    // Width of the caption column.
    void SetDivider(int pixels);

    // Called when the user has changed a row's value through its editor.
    void SetValueChangedHandler(TValueChanged handler) { FValueChanged = std::move(handler); }

    // The option row with that caption (first match, any category); none when absent.
    QTreeWidgetItem* FindRow(const QString& caption) const;
    bool IsReadOnly(const QTreeWidgetItem* row) const;
    static TEditorKind EditorKind(const QTreeWidgetItem* row);
    static QStringList ListItems(const QTreeWidgetItem* row);

    // Data roles of the value cell.
    enum TRole { eRole_Kind = Qt::UserRole + 1, eRole_Items, eRole_Min, eRole_Max };

private:
    friend class TPropertyGridDelegate;
    void EditorCommitted(QTreeWidgetItem* row, const QString& value);
    TValueChanged FValueChanged;
};

} // namespace tarsen
