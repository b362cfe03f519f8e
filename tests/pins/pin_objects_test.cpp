// The drivers' pins and pin counts, called through the plug-in's dispatch interfaces by identifier.
#include "../support/io_standard_members.h"
#include "../support/plugin_suite.h"
#include "driver/catalog/catalog.h"
#include "driver/pins/data/pin_tables.h"
#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"
#include "platform/guids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace com;
using namespace tarsen;

namespace {

// Driver members
constexpr DISPID kGetDevicePinCount = 0x7AE71;
// With the pin count above, these driver counts are compared with the PinCount, IOCount, DiffCount
// and HSpeedDiffCount fields of the variant's pin table.
constexpr DISPID kGetDeviceIOCount = 0x7AE72;
constexpr DISPID kGetDevicePin = 0x7AE73;
constexpr DISPID kGetDiffPairCount = 0x7AE7B;
constexpr DISPID kGetHighSpeedDiffPairCount = 0x7AE7C;
constexpr DISPID kGetIOStandardCount = 0x7AE7D;
constexpr DISPID kGetIOStandard = 0x7AE7E;
// Pin members
constexpr DISPID kGetPinNumber = 0x7AEE5;
constexpr DISPID kGetIOBank = 0x7AEE6;
// The number of standards the pin accepts, counted from its row's Standards set.
constexpr DISPID kPinIOStandardCount = 0x7AEEB;
constexpr DISPID kPinIOStandard = 0x7AEEC;
// The pair identifiers answer the row's DiffId and ClkDiffId texts.
constexpr DISPID kGetDifferentialId = 0x7AEF9;
constexpr DISPID kGetClkDifferentialId = 0x7AEFA;
// Joins Bank, DiffId and ClkDiffId with '|', empty parts included.
constexpr DISPID kGetUniqueDifferentialID = 0x7AEFB;
// True when any of the DiffP, HDiffP, DCIP or ClkDiffP options is set; the negative member checks
// the matching N options.
constexpr DISPID kGetIsPosPinOfDiffPair = 0x7AEFC;
constexpr DISPID kGetIsNegPinOfDiffPair = 0x7AEFD;
using test_support::kGetParamName; // of an I/O standard

// The boolean members of a pin and the option bit each answers.
struct BitMember {
    DISPID id;
    // Bit of the row's Options that the member answers.
    int bit;
};
// Identifiers and bits do not run in the same order: 0x7AEE8 answers bit 2 and 0x7AEE9 bit 1. With
// Options 0b101, 0x7AEE7 and 0x7AEE8 answer true and 0x7AEE9 false.
constexpr BitMember kBitMembers[] = {
    {0x7AEE7, 0},  {0x7AEE8, 2},  {0x7AEE9, 1},  {0x7AEEA, 3},  {0x7AEED, 4},  {0x7AEEE, 5},
    {0x7AEEF, 6},  {0x7AEF0, 7},  {0x7AEF1, 8},  {0x7AEF2, 9},  {0x7AEF3, 10}, {0x7AEF4, 11},
    {0x7AEF5, 12}, {0x7AEF6, 13}, {0x7AEF7, 14}, {0x7AEF8, 15},
};

class PinObjects : public test_support::PluginSuite {
protected:
    // Asks the driver for its pin at index; a null handle when the index is outside the table.
    static DispatchPtr Pin(const DispatchPtr& driver, int32_t index) {
        return Call<DispatchPtr>(driver.get(), kGetDevicePin, index);
    }
};

// The answer variant of a member, as the host receives it.
Variant Answer(IDispatch* object, DISPID id) {
    std::vector<VARIANT> none;
    // Returns the variant itself, with its type tag, so tests can inspect vt and boolVal.
    return com::Invoke(object, id, none);
}

TEST_F(PinObjects, SmallestVariantCountsItsPinsPairsAndStandards) {
    DispatchPtr driver = Driver(0);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetDevicePinCount), 358);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetDeviceIOCount), 160);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetDiffPairCount), 65);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetHighSpeedDiffPairCount), 8);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetIOStandardCount), 47);
}

