// Building an entity from a built-in table: objects found or created through the driver's lookup lists,
// links made after every cell exists, and the driver's cache of one entity per file name.
#include "driver/bsdl/entity_builder.h"
#include "driver/device_arria2gx_driver.h"

#include <gtest/gtest.h>

using namespace tarsen;

namespace {

// A small table whose keys repeat in other cases of letters and whose links name missing objects.
const TBoundaryCellParameters kCells[] = {
    {0, eCellKind_BC_1, "*", eCellFunction_Control, eBit_1, eBit_0, eDisableResult_Undefined, "", -1, 1},
    {1, eCellKind_BC_1, "IOA1", eCellFunction_Output3, eBit_X, eBit_1, eDisableResult_HiZ, "A1", 0, -1},
    {2, eCellKind_BC_4, "IOA1", eCellFunction_Input, eBit_X, eBit_0, eDisableResult_Undefined, "a1", -1, -1},
    {3, eCellKind_BC_4, "CLK", eCellFunction_Input, eBit_X, eBit_0, eDisableResult_Undefined, "Q7", -1, -1},
};
// Each pin row gives direction, name, ball, kind, a name/ball pair, a cell count and then the cell
// numbers. The last row reuses ball "a1" under another name. The TDI row asks for cell 99, which
// kCells does not have.
const TScanPinParameters kPins[] = {
    {eElectricIO, "IOA1", "A1", eScanPinKind_Normal, {"IOA1", "A1"}, 2, {2, 1}},
    {eElectricIO, "VCC", "B2", eScanPinKind_Power, {"VCC", "B2"}, 0, {0, 0}},
    {eElectricInput, "TDI", "C3", eScanPinKind_TDI, {"TDI", "C3"}, 1, {99, 0}},
    {eElectricOutput, "Other", "a1", eScanPinKind_TDO, {"Other", "a1"}, 0, {0, 0}},
};
// The third opcode differs from the first only in letter case, so the build has to reuse the
// BYPASS object and drop the pattern "0000".
const TOpCodeParameters kOpCodes[] = {{"BYPASS", "1111"}, {"SAMPLE", "0101"}, {"bypass", "0000"}};
// Each association gives a register name, a length, how many instruction pairs to read, and then
// the pairs. EXTEST has no opcode in kOpCodes. DEVICE_ID's count of 1 reads only "Bypass" and
// never reaches its empty pair.
const TRegisterAssociationParameters kAssociations[] = {
    {"BOUNDARY", 0, 2, {{"SAMPLE", ""}, {"EXTEST", ""}}},
    {"DEVICE_ID", 32, 1, {{"Bypass", ""}, {"", ""}}},
};
// The 5 is stored as the SAMPLE instruction. "C3", "b2" and "Z9" are looked up as TAP balls, and
// the last two TAP names are empty. The counts 4, 4, 3 and 2 tell the builder how many rows each
// array holds.
const TBSDLParameters kTable = {"SMALL4",
                                4,
                                1e6,
                                eScanClockHaltMode_Low,
                                "STD_1149_1_2001",
                                "",
                                "SMALL4.bsd",
                                5,
                                "C3",
                                "b2",
                                "Z9",
                                "",
                                "",
                                4,
                                kPins,
                                4,
                                kCells,
                                3,
                                kOpCodes,
                                2,
                                kAssociations};

// The lookup lists live outside the builder, so a test can count what one build added to them.
// Each test makes a fresh, empty set.
struct Lists {
    TScanPinList ScanPins;
    TBoundaryCellList BoundaryCells;
    TPinMappingList PinMappings;
    TOpCodeList OpCodes;
    TRegisterAssociationList RegisterAssociations;
    // A temporary builder is made over these five lists for a single Build call, and the caller
    // owns the unique_ptr it returns.
    std::unique_ptr<TBSDLEntity> Build(const TBSDLParameters& table) {
        return TBSDLEntityBuilder(ScanPins, BoundaryCells, PinMappings, OpCodes, RegisterAssociations)
            .Build(table);
    }
};

// Fields the table does not give keep the entity's defaults: BYPASS stays kInstructionNotGiven,
// and the instruction length and ID code stay zero.
TEST(BSDLEntityBuilder, SetsOnlyTheScalarsTheTableGives) {
    Lists lists;
    const auto entity = lists.Build(kTable);
    EXPECT_EQ(entity->Name(), "SMALL4");
    EXPECT_EQ(entity->BoundaryLength(), 4);
    EXPECT_EQ(entity->ScanClockMaxSpeed(), 1e6);
    EXPECT_EQ(entity->ScanClockHaltMode(), eScanClockHaltMode_Low);
    EXPECT_EQ(entity->Filename(), "SMALL4.bsd");
    EXPECT_EQ(entity->Instruction_SAMPLE(), 5u);
    EXPECT_EQ(entity->Instruction_BYPASS(), kInstructionNotGiven);
    EXPECT_EQ(entity->InstructionLength(), 0);
    EXPECT_EQ(entity->IdCode(), 0u);
}

TEST(BSDLEntityBuilder, KeysAreComparedWithoutRegardToCase) {
    Lists lists;
    const auto entity = lists.Build(kTable);
    // "a1" finds the pin made for "A1": one object, listed twice, its fields from the first row.
    ASSERT_EQ(entity->Pins().size(), 4u);
    EXPECT_EQ(entity->Pins()[3], entity->Pins()[0]);
    EXPECT_EQ(entity->Pins()[0]->PinName(), "IOA1");
    // Four pin rows yield only three pins and three mappings, because row 3's "a1" matches row 0's
    // "A1".
    EXPECT_EQ(lists.ScanPins.Count(), 3);
    EXPECT_EQ(lists.PinMappings.Count(), 3);
    // "bypass" finds "BYPASS" and keeps its pattern.
    ASSERT_EQ(entity->InstructionOpCodes().size(), 3u);
    EXPECT_EQ(entity->InstructionOpCodes()[2], entity->InstructionOpCodes()[0]);
    EXPECT_EQ(entity->InstructionOpCodes()[0]->OpCodePattern(), "1111");
    // The test-access port found "b2" under "B2".
    EXPECT_EQ(entity->TAP_TDO(), entity->Pins()[1]);
    // Cell 2 names its pin as "a1".
    EXPECT_EQ(entity->BoundaryCells()[2]->Pin(), entity->Pins()[0]);
}

// A lookup that misses gives a null link or drops the entry. It does not make the build fail.
TEST(BSDLEntityBuilder, NamesThatFindNothingLeaveLinksEmpty) {
    Lists lists;
    const auto entity = lists.Build(kTable);
    EXPECT_EQ(entity->TAP_TDI()->PinNumber(), "C3");
    EXPECT_EQ(entity->TAP_TMS(), nullptr); // "Z9" is no pin
    EXPECT_EQ(entity->TAP_TCK(), nullptr); // ''
    EXPECT_EQ(entity->TAP_TRST(), nullptr);
    // The miss on cell 99 leaves the TDI pin with no cells at all, rather than with a null entry.
    EXPECT_TRUE(entity->TAP_TDI()->BoundaryCells().empty()); // cell 99 does not exist
    EXPECT_EQ(entity->BoundaryCells()[3]->Pin(), nullptr);   // ball "Q7" is no pin
    EXPECT_EQ(entity->BoundaryCells()[0]->Pin(), nullptr);
    // An instruction that is not among the opcodes is left out of its register.
    const TRegisterAssociation* boundary = entity->RegisterAssociations()[0];
    ASSERT_EQ(boundary->InstructionOpCodes().size(), 1u);
    EXPECT_EQ(boundary->InstructionOpCodes()[0].first, "SAMPLE");
    // DEVICE_ID's "Bypass" finds the BYPASS opcode regardless of case.
    const TRegisterAssociation* id = entity->RegisterAssociations()[1];
    EXPECT_EQ(id->RegisterLength(), 32);
    ASSERT_EQ(id->InstructionOpCodes().size(), 1u);
    EXPECT_EQ(id->InstructionOpCodes()[0].second, entity->InstructionOpCodes()[0]);
}

// Cell 0 targets cell 1, which comes from a later row. That link can only resolve if cells are
// linked in a pass after they are all created.
TEST(BSDLEntityBuilder, CellsLinkToCellsAndPinsTheTableNames) {
    Lists lists;
    const auto entity = lists.Build(kTable);
    const auto& cells = entity->BoundaryCells();
    ASSERT_EQ(cells.size(), 4u);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->CellNumber(), static_cast<int32_t>(i));
    EXPECT_EQ(cells[0]->TargetCell(), cells[1]);
    EXPECT_EQ(cells[0]->ControlCell(), nullptr);
    EXPECT_EQ(cells[1]->ControlCell(), cells[0]);
    EXPECT_EQ(cells[1]->ControlCellNumber(), 0);
    EXPECT_EQ(cells[1]->DisableResult(), eDisableResult_HiZ);
    EXPECT_EQ(cells[1]->Pin(), entity->Pins()[0]);
    // The pin has its cells in the row's order.
    const TScanPin* a1 = entity->Pins()[0];
    // Row 0 lists its cells as {2, 1}, so the pin holds cell 2 first even though cell 1 has the
    // lower number.
    ASSERT_EQ(a1->BoundaryCells().size(), 2u);
    EXPECT_EQ(a1->BoundaryCells()[0], cells[2]);
    EXPECT_EQ(a1->BoundaryCells()[1], cells[1]);
    EXPECT_EQ(a1->PinMapping()->ScanPin(), a1);
    // The shared cell list is keyed by the cell number written as text.
    EXPECT_EQ(lists.BoundaryCells.Find("2"), cells[2]);
}

