// The sixteen pin tables and the sixteen boundary-scan tables, checked against the rules every package
// keeps: sizes, ball names from the package grid, row orders, pin kinds, pairs, and the agreement of a
// package's pin table with its boundary-scan table ball for ball.
#include "driver/bsdl/data/bsdl_tables.h"
#include "driver/catalog/catalog.h"
#include "driver/pins/data/pin_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace tarsen;

namespace {

// This holds one package's expected values, checked against both of its tables.
struct Package {
    TDevicePackage devicePackage;
    const char* name;
    // The four counts are all pins, I/O pins, differential pairs and high-speed differential
    // pairs.
    int pinCount, ioCount, diffCount, hspeedCount;
    int boundaryLength;
    const char *tdi, *tdo, *tms, *tck;
    // This is the name of the third register association, which differs between dies.
    const char* thirdRegister;
    // This is the side of the square ball grid. For the CU17 packages, 19 × 19 = 361 positions
    // against 358 pins leaves 3 empty; the other packages leave 4, e.g. 24 × 24 = 576 − 572.
    int grid;
    int statusFirst, statusSecond; // status-bit row of the base device: offset 3 * (first - second)
    TDevicePackage sameDie;        // the other base device of the same die in this package
};

// The packages come in pairs, each naming the other as sameDie, so the shared-rows test runs in
// both directions.
const Package kPackages[] = {
    {eEP2AGX45CU17, "EP2AGX45CU17", 358, 160, 65, 8, 1227, "C17", "B16", "C18", "D16", "IOCSR[63206]", 19,
     433, 42, eEP2AGX65CU17},
    {eEP2AGX65CU17, "EP2AGX65CU17", 358, 160, 65, 8, 1227, "C17", "B16", "C18", "D16", "IOCSR[63206]", 19,
     433, 42, eEP2AGX45CU17},
    {eEP2AGX45DF25, "EP2AGX45DF25", 572, 260, 113, 16, 1227, "G19", "G20", "G17", "D18", "IOCSR[63206]", 24,
     433, 42, eEP2AGX65DF25},
    {eEP2AGX65DF25, "EP2AGX65DF25", 572, 260, 113, 16, 1227, "G19", "G20", "G17", "D18", "IOCSR[63206]", 24,
     433, 42, eEP2AGX45DF25},
    {eEP2AGX95DF25, "EP2AGX95DF25", 572, 268, 113, 16, 1467, "G19", "G20", "G17", "D18", "IOCSR[80065]", 24,
     525, 62, eEP2AGX125DF25},
    {eEP2AGX125DF25, "EP2AGX125DF25", 572, 268, 113, 16, 1467, "G19", "G20", "G17", "D18", "IOCSR[80065]", 24,
     525, 62, eEP2AGX95DF25},
    {eEP2AGX45DF29, "EP2AGX45DF29", 780, 372, 169, 16, 1227, "H24", "L23", "J23", "L24", "IOCSR[63206]", 28,
     433, 42, eEP2AGX65DF29},
    {eEP2AGX65DF29, "EP2AGX65DF29", 780, 372, 169, 16, 1227, "H24", "L23", "J23", "L24", "IOCSR[63206]", 28,
     433, 42, eEP2AGX45DF29},
    {eEP2AGX95EF29, "EP2AGX95EF29", 780, 384, 169, 24, 1467, "H24", "L23", "J23", "L24", "IOCSR[80065]", 28,
     525, 62, eEP2AGX125EF29},
    {eEP2AGX125EF29, "EP2AGX125EF29", 780, 384, 169, 24, 1467, "H24", "L23", "J23", "L24", "IOCSR[80065]", 28,
     525, 62, eEP2AGX95EF29},
    {eEP2AGX190EF29, "EP2AGX190EF29", 780, 384, 169, 24, 1971, "H24", "L23", "J23", "L24", "IOCSR[105523]",
     28, 705, 82, eEP2AGX260EF29},
    {eEP2AGX260EF29, "EP2AGX260EF29", 780, 384, 169, 24, 1971, "H24", "L23", "J23", "L24", "IOCSR[105523]",
     28, 705, 82, eEP2AGX190EF29},
    {eEP2AGX95EF35, "EP2AGX95EF35", 1152, 464, 209, 24, 1467, "M25", "M27", "N25", "L24", "IOCSR[80065]", 34,
     525, 62, eEP2AGX125EF35},
    {eEP2AGX125EF35, "EP2AGX125EF35", 1152, 464, 209, 24, 1467, "M25", "M27", "N25", "L24", "IOCSR[80065]",
     34, 525, 62, eEP2AGX95EF35},
    {eEP2AGX190FF35, "EP2AGX190FF35", 1152, 628, 289, 32, 1971, "M25", "M27", "N25", "L24", "IOCSR[105523]",
     34, 705, 82, eEP2AGX260FF35},
    {eEP2AGX260FF35, "EP2AGX260FF35", 1152, 628, 289, 32, 1971, "M25", "M27", "N25", "L24", "IOCSR[105523]",
     34, 705, 82, eEP2AGX190FF35},
};

// Row and column (0-based) of a ball name; row -1 for a name that is not a JEDEC ball.
std::pair<int, int> ParseBall(const std::string& ball) {
    static const std::string letters = "ABCDEFGHJKLMNPRTUVWY"; // no I, O, Q, S, X or Z
    // digits is the length of the letter prefix. A prefix of 0 letters, no digits at all, or 3 or
    // more letters is rejected.
    size_t digits = ball.find_first_of("0123456789");
    if (digits == 0 || digits == std::string::npos || digits > 2) return {-1, -1};
    // A letter that is not in the list makes find return npos, which converts to −1, so the checks
    // below reject it.
    auto letter = [&](size_t i) { return static_cast<int>(letters.find(ball[i])); };
    int row = -1;
    if (digits == 1 && letter(0) >= 0) row = letter(0);
    // For example, "AB12" gives row 20 + 1 = 21 and column 11. Only prefixes that start with A are
    // taken, so rows stop at 39.
    if (digits == 2 && ball[0] == 'A' && letter(1) >= 0) row = 20 + letter(1); // AA, AB ...
    if (row < 0) return {-1, -1};
    const std::string number = ball.substr(digits);
    // A column must be all digits with no leading zero, so "A0" and "A1x" are rejected. "C17"
    // gives (2, 16).
    if (number.empty() || number[0] == '0' || number.find_first_not_of("0123456789") != std::string::npos)
        return {-1, -1};
    return {row, std::stoi(number) - 1};
}

// The row letters are compared as strings, so "AA" sorts after "A" but before "B".
std::string RowLetters(const std::string& ball) {
    return ball.substr(0, ball.find_first_of("0123456789"));
}

bool Has(TPinOptions options, TPinOption bit) {
    return (options & bit) != 0;
}

// This is true only when the bank name starts with "QL".
bool IsQuadBank(const std::string& bank) {
    return bank.rfind("QL", 0) == 0;
}

// This makes gtest print a failing parameter by its package name instead of raw bytes.
void PrintTo(const Package& p, std::ostream* os) {
    *os << p.name;
}

class DeviceTables : public ::testing::TestWithParam<Package> {
protected:
    const Package& P() const { return GetParam(); }
    // The pin table is reached through the catalog's PinSet for the package, while the scan table
    // is indexed by the package directly. Tests that use both therefore cross-check the two
    // lookups.
    const TPinSetParameters& Pins() const { return PinSet(catalog::DevicePackage(P().devicePackage).PinSet); }
    const TBSDLParameters& Scan() const { return BSDLTable(P().devicePackage); }
};

TEST_P(DeviceTables, PinTableSizesAreThoseOfThePackage) {
    const TPinSetParameters& pins = Pins();
    EXPECT_EQ(pins.PinCount, P().pinCount);
    EXPECT_EQ(pins.IOCount, P().ioCount);
    EXPECT_EQ(pins.DiffCount, P().diffCount);
    EXPECT_EQ(pins.HSpeedDiffCount, P().hspeedCount);
    EXPECT_EQ(pins.Standards, kAllDeviceIOStandards);

    // The stored counts are the counts of the rows.
    int io = 0, diffP = 0, diffN = 0, hP = 0, hN = 0;
    // Each pair is counted once on its P pin and once on its N pin, so both tallies must equal the
    // stored pair count.
    for (int i = 0; i < pins.PinCount; ++i) {
        const TPinOptions o = pins.Pins[i].Options;
        io += Has(o, ePinOption_IO);
        diffP += Has(o, ePinOption_DiffP);
        diffN += Has(o, ePinOption_DiffN);
        hP += Has(o, ePinOption_HDiffP);
        hN += Has(o, ePinOption_HDiffN);
    }
    EXPECT_EQ(io, pins.IOCount);
    EXPECT_EQ(diffP, pins.DiffCount);
    EXPECT_EQ(diffN, pins.DiffCount);
    EXPECT_EQ(hP, pins.HSpeedDiffCount);
    EXPECT_EQ(hN, pins.HSpeedDiffCount);
}

TEST_P(DeviceTables, BoundaryScanHeaderIsThatOfThePackage) {
    const TBSDLParameters& t = Scan();
    // The file name is the package name plus ".bsd". Three places must agree on it: BSDLFileNames,
    // the catalog entry and the table itself.
    const std::string file = std::string(P().name) + ".bsd";
    EXPECT_STREQ(BSDLFileNames[P().devicePackage], file.c_str());
    EXPECT_STREQ(catalog::DevicePackage(P().devicePackage).BSDL, file.c_str());
    EXPECT_STREQ(t.Name, P().name);
    EXPECT_STREQ(t.Filename, file.c_str());
    EXPECT_EQ(t.BoundaryLength, P().boundaryLength);
    EXPECT_EQ(t.BoundaryCellCount, t.BoundaryLength);
    EXPECT_EQ(t.PinCount, P().pinCount);
    // This is an exact floating-point comparison, so the stored clock speed must be exactly 10
    // MHz.
    EXPECT_EQ(t.ScanClockMaxSpeed, 10000000.0);
    EXPECT_EQ(t.ScanClockHaltMode, eScanClockHaltMode_Both);
    EXPECT_STREQ(t.ConformanceStatement, "STD_1149_1_2001");
    EXPECT_STREQ(t.CompliancePattern, "");
    EXPECT_EQ(t.Instruction_SAMPLE, 5);
    EXPECT_STREQ(t.PinNumber_TDI, P().tdi);
    EXPECT_STREQ(t.PinNumber_TDO, P().tdo);
    EXPECT_STREQ(t.PinNumber_TMS, P().tms);
    EXPECT_STREQ(t.PinNumber_TCK, P().tck);
    EXPECT_STREQ(t.PinNumber_TRST, "");

    // The order matters: entry i of the table must match entry i here. SAMPLE and PRELOAD share
    // one pattern.
    const std::pair<const char*, const char*> opcodes[] = {
        {"BYPASS", "1111111111"},       {"EXTEST", "0000001111"},       {"SAMPLE", "0000000101"},
        {"PRELOAD", "0000000101"},      {"IDCODE", "0000000110"},       {"USERCODE", "0000000111"},
        {"CLAMP", "0000001010"},        {"HIGHZ", "0000001011"},        {"CONFIG_IO", "0000001101"},
        {"EXTEST_PULSE", "0010001111"}, {"EXTEST_TRAIN", "0001001111"},
    };
    ASSERT_EQ(t.OpCodeCount, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_STREQ(t.OpCodes[i].InstructionName, opcodes[i].first);
        EXPECT_STREQ(t.OpCodes[i].OpCodePattern, opcodes[i].second);
    }
    // Exactly three associations, in this order, each with a stored register length of 0. Only the
    // name of the third one changes with the die.
    ASSERT_EQ(t.RegisterAssociationCount, 3);
    const TRegisterAssociationParameters* r = t.RegisterAssociations;
    EXPECT_STREQ(r[0].RegisterName, "BOUNDARY");
    ASSERT_EQ(r[0].OpCodeCount, 2);
    EXPECT_STREQ(r[0].OpCodes[0].InstructionName, "EXTEST_PULSE");
    EXPECT_STREQ(r[0].OpCodes[1].InstructionName, "EXTEST_TRAIN");
    EXPECT_STREQ(r[1].RegisterName, "DEVICE_ID");
    ASSERT_EQ(r[1].OpCodeCount, 1);
    EXPECT_STREQ(r[1].OpCodes[0].InstructionName, "IDCODE");
    EXPECT_STREQ(r[2].RegisterName, P().thirdRegister);
    ASSERT_EQ(r[2].OpCodeCount, 1);
    EXPECT_STREQ(r[2].OpCodes[0].InstructionName, "CONFIG_IO");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r[i].RegisterLength, 0);
}

