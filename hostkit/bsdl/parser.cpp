/*
 * Parses the text of a ".bsd" description into an Entity in two stages. tokenize splits the VHDL
 * text into tokens with line numbers. Parser then walks the entity header, storing port
 * declarations, the pin-map generic, constants and attribute values as raw token lists without
 * interpreting them. Once the closing end is read, build turns the stored attributes into the
 * model in a fixed order: pin map, test-access pins, pin types, instructions, ID code, register
 * access, boundary register and texts. Because attributes are interpreted only then, an attribute
 * may appear in the file before the length that bounds it.
 */
#include "hostkit/bsdl/parser.h"

#include "hostkit/bsdl/writer.h"
#include "platform/files.h"

#include <charconv>
#include <cstdlib>
#include <fmt/core.h>
#include <map>

namespace hostkit::bsdl {

namespace {

// ---- VHDL tokens

enum class Tok { identifier, number, string, symbol, end };

// One lexical token; line is the line it begins on and is used in error messages.
struct Token {
    Tok kind = Tok::end;
    std::string text; // a string's contents without quotes; a symbol's characters
    int line = 0;
};

bool letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Whitespace and "--" comments are dropped, and a newline only advances the line counter. A single
// "-" outside a comment is rejected as an unexpected character.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    int line = 1;
    size_t i = 0;
    auto fail = [&](const std::string& what) { throw BsdlError(fmt::format("line {}: {}", line, what)); };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (letter(c)) {
            const size_t start = i;
            // Identifiers start with a letter and continue with letters, digits and underscores,
            // so "TAP_SCAN_IN" or "BC_1" is one token.
            while (i < text.size() && (letter(text[i]) || digit(text[i]) || text[i] == '_'))
                ++i;
            tokens.push_back({Tok::identifier, std::string(text.substr(start, i - start)), line});
        } else if (digit(c)) {
            const size_t start = i;
            while (i < text.size() && (digit(text[i]) || text[i] == '_'))
                ++i;
            // The fraction is taken only when a digit follows the dot, so "5." leaves the dot as a
            // separate symbol. An exponent is taken only when a digit follows its optional sign,
            // so "20.0e6" is one number token while "3e" stays "3" followed by the identifier "e".
            if (i + 1 < text.size() && text[i] == '.' && digit(text[i + 1])) {
                ++i;
                while (i < text.size() && (digit(text[i]) || text[i] == '_'))
                    ++i;
            }
            if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
                size_t j = i + 1;
                if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
                if (j < text.size() && digit(text[j])) {
                    i = j;
                    while (i < text.size() && digit(text[i]))
                        ++i;
                }
            }
            tokens.push_back({Tok::number, std::string(text.substr(start, i - start)), line});
        } else if (c == '"') {
            std::string value;
            ++i;
            for (;;) {
                // A text must close on the line it starts on. Long attribute values therefore come
                // as several texts joined by "&", which text_of concatenates. A doubled quote
                // inside a text stands for one quote character.
                if (i >= text.size() || text[i] == '\n') fail("a text is not closed on its line");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            tokens.push_back({Tok::string, value, line});
        } else if (c == ':' && i + 1 < text.size() && text[i + 1] == '=') {
            tokens.push_back({Tok::symbol, ":=", line});
            i += 2;
        } else if (std::string_view("();:,&.").find(c) != std::string_view::npos) {
            tokens.push_back({Tok::symbol, std::string(1, c), line});
            ++i;
        } else {
            // Printable characters are quoted as they are and all others as a hex escape, so a
            // stray control byte still gives a readable message.
            fail(fmt::format("unexpected character '{}'",
                             c >= 0x20 && c < 0x7F
                                 ? std::string(1, c)
                                 : fmt::format("\\x{:02X}", static_cast<unsigned char>(c))));
        }
    }
    // The end token carries the last line, so an error at the end of the text still names a line.
    // No take or expect ever consumes this token, so peek never reads past the vector.
    tokens.push_back({Tok::end, "", line});
    return tokens;
}

// ---- words inside attribute texts ("IOA1 : A1, GND : (A19, B3)", "12 (BC_1, *, INPUT, X)", ...)

