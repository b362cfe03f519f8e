// The list syntax EDIF is written in: "(name item item ...)", atoms, quoted strings and integers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vendorsim {

struct SExpr {
    enum class Kind { Atom, String, List };
    Kind kind = Kind::Atom;
    std::string text;         // atom or string contents
    std::vector<SExpr> items; // a list's items
    size_t line = 0;          // where it starts, for messages

    bool is_list() const { return kind == Kind::List; }
    // A list whose first item is the atom `keyword` (EDIF keywords compare without regard to case).
    bool is(std::string_view keyword) const;
    // The first item that is a list starting with `keyword`; nullptr without one.
    const SExpr* child(std::string_view keyword) const;
    std::vector<const SExpr*> children(std::string_view keyword) const;
};

// Reads one expression (and nothing but blanks after it). Throws std::invalid_argument naming the line
// of an unbalanced parenthesis, an unterminated string or nesting deeper than `max_depth`.
SExpr parse_sexpr(std::string_view text, size_t max_depth = 256);

} // namespace vendorsim