TEST_P(DeviceTables, BallsComeFromThePackageGridEachOnce) {
    const TPinSetParameters& pins = Pins();
    std::set<std::string> seen;
    for (int i = 0; i < pins.PinCount; ++i) {
        const std::string ball = pins.Pins[i].PinNumber;
        auto [row, column] = ParseBall(ball);
        // This is an ASSERT because a −1 row would make the range checks below meaningless.
        ASSERT_GE(row, 0) << ball << " is no JEDEC ball name";
        EXPECT_LT(row, P().grid) << ball;
        EXPECT_GE(column, 0) << ball;
        EXPECT_LT(column, P().grid) << ball;
        // insert returns false for a ball it already holds, which flags a repeated ball name.
        EXPECT_TRUE(seen.insert(ball).second) << ball << " twice";
    }
    // The grid minus the few positions that make the count.
    EXPECT_LE(P().grid * P().grid - pins.PinCount, 4);
}

// Rows are keyed as (section, bank, group, channel, ball), and each row must be strictly greater
// than the one before. Equal keys therefore fail too. Balls compare as strings, so "A10" comes
// before "A2".
TEST_P(DeviceTables, PinRowsAreInTableOrder) {
    // I/O pins bank by bank (differential channels by number, then clock pins, then single-ended pins,
    // each group by ball name); transceiver pins by channel and ball name; the rest by ball name.
    const TPinSetParameters& pins = Pins();
    using Key = std::tuple<int, std::string, int, int, std::string>;
    auto keyOf = [](const TPinParameters& p) -> Key {
        const std::string diff = p.DiffId;
        // stoi reads only the leading digits, so a DiffId such as "12T" gives channel 12.
        const int channel = diff.empty() ? -1 : std::stoi(diff);
        if (Has(p.Options, ePinOption_IO)) {
            // Group 0 is differential pins, 1 is clock-pair pins and 2 is single-ended pins. Only
            // group 0 orders by channel; the others go straight to the ball.
            const int group = !diff.empty() ? 0 : *p.ClkDiffId ? 1 : 2;
            return {0, p.Bank, group, group == 0 ? channel : 0, p.PinNumber};
        }
        // Transceiver pins form section 1, sorted by channel and then ball. Every other pin falls
        // in section 2 and is sorted by ball alone.
        if (Has(p.Options, ePinOption_HDiffP) || Has(p.Options, ePinOption_HDiffN))
            return {1, "", 0, channel, p.PinNumber};
        return {2, "", 0, 0, p.PinNumber};
    };
    for (int i = 1; i < pins.PinCount; ++i)
        EXPECT_LT(keyOf(pins.Pins[i - 1]), keyOf(pins.Pins[i]))
            << "rows " << i - 1 << " and " << i << ": " << pins.Pins[i - 1].PinNumber << ", "
            << pins.Pins[i].PinNumber;
}

