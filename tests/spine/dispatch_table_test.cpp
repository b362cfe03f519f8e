// The dispatch table's lookup: every declared member is found whatever the spread of identifiers
// (runs of neighbours, far-apart ones, sizes that fill the index), and an identifier it does not
// declare falls through to the next layer.
#include "platform/dispatch_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace com;

namespace {

struct Numbers {
    int32_t last = -1;
    int32_t Seven() { return 7; }
};

// A table of `count` members from `first` on, `step` apart, each answering through the same function.
std::vector<DISPID> Identifiers(DISPID first, DISPID step, int count) {
    std::vector<DISPID> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(first + i * step);
    return ids;
}

TEST(DispatchTable, EveryDeclaredMemberIsFoundAndNoOther) {
    struct Case {
        DISPID first, step;
        int count;
    } cases[] = {{0x7AE53, 1, 1},  {0x7AE53, 1, 2},     {0x7AE53, 1, 3}, {0x7AE53, 1, 64},
                 {0x7AE53, 1, 65}, {0x100, 0x1000, 40}, {-50, 7, 33},    {0x7C288, 0x40, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.first << " step " << c.step << " count " << std::dec << c.count);
        const std::vector<DISPID> ids = Identifiers(c.first, c.step, c.count);
        std::vector<DispatchTable<Numbers>::Entry> entries;
        for (DISPID id : ids)
            entries.push_back({id, Member<&Numbers::Seven>});
        // Tables live as long as the process, as the members' tables do.
        // Held through a pointer the compiler cannot drop, so the leak checker sees them reachable.
        static auto* kept = new std::vector<std::unique_ptr<DispatchTable<Numbers>>>();
        const DispatchTable<Numbers>& table =
            *kept->emplace_back(std::make_unique<DispatchTable<Numbers>>(entries));
        EXPECT_EQ(table.ids(), ids);
        Numbers self;
        for (DISPID id : ids) {
            Variant result;
            DISPPARAMS none{nullptr, nullptr, 0, 0};
            const auto answer = table.Invoke(self, id, &none, &result, nullptr, nullptr);
            ASSERT_TRUE(answer.has_value()) << std::hex << id;
            EXPECT_EQ(*answer, S_OK);
            EXPECT_EQ(VariantToInt32(result), 7);
        }
        for (DISPID missing :
             {c.first - 1, ids.back() + 1, c.first + c.step / 2 + (c.step == 1 ? c.count : 0)})
            EXPECT_FALSE(table.contains(missing)) << std::hex << missing;
    }
}

} // namespace
