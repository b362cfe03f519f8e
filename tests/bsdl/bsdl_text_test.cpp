// BSDL text: writing the host's model as a description and reading descriptions back.
#include "hostkit/bsdl/parser.h"
#include "hostkit/bsdl/writer.h"
#include "sample_entity.h"

#include <functional>
#include <gtest/gtest.h>

using namespace hostkit::bsdl;

namespace {

// Puts each difference on its own line, so "" means the models agree and a failure prints the
// differences readably.
std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// Writes the sample entity and parses the text back. The structure must match, and values given
// only through WriteOptions, such as the idcode, must come back too.
TEST(BsdlText, WrittenDescriptionReadsBackWhole) {
    const Entity original = bsdl_test::sample_entity();
    WriteOptions options;
    options.package_name = "SBGA16";
    options.idcode = 0x025120DD;
    const std::string text = write_bsdl(original, options);
    // The second argument is the file name the result records; the entity name comes from the text
    // itself.
    const Entity back = parse_bsdl(text, "SAMPLE16.bsd");

    // On failure the written text is printed after the differences.
    EXPECT_EQ(join(structure_differences(original, back)), "") << text;
    EXPECT_EQ(back.name, "SAMPLE16");
    EXPECT_EQ(back.filename, "SAMPLE16.bsd");
    EXPECT_EQ(back.instruction_length, 4);
    EXPECT_EQ(back.idcode, 0x025120DDu);
    EXPECT_EQ(back.boundary_length, 10);
    // 25e6 Hz agrees with the "(2.500000e+07, LOW)" clock attribute that the next test finds in
    // the text.
    EXPECT_EQ(back.clock_max_hz, 25e6);
    EXPECT_EQ(back.halt_mode, HaltMode::low);
    EXPECT_EQ(back.conformance, "STD_1149_1_2001");
    // Instruction values come from the opcodes of the instructions the interface names.
    EXPECT_EQ(back.instructions[static_cast<size_t>(Instruction::sample)], 5u);
    EXPECT_EQ(back.instructions[static_cast<size_t>(Instruction::idcode)], 6u);
    // An instruction the interface does not name reads back as kNotGiven.
    EXPECT_EQ(back.instructions[static_cast<size_t>(Instruction::clamp)], kNotGiven);
}

// Each expected line is searched for as a substring anywhere in the text, so neither line order
// nor the lines in between are checked.
TEST(BsdlText, DescriptionUsesTheStandardForms) {
    WriteOptions options;
    options.package_name = "SBGA16";
    options.idcode = 0x025120DD;
    const std::string text = write_bsdl(bsdl_test::sample_entity(), options);
    // The three idcode lines are 0x025120DD in binary, split into the version bits 0000, the part
    // number 0010010100010010 and the manufacturer 00001101110. The last bit, 1, is not among the
    // checked lines.
    const char* expected[] = {
        "entity SAMPLE16 is",
        "generic (PHYSICAL_PIN_MAP : string := \"SBGA16\");",
        "IOA1 : inout bit;",
        "GND : linkage bit_vector (1 to 3);",
        "TDI : in bit;",
        "TDO : out bit;",
        "NC : linkage bit;",
        "CONF_DONE : out bit;",
        "use STD_1149_1_2001.all;",
        "attribute COMPONENT_CONFORMANCE of SAMPLE16 : entity is \"STD_1149_1_2001\";",
        "attribute PIN_MAP of SAMPLE16 : entity is PHYSICAL_PIN_MAP;",
        "constant SBGA16 : PIN_MAP_STRING :=",
        "\"GND : (A2, C1, C4), \" &",
        "attribute TAP_SCAN_IN of TDI : signal is true;",
        "attribute TAP_SCAN_CLOCK of TCK : signal is (2.500000e+07, LOW);",
        "attribute INSTRUCTION_LENGTH of SAMPLE16 : entity is 4;",
        "\"BYPASS (1111), \" &",
        "attribute INSTRUCTION_CAPTURE of SAMPLE16 : entity is \"XX01\";",
        "\"0000\" &   -- version",
        "\"0010010100010010\" &   -- part number",
        "\"00001101110\" &   -- manufacturer",
        "\"IOCSR[123] (EXTEST_PULSE)\";",
        "attribute BOUNDARY_LENGTH of SAMPLE16 : entity is 10;",
        "\"4 (BC_1, IOA1, OUTPUT3, X, 3, 1, Z), \" &",
        "\"7 (UNDEFINED, GXB_TX0p, OUTPUT3, X, 6, 1, Z), \" &",
        "\"9 (BC_1, CONF_DONE, OUTPUT3, X, 8, 0, WEAK1)\";",
        "attribute VEXLO_PIN_TYPES : BSDL_EXTENSION;",
        "\"GND (IO, GROUND), \" &",
        "end SAMPLE16;",
    };
    for (const char* line : expected)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(BsdlText, ReadsADescriptionWrittenByOthers) {
    const std::string text = R"bsdl(
-- A device from another maker: lower-case keywords, a descending vector, a register with its length,
-- two patterns for one instruction and a cell of a package this host does not know.
entity tiny_dev is
   generic (PHYSICAL_PIN_MAP : string := "PLCC8");
   port (TCK, TMS, TDI: in bit; TDO: out bit; D: inout bit_vector(1 downto 0); TRST : in bit;
         vcc, gnd : linkage bit);
   use STD_1149_1_1994.all;
   attribute COMPONENT_CONFORMANCE of tiny_dev : entity is "STD_1149_1_1993";
   attribute PIN_MAP of tiny_dev : entity is PHYSICAL_PIN_MAP;
   constant PLCC8 : PIN_MAP_STRING := "TCK:1, TMS:2, TDI:3, TDO:4, " &
                                      "D:(5, 6), TRST:7, VCC:8, GND:9";
   attribute TAP_SCAN_CLOCK of TCK : signal is (1.0e6, BOTH);
   attribute TAP_SCAN_MODE of TMS : signal is true;
   attribute TAP_SCAN_IN of TDI : signal is true;
   attribute TAP_SCAN_OUT of TDO : signal is true;
   attribute TAP_SCAN_RESET of TRST : signal is true;
   attribute INSTRUCTION_LENGTH of tiny_dev : entity is 2;
   attribute INSTRUCTION_OPCODE of tiny_dev : entity is "BYPASS (11, 10), EXTEST (00), SAMPLE (01)";
   attribute INSTRUCTION_CAPTURE of tiny_dev : entity is "01";
   attribute REGISTER_ACCESS of tiny_dev : entity is "SCRATCH[8] (SAMPLE)";
   attribute BOUNDARY_LENGTH of tiny_dev : entity is 5;
   attribute BOUNDARY_REGISTER of tiny_dev : entity is
      "4 (BC_2, *, control, 0), " &
      "3 (BC_7, D(1), bidir, X, 4, 0, Z), " &
      "2 (BC_2, *, CONTROL, 0), " &
      "1 (AC_1, D(0), bidir, X, 2, 0, Z), " &
      "0 (BC_4, *, internal, X)";
   attribute DESIGN_WARNING of tiny_dev : entity is "Say ""hello"" first.";
end tiny_dev;
)bsdl";
    // No file name is passed here, so nothing about the result's file name is checked.
    const Entity e = parse_bsdl(text);
    EXPECT_EQ(e.name, "tiny_dev");
    ASSERT_EQ(e.pins.size(), 9u);
    EXPECT_EQ(e.pins[4].name, "D");
    EXPECT_EQ(e.pins[4].number, "5"); // D(1), the left element
    EXPECT_EQ(e.pins[5].number, "6"); // D(0)
    EXPECT_EQ(e.pins[4].direction, Direction::io);
    // Each vector element gets its own boundary cell: D(1) is served by cell 3 and D(0) by cell 1,
    // as in the register text.
    EXPECT_EQ(e.pins[4].cells, std::vector<int32_t>{3});
    EXPECT_EQ(e.pins[5].cells, std::vector<int32_t>{1});
    EXPECT_EQ(e.pins[6].kind, PinKind::trst);
    EXPECT_EQ(e.pins[7].kind, PinKind::power);
    EXPECT_EQ(e.pins[8].kind, PinKind::ground);
    EXPECT_EQ(e.pins[8].direction, Direction::passive);
    // TCK and TRST are recorded by the pin numbers from the pin map, not by port name.
    EXPECT_EQ(e.tck, "1");
    EXPECT_EQ(e.trst, "7");
    EXPECT_EQ(e.clock_max_hz, 1e6);
    EXPECT_EQ(e.halt_mode, HaltMode::both);
    // Conformance is taken from the COMPONENT_CONFORMANCE attribute (1993), not from the use
    // clause (1994).
    EXPECT_EQ(e.conformance, "STD_1149_1_1993");
    // BYPASS has two patterns and gets one opcode entry for each, so three instructions give four
    // entries. Entry 1 is BYPASS's second pattern.
    ASSERT_EQ(e.opcodes.size(), 4u);
    EXPECT_EQ(e.opcodes[1].pattern, "10");
    // 3 is binary 11, BYPASS's first pattern; the second pattern, 10, does not change the value.
    EXPECT_EQ(e.instructions[static_cast<size_t>(Instruction::bypass)], 3u); // the first pattern
    ASSERT_EQ(e.registers.size(), 1u);
    EXPECT_EQ(e.registers[0].name, "SCRATCH[8]");
    // The 8 in brackets stays in the register name, and the length field reads 0.
    EXPECT_EQ(e.registers[0].length, 0);
    ASSERT_EQ(e.cells.size(), 5u);
    EXPECT_EQ(e.cells[0].number, 4);      // register order as written
    // Control cell 4 gets cell 3 as its target because cell 3 names 4 as its control cell.
    EXPECT_EQ(e.cells[0].target_cell, 3); // controls cell 3
    EXPECT_EQ(e.cells[1].port, "D(1)");
    EXPECT_EQ(e.cells[1].pin, "5");
    EXPECT_EQ(e.cells[1].control_cell, 4);
    // The cell kind is the parser's own number for BC_7, not the digit in the name.
    EXPECT_EQ(e.cells[1].kind, 8);                  // BC_7
    EXPECT_EQ(e.cells[3].kind, kCellKindUndefined); // AC_1 is not one of ours
    // The doubled quotes inside the string read back as single quote characters.
    EXPECT_EQ(e.design_warning, "Say \"hello\" first.");
    // The text has no IDCODE_REGISTER attribute, so the idcode stays 0.
    EXPECT_EQ(e.idcode, 0u);
}

// Each text must throw BsdlError whose message contains the wanted phrase; a text that parses
// records a failure naming it.
TEST(BsdlText, MalformedDescriptionsNameTheirFault) {
    // head is a valid start, with ports A and TDI mapped to pins 1 and 2, so each case built on it
    // reaches the attribute under test before failing.
    const std::string head = "entity E is port (A : inout bit; TDI : in bit); use STD_1149_1_2001.all;\n"
                             "attribute PIN_MAP of E : entity is \"A : 1, TDI : 2\";\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "expected \"entity\""},
        {"entity E is", "expected generic, port, use, attribute, constant or end"},
        {"entity E is end F;", "the end names another entity"},
        {"entity E is attribute X of E : entity is \"open;", "not closed"},
        {"entity E is port (A : sideways bit); end E;", "expected in, out, inout"},
        {"entity E is port (A : in bit_vector (3 to 1)); end E;", "range is empty"},
        {"entity E is port (A, A : in bit); end E;", "declared twice"},
        {head + "attribute BOUNDARY_LENGTH of E : entity is 1;\n"
                "attribute BOUNDARY_REGISTER of E : entity is \"0 (BC_1, B, input, X)\"; end E;",
         "no port named B"},
        {head + "attribute BOUNDARY_LENGTH of E : entity is 1;\n"
                "attribute BOUNDARY_REGISTER of E : entity is \"1 (BC_1, A, input, X)\"; end E;",
         "outside the boundary length"},
        {head + "attribute BOUNDARY_LENGTH of E : entity is 2;\n"
                "attribute BOUNDARY_REGISTER of E : entity is \"0 (BC_1, A, sideways, X)\"; end E;",
         "unknown cell function"},
        {head + "attribute BOUNDARY_LENGTH of E : entity is 2;\n"
                "attribute BOUNDARY_REGISTER of E : entity is \"0 (BC_1, A, input, X), 0 (BC_1, *, input, "
                "X)\"; end E;",
         "appears twice"},
        {head + "attribute INSTRUCTION_LENGTH of E : entity is 2;\n"
                "attribute INSTRUCTION_OPCODE of E : entity is \"BYPASS (111)\"; end E;",
         "pattern that does not fit"},
        {head + "attribute IDCODE_REGISTER of E : entity is \"0101\"; end E;", "expects 32 bits"},
        {head + "attribute TAP_SCAN_CLOCK of TDI : signal is (1.0e6, HIGH); end E;", "BOTH or LOW"},
        {head + "attribute TAP_SCAN_IN of B : signal is true; end E;", "no mapped single-pin port"},
        {"entity E is port (A : inout bit); attribute PIN_MAP of E : entity is \"A : (1, 2)\"; end E;",
         "wrong number of pins"},
        {"entity E is port (A : inout bit); attribute PIN_MAP of E : entity is \"A : 1 B : 2\"; end E;",
         "expected \",\""},
        {"entity E is $", "unexpected character '$'"},
        {"entity E is attribute BOUNDARY_LENGTH of E : entity is 99999999999; end E;", "whole number"},
    };
    for (const auto& [text, fault] : cases) {
        try {
            parse_bsdl(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const BsdlError& e) {
            EXPECT_NE(std::string(e.what()).find(fault), std::string::npos)
                << e.what() << "\nwanted: " << fault;
        }
    }
}