TEST_P(DeviceTables, PinKindsCarryTheirOptionBitsAndStandards) {
    using namespace pinstandards;
    const TPinSetParameters& pins = Pins();
    // No pin may carry any of these three bits.
    const TPinOptions never = ePinOption_VREF | ePinOption_DCIP | ePinOption_DCIN;
    for (int i = 0; i < pins.PinCount; ++i) {
        const TPinParameters& p = pins.Pins[i];
        SCOPED_TRACE(p.PinNumber);
        EXPECT_EQ(p.Options & never, 0);
        const std::string bank = p.Bank;
        // Special is masked out so one case covers a kind with or without it. The cases that
        // require special to be false check it separately.
        const TPinOptions o = p.Options & ~ePinOption_Special;
        const bool special = Has(p.Options, ePinOption_Special);
        switch (o) {
        case ePinOption_IO | ePinOption_DiffP | ePinOption_TransmitDiff:
        case ePinOption_IO | ePinOption_DiffN | ePinOption_TransmitDiff:
        case ePinOption_IO | ePinOption_DiffP | ePinOption_ReceiveDiff:
        case ePinOption_IO | ePinOption_DiffN | ePinOption_ReceiveDiff:
            EXPECT_EQ(p.Standards, kSetA);
            EXPECT_FALSE(bank.empty() || IsQuadBank(bank));
            // A differential id ends in T for a transmit pin and R for a receive pin.
            EXPECT_EQ(std::string(p.DiffId).back(), Has(o, ePinOption_TransmitDiff) ? 'T' : 'R');
            EXPECT_STREQ(p.ClkDiffId, "");
            break;
        case ePinOption_IO | ePinOption_CLK | ePinOption_ClkDiffP | ePinOption_DLL:
        case ePinOption_IO | ePinOption_CLK | ePinOption_ClkDiffN | ePinOption_DLL:
            EXPECT_FALSE(special);
            EXPECT_EQ(p.Standards, kSetB);
            EXPECT_FALSE(bank.empty() || IsQuadBank(bank));
            break;
        case ePinOption_IO | ePinOption_CLK | ePinOption_InputOnly | ePinOption_ClkDiffP:
        case ePinOption_IO | ePinOption_CLK | ePinOption_InputOnly | ePinOption_ClkDiffN:
            EXPECT_FALSE(special);
            EXPECT_FALSE(bank.empty());
            // The standard set of an input-only clock pin depends on its bank: kSetE in a quad
            // bank, kSetC in any other.
            EXPECT_EQ(p.Standards, IsQuadBank(bank) ? kSetE : kSetC);
            break;
        case ePinOption_IO:
            EXPECT_EQ(p.Standards, kSetD);
            EXPECT_FALSE(bank.empty() || IsQuadBank(bank));
            EXPECT_STREQ(p.DiffId, "");
            EXPECT_STREQ(p.ClkDiffId, "");
            break;
        case ePinOption_HDiffP | ePinOption_TransmitDiff:
        case ePinOption_HDiffN | ePinOption_TransmitDiff:
        case ePinOption_InputOnly | ePinOption_HDiffP | ePinOption_ReceiveDiff:
        case ePinOption_InputOnly | ePinOption_HDiffN | ePinOption_ReceiveDiff:
            EXPECT_FALSE(special);
            EXPECT_EQ(p.Standards, 0u);
            EXPECT_STREQ(p.Bank, "");
            EXPECT_EQ(std::string(p.DiffId).back(), Has(o, ePinOption_TransmitDiff) ? 'T' : 'R');
            break;
        case 0: // power, ground, not connected, configuration and test pins
            EXPECT_EQ(p.Standards, 0u);
            EXPECT_STREQ(p.Bank, "");
            EXPECT_STREQ(p.DiffId, "");
            EXPECT_STREQ(p.ClkDiffId, "");
            break;
        default:
            // Any option combination not listed above counts as a pin of no kind and fails the
            // test.
            ADD_FAILURE() << "pin of no kind, options " << p.Options;
        }
    }
}

