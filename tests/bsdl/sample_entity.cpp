/*
 * Builds by hand one fixed boundary-scan entity in the host's model for the tests to compare
 * against. Small helpers fill one pin or one cell each, and `controlled` adds the link from an
 * output cell to its control cell. sample_entity then lists fifteen pins, ten cells, six opcodes
 * and three registers. It finally sets each control cell's target so the link is recorded from
 * both ends.
 */
#include "sample_entity.h"

namespace bsdl_test {

using namespace hostkit::bsdl;

namespace {

// Every pin is marked as mapped, with mapping name and number equal to its own name and number.
// Pins given no cells, such as supplies and the test access port, have no boundary cells.
Pin pin(const std::string& name, const std::string& number, Direction direction,
        PinKind kind = PinKind::normal, std::vector<int32_t> cells = {}) {
    Pin p;
    p.name = name;
    p.number = number;
    p.direction = direction;
    p.kind = kind;
    p.cells = std::move(cells);
    p.has_mapping = true;
    p.mapping_name = name;
    p.mapping_number = number;
    p.mapping_pin = number;
    return p;
}

// Cells tied to no pin, such as control and internal cells with port "*", keep the empty pin.
Cell cell(int32_t number, CellKind kind, const std::string& port, CellFunction function, Bit safe,
          const std::string& pin = "") {
    Cell c;
    c.number = number;
    c.kind = kind;
    c.port = port;
    c.function = function;
    c.safe = safe;
    c.pin = pin;
    return c;
}

// Writes the same control index into both control_number and control_cell. It also stores the
// value that disables the output and what the pin then shows.
Cell controlled(Cell c, int32_t control, Bit disable, DisableResult result) {
    c.control_number = control;
    c.control_cell = control;
    c.disable_value = disable;
    c.disable_result = result;
    return c;
}

// Cell kinds as plain numbers local to this entity; cell 7 instead uses kCellKindUndefined.
constexpr CellKind BC_1 = 2, BC_4 = 5;

} // namespace

Entity sample_entity() {
    Entity e;
    e.name = "SAMPLE16";
    // Four bits, matching the four-character opcodes below.
    e.instruction_length = 4;
    // Matches the ten cells numbered 0 to 9.
    e.boundary_length = 10;
    e.clock_max_hz = 25e6;
    e.halt_mode = HaltMode::low;
    e.conformance = "STD_1149_1_2001";
    e.filename = "SAMPLE16.bsd";
    // IOA1 lists input cell 2 and output cell 4, whose control is cell 3. GND appears on three
    // balls and NC has the default kind.
    e.pins = {
        pin("IOA1", "A1", Direction::io, PinKind::normal, {2, 4}),
        pin("GND", "A2", Direction::io, PinKind::ground),
        pin("TDI", "A3", Direction::input, PinKind::tdi),
        pin("TMS", "A4", Direction::input, PinKind::tms),
        pin("nCE", "B1", Direction::input, PinKind::normal, {5}),
        pin("VCC", "B2", Direction::io, PinKind::power),
        pin("TCK", "B3", Direction::input, PinKind::tck),
        pin("TDO", "B4", Direction::output, PinKind::tdo),
        pin("GND", "C1", Direction::io, PinKind::ground),
        pin("NC", "C2", Direction::io),
        pin("GXB_TX0p", "C3", Direction::output, PinKind::normal, {7}),
        pin("GND", "C4", Direction::io, PinKind::ground),
        pin("CONF_DONE", "D1", Direction::open_collector, PinKind::normal, {9}),
        pin("VCCA", "D2", Direction::power, PinKind::power),
        pin("RREF", "D3", Direction::passive),
    };
    // The test access port is named by ball number, matching A3, A4, B3 and B4 in the pin list.
    e.tdi = "A3";
    e.tms = "A4";
    e.tck = "B3";
    e.tdo = "B4";
    // Each cell sits at the index equal to its number, which the target_cell writes below rely on.
    e.cells = {
        cell(0, BC_4, "*", CellFunction::internal, Bit::x),
        cell(1, BC_1, "*", CellFunction::control, Bit::one),
        cell(2, BC_1, "IOA1", CellFunction::input, Bit::x, "A1"),
        cell(3, BC_1, "*", CellFunction::control, Bit::one),
        controlled(cell(4, BC_1, "IOA1", CellFunction::output3, Bit::x, "A1"), 3, Bit::one, DisableResult::z),
        cell(5, BC_4, "nCE", CellFunction::input, Bit::x, "B1"),
        cell(6, BC_1, "*", CellFunction::control, Bit::one),
        controlled(cell(7, kCellKindUndefined, "GXB_TX0p", CellFunction::output3, Bit::x, "C3"), 6, Bit::one,
                   DisableResult::z),
        cell(8, BC_1, "*", CellFunction::control, Bit::zero),
        controlled(cell(9, BC_1, "CONF_DONE", CellFunction::output3, Bit::x, "D1"), 8, Bit::zero,
                   DisableResult::weak1),
    };
    e.cells[1].target_cell = -1; // cell 1 controls nothing
    // Each target is the output cell that names this control cell: 3 controls 4, 6 controls 7, and
    // 8 controls 9.
    e.cells[3].target_cell = 4;
    e.cells[6].target_cell = 7;
    e.cells[8].target_cell = 9;
    // SAMPLE and PRELOAD share one opcode, so the entity holds two names for the same code.
    e.opcodes = {{"BYPASS", "1111"},  {"EXTEST", "0000"}, {"SAMPLE", "0101"},
                 {"PRELOAD", "0101"}, {"IDCODE", "0110"}, {"EXTEST_PULSE", "1000"}};
    e.registers = {
        {"BOUNDARY", 0, {"EXTEST_PULSE"}}, {"DEVICE_ID", 0, {"IDCODE"}}, {"IOCSR[123]", 0, {"EXTEST_PULSE"}}};
    return e;
}

} // namespace bsdl_test
