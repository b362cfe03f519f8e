/*
 * Implements the text side of the boundary-scan model: it converts each enumeration to and from
 * the token a ".bsd" file uses, infers a pin's direction and kind from its port declaration, looks
 * up pins and cells, and lists the differences between two entities. Every enumeration except cell
 * kinds maps through a fixed token table whose positions equal the enum's ordinals, so each table
 * and its enum must be kept in the same order. All name comparisons go through same_identifier,
 * which ignores ASCII case only.
 */
#include "hostkit/bsdl/model.h"

#include <fmt/core.h>
#include <map>

namespace hostkit::bsdl {

namespace {

// The enum's ordinal indexes the table directly. A negative ordinal converts to a huge size_t and,
// like any ordinal at or past N, yields "".
template <class E, size_t N> std::string token_of(const std::array<const char*, N>& tokens, E value) {
    const auto i = static_cast<size_t>(value);
    return i < N ? tokens[i] : "";
}

// Matching ignores case, so "output3" and "OUTPUT3" both give CellFunction::output3. The first
// matching position wins.
template <class E, size_t N>
std::optional<E> value_of(const std::array<const char*, N>& tokens, const std::string& token) {
    for (size_t i = 0; i < N; ++i)
        if (same_identifier(tokens[i], token)) return static_cast<E>(i);
    return std::nullopt;
}

// Position i must hold the token of the enumerator whose ordinal is i, because token_of and
// value_of convert between the two by position alone.
constexpr std::array<const char*, 10> kFunctionTokens = {"UNDEFINED", "INPUT",       "CLOCK",    "OUTPUT2",
                                                         "OUTPUT3",   "CONTROL",     "CONTROLR", "INTERNAL",
                                                         "BIDIR",     "OBSERVE_ONLY"};
constexpr std::array<const char*, 4> kBitTokens = {"UNDEFINED", "0", "1", "X"};
constexpr std::array<const char*, 7> kDisableTokens = {"UNDEFINED", "Z",     "WEAK0", "WEAK1",
                                                       "PULL0",     "PULL1", "KEEPER"};
constexpr std::array<const char*, 8> kDirectionTokens = {"INPUT",   "IO",  "OUTPUT",       "OPEN_COLLECTOR",
                                                         "PASSIVE", "HIZ", "OPEN_EMITTER", "POWER"};
constexpr std::array<const char*, 8> kPinKindTokens = {"NORMAL", "TRST", "TCK",   "TDO",
                                                       "TDI",    "TMS",  "POWER", "GROUND"};
// These tokens are lower case, the form ports are written in, while lookups through value_of still
// ignore case.
constexpr std::array<const char*, 5> kModeTokens = {"in", "out", "inout", "buffer", "linkage"};

// True when name begins with prefix, ignoring case, so "vdd_core" starts with "VDD". A name
// shorter than the prefix never matches.
bool starts_with_identifier(const std::string& name, const char* prefix) {
    const std::string p = prefix;
    return name.size() >= p.size() && same_identifier(name.substr(0, p.size()), p);
}

} // namespace

bool same_identifier(const std::string& a, const std::string& b) {
    // Only ASCII a to z are folded, so every other byte must match exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string cell_kind_token(CellKind kind) {
    // Kind n + 1 stands for BC_n, so kind 5 gives "BC_4" and kind 11 gives "BC_10". Kind 0 gives
    // "UNDEFINED", and anything below 0 or from 12 up gives "".
    if (kind > 0 && kind < kCellKindCount) return "BC_" + std::to_string(kind - 1);
    return kind == kCellKindUndefined ? "UNDEFINED" : "";
}

std::optional<CellKind> cell_kind_from_token(const std::string& token) {
    // Inverts cell_kind_token by trying every kind from 0 to 11. An unknown token such as "BC_99"
    // returns nullopt.
    for (CellKind kind = 0; kind < kCellKindCount; ++kind)
        if (same_identifier(cell_kind_token(kind), token)) return kind;
    return std::nullopt;
}

std::string cell_function_token(CellFunction function) {
    return token_of(kFunctionTokens, function);
}
std::optional<CellFunction> cell_function_from_token(const std::string& token) {
    return value_of<CellFunction>(kFunctionTokens, token);
}
std::string bit_token(Bit bit) {
    return token_of(kBitTokens, bit);
}
std::optional<Bit> bit_from_token(const std::string& token) {
    return value_of<Bit>(kBitTokens, token);
}
std::string disable_result_token(DisableResult result) {
    return token_of(kDisableTokens, result);
}
std::optional<DisableResult> disable_result_from_token(const std::string& token) {
    return value_of<DisableResult>(kDisableTokens, token);
}
std::string direction_token(Direction direction) {
    return token_of(kDirectionTokens, direction);
}
std::optional<Direction> direction_from_token(const std::string& token) {
    return value_of<Direction>(kDirectionTokens, token);
}
std::string pin_kind_token(PinKind kind) {
    return token_of(kPinKindTokens, kind);
}
std::optional<PinKind> pin_kind_from_token(const std::string& token) {
    return value_of<PinKind>(kPinKindTokens, token);
}
std::string port_mode_token(PortMode mode) {
    return token_of(kModeTokens, mode);
}
std::optional<PortMode> port_mode_from_token(const std::string& token) {
    return value_of<PortMode>(kModeTokens, token);
}

PinType inferred_pin_type(PortMode mode, const std::string& port_name, std::optional<PinKind> tap_kind) {
    PinType type;
    // out and buffer both give the output direction, and linkage gives passive.
    switch (mode) {
    case PortMode::in:
        type.direction = Direction::input;
        break;
    case PortMode::out:
    case PortMode::buffer:
        type.direction = Direction::output;
        break;
    case PortMode::inout:
        type.direction = Direction::io;
        break;
    case PortMode::linkage:
        type.direction = Direction::passive;
        break;
    }
    // A test-access-port kind wins. Otherwise only linkage ports are checked for supply names, so
    // an "in" port named "VCC1" stays normal while a linkage port "vss2" becomes ground.
    if (tap_kind) {
        type.kind = *tap_kind;
    } else if (mode == PortMode::linkage) {
        if (starts_with_identifier(port_name, "GND") || starts_with_identifier(port_name, "VSS"))
            type.kind = PinKind::ground;
        else if (starts_with_identifier(port_name, "VCC") || starts_with_identifier(port_name, "VDD"))
            type.kind = PinKind::power;
    }
    return type;
}

// Linear search by exact, case-sensitive number string. The first pin with that number is
// returned, or nullptr if there is none.
const Pin* Entity::find_pin(const std::string& number) const {
    for (const Pin& pin : pins)
        if (pin.number == number) return &pin;
    return nullptr;
}

const Cell* Entity::find_cell(int32_t number) const {
    for (const Cell& cell : cells)
        if (cell.number == number) return &cell;
    return nullptr;
}

namespace {

// Renders {3, 7, 12} as "[3,7,12]" and an empty list as "[]".
std::string cell_list(const std::vector<int32_t>& cells) {
    std::string text;
    for (int32_t c : cells)
        text += (text.empty() ? "" : ",") + std::to_string(c);
    return "[" + text + "]";
}

// Collects one line per mismatch. check compares with == and formats both values through the show
// overloads, which quote strings, bracket lists and print enumerations as their ordinals.
class Differences {
public:
    template <class T> void check(const std::string& what, const T& expected, const T& actual) {
        if (!(expected == actual))
            lines_.push_back(fmt::format("{}: expected {}, got {}", what, show(expected), show(actual)));
    }
    void add(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    static std::string show(const std::string& s) { return "\"" + s + "\""; }
    template <class E> static std::string show(const E& e) {
        if constexpr (std::is_enum_v<E>)
            return std::to_string(static_cast<int32_t>(e));
        else
            return fmt::format("{}", e);
    }
    static std::string show(const std::vector<int32_t>& v) { return cell_list(v); }
    static std::string show(const std::vector<std::string>& v) {
        std::string text;
        for (const auto& s : v)
            text += (text.empty() ? "" : ",") + s;
        return "[" + text + "]";
    }
    std::vector<std::string> lines_;
};

} // namespace

// Pins are matched by number, so their order may differ. Cells, opcodes and registers are compared
// position by position up to the shorter list, and a count mismatch is reported on its own line.
// current_value, boundary length, ID code and the other scalar fields are not compared.
std::vector<std::string> structure_differences(const Entity& expected, const Entity& actual) {
    Differences d;
    d.check("pin count", expected.pins.size(), actual.pins.size());
    std::map<std::string, const Pin*> actual_pins;
    // Building the map from actual's pins flags any duplicate number in actual. The first of the
    // duplicates is the one compared.
    for (const Pin& pin : actual.pins)
        if (!actual_pins.emplace(pin.number, &pin).second) d.add("pin " + pin.number + " appears twice");
    for (const Pin& e : expected.pins) {
        const auto found = actual_pins.find(e.number);
        if (found == actual_pins.end()) {
            // A pin present only in actual gets no line of its own; it shows up only through the
            // pin count line.
            d.add("pin " + e.number + " (" + e.name + ") is missing");
            continue;
        }
        const Pin& a = *found->second;
        const std::string at = "pin " + e.number;
        d.check(at + " name", e.name, a.name);
        d.check(at + " direction", e.direction, a.direction);
        d.check(at + " kind", e.kind, a.kind);
        d.check(at + " cells", e.cells, a.cells);
        d.check(at + " has a mapping", e.has_mapping, a.has_mapping);
        d.check(at + " mapping name", e.mapping_name, a.mapping_name);
        d.check(at + " mapping number", e.mapping_number, a.mapping_number);
        d.check(at + " mapping's scan pin", e.mapping_pin, a.mapping_pin);
    }
    d.check("TDI pin", expected.tdi, actual.tdi);
    d.check("TDO pin", expected.tdo, actual.tdo);
    d.check("TMS pin", expected.tms, actual.tms);
    d.check("TCK pin", expected.tck, actual.tck);
    d.check("TRST pin", expected.trst, actual.trst);

    d.check("cell count", expected.cells.size(), actual.cells.size());
    for (size_t i = 0; i < std::min(expected.cells.size(), actual.cells.size()); ++i) {
        const Cell& e = expected.cells[i];
        const Cell& a = actual.cells[i];
        const std::string at = "cell at " + std::to_string(i);
        d.check(at + " number", e.number, a.number);
        d.check(at + " kind", e.kind, a.kind);
        d.check(at + " port", e.port, a.port);
        d.check(at + " function", e.function, a.function);
        d.check(at + " safe bit", e.safe, a.safe);
        d.check(at + " control number", e.control_number, a.control_number);
        d.check(at + " disable value", e.disable_value, a.disable_value);
        d.check(at + " disable result", e.disable_result, a.disable_result);
        d.check(at + " pin", e.pin, a.pin);
        d.check(at + " control cell", e.control_cell, a.control_cell);
        d.check(at + " target cell", e.target_cell, a.target_cell);
    }

    d.check("opcode count", expected.opcodes.size(), actual.opcodes.size());
    for (size_t i = 0; i < std::min(expected.opcodes.size(), actual.opcodes.size()); ++i) {
        d.check("opcode " + std::to_string(i) + " name", expected.opcodes[i].name, actual.opcodes[i].name);
        d.check("opcode " + std::to_string(i) + " pattern", expected.opcodes[i].pattern,
                actual.opcodes[i].pattern);
    }
    d.check("register count", expected.registers.size(), actual.registers.size());
    for (size_t i = 0; i < std::min(expected.registers.size(), actual.registers.size()); ++i) {
        const Register& e = expected.registers[i];
        const Register& a = actual.registers[i];
        d.check("register " + std::to_string(i) + " name", e.name, a.name);
        d.check("register " + std::to_string(i) + " length", e.length, a.length);
        d.check("register " + std::to_string(i) + " instructions", e.instructions, a.instructions);
    }
    return d.take();
}

} // namespace hostkit::bsdl