TEST_P(DeviceTables, BothPinsOfEveryPairShareItsNameOnePositiveOneNegative) {
    const TPinSetParameters& pins = Pins();
    // Pairs are keyed by (kind, bank, id), with kind 0 for general differential, 1 for high-speed
    // and 2 for clock. The bank is part of the key, so one id in two banks makes two separate
    // pairs. A pin with both a DiffId and a ClkDiffId adds to two entries.
    std::map<std::tuple<int, std::string, std::string>, std::pair<int, int>>
        pairs; // (kind, bank, id) -> (p, n)
    for (int i = 0; i < pins.PinCount; ++i) {
        const TPinParameters& p = pins.Pins[i];
        const TPinOptions o = p.Options;
        if (*p.DiffId) {
            const bool high = Has(o, ePinOption_HDiffP) || Has(o, ePinOption_HDiffN);
            auto& entry = pairs[{high ? 1 : 0, p.Bank, p.DiffId}];
            entry.first += Has(o, high ? ePinOption_HDiffP : ePinOption_DiffP);
            entry.second += Has(o, high ? ePinOption_HDiffN : ePinOption_DiffN);
        } else {
            // A pin with no DiffId must carry no P or N bit of either differential kind.
            EXPECT_FALSE(Has(o, ePinOption_DiffP) || Has(o, ePinOption_DiffN) || Has(o, ePinOption_HDiffP) ||
                         Has(o, ePinOption_HDiffN))
                << p.PinNumber;
        }
        if (*p.ClkDiffId) {
            auto& entry = pairs[{2, p.Bank, p.ClkDiffId}];
            entry.first += Has(o, ePinOption_ClkDiffP);
            entry.second += Has(o, ePinOption_ClkDiffN);
        } else {
            EXPECT_FALSE(Has(o, ePinOption_ClkDiffP) || Has(o, ePinOption_ClkDiffN)) << p.PinNumber;
        }
    }
    int diff = 0, high = 0;
    for (const auto& [key, count] : pairs) {
        // Every key needs exactly one positive and one negative pin. A pair missing a member, or
        // sharing an id by mistake, shows up as a count other than (1, 1).
        EXPECT_EQ(count, std::make_pair(1, 1)) << std::get<1>(key) << "|" << std::get<2>(key);
        diff += std::get<0>(key) == 0;
        high += std::get<0>(key) == 1;
    }
    // Only kinds 0 and 1 are checked against stored counts; clock pairs have no count to match.
    EXPECT_EQ(diff, pins.DiffCount);
    EXPECT_EQ(high, pins.HSpeedDiffCount);
}