// All sixteen file names start with null entities and the driver's lists start empty. The first
// GetBSDLEntity call builds only entry 0 and fills the driver's shared lists from its table.
TEST(DeviceDataBSDL, DriverListsItsFilesAndKeepsTheEntityItBuilt) {
    TDevice_Arria2GXDriver driver(static_cast<TDeviceKind>(0));
    ASSERT_EQ(driver.BSDLDataList.Count(), 16);
    EXPECT_EQ(driver.BSDLDataList.Key(0), "EP2AGX45CU17.bsd");
    EXPECT_EQ(driver.BSDLDataList.Key(15), "EP2AGX260FF35.bsd");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(driver.BSDLDataList.Value(i), nullptr);
    EXPECT_EQ(driver.ScanPins.Count(), 0);

    const com::DispatchPtr entity = driver.GetBSDLEntity();
    ASSERT_TRUE(entity);
    TBSDLEntity* built = driver.BSDLDataList.Value(0).get();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->AsDispatch(), entity.get());
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(driver.BSDLDataList.Value(i), nullptr);
    // These counts are what entry 0's table puts into the driver's lists.
    EXPECT_EQ(driver.ScanPins.Count(), 358);
    EXPECT_EQ(driver.BoundaryCells.Count(), 1227);
    EXPECT_EQ(driver.PinMappings.Count(), 358);
    EXPECT_EQ(driver.OpCodes.Count(), 11);
    EXPECT_EQ(driver.RegisterAssociations.Count(), 3);
    // The driver's pin list is keyed by ball without regard to case, so "c17" finds the TDI pin.
    EXPECT_EQ(driver.ScanPins.Find("c17"), built->TAP_TDI());

    // A second call hands back the cached entity, so nothing is added to the lists a second time.
    EXPECT_EQ(driver.GetBSDLEntity().get(), entity.get());
    EXPECT_EQ(driver.ScanPins.Count(), 358); // not built again
}

} // namespace
