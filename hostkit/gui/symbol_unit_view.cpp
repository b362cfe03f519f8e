/*
 * Draws one unit of a schematic symbol scaled to fit the widget and turns left clicks into pin
 * selection. set_unit gathers the shapes, texts and pins of the chosen unit plus unit 0 and
 * derives their model bounds. transform() fits those bounds to the current widget size on every
 * call, so painting and hit testing agree after a resize. marks_ decides which pins are visible,
 * highlighted, labelled or selected, and a click updates it and reports the selection text through
 * on_selection.
 */
#include "symbol_unit_view.h"

#include "fit_transform.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace hostkit {

namespace {

// KiCad's colours for a symbol body, outline and pins; the selection as a translucent blue.
const QColor kBodyFill(255, 255, 194);
const QColor kOutline(132, 0, 0);
const QColor kPinText(0, 100, 100);
const QColor kLabel(0, 0, 200);
const QColor kSelection(40, 120, 255, 90);

QColor host_colour(uint32_t colour) {
    // Red is in the low byte: 0x0000FF gives red and 0xFF0000 gives blue.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The unit vector from a pin's connection end towards the body.
QPointF direction(int angle) {
    // Any angle other than 90, 180 or 270 is treated as 0.
    switch (angle) {
    case 90:
        return {0, 1};
    case 180:
        return {-1, 0};
    case 270:
        return {0, -1};
    default:
        return {1, 0};
    }
}

} // namespace

SymbolUnitView::SymbolUnitView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void SymbolUnitView::set_unit(const kicad::Symbol& symbol, int unit) {
    rectangles_.clear();
    texts_.clear();
    pins_.clear();
    for (const kicad::SymbolUnit& part : symbol.units) {
        // Unit 0 holds the parts shared by every unit, so it is drawn whichever unit is chosen.
        if (part.number != unit && part.number != 0) continue;
        rectangles_.insert(rectangles_.end(), part.rectangles.begin(), part.rectangles.end());
        texts_.insert(texts_.end(), part.texts.begin(), part.texts.end());
        pins_.insert(pins_.end(), part.pins.begin(), part.pins.end());
    }
    QRectF bounds;
    // A point is added as a tiny rectangle because QRectF::united ignores a null, zero-sized
    // rectangle.
    const auto add = [&](double x, double y) { bounds = bounds.united(QRectF(x, y, 1e-6, 1e-6)); };
    for (const auto& r : rectangles_)
        add(r.x1, r.y1), add(r.x2, r.y2);
    for (const auto& t : texts_)
        add(t.x, t.y + 1.27), add(t.x, t.y - 1.27);
    for (const auto& p : pins_) {
        // Room for a label beside the connection end.
        const QPointF d = direction(p.angle);
        // For a pin at (0,0) with angle 0, this adds (-20,0), making room outside for a label.
        // With angle 90 it adds (0,-2).
        add(p.x - d.x() * 20, p.y - d.y() * 2);
        add(p.x, p.y);
    }
    bounds_ = bounds;
    update();
}

FitTransform SymbolUnitView::transform() const {
    return FitTransform(bounds_, QSizeF(width(), height()), 8, true);
}

QPointF SymbolUnitView::pin_point(const kicad::SymbolPin& pin) const {
    return transform().to_widget(pin.x, pin.y);
}

const kicad::SymbolPin* SymbolUnitView::pin_at(const QPointF& point) const {
    const FitTransform fit = transform();
    const QPointF model = fit.to_model(point);
    const kicad::SymbolPin* nearest = nullptr;
    // Clicks further than 1.27 model units from every visible pin select nothing.
    double best = 1.27; // half a grid step
    for (const kicad::SymbolPin& pin : pins_) {
        if (!marks_.visible(pin.number)) continue;
        // Anywhere along the pin's line counts.
        const QPointF d = direction(pin.angle);
        // Projects the click onto the pin's segment, clamped to [0, length]. For a pin at (0,0),
        // angle 0, length 2.54 and a click at (5,0.5), along is 2.54 and the distance is about
        // 2.51, so the pin is not hit.
        const double along =
            std::clamp((model.x() - pin.x) * d.x() + (model.y() - pin.y) * d.y(), 0.0, pin.length);
        const double distance =
            std::hypot(model.x() - (pin.x + d.x() * along), model.y() - (pin.y + d.y() * along));
        if (distance < best) best = distance, nearest = &pin;
    }
    return nearest;
}

void SymbolUnitView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const FitTransform fit = transform();
    const double s = fit.scale();
    QFont font = painter.font();
    // Text is one grid step tall in pixels, with a minimum of 6.
    font.setPixelSize(std::max(6, static_cast<int>(1.27 * s)));
    painter.setFont(font);

