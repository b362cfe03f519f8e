#include "host/parameter_list.h"

#include <gtest/gtest.h>

using tarsen::TParameterList;

TEST(ParameterList, ReadsEntriesWithTrimmedNamesAndValues) {
    TParameterList list;
    list.SetState("Target=HardDevice| Action = ResetDevice |Index=3");
    ASSERT_EQ(list.Count(), 3u);
    std::string value;
    EXPECT_TRUE(list.GetState_ParameterAsString("action", value));
    EXPECT_EQ(value, "ResetDevice");
}
