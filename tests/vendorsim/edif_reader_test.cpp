/*
 * Tests read_edif, which parses EDIF text into the top cell's name and a netlist of ports, nets
 * and gate cells. The helpers port and driver find a port by name and the cell whose output is a
 * given net, returning null when there is none, so a test can follow a port back to the gate
 * feeding it. The edif builder wraps an interface and contents in a minimal file, so each case
 * states only what it checks. Input that cannot become gates throws invalid_argument with a
 * message naming the problem.
 */
#include "vendorsim/edif_reader.h"

#include "../support/read_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vendorsim {
namespace {

using jtagsim::GateKind;
using jtagsim::PortDirection;

// This is an exact-name search; an array member is named like "y[2]".
const jtagsim::NetlistPort* port(const jtagsim::Netlist& netlist, const std::string& name) {
    const auto it = std::find_if(netlist.ports.begin(), netlist.ports.end(),
                                 [&](const auto& p) { return p.name == name; });
    return it == netlist.ports.end() ? nullptr : &*it;
}

// Returns the first cell whose output is `net`; any later driver of the same net is not seen.
const jtagsim::NetlistCell* driver(const jtagsim::Netlist& netlist, jtagsim::NetId net) {
    const auto it = std::find_if(netlist.cells.begin(), netlist.cells.end(),
                                 [&](const auto& c) { return c.output == net; });
    return it == netlist.cells.end() ? nullptr : &*it;
}

// After the ports and their nets, a flip-flop's inputs[1] is expected to be its clock. The netlist
// must also give a combinational order without throwing.
TEST(EdifReader, ReadsTheSynthesizedCounterWithItsPortsGatesAndStartUpLevels) {
    const EdifDesign design = read_edif(test_support::ReadFile(VENDORSIM_DATA_DIR "/counter.edf"));
    const jtagsim::Netlist& netlist = design.netlist;
    EXPECT_EQ(design.top, "counter");
    ASSERT_EQ(netlist.ports.size(), 6u);
    for (const auto& [name, direction] :
         std::vector<std::pair<std::string, PortDirection>>{{"clk", PortDirection::Input},
                                                            {"sw", PortDirection::Input},
                                                            {"q[0]", PortDirection::Output},
                                                            {"q[1]", PortDirection::Output},
                                                            {"sw_led", PortDirection::Output},
                                                            {"one", PortDirection::Output}}) {
        const auto* p = port(netlist, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->direction, direction) << name;
        EXPECT_TRUE(p->ball.empty()) << "placing is the fitter's work";
    }
    // The switch is echoed on the same net; the constant output is driven by the VCC cell.
    EXPECT_EQ(port(netlist, "sw")->net, port(netlist, "sw_led")->net);
    const auto* one = driver(netlist, port(netlist, "one")->net);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->kind, GateKind::Const1);
    // The counter starts at 2: bit 1 set, bit 0 clear, both clocked by clk.
    const auto* q0 = driver(netlist, port(netlist, "q[0]")->net);
    const auto* q1 = driver(netlist, port(netlist, "q[1]")->net);
    ASSERT_TRUE(q0 && q1);
    EXPECT_EQ(q0->kind, GateKind::DffP);
    EXPECT_EQ(q0->init, std::optional<bool>(false));
    EXPECT_EQ(q1->init, std::optional<bool>(true));
    EXPECT_EQ(q0->inputs[1], port(netlist, "clk")->net);
    EXPECT_NO_THROW(netlist.combinational_order());
}

// A small EDIF around one top cell; `contents` goes inside it.
std::string edif(const std::string& interface, const std::string& contents,
                 const std::string& extra_cells = "") {
    // The external library holds GND plus two cells renamed c1 and c2, whose EDIF names are
    // "$_AND_" and "$_DFF_N_". `extra_cells` lands inside that library, so a case can add a cell
    // the reader must refuse.
    return "(edif t (edifVersion 2 0 0)\n"
           "  (external LIB\n"
           "    (cell GND (view V (interface (port G (direction OUTPUT)))))\n"
           "    (cell (rename c1 \"$_AND_\") (view V (interface (port A (direction INPUT)) (port B "
           "(direction INPUT))"
           " (port Y (direction OUTPUT)))))\n"
           "    (cell (rename c2 \"$_DFF_N_\") (view V (interface (port C (direction INPUT)) (port D "
           "(direction INPUT))"
           " (port Q (direction OUTPUT)))))\n" +
           extra_cells + ")\n  (library DESIGN (cell top (view V (interface " + interface + ") (contents " +
           contents + "))))\n  (design top (cellRef top (libraryRef DESIGN))))";
}

