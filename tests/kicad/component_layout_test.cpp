// How a variant's balls become a symbol and a footprint: pin names and types, units, ball places and
// footprint names, on small hand-made components.
#include "hostkit/kicad/ball_grid_footprint.h"
#include "hostkit/kicad/component_symbol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace hostkit::kicad;
using ::testing::ElementsAre;

// Builds an I/O ball in a bank with no pair or clock role. Its port name is "IO" followed by the
// ball number.
DeviceBall Io(std::string number, std::string bank) {
    DeviceBall ball;
    ball.number = std::move(number);
    ball.bank = std::move(bank);
    ball.io = true;
    ball.port = "IO" + ball.number;
    ball.port_kind = "normal";
    ball.direction = "io";
    return ball;
}

// Builds a ball outside any bank, with its bank left empty.
DeviceBall Port(std::string number, std::string port, std::string kind, std::string direction) {
    DeviceBall ball;
    ball.number = std::move(number);
    ball.port = std::move(port);
    ball.port_kind = std::move(kind);
    ball.direction = std::move(direction);
    return ball;
}

TEST(ComponentSymbol, PinNamesAndTypesSayWhatTheBallIs) {
    DeviceBall diff = Io("AL29", "3A");
    // The comma operator makes each of these lines a chain of assignments.
    diff.pair = "9T", diff.transmit = true, diff.diff_p = true;
    DeviceBall diff_n = Io("AM28", "3A");
    diff_n.pair = "12R", diff_n.receive = true, diff_n.diff_n = true;
    DeviceBall clock = Io("AH25", "3A");
    clock.clock_pair = "1", clock.clock_n = true;
    DeviceBall refclk = Io("AC29", "QL0");
    refclk.clock_pair = "4", refclk.clock_p = true, refclk.input_only = true;
    DeviceBall gxb_tx = Port("AM31", "GXB1", "normal", "io");
    gxb_tx.pair = "0T", gxb_tx.transmit = true, gxb_tx.hdiff_p = true;
    DeviceBall gxb_rx = Port("AN34", "GXB2", "normal", "io");
    gxb_rx.pair = "3R", gxb_rx.receive = true, gxb_rx.hdiff_n = true;
    struct Case {
        DeviceBall ball;
        std::string name, type;
    };
    // Names join the pair number, direction and polarity (DIFFIO_TX9p, GXB_RX3n), and clock pairs
    // become CLK or REFCLK names. Types follow the port kind and direction, with a GXB transmit
    // pin as output and a GXB receive pin as input.
    const Case cases[] = {
        {diff, "DIFFIO_TX9p", "bidirectional"},
        {diff_n, "DIFFIO_RX12n", "bidirectional"},
        {clock, "CLK1n", "bidirectional"},
        {refclk, "REFCLK4p", "input"},
        {Io("AL26", "3A"), "IO", "bidirectional"},
        {gxb_tx, "GXB_TX0p", "output"},
        {gxb_rx, "GXB_RX3n", "input"},
        {Port("A2", "VCC", "power", "io"), "VCC", "power_in"},
        {Port("A3", "GND", "ground", "io"), "GND", "power_in"},
        {Port("A4", "NC", "normal", "io"), "NC", "no_connect"},
        {Port("G19", "TDI", "tdi", "input"), "TDI", "input"},
        {Port("G20", "TDO", "tdo", "output"), "TDO", "output"},
        {Port("E19", "nCONFIG", "normal", "input"), "nCONFIG", "input"},
        {Port("H17", "nSTATUS", "normal", "io"), "nSTATUS", "bidirectional"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pin_name(c.ball), c.name) << c.ball.number;
        EXPECT_EQ(pin_type(c.ball), c.type) << c.ball.number;
    }
}