TEST_F(PinObjects, EveryVariantCountsFromItsPinTable) {
    // Kinds 0 to 155: each driver's counts come from the table catalog::PinSetOf picks for it,
    // while the standard count is 47 for all.
    for (uint32_t kind = 0; kind < 156; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const TPinSetParameters& table = PinSet(catalog::PinSetOf(static_cast<int32_t>(kind)));
        DispatchPtr driver = Driver(kind);
        EXPECT_EQ(Call<int32_t>(driver.get(), kGetDevicePinCount), table.PinCount);
        EXPECT_EQ(Call<int32_t>(driver.get(), kGetDeviceIOCount), table.IOCount);
        EXPECT_EQ(Call<int32_t>(driver.get(), kGetDiffPairCount), table.DiffCount);
        EXPECT_EQ(Call<int32_t>(driver.get(), kGetHighSpeedDiffPairCount), table.HSpeedDiffCount);
        EXPECT_EQ(Call<int32_t>(driver.get(), kGetIOStandardCount), 47);
    }
}

TEST_F(PinObjects, DriverHandsOutTheIndexthStandardAndNothingBeyond) {
    DispatchPtr driver = Driver(155);
    DispatchPtr first = Call<DispatchPtr>(driver.get(), kGetIOStandard, 0);
    DispatchPtr last = Call<DispatchPtr>(driver.get(), kGetIOStandard, 46);
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    EXPECT_EQ(Call<std::string>(first.get(), kGetParamName), "SSTL2II");
    EXPECT_EQ(Call<std::string>(last.get(), kGetParamName), "BLVDS25");
    // One past the last, negative and far past all answer a null dispatch.
    for (int32_t index : {47, -1, 1000})
        EXPECT_FALSE(Call<DispatchPtr>(driver.get(), kGetIOStandard, index)) << index;
}

TEST_F(PinObjects, FirstPinOfTheSmallestVariantIsAPositiveTransmitterPin) {
    DispatchPtr pin = Pin(Driver(0), 0);
    ASSERT_TRUE(pin);
    EXPECT_EQ(Call<std::string>(pin.get(), kGetPinNumber), "V13");
    EXPECT_EQ(Call<std::string>(pin.get(), kGetIOBank), "3A");
    EXPECT_EQ(Call<std::string>(pin.get(), kGetDifferentialId), "1T");
    EXPECT_TRUE(Call<bool>(pin.get(), 0x7AEE7)); // I/O pin
    EXPECT_TRUE(Call<bool>(pin.get(), 0x7AEF0)); // positive pin of a differential pair
    EXPECT_TRUE(Call<bool>(pin.get(), 0x7AEF4)); // transmitter
    EXPECT_TRUE(Call<bool>(pin.get(), kGetIsPosPinOfDiffPair));
    EXPECT_FALSE(Call<bool>(pin.get(), kGetIsNegPinOfDiffPair));
    // This pin accepts 42 of the 47 standards.
    EXPECT_EQ(Call<int32_t>(pin.get(), kPinIOStandardCount), 42);
    // Booleans reach the host as variant booleans, true with all bits set.
    Variant yes = Answer(pin.get(), 0x7AEE7);
    EXPECT_EQ(yes.vt, VT_BOOL);
    EXPECT_EQ(yes.boolVal, VARIANT_TRUE);
    Variant no = Answer(pin.get(), kGetIsNegPinOfDiffPair);
    EXPECT_EQ(no.vt, VT_BOOL);
    EXPECT_EQ(no.boolVal, VARIANT_FALSE);
}

TEST_F(PinObjects, UniqueDifferentialIdJoinsBankPairAndClockPair) {
    DispatchPtr driver = Driver(155);
    // Pin 0 of kind 155 has bank 3A and pair 9T but no clock pair; pin 64 has bank and clock pair
    // only; pin 628, a transceiver pin, has a pair but no bank; pin 1151 has none of the three.
    EXPECT_EQ(Call<std::string>(Pin(driver, 0).get(), kGetUniqueDifferentialID), "3A|9T|");
    EXPECT_EQ(Call<std::string>(Pin(driver, 64).get(), kGetUniqueDifferentialID), "3A||1");
    EXPECT_EQ(Call<std::string>(Pin(driver, 628).get(), kGetUniqueDifferentialID), "|0T|");
    EXPECT_EQ(Call<std::string>(Pin(driver, 1151).get(), kGetUniqueDifferentialID), "||");
}

