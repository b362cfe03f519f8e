/*
 * Turns a model Entity back into BSDL text. write_bsdl first checks the entity against what the
 * text can express, gathers each failure in Problems and throws them together as one BsdlError
 * before any text is built. It then writes the sections in a fixed order: header and ports,
 * conformance and pin map, test-access-port attributes, instructions, IDCODE, register access,
 * compliance patterns, boundary register, the pin-types extension and the design warning. Port
 * grouping comes from lay_out_ports, so the pin map, the cells' port names and the pin types all
 * use one layout.
 */
#include "hostkit/bsdl/writer.h"

#include "hostkit/bsdl/ports.h"

#include <algorithm>
#include <fmt/core.h>
#include <set>

namespace hostkit::bsdl {

namespace {

// Words that is_vhdl_identifier refuses as names, matched through same_identifier.
constexpr const char* kReservedWords[] = {
    "abs",          "access",     "after",      "alias",     "all",       "and",
    "architecture", "array",      "assert",     "attribute", "begin",     "block",
    "body",         "buffer",     "bus",        "case",      "component", "configuration",
    "constant",     "disconnect", "downto",     "else",      "elsif",     "end",
    "entity",       "exit",       "file",       "for",       "function",  "generate",
    "generic",      "group",      "guarded",    "if",        "impure",    "in",
    "inertial",     "inout",      "is",         "label",     "library",   "linkage",
    "literal",      "loop",       "map",        "mod",       "nand",      "new",
    "next",         "nor",        "not",        "null",      "of",        "on",
    "open",         "or",         "others",     "out",       "package",   "port",
    "postponed",    "procedure",  "process",    "pure",      "range",     "record",
    "register",     "reject",     "rem",        "report",    "return",    "rol",
    "ror",          "select",     "severity",   "signal",    "shared",    "sla",
    "sll",          "sra",        "srl",        "subtype",   "then",      "to",
    "transport",    "type",       "unaffected", "units",     "until",     "use",
    "variable",     "wait",       "when",       "while",     "with",      "xnor",
    "xor"};

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Pin numbers may start with a digit, unlike identifiers: "12" and "A1" pass, while "" and "A-1"
// fail.
bool is_pin_id(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return is_letter(c) || is_digit(c) || c == '_'; });
}

// A VHDL string literal escapes a quote by doubling it, so a"b becomes "a""b".
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Rejects bytes below 0x20 and the DEL byte, since quote writes text raw into a string literal;
// bytes of 0x80 and above pass because of the unsigned cast.
bool printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
}

// The pin's kind that a test-access-port attribute gives it, if any.
std::optional<PinKind> tap_kind(const Entity& entity, const std::string& number) {
    // An empty number never matches, so an empty TAP field, such as an absent TRST, cannot claim a
    // pin whose number is also empty.
    if (number.empty()) return std::nullopt;
    if (number == entity.tdi) return PinKind::tdi;
    if (number == entity.tdo) return PinKind::tdo;
    if (number == entity.tms) return PinKind::tms;
    if (number == entity.tck) return PinKind::tck;
    if (number == entity.trst) return PinKind::trst;
    return std::nullopt;
}

PortMode mode_of(const Entity& entity, const Port& port) {
    const Pin& first = entity.pins[port.pins.front()];
    if (!port.vector) {
        // A TAP attribute can only sit on a scalar port; TDO is the one output, and the other four
        // TAP pins are inputs.
        if (auto tap = tap_kind(entity, first.number))
            return *tap == PinKind::tdo ? PortMode::out : PortMode::in;
    }
    // A port is linkage when all its pins are power or ground, or when none of them has a boundary
    // cell; otherwise the first pin's direction decides, so an io pin with cells gives inout.
    bool supply = true, served = false;
    for (size_t i : port.pins) {
        const Pin& pin = entity.pins[i];
        supply = supply && (pin.kind == PinKind::power || pin.kind == PinKind::ground);
        served = served || !pin.cells.empty();
    }
    if (supply || !served) return PortMode::linkage;
    switch (first.direction) {
    case Direction::input:
        return PortMode::in;
    case Direction::io:
        return PortMode::inout;
    case Direction::output:
    case Direction::open_collector:
    case Direction::open_emitter:
    case Direction::hiz:
        return PortMode::out;
    default:
        return PortMode::linkage;
    }
}

