// The list syntax KiCad writes its libraries in: "(token item item ...)", bare atoms and quoted strings
// with backslash escapes. Outside files are read with limits, so a damaged file is refused in bounded
// time and memory instead of taking the host down.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hostkit::kicad {

// What a reader or writer of KiCad files refuses; the message names the file's fault.
class KicadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Node {
    bool list = false;
    bool quoted = false;     // an atom written as a quoted string
    std::string text;        // an atom's text
    std::vector<Node> items; // a list's items
    size_t line = 0;         // where it starts, for messages

    // A list whose first item is the atom `token`.
    bool is(std::string_view token) const;
    // The first item that is a list beginning with `token`; nullptr without one.
    const Node* child(std::string_view token) const;
    std::vector<const Node*> children(std::string_view token) const;
    // The atom at `index` of a list; KicadError naming `what` when it is missing or a list.
    const std::string& atom(size_t index, std::string_view what) const;
    double number(size_t index, std::string_view what) const;
    // The bare atom at `index`, one of KiCad's words for `what`; KicadError for anything else.
    const std::string& keyword(size_t index, std::initializer_list<std::string_view> allowed,
                               std::string_view what) const;
    // "line N: ", for messages.
    std::string where() const { return "line " + std::to_string(line) + ": "; }
};

struct ParseLimits {
    size_t max_depth = 64;
    size_t max_nodes = 4'000'000;
};

// Reads one list (and nothing but blanks after it). KicadError names the line of an unbalanced
// parenthesis, an unterminated string, a file that does not start with a list, or a limit passed.
Node parse_sexpr(std::string_view text, ParseLimits limits = {});

// A text as KiCad writes names and values: quoted, with backslash escapes.
std::string quote(std::string_view text);
// A coordinate or size in millimetres, rounded to KiCad's internal nanometre step's 0.1 µm so sums of
// grid steps do not print as 7.565999999999999.
std::string number_text(double value);

} // namespace hostkit::kicad