TEST_F(PinObjects, SingleEndedPinOffersTwentyThreeStandardsEndingWithHstlClassOne) {
    DispatchPtr pin = Pin(Driver(155), 68); // AL26, a single-ended pin of bank 3A
    ASSERT_EQ(Call<std::string>(pin.get(), kGetPinNumber), "AL26");
    EXPECT_EQ(Call<int32_t>(pin.get(), kPinIOStandardCount), 23);
    // Index 22 is the last of the pin's 23; its standard HSTLI is index 33 of the driver's list.
    DispatchPtr last = Call<DispatchPtr>(pin.get(), kPinIOStandard, 22);
    ASSERT_TRUE(last);
    EXPECT_EQ(Call<std::string>(last.get(), kGetParamName), "HSTLI");
    EXPECT_FALSE(Call<DispatchPtr>(pin.get(), kPinIOStandard, 23));
    EXPECT_FALSE(Call<DispatchPtr>(pin.get(), kPinIOStandard, -1));
    // A pin's standard is the shared object the driver hands out too.
    EXPECT_EQ(last.get(), Call<DispatchPtr>(Driver(0).get(), kGetIOStandard, 33).get());
}

TEST_F(PinObjects, TransceiverPinHasNoBankAndNoStandards) {
    DispatchPtr pin = Pin(Driver(155), 628);
    ASSERT_EQ(Call<std::string>(pin.get(), kGetPinNumber), "AM31");
    EXPECT_EQ(Call<std::string>(pin.get(), kGetIOBank), "");
    EXPECT_EQ(Call<int32_t>(pin.get(), kPinIOStandardCount), 0);
    EXPECT_FALSE(Call<DispatchPtr>(pin.get(), kPinIOStandard, 0));
    // A transceiver pin still counts as the positive pin of a pair.
    EXPECT_TRUE(Call<bool>(pin.get(), kGetIsPosPinOfDiffPair));
}

TEST_F(PinObjects, OneObjectPerPinAndDriver) {
    DispatchPtr driver = Driver(3);
    DispatchPtr a = Pin(driver, 5);
    DispatchPtr b = Pin(driver, 5);
    ASSERT_TRUE(a);
    // Two requests for the same pin of the same driver yield one object.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), Pin(driver, 6).get());
    // Another driver of the same pin table has pins of its own.
    DispatchPtr other = Driver(4);
    ASSERT_EQ(catalog::PinSetOf(3), catalog::PinSetOf(4));
    // Separate objects per driver, yet the same answers, since both drivers read the same table.
    EXPECT_NE(a.get(), Pin(other, 5).get());
    EXPECT_EQ(Call<std::string>(a.get(), kGetPinNumber),
              Call<std::string>(Pin(other, 5).get(), kGetPinNumber));
}

TEST_F(PinObjects, IndexOutsideTheTableAnswersNoPin) {
    DispatchPtr driver = Driver(0);
    // 358 is one past the last pin of this table; 1152 and INT32_MAX are far beyond it, -1 below
    // it.
    for (int32_t index : {-1, 358, 1152, 2147483647}) {
        HRESULT status = S_OK;
        std::vector<VARIANT> args(1);
        VariantInit(&args[0]);
        VariantSetInt32(&args[0], index);
        Variant answer;
        // com::Invoke throws DispatchError on a failing status, so the catch turns any error into
        // a status the checks can compare with S_OK.
        try {
            answer = com::Invoke(driver.get(), kGetDevicePin, args);
        } catch (const DispatchError& e) {
            status = e.status();
        }
        EXPECT_EQ(status, S_OK) << index;
        // The answer must be a variant without a dispatch object, not an error.
        EXPECT_FALSE(VariantToDispatch(answer)) << index;
    }
    EXPECT_TRUE(Pin(driver, 357)); // the table is still whole
}

TEST_F(PinObjects, PinsAreHandedOutWithoutCounting) {
    DispatchPtr pin = Pin(Driver(7), 0);
    IDispatch* raw = pin.get();
    for (int i = 0; i < 3; ++i) {
        // AddRef and Release answer the constant 0xFFFFFFFF rather than a count, so the pin keeps
        // no reference count.
        EXPECT_EQ(raw->AddRef(), 0xFFFFFFFFu);
        EXPECT_EQ(raw->Release(), 0xFFFFFFFFu);
    }
    for (int i = 0; i < 5; ++i)
        raw->Release(); // unbalanced releases free nothing
    // Pin 0 of kind 7 is V13, as is pin 0 of kind 0.
    EXPECT_EQ(Call<std::string>(raw, kGetPinNumber), "V13");
}