TEST_P(DeviceTables, ScanPinsAreTheBallsOfThePinTableInRowThenColumnOrder) {
    const TPinSetParameters& pins = Pins();
    const TBSDLParameters& t = Scan();
    std::set<std::string> pinBalls, scanBalls;
    for (int i = 0; i < pins.PinCount; ++i)
        pinBalls.insert(pins.Pins[i].PinNumber);
    for (int i = 0; i < t.PinCount; ++i) {
        const TScanPinParameters& s = t.Pins[i];
        scanBalls.insert(s.PinNumber);
        EXPECT_STREQ(s.PinMapping.PinName, s.PinName);
        EXPECT_STREQ(s.PinMapping.PinNumber, s.PinNumber);
        if (i > 0) {
            const std::string a = t.Pins[i - 1].PinNumber, b = s.PinNumber;
            // Scan pins are sorted by row letters, then by column as a number, so "A2" comes
            // before "A10", unlike the string order of the pin table. The strict less-than also
            // catches a repeated ball.
            EXPECT_LT(std::make_pair(RowLetters(a), ParseBall(a).second),
                      std::make_pair(RowLetters(b), ParseBall(b).second))
                << a << " before " << b;
        }
    }
    // The two tables must list exactly the same balls.
    EXPECT_EQ(pinBalls, scanBalls);
}

