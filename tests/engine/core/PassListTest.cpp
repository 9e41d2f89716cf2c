#include "core/vuzSortedArray.h"
#include "core/vuzUnsortedArray.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;

namespace {

// Ordered by key; the tag tells entries with equal keys apart.
struct Keyed
{
    s32 Key;
    s32 Tag;
    bool operator<(const Keyed& added) const { return Key < added.Key; }
};

std::vector<s32> tags(const core::sortedarray<Keyed>& list)
{
    std::vector<s32> out;
    for (s32 i = 0; i < list.size(); ++i)
        out.push_back(list[i].Tag);
    return out;
}

} // namespace

TEST(SortedPassList, NewEntriesGoBeforeTheirEqualsAndFullListsDropThem)
{
    core::sortedarray<Keyed> list(4);
    EXPECT_TRUE(list.push_back(Keyed{5, 1}));
    EXPECT_TRUE(list.push_back(Keyed{2, 2}));
    EXPECT_TRUE(list.push_back(Keyed{5, 3}));
    EXPECT_TRUE(list.push_back(Keyed{9, 4}));
    EXPECT_FALSE(list.push_back(Keyed{1, 5})) << "a full list takes nothing more";

    EXPECT_EQ(tags(list), (std::vector<s32>{2, 3, 1, 4}));
    EXPECT_EQ(list.getLast().Tag, 4);
    EXPECT_EQ(list[7].Tag, 4) << "positions past the end read the last entry";
    // Walking backwards after a forward walk starts again from the front.
    EXPECT_EQ(list[1].Tag, 3);
    EXPECT_EQ(list[0].Tag, 2);
}

TEST(SortedPassList, EntriesAddedAfterACutKeepTheKeptOnes)
{
    core::sortedarray<Keyed> list(4);
    // Arrival order puts the two nearest in the last slots.
    list.push_back(Keyed{30, 1});
    list.push_back(Keyed{40, 2});
    list.push_back(Keyed{10, 3});
    list.push_back(Keyed{20, 4});
    list.cut(2);
    ASSERT_EQ(tags(list), (std::vector<s32>{3, 4}));
    EXPECT_EQ(list.getLast().Tag, 4);

    // The next entry must land in a free slot, not on a kept entry.
    list.push_back(Keyed{15, 5});
    list.push_back(Keyed{50, 6});
    EXPECT_EQ(tags(list), (std::vector<s32>{3, 5, 4, 6}));

    list.cut(0);
    EXPECT_EQ(list.size(), 0);
    list.push_back(Keyed{1, 7});
    EXPECT_EQ(tags(list), (std::vector<s32>{7}));
}

TEST(UnsortedPassList, KeepsArrivalOrderUpToItsCapacity)
{
    core::unsortedarray<s32> list(2);
    EXPECT_TRUE(list.push_back(4));
    EXPECT_TRUE(list.push_back(8));
    EXPECT_FALSE(list.push_back(15));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], 4);
    EXPECT_EQ(list[1], 8);
    EXPECT_EQ(list[5], 8) << "positions past the capacity read the last slot";
    list.clear();
    EXPECT_EQ(list.size(), 0);
}