TEST_F(PinObjects, PinAnswersToItsServiceNameAndInterfaces) {
    DispatchPtr pin = Pin(Driver(0), 1);
    // Service names match regardless of letter case.
    EXPECT_TRUE(Call<bool>(pin.get(), 0x3FF, std::string("devicepin")));
    EXPECT_FALSE(Call<bool>(pin.get(), 0x3FF, std::string("DeviceIOStandard")));
    EXPECT_FALSE(Call<bool>(pin.get(), 0x3FF, std::string("TarsenDriver")));
    void* object = nullptr;
    EXPECT_EQ(pin->QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(pin->QueryInterface(IID_ISupportService, &object), S_OK);
    EXPECT_EQ(pin->QueryInterface(IID_IMemoryAccess, &object), E_NOINTERFACE);
    DISPID id = 0;
    char16_t name[] = u"GetPinNumber";
    char16_t* names[] = {name};
    // Name lookup is not offered; hosts call pins by identifier.
    EXPECT_EQ(pin->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
    std::vector<VARIANT> none;
    EXPECT_THROW(com::Invoke(pin.get(), 0x7AE54, none), DispatchError); // a driver member, not a pin's
}

// Every member of every pin of one variant of each pin table answers from the pin's row.
TEST_F(PinObjects, EveryPinOfEveryTableAnswersFromItsRow) {
    for (int set = 0; set < kDevicePinSetCount; ++set) {
        int32_t kind = 0;
        // Takes the lowest kind whose pin set is this one, so each table is checked once through
        // one driver.
        while (catalog::PinSetOf(kind) != set)
            ++kind;
        SCOPED_TRACE("pin set " + std::to_string(set) + ", kind " + std::to_string(kind));
        const TPinSetParameters& table = PinSet(static_cast<TDevicePinSet>(set));
        DispatchPtr driver = Driver(static_cast<uint32_t>(kind));
        std::set<IDispatch*> objects;
        for (int32_t row = 0; row < table.PinCount; ++row) {
            const TPinParameters& p = table.Pins[row];
            DispatchPtr pin = Pin(driver, row);
            ASSERT_TRUE(pin) << row;
            objects.insert(pin.get());
            IDispatch* o = pin.get();
            ASSERT_EQ(Call<std::string>(o, kGetPinNumber), p.PinNumber) << row;
            ASSERT_EQ(Call<std::string>(o, kGetIOBank), p.Bank) << p.PinNumber;
            ASSERT_EQ(Call<std::string>(o, kGetDifferentialId), p.DiffId) << p.PinNumber;
            ASSERT_EQ(Call<std::string>(o, kGetClkDifferentialId), p.ClkDiffId) << p.PinNumber;
            // Each boolean member must answer exactly its bit of Options.
            for (const BitMember& m : kBitMembers)
                ASSERT_EQ(Call<bool>(o, m.id), ((p.Options >> m.bit) & 1u) != 0)
                    << p.PinNumber << " bit " << m.bit;
            // The standard count must equal the members of the row's Standards set, counted over
            // kDeviceIOStandardCount identifiers.
            ASSERT_EQ(Call<int32_t>(o, kPinIOStandardCount),
                      SetMemberCount(p.Standards, kDeviceIOStandardCount))
                << p.PinNumber;
            const bool pos =
                p.Options & (ePinOption_DiffP | ePinOption_HDiffP | ePinOption_DCIP | ePinOption_ClkDiffP);
            const bool neg =
                p.Options & (ePinOption_DiffN | ePinOption_HDiffN | ePinOption_DCIN | ePinOption_ClkDiffN);
            ASSERT_EQ(Call<bool>(o, kGetIsPosPinOfDiffPair), pos) << p.PinNumber;
            ASSERT_EQ(Call<bool>(o, kGetIsNegPinOfDiffPair), neg) << p.PinNumber;
            ASSERT_EQ(Call<std::string>(o, kGetUniqueDifferentialID),
                      std::string(p.Bank) + "|" + p.DiffId + "|" + p.ClkDiffId);
        }
        // One object per row: as many distinct pointers as pins.
        EXPECT_EQ(static_cast<int32_t>(objects.size()), table.PinCount);
    }
}

} // namespace
