// A KiCad symbol library (".kicad_sym", the s-expression format of KiCad 6): the symbols with their
// properties and units, each unit's pins, body rectangles and texts. A symbol may derive from another
// ("extends"): it then has the other's units and its own properties.
#pragma once

#include "hostkit/kicad/sexpr.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostkit::kicad {

struct SymbolPin {
    std::string type = "bidirectional"; // electrical type: input, output, power_in, no_connect, ...
    std::string shape = "line";
    double x = 0, y = 0; // the pin's connection end; y grows upwards
    int angle = 0;       // direction from the connection end to the body: 0 right, 90 up, 180 left, 270 down
    double length = 0;
    std::string name;
    std::string number;
    bool hidden = false;
};

struct SymbolRectangle {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct SymbolText {
    std::string text;
    double x = 0, y = 0;
};

struct SymbolUnit {
    int number = 1; // 0: drawn with every unit
    int style = 1;
    std::vector<SymbolRectangle> rectangles;
    std::vector<SymbolText> texts;
    std::vector<SymbolPin> pins;
};

struct Symbol {
    std::string name;
    std::string extends; // "" unless derived
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<SymbolUnit> units;

    std::string property(std::string_view key) const; // "" when absent
    // Units 1..count: the highest unit number drawn.
    int unit_count() const;
};

struct SymbolLibrary {
    std::vector<Symbol> symbols;

    const Symbol* find(std::string_view name) const;
    // The symbol as a person places it: a derived symbol with its parent's units. KicadError when the
    // name or its parent is not in the library.
    Symbol resolved(std::string_view name) const;
};

// KicadError for a text that is not a KiCad symbol library or is damaged: symbols without names or
// with duplicate names, a parent that is missing or derived itself, pins without number, units not
// named after their symbol.
SymbolLibrary read_symbol_library(std::string_view text);
std::string write_symbol_library(const SymbolLibrary& library);

} // namespace hostkit::kicad
