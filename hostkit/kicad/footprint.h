// A KiCad footprint (".kicad_mod", one file per footprint in a ".pretty" folder; KiCad 6 writes
// "footprint", KiCad 5 "module"): its pads and the lines, circles and texts drawn on its layers.
// Coordinates in millimetres, y growing downwards.
#pragma once

#include "hostkit/kicad/sexpr.h"

#include <string>
#include <string_view>
#include <vector>

namespace hostkit::kicad {

struct FootprintPad {
    std::string number; // ball name of a grid array
    std::string type = "smd";
    std::string shape = "circle";
    double x = 0, y = 0, width = 0, height = 0;
    std::vector<std::string> layers;
};

struct FootprintLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
    std::string layer;
};

struct FootprintCircle {
    double cx = 0, cy = 0, radius = 0, width = 0;
    bool filled = false;
    std::string layer;
};

struct FootprintText {
    std::string kind; // reference, value, user
    std::string text;
    double x = 0, y = 0;
    std::string layer;
};

struct Footprint {
    std::string name;
    std::string description;
    std::string tags;
    std::vector<FootprintPad> pads;
    std::vector<FootprintLine> lines;
    std::vector<FootprintCircle> circles;
    std::vector<FootprintText> texts;

    const FootprintPad* find_pad(std::string_view number) const;
};

// KicadError for a text that is not a KiCad footprint or is damaged (a pad without number, position
// or size, a size that is not positive, a shape or type KiCad does not know).
Footprint read_footprint(std::string_view text);
std::string write_footprint(const Footprint& footprint);

} // namespace hostkit::kicad