TEST_P(DeviceTables, TestAccessPortBallsAreTheTestPins) {
    const TBSDLParameters& t = Scan();
    const std::pair<const char*, TScanPinKind> tap[] = {
        {t.PinNumber_TDI, eScanPinKind_TDI},
        {t.PinNumber_TDO, eScanPinKind_TDO},
        {t.PinNumber_TMS, eScanPinKind_TMS},
        {t.PinNumber_TCK, eScanPinKind_TCK},
    };
    // Each TAP ball named in the header must be a scan pin of the matching kind, with no boundary
    // cells.
    for (auto [ball, kind] : tap) {
        const TScanPinParameters* pin = FindScanPin(t, ball);
        ASSERT_NE(pin, nullptr) << ball;
        EXPECT_EQ(pin->Kind, kind) << ball;
        EXPECT_EQ(pin->BoundaryCellCount, 0) << ball;
    }
    int testPins = 0;
    for (int i = 0; i < t.PinCount; ++i)
        testPins += t.Pins[i].Kind >= eScanPinKind_TRST && t.Pins[i].Kind <= eScanPinKind_TMS;
    EXPECT_EQ(testPins, 4);
}

TEST_P(DeviceTables, CellsAreNumberedInOrderAndLinkedBothWays) {
    const TBSDLParameters& t = Scan();
    for (int i = 0; i < t.BoundaryCellCount; ++i) {
        const TBoundaryCellParameters& c = t.BoundaryCells[i];
        SCOPED_TRACE("cell " + std::to_string(i));
        // Cells are stored in order, so cell i has number i and can be indexed directly.
        EXPECT_EQ(c.CellNumber, i);
        // −1 means none. A cell may have either a control cell or a target cell, but not both.
        EXPECT_FALSE(c.ControlCellNumber != -1 && c.TargetCellNumber != -1)
            << "both a control and a target cell";
        if (c.ControlCellNumber != -1) {
            ASSERT_GE(c.ControlCellNumber, 0);
            ASSERT_LT(c.ControlCellNumber, t.BoundaryCellCount);
            const TBoundaryCellParameters& control = t.BoundaryCells[c.ControlCellNumber];
            EXPECT_EQ(control.CellFunction, eCellFunction_Control);
            EXPECT_EQ(control.TargetCellNumber, i);
            // A cell that has a control cell must be an Output3 cell, and its control must point
            // back to it as its target.
            EXPECT_EQ(c.CellFunction, eCellFunction_Output3);
        }
        if (c.TargetCellNumber != -1) {
            ASSERT_GE(c.TargetCellNumber, 0);
            ASSERT_LT(c.TargetCellNumber, t.BoundaryCellCount);
            EXPECT_EQ(t.BoundaryCells[c.TargetCellNumber].ControlCellNumber, i);
        }
        if (c.CellFunction == eCellFunction_Control) {
            // A control cell always names a target cell.
            EXPECT_NE(c.TargetCellNumber, -1);
        }
        // A cell that serves a ball is one of that ball's cells.
        if (*c.PinNumber) {
            const TScanPinParameters* pin = FindScanPin(t, c.PinNumber);
            ASSERT_NE(pin, nullptr) << c.PinNumber;
            bool listed = false;
            for (int k = 0; k < pin->BoundaryCellCount; ++k)
                listed |= pin->BoundaryCells[k] == i;
            EXPECT_TRUE(listed) << c.PinNumber;
        } else {
            // A cell with no ball may only be internal or control, and it carries "*" as its port.
            EXPECT_TRUE(c.CellFunction == eCellFunction_Internal || c.CellFunction == eCellFunction_Control);
            EXPECT_STREQ(c.PortId, "*");
        }
    }
    for (int i = 0; i < t.PinCount; ++i) {
        const TScanPinParameters& s = t.Pins[i];
        ASSERT_GE(s.BoundaryCellCount, 0);
        // Each scan pin lists at most two cells, and each listed cell must name that pin's ball
        // and port.
        ASSERT_LE(s.BoundaryCellCount, 2);
        for (int k = 0; k < s.BoundaryCellCount; ++k) {
            ASSERT_GE(s.BoundaryCells[k], 0);
            ASSERT_LT(s.BoundaryCells[k], t.BoundaryCellCount);
            EXPECT_STREQ(t.BoundaryCells[s.BoundaryCells[k]].PinNumber, s.PinNumber);
            EXPECT_STREQ(t.BoundaryCells[s.BoundaryCells[k]].PortId, s.PinName);
        }
    }
}

