/*
 * Reads a KiCad footprint's s-expression text into a Footprint and writes one back out.
 * read_footprint parses the text and checks the root token. It then collects pads, lines, circles
 * and texts from the root's direct children by token; the helpers throw KicadError, prefixed with
 * the node's position, when a required child is missing. write_footprint emits a fixed header,
 * then texts, lines, circles and pads in that order, one item per line. Fields the structs don't
 * hold are not written back.
 */
#include "hostkit/kicad/footprint.h"

#include <cmath>
#include <fmt/core.h>

namespace hostkit::kicad {

// A linear, case-sensitive search that returns the first pad with that number, or nullptr when
// there is none.
const FootprintPad* Footprint::find_pad(std::string_view number) const {
    for (const FootprintPad& pad : pads)
        if (pad.number == number) return &pad;
    return nullptr;
}

namespace {

// The message reads as the position, then for example "a pad without at".
const Node& required(const Node& node, std::string_view token, std::string_view what) {
    const Node* child = node.child(token);
    if (!child) throw KicadError(node.where() + std::string(what) + " without " + std::string(token));
    return *child;
}

std::string layer_of(const Node& node, std::string_view what) {
    return required(node, "layer", what).atom(1, "layer");
}

// The direct (width w) form is tried before the nested (stroke (width w)) form. A line with
// neither gets width 0 instead of an error.
double width_of(const Node& node) {
    if (const Node* width = node.child("width")) return width->number(1, "line width");
    if (const Node* stroke = node.child("stroke"))
        if (const Node* width = stroke->child("width")) return width->number(1, "line width");
    return 0;
}

FootprintPad read_pad(const Node& node) {
    FootprintPad pad;
    pad.number = node.atom(1, "pad number");
    // keyword accepts only the listed tokens, so an unknown type or shape fails here.
    pad.type = node.keyword(2, {"smd", "thru_hole", "np_thru_hole", "connect"}, "pad type");
    pad.shape = node.keyword(3, {"circle", "rect", "oval", "trapezoid", "roundrect", "custom"}, "pad shape");
    const Node& at = required(node, "at", "a pad");
    pad.x = at.number(1, "pad x");
    pad.y = at.number(2, "pad y");
    const Node& size = required(node, "size", "a pad");
    pad.width = size.number(1, "pad width");
    pad.height = size.number(2, "pad height");
    // Written as !(x > 0) so that zero, negative and NaN sizes are all rejected.
    if (!(pad.width > 0) || !(pad.height > 0))
        throw KicadError(size.where() + "pad \"" + pad.number + "\" has no positive size");
    // The layers list is optional. Item 0 is the token "layers" itself, so layer names start at
    // index 1.
    if (const Node* layers = node.child("layers"))
        for (size_t i = 1; i < layers->items.size(); ++i)
            pad.layers.push_back(layers->atom(i, "pad layer"));
    return pad;
}

} // namespace

Footprint read_footprint(std::string_view text) {
    const Node root = parse_sexpr(text);
    // Both root tokens are accepted and read the same way.
    if (!root.is("footprint") && !root.is("module")) throw KicadError("not a KiCad footprint");
    Footprint footprint;
    footprint.name = root.atom(1, "footprint name");
    // Rejects an empty name, and also a name given as a nested list instead of an atom.
    if (footprint.name.empty() || root.items[1].list) throw KicadError("a footprint without a name");
    if (const Node* descr = root.child("descr")) footprint.description = descr->atom(1, "description");
    if (const Node* tags = root.child("tags")) footprint.tags = tags->atom(1, "tags");
    for (const Node* pad : root.children("pad"))
        footprint.pads.push_back(read_pad(*pad));
    for (const Node* line : root.children("fp_line")) {
        const Node& start = required(*line, "start", "a line");
        const Node& end = required(*line, "end", "a line");
        footprint.lines.push_back({start.number(1, "x"), start.number(2, "y"), end.number(1, "x"),
                                   end.number(2, "y"), width_of(*line), layer_of(*line, "a line")});
    }
    for (const Node* circle : root.children("fp_circle")) {
        const Node& center = required(*circle, "center", "a circle");
        const Node& end = required(*circle, "end", "a circle");
        FootprintCircle c;
        c.cx = center.number(1, "x");
        c.cy = center.number(2, "y");
        // The radius is the distance from the centre to the end point. For example, centre (0,0)
        // and end (3,4) give 5.
        c.radius = std::hypot(end.number(1, "x") - c.cx, end.number(2, "y") - c.cy);
        c.width = width_of(*circle);
        // Only "solid" counts as filled. Any other fill value, or no fill item, leaves filled
        // false.
        if (const Node* fill = circle->child("fill")) c.filled = fill->atom(1, "fill") == "solid";
        c.layer = layer_of(*circle, "a circle");
        footprint.circles.push_back(std::move(c));
    }
    for (const Node* text_node : root.children("fp_text")) {
        FootprintText t;
        t.kind = text_node->atom(1, "text kind");
        t.text = text_node->atom(2, "text");
        const Node& at = required(*text_node, "at", "a text");
        t.x = at.number(1, "x");
        t.y = at.number(2, "y");
        t.layer = layer_of(*text_node, "a text");
        footprint.texts.push_back(std::move(t));
    }
    return footprint;
}

std::string write_footprint(const Footprint& footprint) {
    // The version and generator are fixed, and the footprint is always placed on F.Cu whatever was
    // read.
    std::string out = fmt::format("(footprint {} (version 20211014) (generator tarsen)\n  (layer \"F.Cu\")\n",
                                  quote(footprint.name));
    if (!footprint.description.empty()) out += "  (descr " + quote(footprint.description) + ")\n";
    if (!footprint.tags.empty()) out += "  (tags " + quote(footprint.tags) + ")\n";
    // (attr smd) is written for every footprint, whatever its pads' types.
    out += "  (attr smd)\n";
    for (const FootprintText& t : footprint.texts) {
        // Any kind other than reference or value is written as user, so an unknown kind read in
        // does not survive the round trip.
        const std::string kind = t.kind == "reference" || t.kind == "value" ? t.kind : "user";
        out += fmt::format(
            "  (fp_text {} {} (at {} {}) (layer {})\n    (effects (font (size 1 1) (thickness 0.15)))\n  )\n",
            kind, quote(t.text), number_text(t.x), number_text(t.y), quote(t.layer));
    }
    for (const FootprintLine& l : footprint.lines)
        out += fmt::format("  (fp_line (start {} {}) (end {} {}) (layer {}) (width {}))\n", number_text(l.x1),
                           number_text(l.y1), number_text(l.x2), number_text(l.y2), quote(l.layer),
                           number_text(l.width));
    for (const FootprintCircle& c : footprint.circles)
        out +=
            fmt::format("  (fp_circle (center {} {}) (end {} {}) (layer {}) (width {}) (fill {}))\n",
                        number_text(c.cx), number_text(c.cy), number_text(c.cx + c.radius), number_text(c.cy),
                        quote(c.layer), number_text(c.width), c.filled ? "solid" : "none");
    for (const FootprintPad& p : footprint.pads) {
        std::string layers;
        for (const std::string& layer : p.layers)
            layers += " " + quote(layer);
        out += fmt::format("  (pad {} {} {} (at {} {}) (size {} {}) (layers{}))\n", quote(p.number), p.type,
                           p.shape, number_text(p.x), number_text(p.y), number_text(p.width),
                           number_text(p.height), layers);
    }
    return out + ")\n";
}

} // namespace hostkit::kicad
