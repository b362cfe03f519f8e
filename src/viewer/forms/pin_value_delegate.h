// Draws the value column of the pin list: a light marker with "0", a red marker with "1", a red
// marker with "Toggling" for 2; anything else as plain text.
#pragma once

#include <QStyledItemDelegate>

namespace tarsen {

class TPinValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The marker colour for a value text; invalid for a text without a marker.
    static QColor MarkerColour(const QString& value);
};

} // namespace tarsen
