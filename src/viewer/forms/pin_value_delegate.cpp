/*
 * Paints the pin list's value cells. For "0", "1" and "2" it draws a coloured circle followed by
 * the marker text; any other value is painted the default way.
 */
#include "viewer/forms/pin_value_delegate.h"

#include "viewer/pins_panel_texts.h"

#include <QPainter>

namespace tarsen {

QColor TPinValueDelegate::MarkerColour(const QString& value) {
    // "0" gets a pale fill and "1" and "2" share the red one; any other text returns an invalid
    // colour, and paint uses that to choose default drawing.
    if (value == "0") return QColor(0xD8, 0xF0, 0xD8);
    if (value == "1" || value == "2") return QColor(0xE0, 0x20, 0x20);
    return {};
}

void TPinValueDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QString value = index.data(Qt::DisplayRole).toString();
    const QColor colour = MarkerColour(value);
    if (!colour.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    // The base paints the cell with its text removed, so selection and focus look like other cells
    // without the raw digit showing under the marker.
    background.text.clear();
    QStyledItemDelegate::paint(painter, background, index); // selection and focus as the other cells
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The circle is at most 12 px and leaves 2 px above and below: a 20 px row gives 12, a 10 px
    // row gives 6.
    const int side = std::min(option.rect.height() - 4, 12);
    const QRect marker(option.rect.left() + 3, option.rect.center().y() - side / 2, side, side);
    painter->setPen(colour.darker(140));
    painter->setBrush(colour);
    painter->drawEllipse(marker);
    const QString text = QString::fromStdString(ValueMarkerText(value.toInt()));
    painter->setPen(option.palette.color(QPalette::Text));
    // The text starts 7 px to the right of the circle's width, which leaves a 4 px gap after a
    // circle that begins 3 px into the cell.
    painter->drawText(option.rect.adjusted(side + 7, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter->restore();
}

} // namespace tarsen