    painter.setPen(QPen(kOutline, std::max(1.0, 0.254 * s)));
    painter.setBrush(kBodyFill);
    for (const auto& r : rectangles_)
        painter.drawRect(QRectF(fit.to_widget(r.x1, r.y1), fit.to_widget(r.x2, r.y2)).normalized());
    painter.setPen(kOutline);
    for (const auto& t : texts_) {
        const QPointF at = fit.to_widget(t.x, t.y);
        // A 1000-pixel-wide box centred on the anchor keeps the text centred without measuring it.
        painter.drawText(QRectF(at.x() - 500, at.y() - s * 1.5, 1000, s * 3), Qt::AlignCenter,
                         QString::fromStdString(t.text));
    }

    for (const kicad::SymbolPin& pin : pins_) {
        if (!marks_.visible(pin.number)) continue;
        const QPointF d = direction(pin.angle);
        const QPointF outer = fit.to_widget(pin.x, pin.y);
        const QPointF inner = fit.to_widget(pin.x + d.x() * pin.length, pin.y + d.y() * pin.length);
        const bool highlighted = marks_.highlighted(pin.number);
        const QColor colour = highlighted ? host_colour(marks_.highlight_colour()) : kOutline;
        // The selection is filled before the pin line so the line is drawn on top of it.
        if (marks_.selected(pin.number)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kSelection);
            painter.drawRect(
                QRectF(outer, inner).normalized().adjusted(-s * 0.8, -s * 0.8, s * 0.8, s * 0.8));
        }
        // A highlighted pin gets a thicker line in the host's colour.
        painter.setPen(QPen(colour, std::max(1.0, (highlighted ? 0.5 : 0.254) * s)));
        painter.drawLine(outer, inner);
        // Screen direction of the pin from its outer end; y flips.
        const bool horizontal = pin.angle == 0 || pin.angle == 180;
        const bool points_right = pin.angle == 0;
        const double gap = s * 0.6;
        QRectF name_box, number_box, label_box;
        if (horizontal) {
            name_box = points_right ? QRectF(inner.x() + gap, inner.y() - s, 1000, 2 * s)
                                    : QRectF(inner.x() - gap - 1000, inner.y() - s, 1000, 2 * s);
            number_box = QRectF(std::min(outer.x(), inner.x()), outer.y() - 2 * s,
                                std::abs(inner.x() - outer.x()), 2 * s);
            label_box = points_right ? QRectF(outer.x() - gap - 1000, outer.y() - s, 1000, 2 * s)
                                     : QRectF(outer.x() + gap, outer.y() - s, 1000, 2 * s);
        } else {
            name_box =
                QRectF(inner.x() - 500, inner.y() + (pin.angle == 90 ? gap : -gap - 2 * s), 1000, 2 * s);
            number_box = QRectF(outer.x() + gap, std::min(outer.y(), inner.y()), 1000,
                                std::abs(inner.y() - outer.y()));
            label_box =
                QRectF(outer.x() - 500, outer.y() + (pin.angle == 90 ? gap : -gap - 2 * s), 1000, 2 * s);
        }
        painter.setPen(highlighted ? colour : kPinText);
        painter.drawText(name_box,
                         (horizontal ? (points_right ? Qt::AlignLeft : Qt::AlignRight) : Qt::AlignHCenter) |
                             Qt::AlignVCenter,
                         QString::fromStdString(pin.name));
        painter.setPen(colour);
        painter.drawText(number_box, Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdString(pin.number));
        const std::string label = marks_.label(pin.number);
        if (!label.empty()) {
            painter.setPen(kLabel);
            painter.drawText(
                label_box,
                (horizontal ? (points_right ? Qt::AlignRight : Qt::AlignLeft) : Qt::AlignHCenter) |
                    Qt::AlignVCenter,
                QString::fromStdString(label));
        }
    }
}

void SymbolUnitView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const kicad::SymbolPin* pin = pin_at(event->position());
    // A click away from any visible pin passes an empty number. The Ctrl state is passed along
    // with it.
    marks_.click(pin ? pin->number : std::string(), event->modifiers() & Qt::ControlModifier);
    update();
    if (on_selection) on_selection(kicad::pin_list_text(marks_.selection()));
}

} // namespace hostkit
