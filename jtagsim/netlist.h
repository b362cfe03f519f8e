// A design as gates: what the assembler puts into the bitstream and what a configured device runs.
//
// The model is plain data, small enough to read in one go:
//
//   nets    numbered 0..nets.size()-1; each may carry the name the synthesizer gave it (or "")
//   cells   one gate or flip-flop each, of the simple gate kinds a synthesizer maps to:
//             Const0 Const1                 Y = 0 / 1                   (no inputs)
//             Buf Not                       Y = A / !A
//             And Nand Or Nor Xor Xnor      Y = A op B (and the inverted forms)
//             AndNot                        Y = A & !B
//             OrNot                         Y = A | !B
//             Mux                           Y = S ? B : A
//             DffP DffN                     Q = D sampled on the rising / falling edge of C
//           inputs are kept in the order A, B, S (gates) and D, C (flip-flops); `output` is Y or Q.
//           A flip-flop may carry the level it holds after start-up (`init`); without one it starts at 0,
//           as the device's registers power up cleared.
//   ports   the design's top-level inputs and outputs, one per bit ("led[3]"), each on one ball of the
//           package and tied to one net: an input drives its net, an output shows its net on the ball.
//   clock   which input port the board's oscillator drives, and at what frequency.
//
// Every net has at most one driver (a cell output or an input port). A net nobody drives reads 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jtagsim {

enum class GateKind : uint8_t {
    Const0,
    Const1,
    Buf,
    Not,
    And,
    Nand,
    Or,
    Nor,
    Xor,
    Xnor,
    AndNot,
    OrNot,
    Mux,
    DffP,
    DffN,
};
inline constexpr int kGateKindCount = static_cast<int>(GateKind::DffN) + 1;

// How many inputs a cell of this kind has (0 to 3).
int gate_input_count(GateKind kind);
bool is_flip_flop(GateKind kind);
// The synthesizer's cell type name without its "$_" and "_" wrapping: "AND", "DFF_P", "MUX", ...
std::string_view gate_kind_name(GateKind kind);
// The inverse of gate_kind_name; nullopt for a name that is not one of the kinds.
std::optional<GateKind> gate_kind_from_name(std::string_view name);

using NetId = uint32_t;

struct NetlistCell {
    GateKind kind = GateKind::Buf;
    NetId inputs[3] = {0, 0, 0}; // the first gate_input_count(kind) are used
    NetId output = 0;
    std::optional<bool> init; // flip-flops only

    // Inputs the kind does not use do not count.
    bool operator==(const NetlistCell& other) const;
};

enum class PortDirection : uint8_t { Input, Output };

struct NetlistPort {
    std::string name; // "sw", "led[2]"
    PortDirection direction = PortDirection::Input;
    std::string ball; // "A17", upper case
    NetId net = 0;

    bool operator==(const NetlistPort&) const = default;
};

struct Netlist {
    std::vector<std::string> nets; // names; the size is the net count
    std::vector<NetlistCell> cells;
    std::vector<NetlistPort> ports;
    std::optional<size_t> clock_port; // index into ports, an input
    uint64_t clock_hz = 0;            // above 0 when there is a clock port

    // Adds a net and returns its id.
    NetId add_net(std::string name = {});

    // Throws std::invalid_argument naming the first thing that makes this netlist unusable: a net id
    // out of range, a net with two drivers, a ball used twice or not a ball name, a clock that is not
    // an input or has no frequency, an init value on a gate, a combinational loop.
    void check() const;

    // The gates (not the flip-flops) in an order where every gate comes after the gates that drive its
    // inputs, as indices into cells. Throws std::invalid_argument naming a net on a combinational loop.
    std::vector<uint32_t> combinational_order() const;

    bool operator==(const Netlist&) const = default;
};

} // namespace jtagsim