// Accumulates "text" & lines of a string-valued attribute, closing the last one with ";".
class StringValue {
public:
    explicit StringValue(std::string indent) : indent_(std::move(indent)) {}
    void add(const std::string& piece) { pieces_.push_back(piece); }
    // Each piece goes on its own quoted line, joined by &: pieces a and b give indent "a" & then
    // indent "b";. With no pieces the value is the empty literal, so the attribute still ends its
    // statement.
    std::string render() const {
        if (pieces_.empty()) return indent_ + "\"\";\n";
        std::string out;
        for (size_t i = 0; i < pieces_.size(); ++i)
            out += indent_ + quote(pieces_[i]) + (i + 1 < pieces_.size() ? " &\n" : ";\n");
        return out;
    }

private:
    std::string indent_;
    std::vector<std::string> pieces_;
};

struct Problems {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    // Does nothing when no problem was found; otherwise it lists at most ten, so 13 problems give
    // ten lines and "... and 3 more".
    void raise(const std::string& entity) const {
        if (lines.empty()) return;
        std::string text = "entity " + entity + " cannot be written whole:";
        for (size_t i = 0; i < lines.size() && i < 10; ++i)
            text += "\n  " + lines[i];
        if (lines.size() > 10) text += fmt::format("\n  ... and {} more", lines.size() - 10);
        throw BsdlError(text);
    }
};

// Gives the number followed by kind, port, function and safe bit; the control cell, disable value
// and result follow only when control_number is 0 or more.
std::string cell_entry(const Cell& cell) {
    std::string text = fmt::format("{} ({}, {}, {}, {}", cell.number, cell_kind_token(cell.kind), cell.port,
                                   cell_function_token(cell.function), bit_token(cell.safe));
    if (cell.control_number >= 0)
        text += fmt::format(", {}, {}, {}", cell.control_number, bit_token(cell.disable_value),
                            disable_result_token(cell.disable_result));
    return text + ")";
}

} // namespace

bool is_vhdl_identifier(const std::string& text) {
    // Refusing a trailing underscore keeps text[i + 1] in range below, because an underscore is
    // never the last character; a leading digit or underscore and a double underscore are refused
    // too.
    if (text.empty() || !is_letter(text.front()) || text.back() == '_') return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!(is_letter(c) || is_digit(c) || c == '_')) return false;
        if (c == '_' && text[i + 1] == '_') return false;
    }
    // Last, a name that matches a reserved word under same_identifier is refused.
    for (const char* word : kReservedWords)
        if (same_identifier(word, text)) return false;
    return true;
}

