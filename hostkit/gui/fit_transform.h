// Fits a drawing given in millimetres into a widget: uniform scale, centred, with a margin; y may grow
// upwards (symbols) or downwards (footprints) in the model. Maps both ways, for painting and clicks.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace hostkit {

class FitTransform {
public:
    FitTransform() = default;
    FitTransform(const QRectF& model, const QSizeF& widget, double margin, bool y_up);

    QPointF to_widget(double x, double y) const;
    QPointF to_model(const QPointF& point) const;
    double scale() const { return scale_; }

private:
    QRectF model_;
    double scale_ = 1, left_ = 0, top_ = 0;
    bool y_up_ = false;
};

} // namespace hostkit
