// The host's own model of a boundary-scan description: what a host holds after reading a ".bsd" file,
// or after asking a plug-in's boundary-scan entity for everything it answers. Enumerations carry the
// ordinals of the entity interface, so both sources compare value for value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostkit::bsdl {

enum class Direction : int32_t { input, io, output, open_collector, passive, hiz, open_emitter, power };
enum class PinKind : int32_t { normal, trst, tck, tdo, tdi, tms, power, ground };
enum class CellFunction : int32_t {
    undefined,
    input,
    clock,
    output2,
    output3,
    control,
    controlr,
    internal,
    bidir,
    observe_only
};
enum class Bit : int32_t { undefined, zero, one, x };
enum class DisableResult : int32_t { undefined, z, weak0, weak1, pull0, pull1, keeper };
enum class HaltMode : int32_t { none, low, both };
// Cell kinds: 0 undefined, n + 1 for BC_n (BC_0 to BC_10).
using CellKind = int32_t;
inline constexpr CellKind kCellKindUndefined = 0;
inline constexpr int32_t kCellKindCount = 12;

inline constexpr uint32_t kNotGiven = 0xFFFFFFFFu;

struct Pin {
    std::string name;
    std::string number;
    Direction direction = Direction::passive;
    PinKind kind = PinKind::normal;
    std::vector<int32_t> cells; // numbers of the cells that serve the pin, in the pin's order
    bool has_mapping = false;
    std::string mapping_name;
    std::string mapping_number;
    std::string mapping_pin; // number of the scan pin the mapping names; "" for none
    int32_t current_value = 0;
};

struct Cell {
    int32_t number = -1;
    CellKind kind = kCellKindUndefined;
    std::string port = "*";
    CellFunction function = CellFunction::undefined;
    Bit safe = Bit::x;
    int32_t control_number = -1;
    Bit disable_value = Bit::zero;
    DisableResult disable_result = DisableResult::undefined;
    std::string pin;           // number of the pin the cell serves; "" for none
    int32_t control_cell = -1; // number of the linked control cell; -1 for none
    int32_t target_cell = -1;  // number of the linked target cell; -1 for none
    int32_t current_value = 0;
};

struct Opcode {
    std::string name;
    std::string pattern;
};

struct Register {
    std::string name;
    int32_t length = 0;
    std::vector<std::string> instructions;
};

// Instructions the entity names directly, in the interface's order.
enum class Instruction { bypass, extest, sample, idcode, usercode, clamp, highz };
inline constexpr std::array<const char*, 7> kInstructionNames = {"BYPASS",   "EXTEST", "SAMPLE", "IDCODE",
                                                                 "USERCODE", "CLAMP",  "HIGHZ"};

struct Entity {
    std::string name;
    int32_t instruction_length = 0;
    uint32_t idcode = 0;
    int32_t boundary_length = 0;
    double clock_max_hz = 0;
    HaltMode halt_mode = HaltMode::none;
    std::string conformance;
    std::string compliance_pattern;
    std::string design_warning;
    std::string filename;
    // Numbers of the test-access-port pins; "" when absent.
    std::string tdi, tdo, tms, tck, trst;
    std::array<uint32_t, 7> instructions = {kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                                            kNotGiven, kNotGiven, kNotGiven};
    std::vector<Pin> pins;
    int32_t pin_mapping_count = 0; // the entity's own list of pin mappings
    std::vector<Cell> cells;
    std::vector<Opcode> opcodes;
    std::vector<Register> registers;

    const Pin* find_pin(const std::string& number) const;
    const Cell* find_cell(int32_t number) const;
};

// A description that cannot be read or written, with what and where.
class BsdlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Names of the enumerations as a ".bsd" file writes them ("inout", "BC_1", "OUTPUT3", "Z", ...) and as
// people read them; "" for a value outside its enumeration.
std::string cell_kind_token(CellKind kind); // "BC_4", "UNDEFINED"
std::optional<CellKind> cell_kind_from_token(const std::string& token);
std::string cell_function_token(CellFunction function); // "OUTPUT3", "OBSERVE_ONLY", "UNDEFINED"
std::optional<CellFunction> cell_function_from_token(const std::string& token);
std::string bit_token(Bit bit); // "0", "1", "X", "UNDEFINED"
std::optional<Bit> bit_from_token(const std::string& token);
std::string disable_result_token(DisableResult result); // "Z", "WEAK0", ..., "UNDEFINED"
std::optional<DisableResult> disable_result_from_token(const std::string& token);
std::string direction_token(Direction direction); // "INPUT", "IO", "OPEN_COLLECTOR", ...
std::optional<Direction> direction_from_token(const std::string& token);
std::string pin_kind_token(PinKind kind); // "NORMAL", "TDI", "GROUND", ...
std::optional<PinKind> pin_kind_from_token(const std::string& token);

// The port modes of a description.
enum class PortMode { in, out, inout, buffer, linkage };
std::string port_mode_token(PortMode mode);
std::optional<PortMode> port_mode_from_token(const std::string& token);

// What a reader concludes about a pin from its port alone: the mode gives the direction; a
// test-access-port attribute gives the kind; a linkage port named like a supply is power or ground.
struct PinType {
    Direction direction = Direction::passive;
    PinKind kind = PinKind::normal;
    friend bool operator==(const PinType&, const PinType&) = default;
};
PinType inferred_pin_type(PortMode mode, const std::string& port_name, std::optional<PinKind> tap_kind);

// Every difference between two models in pins (matched by number), cells with their links, opcodes and
// register associations, one line each; empty when the structures agree.
std::vector<std::string> structure_differences(const Entity& expected, const Entity& actual);

// Case-insensitive comparison of ASCII texts (VHDL identifiers).
bool same_identifier(const std::string& a, const std::string& b);
std::string upper(std::string text);

} // namespace hostkit::bsdl
