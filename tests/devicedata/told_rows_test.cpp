// Rows of the tables that the family's documents give exactly.
#include "driver/bsdl/data/bsdl_tables.h"
#include "driver/pins/data/pin_tables.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace tarsen;

namespace {

// Sets one bit per listed position, so an empty list gives 0. For example, {0, 7, 11} gives 1 +
// 128 + 2048 = 2177.
TPinOptions Bits(std::initializer_list<int> bits) {
    TPinOptions o = 0;
    for (int b : bits)
        o |= static_cast<TPinOptions>(1u << b);
    return o;
}

// One expected row of a pin table. An empty string means the table's field is expected to be the
// empty string.
struct PinRowCase {
    int row;
    const char *ball, *bank, *diff, *clk;
    std::initializer_list<int> bits;
    char standards; // 'A' to 'E', 0 for none
};

// Any other character, including the 0 used for "none", falls through to the empty set 0.
TDeviceIOStandardSet StandardSet(char name) {
    using namespace pinstandards;
    switch (name) {
    case 'A':
        return kSetA;
    case 'B':
        return kSetB;
    case 'C':
        return kSetC;
    case 'D':
        return kSetD;
    case 'E':
        return kSetE;
    }
    return 0;
}

TEST(ToldPinRows, LargestPackage) {
    // The rows are picked sparsely across the table. The row numbers index Pins directly, so they
    // must lie within the package's pin count.
    const PinRowCase cases[] = {
        {0, "AL29", "3A", "9T", "", {0, 7, 11}, 'A'},
        {1, "AM27", "3A", "9R", "", {0, 7, 12}, 'A'},
        {2, "AM28", "3A", "9R", "", {0, 8, 12}, 'A'},
        {3, "AM29", "3A", "9T", "", {0, 8, 11}, 'A'},
        {16, "AL23", "3A", "13R", "", {0, 3, 7, 12}, 'A'},
        {64, "AH24", "3A", "", "1", {0, 2, 13, 15}, 'B'},
        {65, "AH25", "3A", "", "1", {0, 2, 14, 15}, 'B'},
        {66, "AJ19", "3A", "", "0", {0, 2, 4, 13}, 'C'},
        {67, "AK19", "3A", "", "0", {0, 2, 4, 14}, 'C'},
        {68, "AL26", "3A", "", "", {0}, 'D'},
        {612, "AC29", "QL0", "", "4", {0, 2, 4, 13}, 'E'},
        {628, "AM31", "", "0T", "", {9, 11}, 0},
        {630, "AN33", "", "0R", "", {4, 9, 12}, 0},
        {631, "AN34", "", "0R", "", {4, 10, 12}, 0},
        {692, "A28", "", "", "", {}, 0},
        {737, "AB25", "", "", "", {3}, 0},
        {1151, "Y34", "", "", "", {}, 0},
    };
    const TPinSetParameters& set = PinSet(ePinSet_EP2AGX260FF35);
    for (const PinRowCase& c : cases) {
        // Failures then name the row they came from, since one loop checks every case.
        SCOPED_TRACE("row " + std::to_string(c.row));
        const TPinParameters& p = set.Pins[c.row];
        EXPECT_STREQ(p.PinNumber, c.ball);
        EXPECT_STREQ(p.Bank, c.bank);
        EXPECT_STREQ(p.DiffId, c.diff);
        EXPECT_STREQ(p.ClkDiffId, c.clk);
        // The whole option mask is compared, so a bit that is set but not listed fails as well as
        // a missing one.
        EXPECT_EQ(p.Options, Bits(c.bits));
        EXPECT_EQ(p.Standards, StandardSet(c.standards));
    }
}

TEST(ToldPinRows, SmallestPackageStartsWithATransmitterPin) {
    const TPinParameters& p = PinSet(ePinSet_EP2AGX45CU17).Pins[0];
    EXPECT_STREQ(p.PinNumber, "V13");
    EXPECT_STREQ(p.Bank, "3A");
    EXPECT_STREQ(p.DiffId, "1T");
    EXPECT_EQ(p.Options, Bits({0, 7, 11}));
}

// Checks how many standards from kDeviceIOStandardCount each set holds, and which standard
// SetMemberPosition reports for position 22 of set D.
TEST(ToldPinRows, StandardSetsHaveTheirSizes) {
    using namespace pinstandards;
    const std::pair<TDeviceIOStandardSet, int> sizes[] = {
        {kSetA, 42}, {kSetB, 34}, {kSetC, 39}, {kSetD, 23}, {kSetE, 6}};
    for (auto [set, size] : sizes)
        EXPECT_EQ(SetMemberCount(set, kDeviceIOStandardCount), size);
    EXPECT_EQ(SetMemberPosition(kSetD, kDeviceIOStandardCount, 22), sHSTLI);
}

struct ScanPinCase {
    TPinElectrical direction;
    const char *name, *ball;
    TScanPinKind kind;
    // Empty for pins that own no boundary cell, such as ground, power and the test-access pins.
    std::initializer_list<int> cells;
};

TEST(ToldScanRows, SmallestPackagePins) {
    const ScanPinCase cases[] = {
        {eElectricIO, "IOA1", "A1", eScanPinKind_Normal, {285, 287}},
        {eElectricIO, "GND", "A19", eScanPinKind_Ground, {}},
        {eElectricIO, "VCC", "B3", eScanPinKind_Power, {}},
        {eElectricOutput, "TDO", "B16", eScanPinKind_TDO, {}},
        {eElectricInput, "TDI", "C17", eScanPinKind_TDI, {}},
        {eElectricInput, "CLK14", "C10", eScanPinKind_Normal, {171}},
        {eElectricOutput, "ASDO", "C16", eScanPinKind_Normal, {11}},
        {eElectricOutput, "GXB_TX3p", "B19", eScanPinKind_Normal, {1200}},
        {eElectricIO, "NC", "D6", eScanPinKind_Normal, {}},
    };
    const TBSDLParameters& t = BSDLTable(eEP2AGX45CU17);
    for (const ScanPinCase& c : cases) {
        SCOPED_TRACE(c.ball);
        // Scan pins are found by ball. A null result ends the whole test, because ASSERT returns
        // from the test body.
        const TScanPinParameters* s = FindScanPin(t, c.ball);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Direction, c.direction);
        EXPECT_STREQ(s->PinName, c.name);
        EXPECT_EQ(s->Kind, c.kind);
        // The count is asserted before the loop so that BoundaryCells is never read past the pin's
        // own cells.
        ASSERT_EQ(s->BoundaryCellCount, static_cast<int>(c.cells.size()));
        // Cells are compared in order, so the same cells in another order also fail.
        int k = 0;
        for (int cell : c.cells)
            EXPECT_EQ(s->BoundaryCells[k++], cell);
    }
}