TEST_P(DeviceTables, PinTableAndBoundaryScanTableAgreeBallForBall) {
    const TPinSetParameters& pins = Pins();
    const TBSDLParameters& t = Scan();
    for (int i = 0; i < pins.PinCount; ++i) {
        const TPinParameters& p = pins.Pins[i];
        SCOPED_TRACE(p.PinNumber);
        const TScanPinParameters* s = FindScanPin(t, p.PinNumber);
        ASSERT_NE(s, nullptr);
        // BallCells gives the input, output and control cells of a ball, with −1 for any the ball
        // lacks, as the unknown-ball test below shows.
        const TBallCells cells = BallCells(t, p.PinNumber);
        if (Has(p.Options, ePinOption_IO)) {
            EXPECT_EQ(s->Kind, eScanPinKind_Normal);
            ASSERT_GE(cells.Input, 0);
            EXPECT_EQ(t.BoundaryCells[cells.Input].CellFunction, eCellFunction_Input);
            if (Has(p.Options, ePinOption_InputOnly)) {
                // a dedicated input has its input cell only
                EXPECT_EQ(s->Direction, eElectricInput);
                EXPECT_EQ(s->BoundaryCellCount, 1);
            } else {
                EXPECT_EQ(s->Direction, eElectricIO);
                ASSERT_GE(cells.Output, 0);
                ASSERT_GE(cells.Control, 0);
                // A bidirectional pin's output and control cells must name each other.
                EXPECT_EQ(t.BoundaryCells[cells.Output].ControlCellNumber, cells.Control);
                EXPECT_EQ(t.BoundaryCells[cells.Control].TargetCellNumber, cells.Output);
            }
        } else if (Has(p.Options, ePinOption_HDiffP) || Has(p.Options, ePinOption_HDiffN)) {
            const bool transmit = Has(p.Options, ePinOption_TransmitDiff);
            EXPECT_EQ(s->Direction, transmit ? eElectricOutput : eElectricInput);
            if (transmit && Has(p.Options, ePinOption_HDiffP)) {
                ASSERT_GE(cells.Output, 0); // the transmitter is driven through its positive pin
                EXPECT_GE(cells.Control, 0);
            } else if (!transmit) {
                EXPECT_GE(cells.Input, 0);
            }
        } else if (s->Kind == eScanPinKind_Power || s->Kind == eScanPinKind_Ground) {
            EXPECT_EQ(p.Options, 0);
            EXPECT_EQ(s->BoundaryCellCount, 0);
        }
        if (std::string(s->PinName) == "NC") {
            EXPECT_EQ(p.Options, 0);
            EXPECT_EQ(s->BoundaryCellCount, 0);
        }
    }
}