TEST(ComponentSymbol, UnitsAreBanksInDriverOrderThenTransceiversConfigurationAndPowerInChunks) {
    DeviceComponent component;
    component.name = "PART";
    // B1, in bank 4A, comes first, so bank 4A gets the first unit even though 3A sorts before it.
    component.balls = {Io("B1", "4A"), Io("A1", "3A"), Io("B2", "4A")};
    DeviceBall gxb = Port("C1", "GXB", "normal", "io");
    gxb.pair = "0R", gxb.receive = true, gxb.hdiff_p = true;
    component.balls.push_back(gxb);
    component.balls.push_back(Port("D1", "TCK", "tck", "input"));
    // 120 grounds, 90 supplies and one NC make 211 power-unit balls, split into units of at most
    // 100: 100, 100 and 11.
    for (int i = 0; i < 120; ++i)
        component.balls.push_back(Port("E" + std::to_string(i + 1), "GND", "ground", "io"));
    for (int i = 0; i < 90; ++i)
        component.balls.push_back(Port("F" + std::to_string(i + 1), "VCC", "power", "io"));
    component.balls.push_back(Port("G1", "NC", "normal", "io"));

    const std::vector<SymbolUnitPlan> units = plan_units(component);
    std::vector<std::string> captions;
    for (const SymbolUnitPlan& unit : units)
        captions.push_back(unit.caption + ":" + std::to_string(unit.balls.size()));
    // Power 1 holds the 90 supplies and 10 grounds, Power 2 holds 100 grounds, and Power 3 holds
    // the last 10 grounds and the NC ball.
    EXPECT_THAT(captions, ElementsAre("Bank 4A:2", "Bank 3A:1", "Transceivers:1", "Configuration:1",
                                      "Power 1:100", "Power 2:100", "Power 3:11"));
    EXPECT_EQ(units[4].balls.front()->port, "VCC"); // supplies, then grounds, then unconnected balls
    EXPECT_EQ(units[6].balls.back()->port, "NC");

    const Symbol symbol = make_symbol(component, "LIB:FP");
    EXPECT_EQ(symbol.unit_count(), 7);
    EXPECT_EQ(symbol.property("Footprint"), "LIB:FP");
    // A derived symbol only names its base and draws no units of its own.
    const Symbol derived = make_derived_symbol(component, "BASE", "LIB:FP");
    EXPECT_EQ(derived.extends, "BASE");
    EXPECT_TRUE(derived.units.empty());
}

TEST(BallGridFootprint, BallNamesGiveRowAndColumn) {
    struct Case {
        std::string ball;
        int row, column;
    };
    const Case cases[] = {{"A1", 0, 0},    {"H8", 7, 7},   {"J1", 8, 0},
                          {"Y34", 19, 33}, {"AA1", 20, 0}, {"AP34", 33, 33}};
    for (const Case& c : cases) {
        const GridPosition place = grid_position(c.ball);
        EXPECT_EQ(place.row, c.row) << c.ball;
        EXPECT_EQ(place.column, c.column) << c.ball;
    }
    for (const char* bad : {"", "A", "1", "I1", "O3", "A0", "AAA1", "A1B", "a1", "A1234"})
        EXPECT_THROW(grid_position(bad), std::runtime_error) << bad;
}

TEST(BallGridFootprint, NamesAndPitchComeFromThePackage) {
    const DevicePackage fbga{"F35", "F", "FBGA", "FBGA1152", "1152-Ball", "35 x 35 mm"};
    // The name joins vendor, package type, ball count, body size and pitch. The FBGA package gets
    // 1.0 mm and the UBGA package gets 0.8 mm.
    EXPECT_EQ(footprint_name("Altera", fbga), "Altera_FBGA-1152_35x35mm_P1.0mm");
    const DevicePackage ubga{"U17", "U", "UBGA", "UBGA358", "358-Ball", "17 x 17 mm"};
    EXPECT_EQ(footprint_name("Altera", ubga), "Altera_UBGA-358_17x17mm_P0.8mm");
    // The balls are given out of order, so the pads must come out sorted.
    const Footprint fp = make_footprint("Altera", ubga, {"A2", "A1", "B1", "B2"});
    ASSERT_EQ(fp.pads.size(), 4u);
    EXPECT_EQ(fp.pads[0].number, "A1"); // row by row
    // A 2 by 2 grid at 0.8 mm is centred on the origin, so A1 sits half a pitch up and left, at
    // (-0.4, -0.4).
    EXPECT_DOUBLE_EQ(fp.pads[0].x, -0.4);
    EXPECT_DOUBLE_EQ(fp.pads[0].y, -0.4);
    // pads[3] is B2, one column to the right of A1.
    EXPECT_DOUBLE_EQ(fp.pads[3].x - fp.pads[0].x, 0.8);

    DevicePackage odd = fbga;
    odd.type_id = "Q";
    // A type_id of Q, dimensions without an "x", and a name lacking the ball count each make
    // footprint_name throw.
    EXPECT_THROW(footprint_name("Altera", odd), std::runtime_error);
    odd = fbga;
    odd.dimensions = "35 mm";
    EXPECT_THROW(footprint_name("Altera", odd), std::runtime_error);
    odd = fbga;
    odd.name = "FBGA";
    EXPECT_THROW(footprint_name("Altera", odd), std::runtime_error);
    odd = ubga;
    odd.dimensions = "2 x 2 mm"; // 34 balls at 0.8 mm do not fit
    EXPECT_THROW(make_footprint("Altera", odd, {"A1", "A34"}), std::runtime_error);
}

} // namespace
