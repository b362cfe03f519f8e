/*
 * Paints a footprint scaled to fit the widget and turns clicks back into pads. set_footprint
 * copies the footprint and collects one bounding box over its pads, lines and circles. Each paint
 * and each hit test builds a fresh FitTransform from that box and the current size, with an 8 px
 * margin and y growing downwards, so a resize needs no extra bookkeeping. Drawing and hit testing
 * both consult the pin marks: hidden pads are neither drawn nor clickable, selected ones get an
 * outline, and highlighted ones take the marks' colour.
 */
#include "footprint_view.h"

#include "fit_transform.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace hostkit {

namespace {

// Board colours: dark background, gold pads, layers as KiCad shows them.
const QColor kBackground(0, 16, 35);
const QColor kPad(194, 166, 74);
const QColor kSelection(80, 160, 255);
const QColor kPadText(20, 20, 20);
const QColor kLitHigh(60, 255, 90);
const QColor kLitLow(40, 110, 60);

QColor layer_colour(const std::string& layer) {
    if (layer == "F.SilkS") return QColor(242, 237, 161);
    if (layer == "F.Fab") return QColor(175, 175, 175);
    if (layer == "F.CrtYd") return QColor(255, 38, 226);
    return QColor(120, 120, 120);
}

// Red sits in the lowest byte, then green, then blue, so 0x0000FF gives pure red.
QColor host_colour(uint32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

FootprintView::FootprintView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
}

void FootprintView::set_footprint(const kicad::Footprint& footprint) {
    footprint_ = footprint;
    QRectF bounds;
    // Each point is added as a tiny rectangle, because uniting with a null rectangle just returns
    // the other one. The first point therefore starts the box.
    const auto add = [&](double x, double y) { bounds = bounds.united(QRectF(x, y, 1e-6, 1e-6)); };
    // Pads add their corners and circles their bounding square. Lines add only their end points,
    // so stroke width does not widen the box.
    for (const auto& pad : footprint_.pads)
        add(pad.x - pad.width / 2, pad.y - pad.height / 2),
            add(pad.x + pad.width / 2, pad.y + pad.height / 2);
    for (const auto& line : footprint_.lines)
        add(line.x1, line.y1), add(line.x2, line.y2);
    for (const auto& circle : footprint_.circles)
        add(circle.cx - circle.radius, circle.cy - circle.radius),
            add(circle.cx + circle.radius, circle.cy + circle.radius);
    bounds_ = bounds;
    update();
}

FitTransform FootprintView::transform() const {
    return FitTransform(bounds_, QSizeF(width(), height()), 8, false);
}

QPointF FootprintView::pad_point(const kicad::FootprintPad& pad) const {
    return transform().to_widget(pad.x, pad.y);
}

const kicad::FootprintPad* FootprintView::pad_at(const QPointF& point) const {
    const QPointF model = transform().to_model(point);
    // Hit testing works in model millimetres against each pad's rectangle, round pads included. It
    // returns the first visible pad, in list order, that contains the point.
    for (const kicad::FootprintPad& pad : footprint_.pads)
        if (marks_.visible(pad.number) && std::abs(model.x() - pad.x) <= pad.width / 2 &&
            std::abs(model.y() - pad.y) <= pad.height / 2)
            return &pad;
    return nullptr;
}

void FootprintView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const FitTransform fit = transform();
    const double s = fit.scale();

    for (const auto& line : footprint_.lines) {
        // A stroke is at least one pixel wide, however small the scale.
        painter.setPen(QPen(layer_colour(line.layer), std::max(1.0, line.width * s)));
        painter.drawLine(fit.to_widget(line.x1, line.y1), fit.to_widget(line.x2, line.y2));
    }
    for (const auto& circle : footprint_.circles) {
        const QColor colour = layer_colour(circle.layer);
        painter.setPen(QPen(colour, std::max(1.0, circle.width * s)));
        painter.setBrush(circle.filled ? QBrush(colour) : Qt::NoBrush);
        painter.drawEllipse(fit.to_widget(circle.cx, circle.cy), circle.radius * s, circle.radius * s);
    }

    // Ball names only where one fits its pad readably (about 24 px across).
    const double smallest = footprint_.pads.empty() ? 0 : footprint_.pads.front().width * s;
    // The first pad's width in pixels decides, for every pad, whether numbers are drawn and at
    // what size. For example, a 1.5 mm pad at scale 20 is 30 px across, so numbers are shown at 9
    // px.
    const bool numbers = smallest >= 24;
    QFont font = painter.font();
    font.setPixelSize(std::max(6, static_cast<int>(smallest * 0.32)));
    painter.setFont(font);
    for (const kicad::FootprintPad& pad : footprint_.pads) {
        if (!marks_.visible(pad.number)) continue;
        const QPointF centre = fit.to_widget(pad.x, pad.y);
        const QRectF box(centre.x() - pad.width * s / 2, centre.y() - pad.height * s / 2, pad.width * s,
                         pad.height * s);
        const bool selected = marks_.selected(pad.number);
        painter.setPen(selected ? QPen(kSelection, std::max(2.0, 0.12 * s)) : Qt::NoPen);
        painter.setBrush(marks_.highlighted(pad.number) ? host_colour(marks_.highlight_colour()) : kPad);
        // Only the shapes "circle" and "oval" are drawn as ellipses; any other shape string is
        // drawn as a rectangle.
        if (pad.shape == "circle" || pad.shape == "oval")
            painter.drawEllipse(box);
        else
            painter.drawRect(box);
        if (const auto lit = lit_.find(pad.number); lit != lit_.end()) {
            // A lit net: a bright ring while high, a dim one while low.
            painter.setPen(QPen(lit->second == 2 ? kLitHigh : kLitLow, std::max(2.0, 0.15 * s)));
            painter.setBrush(Qt::NoBrush);
            // The ring sits 0.12 mm outside the pad box on every side.
            painter.drawEllipse(box.adjusted(-0.12 * s, -0.12 * s, 0.12 * s, 0.12 * s));
        }
        if (numbers) {
            painter.setPen(kPadText);
            painter.drawText(box, Qt::AlignCenter, QString::fromStdString(pad.number));
        }
    }
}

void FootprintView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const kicad::FootprintPad* pad = pad_at(event->position());
    // A click away from every visible pad passes an empty pad number, and a held Ctrl is passed as
    // the add-or-remove flag.
    marks_.click(pad ? pad->number : std::string(), event->modifiers() & Qt::ControlModifier);
    update();
    // The new selection is reported as pin list text, after the repaint has been scheduled.
    if (on_selection) on_selection(kicad::pin_list_text(marks_.selection()));
}

} // namespace hostkit