TEST_P(DeviceTables, ConfigurationStatusIsReadThreeCellsAboveMsel3) {
    const TBSDLParameters& t = Scan();
    // Worked numbers: for the 45/65 dies the offset is 3 × (433 − 42) = 1173, below the 1227
    // cells. For 95/125 it is 1389 of 1467, and for 190/260 it is 1869 of 1971.
    const int32_t offset = 3 * (P().statusFirst - P().statusSecond);
    EXPECT_EQ(ConfigStatusCell(t), offset);
    ASSERT_LT(offset, t.BoundaryCellCount);
    EXPECT_EQ(t.BoundaryCells[offset].CellFunction, eCellFunction_Internal);
    const TScanPinParameters* msel3 = nullptr;
    for (int i = 0; i < t.PinCount; ++i)
        if (std::string(t.Pins[i].PinName) == "MSEL3") msel3 = &t.Pins[i];
    ASSERT_NE(msel3, nullptr);
    ASSERT_EQ(msel3->BoundaryCellCount, 1);
    // MSEL3 has exactly one cell, three places before the status cell, e.g. cell 1170 on the 45/65
    // dies.
    EXPECT_EQ(msel3->BoundaryCells[0] + 3, offset);
}

TEST_P(DeviceTables, TwoBaseDevicesOfOneDieInOnePackageShareTheirRows) {
    const TBSDLParameters& other = BSDLTable(P().sameDie);
    // These compare pointers, so the two base devices must share the same row arrays, not hold
    // equal copies.
    EXPECT_EQ(Scan().Pins, other.Pins);
    EXPECT_EQ(Scan().BoundaryCells, other.BoundaryCells);
    EXPECT_EQ(Pins().Pins, PinSet(catalog::DevicePackage(P().sameDie).PinSet).Pins);
}

TEST_P(DeviceTables, LookupsFindTheTableOfTheFileName) {
    std::string name = std::string(P().name) + ".BSD";
    // An upper-case ".BSD" still finds this package's table, compared by address. BSDLTableIndex
    // is then given the name in lower case.
    EXPECT_EQ(FindBSDLTable(name), &Scan());
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    EXPECT_EQ(BSDLTableIndex(name), static_cast<int>(P().devicePackage));
    // Looking up the last row's ball returns that row's index, PinCount − 1.
    EXPECT_EQ(FindPinRow(Pins(), Pins().Pins[Pins().PinCount - 1].PinNumber), Pins().PinCount - 1);
}

// Each package becomes its own set of tests, named after the package so failures read clearly.
INSTANTIATE_TEST_SUITE_P(AllPackages, DeviceTables, ::testing::ValuesIn(kPackages),
                         [](const ::testing::TestParamInfo<Package>& info) {
                             return std::string(info.param.name);
                         });

TEST(DeviceTableLookups, UnknownNamesFindNothing) {
    // A name without its extension finds no table, nor does an empty name or a name from another
    // device family.
    EXPECT_EQ(FindBSDLTable("EP2AGX45CU17"), nullptr);
    EXPECT_EQ(FindBSDLTable(""), nullptr);
    EXPECT_EQ(BSDLTableIndex("EP3C10.bsd"), -1);
    const TBSDLParameters& t = BSDLTable(eEP2AGX45CU17);
    // A20 lies beyond the 19 columns of the CU17 grid, so no scan pin has it, and BallCells
    // returns −1 for all three of its cells.
    EXPECT_EQ(FindScanPin(t, "A20"), nullptr);
    const TBallCells none = BallCells(t, "A20");
    EXPECT_EQ(none.Input, -1);
    EXPECT_EQ(none.Control, -1);
    EXPECT_EQ(none.Output, -1);
    EXPECT_EQ(FindPinRow(PinSet(ePinSet_EP2AGX45CU17), "a1"), -1); // ball names are exact
}

} // namespace
