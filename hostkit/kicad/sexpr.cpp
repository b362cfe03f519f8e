/*
 * Turns KiCad's list text into a tree of Node values and gives readers checked access to it.
 * parse_sexpr runs a one-shot Parser that walks the text by position, counts lines for messages
 * and enforces the depth and item limits. Node's accessors look up sub-lists by their leading
 * token and convert atoms, throwing KicadError with the node's line on anything malformed. quote
 * and number_text go the other way and format values for writers.
 */
#include "hostkit/kicad/sexpr.h"

#include <charconv>
#include <cmath>
#include <fmt/core.h>

namespace hostkit::kicad {

bool Node::is(std::string_view token) const {
    // A quoted first item never counts as a token, so ("at" 1 2) is not an at list.
    return list && !items.empty() && !items[0].list && !items[0].quoted && items[0].text == token;
}

const Node* Node::child(std::string_view token) const {
    for (const Node& item : items)
        if (item.is(token)) return &item;
    return nullptr;
}

std::vector<const Node*> Node::children(std::string_view token) const {
    std::vector<const Node*> found;
    for (const Node& item : items)
        if (item.is(token)) found.push_back(&item);
    return found;
}

const std::string& Node::atom(size_t index, std::string_view what) const {
    if (!list || index >= items.size() || items[index].list)
        throw KicadError("line " + std::to_string(line) + ": " + std::string(what) + " is missing");
    return items[index].text;
}

double Node::number(size_t index, std::string_view what) const {
    const std::string& text = atom(index, what);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole atom must be consumed and finite: "1.5mm" leaves "mm" unread and fails, "inf"
    // parses but is rejected by isfinite, and an out-of-range exponent sets ec.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        throw KicadError("line " + std::to_string(line) + ": " + std::string(what) + " \"" + text +
                         "\" is not a number");
    return value;
}

const std::string& Node::keyword(size_t index, std::initializer_list<std::string_view> allowed,
                                 std::string_view what) const {
    const std::string& text = atom(index, what);
    for (const std::string_view word : allowed)
        if (word == text && !items[index].quoted) return text;
    throw KicadError(where() + "\"" + text + "\" is not a " + std::string(what));
}

namespace {

class Parser {
public:
    Parser(std::string_view text, ParseLimits limits) : text_(text), limits_(limits) {}

    Node parse() {
        skip_blanks();
        if (pos_ >= text_.size() || text_[pos_] != '(') fail("the file does not begin with a list");
        Node root = parse_list(1);
        skip_blanks();
        if (pos_ < text_.size()) fail("text after the closing parenthesis of the file's list");
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw KicadError("line " + std::to_string(line_) + ": " + what);
    }

    void count_node() {
        // Every list, string and atom counts once, so the limit bounds the tree's total size
        // however it nests.
        if (++nodes_ > limits_.max_nodes) fail("more than " + std::to_string(limits_.max_nodes) + " items");
    }

    void skip_blanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Lines are counted here while skipping blanks and inside strings. Atoms cannot
            // contain a newline, so these two places see every one.
            if (c == '\n') ++line_;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
            ++pos_;
        }
    }

    // Called with pos_ on '(' and the new list's depth; iterative over items, recursive over lists
    // only up to the depth limit.
    Node parse_list(size_t depth) {
        // The root is parsed at depth 1, so with the default limit of 64 a file may nest 64 lists,
        // and the 65th fails before any deeper recursion.
        if (depth > limits_.max_depth) fail("lists nested deeper than " + std::to_string(limits_.max_depth));
        count_node();
        Node node;
        node.list = true;
        node.line = line_;
        ++pos_;
        for (;;) {
            skip_blanks();
            if (pos_ >= text_.size())
                fail("the list opened on line " + std::to_string(node.line) + " is not closed");
            const char c = text_[pos_];
            if (c == ')') {
                ++pos_;
                return node;
            }
            if (c == '(')
                node.items.push_back(parse_list(depth + 1));
            else if (c == '"')
                node.items.push_back(parse_string());
            else
                node.items.push_back(parse_atom());
        }
    }

    Node parse_string() {
        count_node();
        Node node;
        node.quoted = true;
        node.line = line_;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size())
                fail("the string begun on line " + std::to_string(node.line) + " is not closed");
            const char c = text_[pos_++];
            if (c == '"') return node;
            if (c == '\n') ++line_;
            if (c != '\\') {
                node.text += c;
                continue;
            }
            if (pos_ >= text_.size())
                fail("the string begun on line " + std::to_string(node.line) + " is not closed");
            const char escaped = text_[pos_++];
            node.text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
    }

    Node parse_atom() {
        count_node();
        Node node;
        node.line = line_;
        const size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '(' || c == ')' || c == '"' || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
            // Tab, CR and LF already ended the atom above, so this catches the remaining control
            // bytes. An atom is never empty, because parse_list calls this only on a character
            // that is not a delimiter.
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character in an atom");
            ++pos_;
        }
        node.text.assign(text_.substr(start, pos_ - start));
        return node;
    }

    std::string_view text_;
    ParseLimits limits_;
    size_t pos_ = 0;
    size_t line_ = 1;
    size_t nodes_ = 0;
};

} // namespace

Node parse_sexpr(std::string_view text, ParseLimits limits) {
    return Parser(text, limits).parse();
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Backslash and quote get a backslash before them, and a newline becomes the two
        // characters \n, matching what parse_string decodes.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + '"';
}

std::string number_text(double value) {
    // Rounds to four decimals: 7.565999999999999 times 10000 rounds to 75660, giving 7.566.
    double rounded = std::round(value * 10000.0) / 10000.0;
    // A small negative such as -0.00001 rounds to -0.0, which compares equal to 0; assigning 0
    // drops its sign.
    if (rounded == 0) rounded = 0; // no "-0"
    return fmt::format("{}", rounded);
}

} // namespace hostkit::kicad
