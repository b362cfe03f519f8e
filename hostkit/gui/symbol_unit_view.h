// The schematic server's component painter view: draws one unit of a symbol read from a library and
// shows the pin marks the plug-in sets (highlight, show only, selection, labels). A person's click on
// a pin selects it (Ctrl adds or removes) and the view reports the selection as a pin list.
#pragma once

#include "hostkit/kicad/pin_marks.h"
#include "hostkit/kicad/symbol_library.h"

#include <QWidget>
#include <functional>

namespace hostkit {

class FitTransform;

class SymbolUnitView : public QWidget {
public:
    explicit SymbolUnitView(QWidget* parent = nullptr);

    // The unit's own drawing and what every unit shares (unit 0); `symbol` is resolved.
    void set_unit(const kicad::Symbol& symbol, int unit);
    const std::vector<kicad::SymbolPin>& pins() const { return pins_; }

    kicad::PinMarks& marks() { return marks_; }
    // Call after changing the marks.
    void marks_changed() { update(); }
    std::function<void(const std::string& pin_list)> on_selection;

    // Where a pin's connection end is drawn, for tests and for hit testing.
    QPointF pin_point(const kicad::SymbolPin& pin) const;
    // The visible pin nearest to `point` within a grid step; nullptr for none.
    const kicad::SymbolPin* pin_at(const QPointF& point) const;

    QSize sizeHint() const override { return {480, 640}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    FitTransform transform() const;
    std::vector<kicad::SymbolRectangle> rectangles_;
    std::vector<kicad::SymbolText> texts_;
    std::vector<kicad::SymbolPin> pins_;
    QRectF bounds_;
    kicad::PinMarks marks_;
};

} // namespace hostkit