struct Words {
    // The attribute text split into words and one-character symbols; at is the index of the next
    // unread item.
    std::vector<std::string> items; // words and single-character symbols
    size_t at = 0;
    std::string attribute;

    // Words may contain letters, digits, "_", ".", "+" and "-", so "2.5", "-1" and "BC_1" stay
    // whole. Spaces and tabs separate words, and any other character, such as a quote, fails.
    Words(const std::string& text, std::string name) : attribute(std::move(name)) {
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (letter(c) || digit(c) || c == '_' || c == '.' || c == '+' || c == '-') {
                const size_t start = i;
                while (i < text.size() && (letter(text[i]) || digit(text[i]) || text[i] == '_' ||
                                           text[i] == '.' || text[i] == '+' || text[i] == '-'))
                    ++i;
                items.push_back(text.substr(start, i - start));
            } else if (std::string_view("(),:*[]").find(c) != std::string_view::npos) {
                items.push_back(std::string(1, c));
                ++i;
            } else {
                fail(fmt::format("unexpected character '{}'", c));
            }
        }
    }
    // The message names the attribute and the item at which reading stopped, or says "at its end"
    // once all items are used.
    [[noreturn]] void fail(const std::string& what) const {
        throw BsdlError("attribute " + attribute + ": " + what +
                        (at < items.size() ? " at \"" + items[at] + "\"" : " at its end"));
    }
    bool done() const { return at >= items.size(); }
    bool next_is(const char* symbol) const { return !done() && items[at] == symbol; }
    bool take(const char* symbol) {
        if (!next_is(symbol)) return false;
        ++at;
        return true;
    }
    void expect(const char* symbol) {
        if (!take(symbol)) fail(std::string("expected \"") + symbol + "\"");
    }
    // A word is any item that is not a symbol. Since symbols are always single items, checking the
    // first character is enough.
    std::string word() {
        if (done() || std::string_view("(),:*[]").find(items[at][0]) != std::string_view::npos)
            fail("expected a name or number");
        return items[at++];
    }
};

// The whole text must be a decimal number that fits int32_t, so "12a" or "99999999999" fails, with
// what naming the source.
int32_t to_int(const std::string& text, const std::string& what) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw BsdlError(what + ": \"" + text + "\" is no number");
    return value;
}

// Reads a bit string most significant bit first, and any character other than '1' counts as 0. So
// "1010" gives 10, and an X in an ID code becomes 0. Characters beyond 32 shift the leading bits
// out.
uint32_t bits_value(const std::string& bits) {
    uint32_t value = 0;
    for (char c : bits)
        value = (value << 1) | (c == '1' ? 1u : 0u);
    return value;
}

// ---- the description

struct PortDecl {
    std::string name;
    PortMode mode = PortMode::linkage;
    bool vector = false;
    // left and right are the range bounds as written, so "bit_vector (7 downto 0)" gives left 7,
    // right 0 and ascending false.
    int64_t left = 0, right = 0;
    bool ascending = true;
    int line = 0;
    // The count of elements including both bounds: (7 downto 0) and (0 to 7) both give 8.
    size_t width() const { return static_cast<size_t>((ascending ? right - left : left - right) + 1); }
    // Index of the k-th element counted from the left bound: k = 2 gives 5 for (7 downto 0) and 2
    // for (0 to 7).
    int64_t index_at(size_t k) const {
        return ascending ? left + static_cast<int64_t>(k) : left - static_cast<int64_t>(k);
    }
};

// An attribute or constant value kept as raw tokens, with the line the value starts on.
struct Value {
    std::vector<Token> tokens;
    int line = 0;
};

class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(tokenize(text)) {}

    // Accepts "end;", "end NAME;", "end entity;" and "end entity NAME;". Only "end NAME;" has its
    // name checked against the entity's name.
    Entity run(const std::string& filename) {
        expect_word("entity");
        entity_.name = identifier();
        expect_word("is");
        for (;;) {
            // Declarations may come in any order and any number; stored attributes are interpreted
            // only after end, by build.
            if (take_word("end")) break;
            if (take_word("generic"))
                generic();
            else if (take_word("port"))
                ports();
            else if (take_word("use"))
                use_clause();
            else if (take_word("attribute"))
                attribute();
            else if (take_word("constant"))
                constant();
            else
                fail("expected generic, port, use, attribute, constant or end");
        }
        if (peek().kind == Tok::identifier && !same_identifier(peek().text, "entity")) {
            if (!same_identifier(identifier(), entity_.name)) fail("the end names another entity");
        } else if (take_word("entity")) {
            if (peek().kind == Tok::identifier) identifier();
        }
        expect(";");
        entity_.filename = filename;
        build();
        return std::move(entity_);
    }

