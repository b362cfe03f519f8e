// What the pins panel asks of a picture of the device (its schematic symbol or its footprint): the
// model to draw and the pin lists of the panel's events. The symbol and footprint painters implement it.
#pragma once

#include <string>

namespace tarsen {

class TPinViewPainter {
public:
    virtual ~TPinViewPainter() = default;
    // The component and its library (symbol), or the footprint and its data file (footprint).
    virtual void SetModel(const std::string& name, const std::string& file) = 0;
    virtual void DrawModel() = 0;
    virtual void HighlightPins(const std::string& pinList) = 0;
    virtual void ShowAllPins() = 0;
    virtual void ShowSpecifiedPinsOnly(const std::string& pinList) = 0;
    virtual void ShowPinsAsSelected(const std::string& pinList) = 0;
    // Labels by pin number; a footprint shows no labels.
    virtual void RenameSpecifiedPins(const std::string& labelList) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace tarsen
