/*
 * Reads a KiCad symbol library from its parsed list tree into Symbol values, checks it, and writes
 * it back out. read_symbol_library reads each top-level symbol through read_symbol, read_unit and
 * read_pin and rejects duplicates. Only after every symbol is read does it check each extends
 * against the whole library, since a parent may appear later in the file. SymbolLibrary::resolved
 * then gives a derived symbol its parent's units on demand. The writer emits unit names and pin
 * items in the same layout the reader parses.
 */
#include "hostkit/kicad/symbol_library.h"

#include <algorithm>
#include <charconv>
#include <fmt/core.h>
#include <set>
#include <tuple>

namespace hostkit::kicad {

std::string Symbol::property(std::string_view key) const {
    for (const auto& [k, v] : properties)
        if (k == key) return v;
    return "";
}

int Symbol::unit_count() const {
    int count = 0;
    for (const SymbolUnit& unit : units)
        count = std::max(count, unit.number);
    return count;
}

const Symbol* SymbolLibrary::find(std::string_view name) const {
    for (const Symbol& symbol : symbols)
        if (symbol.name == name) return &symbol;
    return nullptr;
}

Symbol SymbolLibrary::resolved(std::string_view name) const {
    const Symbol* symbol = find(name);
    if (!symbol) throw KicadError("no symbol \"" + std::string(name) + "\" in the library");
    Symbol result = *symbol;
    if (symbol->extends.empty()) return result;
    const Symbol* parent = find(symbol->extends);
    if (!parent)
        throw KicadError("symbol \"" + symbol->name + "\" extends \"" + symbol->extends +
                         "\", which is missing");
    // Only units come from the parent; the derived symbol's name, extends and properties stay its
    // own. The parent is not resolved in turn: read_symbol_library refuses parents that are
    // derived themselves, so one level suffices for libraries it read.
    result.units = parent->units;
    return result;
}

namespace {

// "NAME_U_S" of a unit inside symbol NAME: unit U, body style S.
std::pair<int, int> unit_numbers(const std::string& unit_name, const std::string& symbol_name,
                                 const Node& node) {
    const auto bad = [&] {
        return KicadError(node.where() + "unit \"" + unit_name + "\" is not named after symbol \"" +
                          symbol_name + "\"");
    };
    // For symbol "R" and unit "R_2_1": the name is longer than "R_", starts with "R" followed by
    // '_', and leaves rest "2_1", which splits at 1 into unit 2 and style 1. Matching the full
    // symbol name as a prefix lets symbol names that contain '_' work, since the split looks only
    // at what follows.
    if (unit_name.size() <= symbol_name.size() + 1 ||
        unit_name.compare(0, symbol_name.size(), symbol_name) != 0 || unit_name[symbol_name.size()] != '_')
        throw bad();
    const std::string_view rest = std::string_view(unit_name).substr(symbol_name.size() + 1);
    const size_t split = rest.find('_');
    if (split == std::string_view::npos) throw bad();
    int unit = -1, style = -1;
    const auto parse = [&](std::string_view digits, int& value) {
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole digit run must parse and fall within 0..10000. "R_1_1_2" fails here because
        // the style text "1_2" is not all digits.
        if (ec != std::errc() || ptr != digits.data() + digits.size() || value < 0 || value > 10000)
            throw bad();
    };
    parse(rest.substr(0, split), unit);
    parse(rest.substr(split + 1), style);
    return {unit, style};
}

void require_finite_point(const Node& at, double& x, double& y) {
    x = at.number(1, "x");
    y = at.number(2, "y");
}

SymbolPin read_pin(const Node& node) {
    SymbolPin pin;
    // Type and shape are bare words at positions 1 and 2; anything outside these lists throws.
    pin.type =
        node.keyword(1,
                     {"input", "output", "bidirectional", "tri_state", "passive", "free", "unspecified",
                      "power_in", "power_out", "open_collector", "open_emitter", "no_connect"},
                     "pin type");
    pin.shape = node.keyword(2,
                             {"line", "inverted", "clock", "inverted_clock", "input_low", "clock_low",
                              "output_low", "edge_clock_high", "non_logic"},
                             "pin shape");
    const Node* at = node.child("at");
    const Node* name = node.child("name");
    const Node* number = node.child("number");
    if (!at || !name || !number)
        throw KicadError(node.where() + "a pin needs a position, a name and a number");
    require_finite_point(*at, pin.x, pin.y);
    // The angle is optional and defaults to 0. Any value other than the four right angles, such as
    // 45, throws.
    const double angle = at->items.size() > 3 ? at->number(3, "pin angle") : 0;
    if (angle != 0 && angle != 90 && angle != 180 && angle != 270)
        throw KicadError(at->where() + "pin angle " + at->items[3].text + " is not 0, 90, 180 or 270");
    pin.angle = static_cast<int>(angle);
    // A missing length leaves the default 0.
    if (const Node* length = node.child("length")) pin.length = length->number(1, "pin length");
    pin.name = name->atom(1, "pin name");
    pin.number = number->atom(1, "pin number");
    if (pin.number.empty()) throw KicadError(node.where() + "a pin without a number");
    // hide counts only as a bare atom directly among the pin's items; a quoted "hide" or one
    // nested in a sub-list does not.
    for (const Node& item : node.items)
        if (!item.list && !item.quoted && item.text == "hide") pin.hidden = true;
    return pin;
}

SymbolUnit read_unit(const Node& node, const std::string& symbol_name) {
    SymbolUnit unit;
    const std::string& name = node.atom(1, "unit name");
    std::tie(unit.number, unit.style) = unit_numbers(name, symbol_name, node);
    // children looks only at direct items, so shapes nested deeper in the unit are not read.
    for (const Node* rect : node.children("rectangle")) {
        const Node* start = rect->child("start");
        const Node* end = rect->child("end");
        if (!start || !end) throw KicadError(rect->where() + "a rectangle needs a start and an end");
        SymbolRectangle r;
        require_finite_point(*start, r.x1, r.y1);
        require_finite_point(*end, r.x2, r.y2);
        unit.rectangles.push_back(r);
    }
    for (const Node* text : node.children("text")) {
        SymbolText t;
        t.text = text->atom(1, "text");
        const Node* at = text->child("at");
        if (!at) throw KicadError(text->where() + "a text needs a position");
        require_finite_point(*at, t.x, t.y);
        unit.texts.push_back(std::move(t));
    }
    for (const Node* pin : node.children("pin"))
        unit.pins.push_back(read_pin(*pin));
    return unit;
}

Symbol read_symbol(const Node& node) {
    Symbol symbol;
    symbol.name = node.atom(1, "symbol name");
    if (symbol.name.empty()) throw KicadError(node.where() + "a symbol without a name");
    if (const Node* extends = node.child("extends")) symbol.extends = extends->atom(1, "parent symbol");
    // Properties keep file order, which the writer uses to number their ids.
    for (const Node* property : node.children("property"))
        symbol.properties.emplace_back(property->atom(1, "property key"),
                                       property->atom(2, "property value"));
    std::set<std::pair<int, int>> seen;
    for (const Node* sub : node.children("symbol")) {
        SymbolUnit unit = read_unit(*sub, symbol.name);
        // Two units with the same unit and style numbers throw; the same unit in two styles is
        // allowed.
        if (!seen.insert({unit.number, unit.style}).second)
            throw KicadError(sub->where() + "unit " + std::to_string(unit.number) + " of \"" + symbol.name +
                             "\" is given twice");
        symbol.units.push_back(std::move(unit));
    }
    // A derived symbol may draw nothing of its own, since resolved replaces its units with the
    // parent's.
    if (!symbol.extends.empty() && !symbol.units.empty())
        throw KicadError(node.where() + "derived symbol \"" + symbol.name + "\" draws units of its own");
    return symbol;
}

} // namespace

SymbolLibrary read_symbol_library(std::string_view text) {
    const Node root = parse_sexpr(text);
    if (!root.is("kicad_symbol_lib")) throw KicadError("not a KiCad symbol library");
    const Node* version = root.child("version");
    if (!version) throw KicadError("the symbol library gives no version");
    // The version must be a number, but its value is neither kept nor compared.
    version->number(1, "library version");
    SymbolLibrary library;
    std::set<std::string> names;
    for (const Node* node : root.children("symbol")) {
        Symbol symbol = read_symbol(*node);
        if (!names.insert(symbol.name).second)
            throw KicadError(node->where() + "symbol \"" + symbol.name + "\" is given twice");
        library.symbols.push_back(std::move(symbol));
    }
    for (const Symbol& symbol : library.symbols) {
        if (symbol.extends.empty()) continue;
        const Symbol* parent = library.find(symbol.extends);
        if (!parent)
            throw KicadError("symbol \"" + symbol.name + "\" extends \"" + symbol.extends +
                             "\", which is missing");
        // Derivation is one level deep: a parent that extends another is refused, which lets
        // resolved copy units without walking a chain.
        if (!parent->extends.empty())
            throw KicadError("symbol \"" + symbol.name + "\" extends \"" + parent->name +
                             "\", which is derived itself");
    }
    return library;
}

namespace {

constexpr const char* kFont = "(effects (font (size 1.27 1.27)))";

void write_property(std::string& out, const std::string& key, const std::string& value, int id) {
    // Only the reference and the value are shown on the sheet.
    const bool shown = key == "Reference" || key == "Value";
    // Every property is written at 0 0 0; Symbol stores no positions, so none survive a round
    // trip.
    out += fmt::format(
        "    (property {} {} (id {}) (at 0 0 0)\n      (effects (font (size 1.27 1.27)){})\n    )\n",
        quote(key), quote(value), id, shown ? "" : " hide");
}

void write_unit(std::string& out, const std::string& symbol_name, const SymbolUnit& unit) {
    out +=
        fmt::format("    (symbol {}\n", quote(fmt::format("{}_{}_{}", symbol_name, unit.number, unit.style)));
    for (const SymbolRectangle& r : unit.rectangles)
        out += fmt::format(
            "      (rectangle (start {} {}) (end {} {})\n        (stroke (width 0.254) (type default) "
            "(color 0 0 0 0))\n        (fill (type background))\n      )\n",
            number_text(r.x1), number_text(r.y1), number_text(r.x2), number_text(r.y2));
    for (const SymbolText& t : unit.texts)
        out += fmt::format("      (text {} (at {} {} 0)\n        {}\n      )\n", quote(t.text),
                           number_text(t.x), number_text(t.y), kFont);
    for (const SymbolPin& p : unit.pins)
        out +=
            fmt::format("      (pin {} {} (at {} {} {}) (length {}){}\n        (name {} {})\n        (number "
                        "{} {})\n      )\n",
                        p.type, p.shape, number_text(p.x), number_text(p.y), p.angle, number_text(p.length),
                        p.hidden ? " hide" : "", quote(p.name), kFont, quote(p.number), kFont);
    out += "    )\n";
}

} // namespace

std::string write_symbol_library(const SymbolLibrary& library) {
    std::string out = "(kicad_symbol_lib (version 20211014) (generator tarsen)\n";
    for (const Symbol& symbol : library.symbols) {
        out += "  (symbol " + quote(symbol.name);
        // A derived symbol gets only the extends item; in_bom and on_board are written for base
        // symbols.
        if (!symbol.extends.empty())
            out += " (extends " + quote(symbol.extends) + ")";
        else
            out += " (in_bom yes) (on_board yes)";
        out += "\n";
        // ids restart at 0 for each symbol and follow property order.
        int id = 0;
        for (const auto& [key, value] : symbol.properties)
            write_property(out, key, value, id++);
        for (const SymbolUnit& unit : symbol.units)
            write_unit(out, symbol.name, unit);
        out += "  )\n";
    }
    return out + ")\n";
}

} // namespace hostkit::kicad
