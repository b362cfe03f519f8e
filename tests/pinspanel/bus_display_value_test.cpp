// The hexadecimal text a bus shows on a schematic: what is read back from the host's object and how a
// value is written.
#include "viewer/design_links.h"

#include <gtest/gtest.h>

namespace {

using namespace tarsen;

TEST(BusDisplayValue, ReadsHexadecimalWithOrWithoutPrefixAndAnythingElseAsZero) {
    const std::pair<std::string, uint64_t> cases[] = {
        {"0000", 0},
        {"0004", 4},
        {"0x00ff", 0xFF},
        {"0XAbC", 0xABC},
        {"", 0},
        {"12G4", 0},
        {" 12", 0},
        {"0x", 0},
        {"-1", 0},
        {"FFFFFFFFFFFFFFFF", ~0ull},
        {"1FFFFFFFFFFFFFFFF", 0}, // more digits than a value holds
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseBusDisplayValue(text), value) << '"' << text << '"';
}

TEST(BusDisplayValue, WritesAtLeastFourUpperCaseDigits) {
    EXPECT_EQ(FormatBusDisplayValue(0), "0000");
    EXPECT_EQ(FormatBusDisplayValue(4), "0004");
    EXPECT_EQ(FormatBusDisplayValue(0xabcde), "ABCDE");
    EXPECT_EQ(FormatBusDisplayValue(ParseBusDisplayValue("0000") | (1u << 2)), "0004");
}

} // namespace
