// The footprint model editor's external form: draws a footprint read from a library (pads, outline,
// pin-1 mark) and shows the pin marks the plug-in sets (highlight, show only, selection). A person's
// click on a pad selects it (Ctrl adds or removes) and the view reports the selection as a pin list.
#pragma once

#include "hostkit/kicad/footprint.h"
#include "hostkit/kicad/pin_marks.h"

#include <QWidget>
#include <functional>
#include <map>

namespace hostkit {

class FitTransform;

class FootprintView : public QWidget {
public:
    explicit FootprintView(QWidget* parent = nullptr);

    void set_footprint(const kicad::Footprint& footprint);
    const kicad::Footprint& footprint() const { return footprint_; }

    kicad::PinMarks& marks() { return marks_; }
    // The board's live-highlighted nets on this footprint's pads (pad -> 1 low, 2 high), drawn as rings.
    void set_lit_pads(std::map<std::string, int32_t> lit) {
        lit_ = std::move(lit);
        update();
    }
    const std::map<std::string, int32_t>& lit_pads() const { return lit_; }
    void marks_changed() { update(); }
    std::function<void(const std::string& pin_list)> on_selection;

    QPointF pad_point(const kicad::FootprintPad& pad) const;
    const kicad::FootprintPad* pad_at(const QPointF& point) const;

    QSize sizeHint() const override { return {560, 560}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    FitTransform transform() const;
    kicad::Footprint footprint_;
    QRectF bounds_;
    kicad::PinMarks marks_;
    std::map<std::string, int32_t> lit_;
};

} // namespace hostkit
