// Texts of the pins panel: opcode format, names, and the entity's description fields.
#include "fake_device.h"
#include "viewer/pins_panel_texts.h"

#include <gtest/gtest.h>

using namespace tarsen;

namespace {

// One case: the opcode value, the instruction length in bits and the expected text.
struct OpCodeCase {
    uint32_t opcode;
    int32_t length;
    const char* text;
};

class OpCodes : public testing::TestWithParam<OpCodeCase> {};

TEST_P(OpCodes, Format) {
    EXPECT_EQ(FormatOpCode(GetParam().opcode, GetParam().length), GetParam().text);
}

// The hex part has enough digits for length bits (10 bits gives 3, so "005H"); after two spaces
// come length bits in groups of four from the right, so 10 bits read "00-0000-0101". 0xFFFFFFFF
// reads "Undefined".
INSTANTIATE_TEST_SUITE_P(
    Cases, OpCodes,
    testing::Values(OpCodeCase{5, 10, "005H  00-0000-0101"}, OpCodeCase{0xFFFFFFFFu, 10, "Undefined"},
                    OpCodeCase{0x3FF, 10, "3FFH  11-1111-1111"}, OpCodeCase{0, 10, "000H  00-0000-0000"},
                    OpCodeCase{1, 4, "1H  0001"}, OpCodeCase{0x1F, 8, "1FH  0001-1111"},
                    OpCodeCase{0x12345678, 32, "12345678H  0001-0010-0011-0100-0101-0110-0111-1000"},
                    // A value wider than its length shows its hex in full.
                    OpCodeCase{0x7F, 4, "7FH  1111"}));

// Codes outside each table give empty text: direction 8 and -1, kind 8, and cell kinds 0 and 12.
TEST(PinsPanelNames, DirectionsKindsCellKindsAndMarkers) {
    const std::vector<std::pair<int32_t, std::string>> directions = {
        {0, "Input"},   {1, "I/O"}, {2, "Output"},       {3, "Open Collector"},
        {4, "Passive"}, {5, "HiZ"}, {6, "Open Emitter"}, {7, "Power"},
        {8, ""},        {-1, ""}};
    for (const auto& [d, name] : directions)
        EXPECT_EQ(PinDirectionName(d), name) << d;
    const std::vector<std::pair<int32_t, std::string>> kinds = {{0, "Normal"}, {1, "TRST"},   {2, "TCK"},
                                                                {3, "TDO"},    {4, "TDI"},    {5, "TMS"},
                                                                {6, "Power"},  {7, "Ground"}, {8, ""}};
    for (const auto& [k, name] : kinds)
        EXPECT_EQ(PinKindName(k), name) << k;
    // Cell kind k is named BC_(k-1): 1 gives "BC_0" and 11 gives "BC_10".
    const std::vector<std::pair<int32_t, std::string>> cells = {
        {0, ""}, {1, "BC_0"}, {5, "BC_4"}, {11, "BC_10"}, {12, ""}};
    for (const auto& [k, name] : cells)
        EXPECT_EQ(CellKindName(k), name) << k;
    // A marker of 2 reads "Toggling", and -1 (no value) reads empty.
    EXPECT_EQ(ValueMarkerText(0), "0");
    EXPECT_EQ(ValueMarkerText(1), "1");
    EXPECT_EQ(ValueMarkerText(2), "Toggling");
    EXPECT_EQ(ValueMarkerText(-1), "");
}

TEST(PinsPanelDescription, FieldsOfAnEntity) {
    TBSDLEntity entity;
    entity.SetName("EP2AGX45_F358");
    entity.SetInstructionLength(10);
    entity.SetBoundaryLength(1188);
    entity.SetIdCode(0x025120DD);
    // 12500000 Hz is shown as "12.50 MHz", with two decimals.
    entity.SetScanClockMaxSpeed(12500000);
    entity.SetScanClockHaltMode(eScanClockHaltMode_Both);
    entity.SetConformanceStatement("STD_1149_1_2001");
    // The description shows the file name without its folders.
    entity.SetFilename("/somewhere/Library/BSDL/EP2AGX45_F358.bsd");
    entity.SetInstruction_SAMPLE(5);
    entity.SetInstruction_EXTEST(0xF);
    entity.SetInstruction_IDCODE(6);
    entity.SetInstruction_USERCODE(7);
    entity.SetInstruction_CLAMP(0xA);
    // The all-ones opcode is shown as "Undefined", as in the opcode cases.
    entity.SetInstruction_HIGHZ(0xFFFFFFFFu);
    // TAP pins that are set show their designators; TMS, never set, shows empty. The pin count of
    // 2 counts these two scan pins.
    entity.SetTAP_TDI(viewer_test::AddScanPin(entity, "K4", "TDI"));
    entity.SetTAP_TCK(viewer_test::AddScanPin(entity, "L5", "TCK"));

    const TBSDLDescription d = DescribeEntity(IBSDLEntity(com::DispatchPtr(&entity)));
    EXPECT_EQ(d.EntityName, "EP2AGX45_F358");
    EXPECT_EQ(d.InstructionLength, "10");
    EXPECT_EQ(d.BoundaryLength, "1188");
    EXPECT_EQ(d.PinCount, "2");
    EXPECT_EQ(d.IdCode, "025120DD");
    EXPECT_EQ(d.MaxClockSpeed, "12.50 MHz");
    EXPECT_EQ(d.ClockHaltMode, "Both");
    EXPECT_EQ(d.Conformance, "STD_1149_1_2001");
    EXPECT_EQ(d.BSDLFilename, "EP2AGX45_F358.bsd");
    EXPECT_EQ(d.SAMPLE, "005H  00-0000-0101");
    EXPECT_EQ(d.EXTEST, "00FH  00-0000-1111");
    EXPECT_EQ(d.HIGHZ, "Undefined");
    EXPECT_EQ(d.TDI, "K4");
    EXPECT_EQ(d.TCK, "L5");
    EXPECT_EQ(d.TMS, "") << "no such pin in the entity";
}

} // namespace
