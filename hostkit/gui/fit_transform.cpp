/*
 * Computes one uniform scale that fits the normalized model rectangle inside the widget, minus the
 * margin on each side, and centres the scaled drawing. to_widget and to_model invert each other
 * using scale_, left_ and top_.
 */
#include "fit_transform.h"

#include <algorithm>

namespace hostkit {

FitTransform::FitTransform(const QRectF& model, const QSizeF& widget, double margin, bool y_up)
    : model_(model.normalized()), y_up_(y_up) {
    const double width = std::max(1e-9, model_.width()), height = std::max(1e-9, model_.height());
    // The 1e-9 floors stop a zero-sized model or a too-small widget from dividing by zero or
    // flipping the drawing. For example, a 10 by 5 model in a 216 by 216 widget with margin 8 gets
    // scale 20, left 8 and top 58.
    scale_ = std::max(
        1e-9, std::min((widget.width() - 2 * margin) / width, (widget.height() - 2 * margin) / height));
    left_ = (widget.width() - width * scale_) / 2;
    top_ = (widget.height() - height * scale_) / 2;
}

QPointF FitTransform::to_widget(double x, double y) const {
    // With y_up the largest model y maps to the widget's top.
    const double from_top = y_up_ ? model_.bottom() - y : y - model_.top();
    return {left_ + (x - model_.left()) * scale_, top_ + from_top * scale_};
}

QPointF FitTransform::to_model(const QPointF& point) const {
    const double x = (point.x() - left_) / scale_ + model_.left();
    const double from_top = (point.y() - top_) / scale_;
    return {x, y_up_ ? model_.bottom() - from_top : model_.top() + from_top};
}

} // namespace hostkit
