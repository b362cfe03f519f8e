// The status-bit table and the state routines on names that the family's driver never passes.
#include "jtag/device_state.h"
#include "jtag/status_bit_table.h"
#include "platform/files.h"
#include "recording_host.h"

#include <gtest/gtest.h>
#include <set>

using tarsen::LookupStatusBitPosition;

// The keys are upper-cased before they go into the set, so two rows that differ only in letter
// case count as a duplicate and fail the insert, and the set size then equals the row count only
// if all 284 keys are distinct.
TEST(StatusBitTable, HasEveryRowOnceWithAPositiveFirstNumber) {
    std::set<std::string> keys;
    for (int i = 0; i < tarsen::kStatusBitRowCount; ++i) {
        const tarsen::TStatusBitRow& row = tarsen::StatusBitRows()[i];
        EXPECT_GT(row.First, 0) << row.Key;
        EXPECT_TRUE(keys.insert(platform::ToUpperAscii(row.Key)).second) << row.Key;
    }
    EXPECT_EQ(keys.size(), 284u);
    EXPECT_STREQ(tarsen::StatusBitRows()[0].Key, "EP1C3");
    EXPECT_STREQ(tarsen::StatusBitRows()[283].Key, "5AGZME7K3");
}

TEST(StatusBitTable, FamilyRowsPutTheStatusBitAtTheFamilyOffsets) {
    const struct {
        const char* key;
        int offset;
    } cases[] = {{"EP2AGX45C", 1173},  {"EP2AGX45D", 1173},  {"EP2AGX65C", 1173},  {"EP2AGX65D", 1173},
                 {"EP2AGX95D", 1389},  {"EP2AGX95E", 1389},  {"EP2AGX125D", 1389}, {"EP2AGX125E", 1389},
                 {"EP2AGX190E", 1869}, {"EP2AGX190F", 1869}, {"EP2AGX260E", 1869}, {"EP2AGX260F", 1869}};
    for (const auto& c : cases) {
        // Starting at -1 means a lookup that reports success but writes neither output gives 3 * 0
        // = 0 and fails the offset check.
        int32_t first = -1, second = -1;
        ASSERT_TRUE(LookupStatusBitPosition(c.key, first, second)) << c.key;
        // Only the difference is fixed per family: for EP2AGX45C the offset 1173 means first -
        // second is 391, for the 95 and 125 rows 1389 / 3 = 463, and for the 190 and 260 rows 1869
        // / 3 = 623.
        EXPECT_EQ(3 * (first - second), c.offset) << c.key;
    }
}

TEST(StatusBitTable, TellingRowsOfOtherFamilies) {
    const struct {
        const char* key;
        int first, second;
    } cases[] = {{"EP1C3", 113, 69},   {"EP2S15", 380, 379},    {"EP3C10", 201, 126},
                 {"EP4CE6", 201, 126}, {"EP3SL340", 1134, 278}, {"5AGZME7K3", 1025, 424}};
    for (const auto& c : cases) {
        int32_t first = 0, second = 0;
        ASSERT_TRUE(LookupStatusBitPosition(c.key, first, second)) << c.key;
        EXPECT_EQ(first, c.first) << c.key;
        EXPECT_EQ(second, c.second) << c.key;
    }
}

TEST(StatusBitTable, NamesMatchWithoutRegardToCaseAndUnknownNamesGiveZeros) {
    int32_t first = 0, second = 0, lowerFirst = 0, lowerSecond = 0;
    ASSERT_TRUE(LookupStatusBitPosition("EP2AGX95E", first, second));
    ASSERT_TRUE(LookupStatusBitPosition("ep2agx95e", lowerFirst, lowerSecond));
    EXPECT_EQ(first, lowerFirst);
    EXPECT_EQ(second, lowerSecond);
    ASSERT_TRUE(LookupStatusBitPosition("5agzme7k3", first, second));
    EXPECT_EQ(first, 1025);

    // A name must equal a key as a whole: the bare base name, a full ordering code that starts
    // with a key, the empty string and a key with a trailing space all miss.
    for (const char* name : {"EP2AGX45", "EP2AGX45CU17C4", "", "EP2AGX45C "}) {
        // Seeding 7 shows that a miss overwrites both outputs with 0 rather than leaving them as
        // they were.
        first = second = 7;
        EXPECT_FALSE(LookupStatusBitPosition(name, first, second)) << '"' << name << '"';
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
    }
}

// A device whose base name has no row: the state query scans CHECK_STATUS, stops in Shift-DR and answers
// not configured, so a reset of such a device counts as a success.
TEST(StatusBitTable, UnknownBaseNameIsNotConfiguredAndItsResetSucceeds) {
    jtagtest::ChannelLog log;
    log.chainBits = std::string(2000, '1');
    auto channel = hostkit::make_object<jtagtest::RecordingChannel>(log);
    const tarsen::IJTagChannel holder{com::DispatchPtr(channel.get())};

    EXPECT_EQ(tarsen::QueryDeviceState("EP9UNKNOWN", holder, 0), tarsen::eDeviceState_NotConfigured);
    // The query makes no ScanDR and no ShiftChainBits call, and Close pairs with Open, so the
    // channel is left closed.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Open", "ScanIR 4 0", "GotoState 5", "Close"}));

    // Only the call list is cleared; `count` reads nothing else, so the counts below cover the
    // reset alone.
    log.calls.clear();
    EXPECT_TRUE(tarsen::ResetConfiguration("EP9UNKNOWN", holder, 0));
    // The reset opens and closes the channel twice but never shifts chain bits.
    EXPECT_EQ(log.count("Open"), 2);
    EXPECT_EQ(log.count("Close"), 2);
    EXPECT_EQ(log.count("ShiftChainBits"), 0);
}
