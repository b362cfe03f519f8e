// What the pins panel asks of a picture of the device (its schematic symbol or its footprint): the
// pin lists of the panel's events. The symbol and footprint painters implement it.
#pragma once

#include <string>

namespace tarsen {

class TPinViewPainter {
public:
    virtual ~TPinViewPainter() = default;
    virtual void HighlightPins(const std::string& pinList) = 0;
    virtual void ShowAllPins() = 0;
    virtual void ShowSpecifiedPinsOnly(const std::string& pinList) = 0;
    virtual void ShowPinsAsSelected(const std::string& pinList) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace tarsen