std::string write_bsdl(const Entity& entity, const WriteOptions& options) {
    Problems problems;
    const std::string& name = entity.name;
    // Without a package name, the constant is named after the entity: entity CHIP gets
    // CHIP_PACKAGE.
    const std::string package = options.package_name.empty() ? name + "_PACKAGE" : options.package_name;
    if (!is_vhdl_identifier(name)) problems.add("the entity name \"" + name + "\" is no VHDL identifier");
    if (!is_vhdl_identifier(package))
        problems.add("the package name \"" + package + "\" is no VHDL identifier");
    // An empty port clause is no VHDL: nothing could read the description back.
    if (entity.pins.empty())
        problems.add("the entity has no pins, and a description needs at least one port");

    const PortLayout layout = lay_out_ports(entity);
    // These names are already declared in the text, and a port named like any of them would clash;
    // the comparison is made upper-cased.
    std::set<std::string> declared = {upper(name), upper(package), "PHYSICAL_PIN_MAP",
                                      upper(kPinTypesAttribute)};
    for (const Port& port : layout.ports) {
        if (!is_vhdl_identifier(port.name))
            problems.add("pin name \"" + port.name + "\" is no VHDL identifier");
        else if (declared.count(upper(port.name)))
            problems.add("pin name \"" + port.name +
                         "\" is already the name of the entity or one of its declarations");
    }
    std::set<std::string> numbers;
    for (const Pin& pin : entity.pins) {
        if (!is_pin_id(pin.number))
            problems.add("pin " + pin.name + " has the number \"" + pin.number + "\"");
        // Pin numbers must be unique, because the pin map gives each port its numbers and the TAP
        // fields find their pins by number.
        if (!numbers.insert(pin.number).second) problems.add("pin number " + pin.number + " appears twice");
        // The pin map is built from each pin's own name and number, so a mapping that differs from
        // the pin could not be written.
        if (!pin.has_mapping || pin.mapping_name != pin.name || pin.mapping_number != pin.number ||
            pin.mapping_pin != pin.number)
            problems.add("pin " + pin.number + ": its pin mapping is not the pin itself");
    }
    // TAP attributes name a port, so a TAP pin must be a lone scalar port; a pin whose reference
    // is NAME(i) fails here.
    for (const auto* field : {&entity.tdi, &entity.tdo, &entity.tms, &entity.tck, &entity.trst}) {
        if (field->empty()) continue;
        const Pin* pin = entity.find_pin(*field);
        if (!pin)
            problems.add("test-access-port pin " + *field + " is not a pin of the entity");
        else if (layout.pin_reference[static_cast<size_t>(pin - entity.pins.data())] != pin->name)
            problems.add("test-access-port pin " + *field + " shares its name with other pins");
    }
    // TAP_SCAN_CLOCK writes only LOW or BOTH, so a clock with no halt mode cannot be written.
    if (!entity.tck.empty() && entity.halt_mode == HaltMode::none) problems.add("TCK has no halt mode");

    // Cells: which pin each one serves by its port, which cell each control cell drives.
    std::vector<std::vector<int32_t>> served(entity.pins.size());
    // cell_at keeps the first index for each number; a repeated number is reported, and later
    // lookups see only the first cell.
    std::map<int32_t, size_t> cell_at;
    for (size_t i = 0; i < entity.cells.size(); ++i)
        if (!cell_at.emplace(entity.cells[i].number, i).second)
            problems.add(fmt::format("cell {} appears twice", entity.cells[i].number));
    // Maps a control cell number to the first cell that names it as control; emplace keeps the
    // earliest, and that is the value target_cell must hold.
    std::map<int32_t, int32_t> target_of;
    for (const Cell& cell : entity.cells) {
        const std::string at = fmt::format("cell {}", cell.number);
        // Valid cell numbers run from 0 to boundary_length - 1, so a length of 8 allows 0 through
        // 7.
        if (cell.number < 0 || cell.number >= entity.boundary_length)
            problems.add(at + " lies outside the boundary length " + std::to_string(entity.boundary_length));
        std::string pin;
        // A port of * serves no pin, so the cell's pin must be empty; otherwise the port reference
        // picks the pin, and cell.pin must equal that pin's number.
        if (cell.port != "*") {
            const auto found = layout.by_reference.find(upper(cell.port));
            if (found == layout.by_reference.end()) {
                problems.add(at + " names the port \"" + cell.port + "\", which is no pin's");
            } else {
                pin = entity.pins[found->second].number;
                // Cells are appended in register order, the order each pin's cells list must
                // match.
                served[found->second].push_back(cell.number);
            }
        }
        if (cell.pin != pin)
            problems.add(at + " serves pin \"" + cell.pin + "\" but names port \"" + cell.port + "\"");
        if (cell.control_number >= 0) {
            // A control number that names no existing cell must leave control_cell at -1; one that
            // names a cell must link to that same number.
            const int32_t linked = cell_at.count(cell.control_number) ? cell.control_number : -1;
            if (cell.control_cell != linked)
                problems.add(at + ": its control cell link differs from its number");
            if (linked >= 0) target_of.emplace(linked, cell.number);
        } else {
            if (cell.control_cell != -1) problems.add(at + " has a control cell but no control cell number");
            // Without a control cell the disable fields must keep their defaults, because
            // cell_entry writes them only when control_number is set.
            if (cell.disable_value != Bit::zero || cell.disable_result != DisableResult::undefined)
                problems.add(at + " has a disable value or result but no control cell");
        }
        // An empty token means the value has no spelling, so the entry could not be written.
        if (cell.kind < 0 || cell.kind >= kCellKindCount || cell_function_token(cell.function).empty() ||
            bit_token(cell.safe).empty() || bit_token(cell.disable_value).empty() ||
            disable_result_token(cell.disable_result).empty())
            problems.add(at + " holds a value outside its enumeration");
    }
    for (const Cell& cell : entity.cells) {
        const auto target = target_of.find(cell.number);
        // A cell's target_cell must be the first cell it controls, or -1 when no cell names it.
        if (cell.target_cell != (target == target_of.end() ? -1 : target->second))
            problems.add(fmt::format("cell {}: its target cell is not the cell it controls", cell.number));
    }
    // A negative boundary length is compared as 0, so it matches only an empty cell list.
    if (static_cast<size_t>(std::max(entity.boundary_length, 0)) != entity.cells.size())
        problems.add(
            fmt::format("boundary length {} but {} cells", entity.boundary_length, entity.cells.size()));
    for (size_t i = 0; i < entity.pins.size(); ++i)
        if (entity.pins[i].cells != served[i])
            problems.add("pin " + entity.pins[i].number + ": its cells are not the cells that name its port");

    // A nonzero option overrides the entity's length; when both are zero, the first opcode's
    // pattern sets it ("0101" gives 4), and every opcode must then have that width.
    int32_t length = options.instruction_length ? options.instruction_length : entity.instruction_length;
    if (length == 0 && !entity.opcodes.empty())
        length = static_cast<int32_t>(entity.opcodes.front().pattern.size());
    for (const Opcode& opcode : entity.opcodes) {
        if (!is_vhdl_identifier(opcode.name))
            problems.add("instruction \"" + opcode.name + "\" is no identifier");
        if (static_cast<int32_t>(opcode.pattern.size()) != length ||
            opcode.pattern.find_first_not_of("01") != std::string::npos)
            problems.add("instruction " + opcode.name + " has the pattern \"" + opcode.pattern + "\"");
    }
    for (const Register& reg : entity.registers) {
        // A register's length is carried in its name, so a separate length cannot be written.
        if (reg.length != 0)
            problems.add("register " + reg.name + ": a length is written only within its name");
        if (reg.instructions.empty()) problems.add("register " + reg.name + " has no instruction");
    }
    for (const std::string* text : {&entity.design_warning, &entity.compliance_pattern, &entity.conformance})
        if (!printable(*text)) problems.add("a text holds control characters");
    // Throws if any check above failed, so the text below is built only from an entity that passed
    // them all.
    problems.raise(name);

    // The description.
    std::string out;
    for (const std::string& line : options.comments)
        out += "-- " + line + "\n";
    if (!options.comments.empty()) out += "\n";
    out += "entity " + name + " is\n\n";
    out += "   generic (PHYSICAL_PIN_MAP : string := " + quote(package) + ");\n\n";
    out += "   port (\n";
    std::vector<PortMode> modes;
    // The modes are kept per port because the pin-type section below infers types from them.
    for (size_t p = 0; p < layout.ports.size(); ++p) {
        const Port& port = layout.ports[p];
        modes.push_back(mode_of(entity, port));
        // A vector port of 3 pins is written bit_vector (1 to 3); the last port gets no trailing
        // semicolon.
        const std::string type =
            port.vector ? fmt::format("bit_vector (1 to {})", port.pins.size()) : std::string("bit");
        out += fmt::format("      {} : {} {}{}\n", port.name, port_mode_token(modes.back()), type,
                           p + 1 < layout.ports.size() ? ";" : "");
    }
    out += "   );\n\n";
    const std::string conformance = entity.conformance.empty() ? "STD_1149_1_2001" : entity.conformance;
    // The use clause needs a package name: a conformance of the STD_1149_1_ form that is also an
    // identifier is used as given, and any other falls back to STD_1149_1_2001, while
    // COMPONENT_CONFORMANCE still quotes the text given.
    const bool known_package = conformance.rfind("STD_1149_1_", 0) == 0 && is_vhdl_identifier(conformance);
    out += "   use " + (known_package ? conformance : std::string("STD_1149_1_2001")) + ".all;\n\n";
    out += "   attribute COMPONENT_CONFORMANCE of " + name + " : entity is " + quote(conformance) + ";\n";
    out += "   attribute PIN_MAP of " + name + " : entity is PHYSICAL_PIN_MAP;\n\n";

    out += "   constant " + package + " : PIN_MAP_STRING :=\n";
    StringValue pin_map("      ");
    // Each port becomes NAME : number or NAME : (n1, n2, ...), with ", " after all but the last
    // port.
    for (size_t p = 0; p < layout.ports.size(); ++p) {
        const Port& port = layout.ports[p];
        const std::string tail = p + 1 < layout.ports.size() ? ", " : "";
        if (!port.vector) {
            pin_map.add(port.name + " : " + entity.pins[port.pins.front()].number + tail);
            continue;
        }
        std::string piece = port.name + " : (";
        for (size_t k = 0; k < port.pins.size(); ++k) {
            piece += entity.pins[port.pins[k]].number + (k + 1 < port.pins.size() ? ", " : ")" + tail);
            // A vector starts a new string piece after every ten numbers but not after its last
            // number: 25 pins give pieces of 10, 10 and 5, and 20 pins give two pieces, with the
            // closing parenthesis on the second.
            if ((k + 1) % 10 == 0 && k + 1 < port.pins.size()) {
                pin_map.add(piece);
                piece.clear();
            }
        }
        pin_map.add(piece);
    }
    out += pin_map.render() + "\n";

    // The TAP checks above raise for any non-empty TAP field that names no pin, so find_pin is
    // reached here only for fields that name a pin.
    auto port_of = [&](const std::string& number) { return entity.find_pin(number)->name; };
    if (!entity.tdi.empty())
        out += "   attribute TAP_SCAN_IN of " + port_of(entity.tdi) + " : signal is true;\n";
    if (!entity.tms.empty())
        out += "   attribute TAP_SCAN_MODE of " + port_of(entity.tms) + " : signal is true;\n";
    if (!entity.tdo.empty())
        out += "   attribute TAP_SCAN_OUT of " + port_of(entity.tdo) + " : signal is true;\n";
    // The frequency is written in exponent form, so 10 MHz becomes 1.000000e+07; only
    // HaltMode::low gives LOW, and any other mode gives BOTH.
    if (!entity.tck.empty())
        out +=
            fmt::format("   attribute TAP_SCAN_CLOCK of {} : signal is ({:.6e}, {});\n", port_of(entity.tck),
                        entity.clock_max_hz, entity.halt_mode == HaltMode::low ? "LOW" : "BOTH");
    if (!entity.trst.empty())
        out += "   attribute TAP_SCAN_RESET of " + port_of(entity.trst) + " : signal is true;\n";
    out += "\n";

    out += fmt::format("   attribute INSTRUCTION_LENGTH of {} : entity is {};\n", name, length);
    out += "   attribute INSTRUCTION_OPCODE of " + name + " : entity is\n";
    StringValue opcodes("      ");
    // Opcodes keep the entity's order, each written as NAME (pattern).
    for (size_t i = 0; i < entity.opcodes.size(); ++i)
        opcodes.add(entity.opcodes[i].name + " (" + entity.opcodes[i].pattern + ")" +
                    (i + 1 < entity.opcodes.size() ? ", " : ""));
    out += opcodes.render();
    // The two bits nearest TDO of every instruction capture are 01; the others are not fixed.
    if (length >= 2)
        out += "   attribute INSTRUCTION_CAPTURE of " + name + " : entity is " +
               quote(std::string(static_cast<size_t>(length - 2), 'X') + "01") + ";\n";
    const uint32_t idcode = options.idcode.value_or(entity.idcode);
    // An IDCODE of 0 writes no IDCODE_REGISTER.
    if (idcode != 0) {
        // bits(high, count) reads count bits from bit high downward, most significant first, so
        // the fields cover bits 31-28, 27-12, 11-1 and 0; 0x10000001 gives 0001, sixteen zeros,
        // eleven zeros and 1.
        auto bits = [&](int high, int count) {
            std::string text;
            for (int b = high; b > high - count; --b)
                text += (idcode >> b) & 1 ? '1' : '0';
            return text;
        };
        out += "\n   attribute IDCODE_REGISTER of " + name + " : entity is\n";
        out += "      " + quote(bits(31, 4)) + " &   -- version\n";
        out += "      " + quote(bits(27, 16)) + " &   -- part number\n";
        out += "      " + quote(bits(11, 11)) + " &   -- manufacturer\n";
        out += "      " + quote(bits(0, 1)) + ";   -- required by the standard\n";
    }
    if (!entity.registers.empty()) {
        out += "\n   attribute REGISTER_ACCESS of " + name + " : entity is\n";
        StringValue access("      ");
        for (size_t i = 0; i < entity.registers.size(); ++i) {
            // Each register becomes NAME (INSTR1, INSTR2), listing the instructions that select
            // it.
            std::string piece = entity.registers[i].name + " (";
            for (size_t k = 0; k < entity.registers[i].instructions.size(); ++k)
                piece += (k ? ", " : "") + entity.registers[i].instructions[k];
            access.add(piece + ")" + (i + 1 < entity.registers.size() ? ", " : ""));
        }
        out += access.render();
    }
    if (!entity.compliance_pattern.empty())
        out += "\n   attribute COMPLIANCE_PATTERNS of " + name + " : entity is " +
               quote(entity.compliance_pattern) + ";\n";

    out +=
        fmt::format("\n   attribute BOUNDARY_LENGTH of {} : entity is {};\n", name, entity.boundary_length);
    out += "   attribute BOUNDARY_REGISTER of " + name + " : entity is\n";
    out += "   -- num (cell, port, function, safe [, ccell, disval, rslt])\n";
    StringValue boundary("      ");
    // Cells are written in the entity's order, and the checks above tie their count to
    // boundary_length.
    for (size_t i = 0; i < entity.cells.size(); ++i)
        boundary.add(cell_entry(entity.cells[i]) + (i + 1 < entity.cells.size() ? ", " : ""));
    out += boundary.render();

    // Pin types that the port modes do not give.
    std::vector<std::string> types;
    // A type is written only where it differs from what inferred_pin_type gives from the port's
    // mode, its name and, for a scalar port, its TAP kind.
    for (size_t p = 0; p < layout.ports.size(); ++p) {
        const Port& port = layout.ports[p];
        auto type_of = [&](size_t i) { return PinType{entity.pins[i].direction, entity.pins[i].kind}; };
        auto inferred = [&](size_t i) {
            return inferred_pin_type(modes[p], port.name,
                                     port.vector ? std::nullopt : tap_kind(entity, entity.pins[i].number));
        };
        auto entry = [](const std::string& ref, const PinType& t) {
            return ref + " (" + direction_token(t.direction) + ", " + pin_kind_token(t.kind) + ")";
        };
        const PinType first = type_of(port.pins.front());
        const bool uniform =
            std::all_of(port.pins.begin(), port.pins.end(), [&](size_t i) { return type_of(i) == first; });
        // A vector whose pins all share one type gets one entry under the port name; otherwise
        // each pin whose type differs gets an entry under its own reference, such as D(2).
        if (uniform && port.vector) {
            if (!(first == inferred(port.pins.front()))) types.push_back(entry(port.name, first));
            continue;
        }
        for (size_t i : port.pins)
            if (!(type_of(i) == inferred(i))) types.push_back(entry(layout.pin_reference[i], type_of(i)));
    }
    // The extension attribute is declared and given a value only when at least one entry exists.
    if (!types.empty()) {
        out += std::string("\n   attribute ") + kPinTypesAttribute + " : BSDL_EXTENSION;\n";
        out += std::string("   attribute ") + kPinTypesAttribute + " of " + name + " : entity is\n";
        StringValue value("      ");
        for (size_t i = 0; i < types.size(); ++i)
            value.add(types[i] + (i + 1 < types.size() ? ", " : ""));
        out += value.render();
    }
    if (!entity.design_warning.empty())
        out += "\n   attribute DESIGN_WARNING of " + name + " : entity is " + quote(entity.design_warning) +
               ";\n";
    out += "\nend " + name + ";\n";
    return out;
}

} // namespace hostkit::bsdl