// A control or target of -1 means the cell has no such link.
struct CellCase {
    int number;
    TCellKind kind;
    const char* port;
    TCellFunction function;
    TBitValue safe, disable;
    TDisableResult result;
    const char* ball;
    int control, target;
};

TEST(ToldScanRows, SmallestPackageCells) {
    // The expected links come in pairs: cell 7 targets 8 while 8 names 7 as its control, and 13
    // and 14 do the same. The transmitter's output 1181 names 1182 as its control.
    const CellCase cases[] = {
        {0, eCellKind_BC_4, "*", eCellFunction_Internal, eBit_X, eBit_0, eDisableResult_Undefined, "", -1,
         -1},
        {7, eCellKind_BC_1, "*", eCellFunction_Control, eBit_1, eBit_0, eDisableResult_Undefined, "", -1, 8},
        {8, eCellKind_BC_1, "nCSO", eCellFunction_Output3, eBit_X, eBit_1, eDisableResult_HiZ, "E18", 7, -1},
        {12, eCellKind_BC_1, "IOA17", eCellFunction_Input, eBit_X, eBit_0, eDisableResult_Undefined, "A17",
         -1, -1},
        {13, eCellKind_BC_1, "*", eCellFunction_Control, eBit_1, eBit_0, eDisableResult_Undefined, "", -1,
         14},
        {14, eCellKind_BC_1, "IOA17", eCellFunction_Output3, eBit_X, eBit_1, eDisableResult_HiZ, "A17", 13,
         -1},
        {168, eCellKind_BC_4, "CLK15", eCellFunction_Input, eBit_X, eBit_0, eDisableResult_Undefined, "D9",
         -1, -1},
        {1179, eCellKind_BC_4, "GXB_RX0p", eCellFunction_Undefined, eBit_X, eBit_0, eDisableResult_Undefined,
         "W17", -1, -1},
        {1181, eCellKind_Undefined, "GXB_TX0p", eCellFunction_Output3, eBit_X, eBit_1, eDisableResult_HiZ,
         "V19", 1182, -1},
    };
    const TBSDLParameters& t = BSDLTable(eEP2AGX45CU17);
    for (const CellCase& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.number));
        // Cells are indexed by their number, and CellNumber is checked against that index, so the
        // table must be stored in cell-number order.
        const TBoundaryCellParameters& cell = t.BoundaryCells[c.number];
        EXPECT_EQ(cell.CellNumber, c.number);
        EXPECT_EQ(cell.CellKind, c.kind);
        EXPECT_STREQ(cell.PortId, c.port);
        EXPECT_EQ(cell.CellFunction, c.function);
        EXPECT_EQ(cell.SafeBit, c.safe);
        EXPECT_EQ(cell.DisableValue, c.disable);
        EXPECT_EQ(cell.DisableResult, c.result);
        EXPECT_STREQ(cell.PinNumber, c.ball);
        EXPECT_EQ(cell.ControlCellNumber, c.control);
        EXPECT_EQ(cell.TargetCellNumber, c.target);
    }
}

TEST(ToldScanRows, BallCellsOfAnIOPinAndOfTheTransmitter) {
    const TBSDLParameters& t = BSDLTable(eEP2AGX45CU17);
    // BallCells gathers a ball's input, control and output cells, with -1 for any it lacks. A17
    // matches cells 12, 13 and 14 from the table test above.
    const TBallCells io = BallCells(t, "A17");
    EXPECT_EQ(io.Input, 12);
    EXPECT_EQ(io.Control, 13);
    EXPECT_EQ(io.Output, 14);
    // The transmitter ball has no input cell, only the output and control pair 1181 and 1182.
    const TBallCells tx = BallCells(t, "V19");
    EXPECT_EQ(tx.Input, -1);
    EXPECT_EQ(tx.Control, 1182);
    EXPECT_EQ(tx.Output, 1181);
    const TBallCells clock = BallCells(t, "D9");
    EXPECT_EQ(clock.Input, 168);
    EXPECT_EQ(clock.Output, -1);
}

TEST(ToldScanRows, LargestTableSizes) {
    // The table is looked up by BSDL file name. Null means no table carries that name, and the
    // ASSERT stops the test before it dereferences.
    const TBSDLParameters* t = FindBSDLTable("EP2AGX190FF35.bsd");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->PinCount, 1152);
    EXPECT_EQ(t->BoundaryCellCount, 1971);
    EXPECT_STREQ(t->RegisterAssociations[2].RegisterName, "IOCSR[105523]");
}

} // namespace