// The writer must refuse models that BSDL text cannot express. Each case damages the sample entity
// and expects BsdlError whose message contains the given phrase.
TEST(BsdlText, ModelsADescriptionCannotCarryAreRefused) {
    const std::pair<const char*, std::function<void(Entity&)>> cases[] = {
        {"no VHDL identifier", [](Entity& e) { e.pins[0].name = "IO-A1"; }},
        {"no VHDL identifier", [](Entity& e) { e.pins[0].name = "signal"; }},
        {"no VHDL identifier", [](Entity& e) { e.name = "2FAST"; }},
        {"appears twice", [](Entity& e) { e.pins[1].number = "A1"; }},
        {"serves pin", [](Entity& e) { e.cells[2].pin = "B1"; }},
        {"no pin's", [](Entity& e) { e.cells[2].port = "NOSUCH"; }},
        {"disable value or result but no control cell",
         [](Entity& e) { e.cells[5].disable_value = Bit::one; }},
        {"its target cell", [](Entity& e) { e.cells[3].target_cell = -1; }},
        {"its cells are not",
         [](Entity& e) {
             // Pin 0 is given the cells 4 then 2, a descending order.
             e.pins[0].cells = {4, 2};
         }},
        {"pin mapping", [](Entity& e) { e.pins[0].has_mapping = false; }},
        {"boundary length", [](Entity& e) { e.boundary_length = 11; }},
        {"has the pattern", [](Entity& e) { e.opcodes[0].pattern = "11111"; }},
        {"within its name", [](Entity& e) { e.registers[0].length = 5; }},
        {"halt mode", [](Entity& e) { e.halt_mode = HaltMode::none; }},
        {"shares its name", [](Entity& e) { e.pins[2].name = "GND"; }},
        {"has no pins",
         [](Entity& e) {
             // The cells are cleared along with the pins, so no cell still names a pin that was
             // removed.
             e.pins.clear();
             e.cells.clear();
         }},
    };
    for (const auto& [fault, damage] : cases) {
        // Each case starts from a fresh sample entity, so the damage done by one case never
        // carries over into the next.
        Entity e = bsdl_test::sample_entity();
        damage(e);
        try {
            write_bsdl(e);
            ADD_FAILURE() << "wrote a model with: " << fault;
        } catch (const BsdlError& error) {
            EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
        }
    }
}

// Among the refused names are reserved words in any letter case ("In", "BUFFER", "linkage"), a
// leading digit or underscore, a trailing or doubled underscore, a '-' and a blank.
TEST(BsdlText, VhdlIdentifiers) {
    for (const char* good : {"IOA1", "nCSO", "GXB_TX3p", "a_b_c", "X"})
        EXPECT_TRUE(is_vhdl_identifier(good)) << good;
    for (const char* bad : {"", "1A", "_A", "A_", "A__B", "A-B", "In", "BUFFER", "linkage", "A B"})
        EXPECT_FALSE(is_vhdl_identifier(bad)) << bad;
}

} // namespace