private:
    // -- tokens
    const Token& peek() const { return tokens_[at_]; }
    // The position reported is that of the token not yet consumed, which is where the expectation
    // failed.
    [[noreturn]] void fail(const std::string& what) const {
        const Token& t = peek();
        throw BsdlError(
            fmt::format("line {}: {}{}", t.line, what,
                        t.kind == Tok::end ? " (at the end of the text)" : " (at \"" + t.text + "\")"));
    }
    bool take_word(const char* word) {
        if (peek().kind != Tok::identifier || !same_identifier(peek().text, word)) return false;
        ++at_;
        return true;
    }
    void expect_word(const char* word) {
        if (!take_word(word)) fail(std::string("expected \"") + word + "\"");
    }
    bool take(const char* symbol) {
        if (peek().kind != Tok::symbol || peek().text != symbol) return false;
        ++at_;
        return true;
    }
    void expect(const char* symbol) {
        if (!take(symbol)) fail(std::string("expected \"") + symbol + "\"");
    }
    std::string identifier() {
        if (peek().kind != Tok::identifier) fail("expected a name");
        return tokens_[at_++].text;
    }
    int64_t integer() {
        if (peek().kind != Tok::number) fail("expected a number");
        const std::string text = tokens_[at_].text;
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) fail("expected a whole number");
        ++at_;
        return value;
    }
    // Everything up to the closing ";" (not inside parentheses).
    Value value() {
        Value v;
        v.line = peek().line;
        int depth = 0;
        // Parentheses are counted, so a ";" inside a parenthesised value does not end it. Reaching
        // the end token before a top-level ";" fails.
        while (!(depth == 0 && peek().kind == Tok::symbol && peek().text == ";")) {
            if (peek().kind == Tok::end) fail("expected \";\"");
            if (peek().kind == Tok::symbol && peek().text == "(") ++depth;
            if (peek().kind == Tok::symbol && peek().text == ")") --depth;
            v.tokens.push_back(tokens_[at_++]);
        }
        // Consumes the closing ";" itself, so the caller continues with the next declaration.
        ++at_;
        return v;
    }
    // A text value: one or more texts joined by "&" (or a constant of such texts named by the value).
    std::string text_of(const Value& v, const std::string& attribute) const {
        // A lone identifier is looked up as a constant. If it names the pin-map generic, the
        // generic's default text is used as the constant name instead: with generic G defaulting
        // to "P1", the value G reads constant P1. An identifier that names no constant falls into
        // the loop below and fails there.
        if (v.tokens.size() == 1 && v.tokens[0].kind == Tok::identifier) {
            std::string name = upper(v.tokens[0].text);
            // The pin-map selector names the constant that holds the map.
            if (!generic_name_.empty() && generic_name_ == name) name = upper(generic_value_);
            const auto c = constants_.find(name);
            if (c != constants_.end()) return c->second;
        }
        std::string text;
        for (size_t i = 0; i < v.tokens.size(); ++i) {
            const Token& t = v.tokens[i];
            // Even positions must hold texts and odd positions "&". So "ab" & "cd" is three tokens
            // and gives "abcd", while an even count means a trailing "&".
            const bool want_text = i % 2 == 0;
            if (want_text ? t.kind != Tok::string : !(t.kind == Tok::symbol && t.text == "&"))
                throw BsdlError(
                    fmt::format("line {}: attribute {} expects texts joined by \"&\"", t.line, attribute));
            if (want_text) text += t.text;
        }
        if (v.tokens.empty() || v.tokens.size() % 2 == 0)
            throw BsdlError(fmt::format("line {}: attribute {} expects a text", v.line, attribute));
        return text;
    }
    int64_t integer_of(const Value& v, const std::string& attribute) const {
        int64_t value = 0;
        // Accepts only a single number token from 0 to INT32_MAX; a fraction, an exponent or an
        // expression fails.
        if (v.tokens.size() == 1 && v.tokens[0].kind == Tok::number) {
            const std::string& text = v.tokens[0].text;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= INT32_MAX)
                return value;
        }
        throw BsdlError(fmt::format("line {}: attribute {} expects a whole number", v.line, attribute));
    }

    // -- declarations
    void generic() {
        // Accepts one generic of type string with an optional default text. A second generic
        // clause replaces the stored name and, if it has a default, the value.
        expect("(");
        generic_name_ = upper(identifier());
        expect(":");
        expect_word("string");
        if (take(":=")) {
            if (peek().kind != Tok::string) fail("expected the pin-map name");
            generic_value_ = tokens_[at_++].text;
        }
        expect(")");
        expect(";");
    }

    void ports() {
        expect("(");
        for (;;) {
            std::vector<std::pair<std::string, int>> names;
            // Several names may share one declaration, as in "A, B : in bit", and each gets its
            // own copy of decl below.
            names.emplace_back(identifier(), peek().line);
            while (take(","))
                names.emplace_back(identifier(), peek().line);
            expect(":");
            const std::string mode_text = identifier();
            const auto mode = port_mode_from_token(mode_text);
            if (!mode) fail("expected in, out, inout, buffer or linkage");
            PortDecl decl;
            decl.mode = *mode;
            if (take_word("bit_vector")) {
                decl.vector = true;
                expect("(");
                decl.left = integer();
                if (take_word("downto"))
                    decl.ascending = false;
                else
                    expect_word("to");
                decl.right = integer();
                expect(")");
                // A range must not run against its direction, so (0 downto 7) fails. Spans of a
                // million elements or more are refused, which bounds the pin vectors built from
                // them.
                if ((decl.ascending ? decl.right < decl.left : decl.left < decl.right) ||
                    std::abs(decl.right - decl.left) >= 1000000)
                    fail("the vector's range is empty or too long");
            } else {
                expect_word("bit");
            }
            for (const auto& [name, line] : names) {
                decl.name = name;
                decl.line = line;
                // Port names are keyed in upper case, so "clk" and "CLK" count as the same port.
                // The stored position indexes both port_decls_ and port_pins_.
                if (port_index_.count(upper(name))) fail("port " + name + " is declared twice");
                port_index_[upper(name)] = port_decls_.size();
                port_decls_.push_back(decl);
            }
            // Declarations are separated by ";" and the list ends at ")", after which the port
            // clause needs its own ";".
            if (take(")")) break;
            expect(";");
        }
        expect(";");
    }

    // Skips a clause such as "use LIB.PKG.all;" without checking the names.
    void use_clause() {
        identifier();
        while (take(".")) {
            if (!take_word("all")) identifier();
        }
        expect(";");
    }

    void attribute() {
        const std::string name = identifier();
        if (take(":")) { // a declaration (a BSDL extension)
            identifier();
            expect(";");
            return;
        }
        expect_word("of");
        const std::string target = identifier();
        expect(":");
        const std::string klass = identifier();
        expect_word("is");
        const Value v = value();
        // Signal attributes keep their order and duplicates, since several ports may each carry
        // the same attribute. Every other class is keyed by upper-case name, so a repeated entity
        // attribute replaces the earlier one.
        if (same_identifier(klass, "signal"))
            signal_attributes_.push_back({upper(name), target, v});
        else
            entity_attributes_[upper(name)] = v;
    }

    void constant() {
        const std::string name = identifier();
        expect(":");
        identifier();
        expect(":=");
        const Value v = value();
        // A constant is converted to text at once, so it can only refer to constants declared
        // before it, and its declared type name is not checked.
        constants_[upper(name)] = text_of(v, name);
    }

    // -- the model
    struct SignalAttribute {
        std::string name;
        std::string port;
        Value value;
    };

    // Keys are stored in upper case, so callers must pass upper-case names.
    const Value* entity_attribute(const char* name) const {
        const auto found = entity_attributes_.find(name);
        return found == entity_attributes_.end() ? nullptr : &found->second;
    }

    // The pin index of a port reference ("NAME" or "NAME(i)").
    size_t pin_of(const std::string& name, const std::optional<std::string>& index, Words& words) const {
        const auto port = port_index_.find(upper(name));
        if (port == port_index_.end()) words.fail("no port named " + name);
        const PortDecl& decl = port_decls_[port->second];
        const auto& pins = port_pins_[port->second];
        if (decl.vector != index.has_value())
            words.fail("port " + name + (decl.vector ? " needs an index" : " takes no index"));
        size_t k = 0;
        if (index) {
            const int64_t i = to_int(*index, "attribute " + words.attribute);
            // The offset counts from the left bound in the range's direction. For D (7 downto 0),
            // "D(5)" gives offset 2, the third number listed for D in the pin map.
            const int64_t offset = decl.ascending ? i - decl.left : decl.left - i;
            if (offset < 0 || offset >= static_cast<int64_t>(decl.width()))
                words.fail("index outside port " + name);
            k = static_cast<size_t>(offset);
        }
        // A port left out of the pin map has no pins, so any reference to it fails here.
        if (k >= pins.size()) words.fail("port " + name + " is not in the pin map");
        return pins[k];
    }

    size_t port_reference(Words& words) {
        const std::string name = words.word();
        std::optional<std::string> index;
        if (words.take("(")) {
            index = words.word();
            words.expect(")");
        }
        return pin_of(name, index, words);
    }

    void build() {
        Entity& e = entity_;
        // Pin map.
        port_pins_.resize(port_decls_.size());
        // port_pins_ has just been sized, so every port, mapped or not, has an entry. Without a
        // PIN_MAP no pins exist, and every later port reference fails.
        if (const Value* v = entity_attribute("PIN_MAP")) {
            Words words(text_of(*v, "PIN_MAP"), "PIN_MAP");
            while (!words.done()) {
                // Each entry is "NAME : number" or "NAME : (n1, n2, ...)", with entries separated
                // by commas. The loop leaves at the first entry not followed by a comma, and
                // anything left over is then an error.
                const std::string name = words.word();
                const auto port = port_index_.find(upper(name));
                if (port == port_index_.end()) words.fail("no port named " + name);
                words.expect(":");
                std::vector<std::string> numbers;
                if (words.take("(")) {
                    numbers.push_back(words.word());
                    while (words.take(","))
                        numbers.push_back(words.word());
                    words.expect(")");
                } else {
                    numbers.push_back(words.word());
                }
                const PortDecl& decl = port_decls_[port->second];
                if (!port_pins_[port->second].empty()) words.fail("port " + name + " is mapped twice");
                // A vector port must list exactly width() numbers, in element order from its left
                // bound; a scalar port must list exactly one.
                if (numbers.size() != (decl.vector ? decl.width() : 1))
                    words.fail("port " + name + " maps a wrong number of pins");
                for (const std::string& number : numbers) {
                    port_pins_[port->second].push_back(e.pins.size());
                    Pin pin;
                    // Every pin of a vector port takes the port's name without an index, and its
                    // mapping refers back to the pin's own number.
                    pin.name = decl.name;
                    pin.number = number;
                    pin.has_mapping = true;
                    pin.mapping_name = decl.name;
                    pin.mapping_number = number;
                    pin.mapping_pin = number;
                    e.pins.push_back(std::move(pin));
                    // pin_port_ runs parallel to e.pins and records, for each pin, the port it
                    // came from, which the type inference below needs.
                    pin_port_.push_back(port->second);
                }
                if (!words.take(",")) break;
            }
            if (!words.done()) words.fail("expected \",\"");
        }

        // Test access port.
        std::map<size_t, PinKind> tap;
        for (const SignalAttribute& a : signal_attributes_) {
            static const std::map<std::string, PinKind> kinds = {{"TAP_SCAN_IN", PinKind::tdi},
                                                                 {"TAP_SCAN_OUT", PinKind::tdo},
                                                                 {"TAP_SCAN_MODE", PinKind::tms},
                                                                 {"TAP_SCAN_CLOCK", PinKind::tck},
                                                                 {"TAP_SCAN_RESET", PinKind::trst}};
            const auto kind = kinds.find(a.name);
            if (kind == kinds.end()) continue;
            const auto port = port_index_.find(upper(a.port));
            // The attribute must name a port that maps to exactly one pin; an unmapped port or a
            // wider vector fails.
            if (port == port_index_.end() || port_pins_[port->second].size() != 1)
                throw BsdlError(fmt::format("line {}: {} names {}, which is no mapped single-pin port",
                                            a.value.line, a.name, a.port));
            const size_t pin = port_pins_[port->second].front();
            tap[pin] = kind->second;
            const std::string& number = e.pins[pin].number;
            switch (kind->second) {
            case PinKind::tdi:
                e.tdi = number;
                break;
            case PinKind::tdo:
                e.tdo = number;
                break;
            case PinKind::tms:
                e.tms = number;
                break;
            case PinKind::trst:
                e.trst = number;
                break;
            // Only TAP_SCAN_CLOCK reaches default, since the table holds five kinds and the other
            // four have cases. Its value must read "(frequency, BOTH)" or "(frequency, LOW)", so
            // "(20.0e6, BOTH)" gives 20 MHz and HaltMode::both.
            default: {
                e.tck = number;
                const auto& t = a.value.tokens;
                if (t.size() != 5 || t[0].text != "(" || t[1].kind != Tok::number || t[2].text != "," ||
                    t[3].kind != Tok::identifier || t[4].text != ")")
                    throw BsdlError(fmt::format("line {}: TAP_SCAN_CLOCK expects (frequency, BOTH or LOW)",
                                                a.value.line));
                e.clock_max_hz = std::strtod(t[1].text.c_str(), nullptr);
                if (same_identifier(t[3].text, "BOTH"))
                    e.halt_mode = HaltMode::both;
                else if (same_identifier(t[3].text, "LOW"))
                    e.halt_mode = HaltMode::low;
                else
                    throw BsdlError(
                        fmt::format("line {}: TAP_SCAN_CLOCK level is BOTH or LOW", a.value.line));
            }
            }
        }
        // Every pin first gets a type inferred from its port's mode and name, with a TAP role
        // taking precedence. The pin-types attribute read next may then override that type per
        // port or per element.
        for (size_t i = 0; i < e.pins.size(); ++i) {
            const PortDecl& decl = port_decls_[pin_port_[i]];
            const auto t = tap.find(i);
            const PinType type = inferred_pin_type(decl.mode, decl.name,
                                                   t == tap.end() ? std::nullopt : std::optional(t->second));
            e.pins[i].direction = type.direction;
            e.pins[i].kind = type.kind;
        }
        if (const Value* v = entity_attribute(kPinTypesAttribute)) {
            Words words(text_of(*v, kPinTypesAttribute), kPinTypesAttribute);
            while (!words.done()) {
                const std::string name = words.word();
                words.expect("(");
                std::vector<size_t> pins;
                std::string first = words.word();
                // A first word starting with a digit or "-" can only be an index, since direction
                // tokens begin with letters. This tells "D(3) (IO, NORMAL)" apart from "D (IO,
                // NORMAL)".
                if (digit(first[0]) || first[0] == '-') { // "NAME(i) (DIR, KIND)": one element
                    words.expect(")");
                    pins.push_back(pin_of(name, first, words));
                    words.expect("(");
                    first = words.word();
                } else { // "NAME (DIR, KIND)": every pin of the port
                    const auto port = port_index_.find(upper(name));
                    if (port == port_index_.end()) words.fail("no port named " + name);
                    pins = port_pins_[port->second];
                }
                const auto dir = direction_from_token(first);
                if (!dir) words.fail("unknown direction");
                words.expect(",");
                const auto kind = pin_kind_from_token(words.word());
                if (!kind) words.fail("unknown pin kind");
                words.expect(")");
                for (size_t p : pins) {
                    e.pins[p].direction = *dir;
                    e.pins[p].kind = *kind;
                }
                if (!words.take(",")) break;
            }
            if (!words.done()) words.fail("expected \",\"");
        }

        // Instructions.
        if (const Value* v = entity_attribute("INSTRUCTION_LENGTH"))
            e.instruction_length = static_cast<int32_t>(integer_of(*v, "INSTRUCTION_LENGTH"));
        if (const Value* v = entity_attribute("INSTRUCTION_OPCODE")) {
            Words words(text_of(*v, "INSTRUCTION_OPCODE"), "INSTRUCTION_OPCODE");
            while (!words.done()) {
                const std::string name = words.word();
                words.expect("(");
                do {
                    const std::string pattern = words.word();
                    // Each pattern must hold only 0s and 1s, be at most 32 long for bits_value,
                    // and match INSTRUCTION_LENGTH when that is set and nonzero.
                    // INSTRUCTION_LENGTH is read first, so it may appear anywhere in the file.
                    if (pattern.find_first_not_of("01") != std::string::npos ||
                        (e.instruction_length &&
                         pattern.size() != static_cast<size_t>(e.instruction_length)) ||
                        pattern.size() > 32)
                        words.fail("instruction " + name + " has a pattern that does not fit");
                    // An instruction with several patterns yields one Opcode per pattern, all
                    // under the same name.
                    e.opcodes.push_back({name, pattern});
                } while (words.take(","));
                words.expect(")");
                if (!words.take(",")) break;
            }
            if (!words.done()) words.fail("expected \",\"");
        }
        // The first opcode whose name matches BYPASS, EXTEST and so on, ignoring case, fills that
        // slot. "BYPASS (1111)" sets instructions[0] to 15, and a missing instruction stays
        // kNotGiven.
        for (size_t k = 0; k < kInstructionNames.size(); ++k)
            for (const Opcode& opcode : e.opcodes)
                if (same_identifier(opcode.name, kInstructionNames[k])) {
                    e.instructions[k] = bits_value(opcode.pattern);
                    break;
                }
        if (const Value* v = entity_attribute("IDCODE_REGISTER")) {
            const std::string bits = text_of(*v, "IDCODE_REGISTER");
            // Exactly 32 characters of 0, 1 or X are required, and bits_value turns each X into 0.
            if (bits.size() != 32 || bits.find_first_not_of("01Xx") != std::string::npos)
                throw BsdlError(fmt::format("line {}: IDCODE_REGISTER expects 32 bits", v->line));
            e.idcode = bits_value(bits);
        }
        if (const Value* v = entity_attribute("REGISTER_ACCESS")) {
            Words words(text_of(*v, "REGISTER_ACCESS"), "REGISTER_ACCESS");
            while (!words.done()) {
                Register reg;
                reg.name = words.word();
                // "DEVICE_ID[32] (IDCODE)" stores the name "DEVICE_ID[32]" and leaves the
                // register's length field at 0.
                if (words.take("[")) {
                    // The length stays part of the register's name.
                    reg.name += "[" + words.word() + "]";
                    words.expect("]");
                }
                words.expect("(");
                do
                    reg.instructions.push_back(words.word());
                while (words.take(","));
                words.expect(")");
                e.registers.push_back(std::move(reg));
                if (!words.take(",")) break;
            }
            if (!words.done()) words.fail("expected \",\"");
        }

        // Boundary register.
        if (const Value* v = entity_attribute("BOUNDARY_LENGTH"))
            e.boundary_length = static_cast<int32_t>(integer_of(*v, "BOUNDARY_LENGTH"));
        if (const Value* v = entity_attribute("BOUNDARY_REGISTER")) {
            Words words(text_of(*v, "BOUNDARY_REGISTER"), "BOUNDARY_REGISTER");
            std::map<int32_t, size_t> cell_at;
            std::vector<std::optional<size_t>> cell_pin;
            while (!words.done()) {
                Cell cell;
                cell.number = to_int(words.word(), "BOUNDARY_REGISTER");
                // BOUNDARY_LENGTH is read before this attribute whatever the file order. A missing
                // one leaves the length at 0, so every cell number then fails this check.
                if (cell.number < 0 || cell.number >= e.boundary_length)
                    words.fail("cell number outside the boundary length");
                // cell_at maps a cell number to its index in e.cells and is used below to resolve
                // control links.
                if (!cell_at.emplace(cell.number, e.cells.size()).second)
                    words.fail("cell " + std::to_string(cell.number) + " appears twice");
                words.expect("(");
                const auto kind = cell_kind_from_token(words.word());
                cell.kind = kind.value_or(kCellKindUndefined); // a cell of another package
                words.expect(",");
                std::optional<size_t> pin;
                if (words.take("*")) {
                    cell.port = "*";
                } else {
                    // The port text is rebuilt from the consumed items, so a reference written "D
                    // ( 3 )" is stored as "D(3)".
                    const size_t before = words.at;
                    pin = port_reference(words);
                    cell.port.clear();
                    for (size_t k = before; k < words.at; ++k)
                        cell.port += words.items[k];
                    cell.pin = e.pins[*pin].number;
                }
                words.expect(",");
                const auto function = cell_function_from_token(words.word());
                if (!function) words.fail("unknown cell function");
                cell.function = *function;
                words.expect(",");
                const auto safe = bit_from_token(words.word());
                if (!safe) words.fail("unknown safe value");
                cell.safe = *safe;
                // The three control fields are optional together. Without them, control_number
                // stays -1 and the disable fields keep the Cell defaults.
                if (words.take(",")) {
                    cell.control_number = to_int(words.word(), "BOUNDARY_REGISTER");
                    if (cell.control_number < 0) words.fail("negative control cell");
                    words.expect(",");
                    const auto disable = bit_from_token(words.word());
                    if (!disable) words.fail("unknown disable value");
                    cell.disable_value = *disable;
                    words.expect(",");
                    const auto result = disable_result_from_token(words.word());
                    if (!result) words.fail("unknown disable result");
                    cell.disable_result = *result;
                }
                words.expect(")");
                e.cells.push_back(std::move(cell));
                // cell_pin runs parallel to e.cells, so the pin links can be added once all cells
                // are read.
                cell_pin.push_back(pin);
                if (!words.take(",")) break;
            }
            if (!words.done()) words.fail("expected \",\"");
            // Links are resolved only after every cell is read, so a control cell may be listed
            // after the cells it controls. Each pin lists its cells in attribute order. A control
            // number naming no cell leaves control_cell at -1. A control cell shared by several
            // cells takes the first of them, in attribute order, as its target.
            for (size_t i = 0; i < e.cells.size(); ++i) {
                Cell& cell = e.cells[i];
                if (cell_pin[i]) e.pins[*cell_pin[i]].cells.push_back(cell.number);
                if (cell.control_number >= 0 && cell_at.count(cell.control_number)) {
                    cell.control_cell = cell.control_number;
                    Cell& control = e.cells[cell_at[cell.control_number]];
                    if (control.target_cell < 0) control.target_cell = cell.number;
                }
            }
        }

        if (const Value* v = entity_attribute("COMPONENT_CONFORMANCE"))
            e.conformance = text_of(*v, "COMPONENT_CONFORMANCE");
        if (const Value* v = entity_attribute("COMPLIANCE_PATTERNS"))
            e.compliance_pattern = text_of(*v, "COMPLIANCE_PATTERNS");
        if (const Value* v = entity_attribute("DESIGN_WARNING"))
            e.design_warning = text_of(*v, "DESIGN_WARNING");
    }

    std::vector<Token> tokens_;
    size_t at_ = 0;
    Entity entity_;
    // These hold the pin-map generic's upper-case name and its default text, which text_of uses to
    // pick the pin-map constant.
    std::string generic_name_;
    std::string generic_value_;
    std::vector<PortDecl> port_decls_;
    // Maps an upper-case port name to its position in port_decls_.
    std::map<std::string, size_t> port_index_;
    std::vector<std::vector<size_t>> port_pins_; // per port: its pins in element order
    std::vector<size_t> pin_port_;               // per pin: its port
    // Constant texts, keyed by upper-case name.
    std::map<std::string, std::string> constants_;
    std::map<std::string, Value> entity_attributes_;
    std::vector<SignalAttribute> signal_attributes_;
};

} // namespace

// The filename is only stored in the result; it is never opened.
Entity parse_bsdl(std::string_view text, const std::string& filename) {
    return Parser(text).run(filename);
}

Entity read_bsdl_file(const std::string& path) {
    try {
        return parse_bsdl(platform::ReadFileText(path), platform::ExtractFileName(path));
    } catch (const BsdlError& e) {
        throw BsdlError(path + ": " + e.what());
    } catch (const std::runtime_error& e) {
        throw BsdlError(e.what());
    }
}

} // namespace hostkit::bsdl
