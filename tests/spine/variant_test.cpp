#include "platform/variant.h"

#include <gtest/gtest.h>

using namespace com;

TEST(Variant, IntegerFromSixtyFourBitKeepsLowBits) {
    EXPECT_EQ(VariantToInt32(Variant::Int64(0x1'0000'0005LL)), 5);
}
