/*
 * Parses EDIF-style text into an SExpr tree with one recursive-descent Reader that walks a
 * string_view by position and counts lines for error messages. read_all reads exactly one
 * expression and rejects anything but blanks after it. read dispatches on the current character to
 * a list, a quoted string or a bare atom, and recurses with depth + 1 for each list item. The
 * SExpr lookups then find items by keyword without regard to case.
 */
#include "vendorsim/sexpr.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <stdexcept>

namespace vendorsim {

namespace {

// Sizes are compared first so std::equal never reads past the end of b; bytes go through unsigned
// char so tolower never sees a negative value.
bool same_keyword(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

class Reader {
public:
    Reader(std::string_view text, size_t max_depth) : text_(text), max_depth_(max_depth) {}

    SExpr read_all() {
        skip_blanks();
        if (at_end()) {
            throw std::invalid_argument("EDIF: the file is empty");
        }
        SExpr top = read(0);
        skip_blanks();
        if (!at_end()) {
            throw std::invalid_argument(fmt::format("EDIF: unexpected text after the end, line {}", line_));
        }
        return top;
    }

private:
    // pos_ only grows, so once this is true it stays true.
    bool at_end() const { return pos_ >= text_.size(); }

    void skip_blanks() {
        while (!at_end() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            // Newlines skipped between items advance the line count; atoms stop at any blank, so
            // only blanks and strings can hold newlines.
            line_ += text_[pos_] == '\n';
            ++pos_;
        }
    }

    SExpr read(size_t depth) {
        // The top expression is read at depth 0 and each list item at one more. With max_depth 1,
        // "(a)" parses, but in "((a))" the atom is at depth 2 and throws.
        if (depth > max_depth_) {
            throw std::invalid_argument(
                fmt::format("EDIF: nesting deeper than {} levels, line {}", max_depth_, line_));
        }
        SExpr expr;
        // The line is taken before anything is consumed, so messages about an unclosed list or
        // string name the line where it began.
        expr.line = line_;
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            expr.kind = SExpr::Kind::List;
            for (;;) {
                skip_blanks();
                if (at_end()) {
                    throw std::invalid_argument(
                        fmt::format("EDIF: the list opened on line {} is never closed", expr.line));
                }
                if (text_[pos_] == ')') {
                    ++pos_;
                    return expr;
                }
                expr.items.push_back(read(depth + 1));
            }
        }
        if (c == ')') {
            throw std::invalid_argument(fmt::format("EDIF: unexpected \")\", line {}", line_));
        }
        if (c == '"') {
            ++pos_;
            expr.kind = SExpr::Kind::String;
            // A string ends at the next double quote; no escape sequence is recognised.
            while (!at_end() && text_[pos_] != '"') {
                line_ += text_[pos_] == '\n';
                expr.text += text_[pos_++];
            }
            if (at_end()) {
                throw std::invalid_argument(
                    fmt::format("EDIF: the string begun on line {} is never closed", expr.line));
            }
            ++pos_;
            return expr;
        }
        // The caller has ruled out a blank or end of input and this read has ruled out both
        // parentheses and a quote, so the atom holds at least one character.
        while (!at_end() && !std::isspace(static_cast<unsigned char>(text_[pos_])) && text_[pos_] != '(' &&
               text_[pos_] != ')' && text_[pos_] != '"') {
            expr.text += text_[pos_++];
        }
        return expr;
    }

    std::string_view text_;
    size_t max_depth_;
    size_t pos_ = 0;
    size_t line_ = 1;
};

} // namespace

bool SExpr::is(std::string_view keyword) const {
    // The first item must be an Atom, so a list that starts with a quoted string never matches a
    // keyword.
    return is_list() && !items.empty() && items[0].kind == Kind::Atom && same_keyword(items[0].text, keyword);
}

// Returns a pointer into items, which is valid only while this SExpr and its items vector are
// unchanged.
const SExpr* SExpr::child(std::string_view keyword) const {
    for (const SExpr& item : items) {
        if (item.is(keyword)) {
            return &item;
        }
    }
    return nullptr;
}

// All matching items in their order; an empty vector when none match.
std::vector<const SExpr*> SExpr::children(std::string_view keyword) const {
    std::vector<const SExpr*> found;
    for (const SExpr& item : items) {
        if (item.is(keyword)) {
            found.push_back(&item);
        }
    }
    return found;
}

SExpr parse_sexpr(std::string_view text, size_t max_depth) {
    return Reader(text, max_depth).read_all();
}

} // namespace vendorsim