// In an array of width 3, member 0 is the most significant bit, so (member y 0) joins y[2]. y[0]
// and y[1], left unjoined, each get a distinct net.
TEST(EdifReader, ArrayPortMembersCountFromTheMostSignificantBit) {
    const auto design = read_edif(edif("(port (array y 3) (direction OUTPUT)) (port a (direction INPUT))",
                                       "(net n (joined (portRef a) (portRef (member y 0))))"));
    const auto& netlist = design.netlist;
    EXPECT_EQ(port(netlist, "y[2]")->net, port(netlist, "a")->net);
    EXPECT_NE(port(netlist, "y[0]")->net, port(netlist, "a")->net)
        << "an unconnected bit gets a net of its own";
    EXPECT_NE(port(netlist, "y[0]")->net, port(netlist, "y[1]")->net);
}

// c2 becomes DffN with D at inputs[0] and C at inputs[1], although its interface lists C first.
// With no start-up value given, init stays empty.
TEST(EdifReader, NegativeEdgeFlipFlopKeepsDataAndClockInTheirPlaces) {
    const auto design =
        read_edif(edif("(port c (direction INPUT)) (port d (direction INPUT)) (port q (direction OUTPUT))",
                       "(instance f (viewRef V (cellRef c2 (libraryRef LIB))))"
                       "(net nc (joined (portRef c) (portRef C (instanceRef f))))"
                       "(net nd (joined (portRef d) (portRef D (instanceRef f))))"
                       "(net nq (joined (portRef q) (portRef Q (instanceRef f))))"));
    const auto& cell = design.netlist.cells.at(0);
    EXPECT_EQ(cell.kind, GateKind::DffN);
    EXPECT_EQ(cell.inputs[0], port(design.netlist, "d")->net);
    EXPECT_EQ(cell.inputs[1], port(design.netlist, "c")->net);
    EXPECT_EQ(cell.output, port(design.netlist, "q")->net);
    EXPECT_FALSE(cell.init.has_value());
}

// Each case must throw invalid_argument whose message contains the fragment. A case that parses
// adds a failure and the loop goes on, while any other exception type fails the whole test.
TEST(EdifReader, RefusesWhatItCannotTurnIntoGates) {
    const std::string io = "(port a (direction INPUT)) (port y (direction OUTPUT))";
    const std::string and_gate = "(instance g (viewRef V (cellRef c1 (libraryRef LIB))))";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // In "pin on two nets" the gate's A pin is joined by both n and m. In "unconnected input" its
    // B pin is never joined. A width-2 array has only members 0 and 1, and 5000 nested parentheses
    // must be refused as too deep.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"unbalanced", "(edif t (external LIB)", "never closed"},
        {"unterminated string", "(edif t (comment \"abc))", "never closed"},
        {"stray closing", "(edif t))", "after the end"},
        {"not edif", "(library x)", "(edif"},
        {"no design", "(edif t (library L (cell c (view V))))", "names the top cell"},
        {"unknown top", "(edif t (library L) (design d (cellRef nope (libraryRef L))))", "not defined"},
        {"bidirectional port", edif("(port a (direction INOUT))", ""), "bidirectional"},
        {"not a simple gate",
         edif(io, "(instance g (viewRef V (cellRef ram (libraryRef LIB))))",
              "(cell ram (view V (interface (port A (direction INPUT)))))"),
         "not a simple gate"},
        {"unknown cell", edif(io, "(instance g (viewRef V (cellRef nope (libraryRef LIB))))"),
         "unknown cell"},
        {"unknown instance", edif(io, "(net n (joined (portRef a) (portRef A (instanceRef nope))))"),
         "unknown instance"},
        {"unknown pin", edif(io, and_gate + "(net n (joined (portRef a) (portRef Z (instanceRef g))))"),
         "no port Z"},
        {"pin on two nets",
         edif(io, and_gate + "(net n (joined (portRef a) (portRef A (instanceRef g)))) (net m (joined "
                             "(portRef A (instanceRef g))))"),
         "two nets"},
        {"unconnected input", edif(io, and_gate + "(net n (joined (portRef a) (portRef A (instanceRef g))))"),
         "not connected"},
        {"unknown top port", edif(io, "(net n (joined (portRef b)))"), "no port b"},
        {"member out of range",
         edif("(port (array y 2) (direction OUTPUT))", "(net n (joined (portRef (member y 2))))"),
         "no member 2"},
        {"absurd array width", edif("(port (array y 99999999) (direction OUTPUT))", ""), "array width"},
        {"deep nesting", std::string(5000, '(') + std::string(5000, ')'), "nesting deeper"},
    };
    for (const Case& c : cases) {
        try {
            read_edif(c.text);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

} // namespace
} // namespace vendorsim
