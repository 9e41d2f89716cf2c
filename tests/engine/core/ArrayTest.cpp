/*
 * Pins down the exact behaviour of vuz::core::array: capacities after growth, element order, the
 * sorted mark, and when elements and blocks are created and released. Small helpers build an array
 * and turn it back into a vector or string, so a test can compare the whole content at once. Tests
 * on the ArrayLifetime fixture share the static counter Tracked::live, which must match the
 * elements still held and come back to zero by the end of the test. Plain tests use int, u8 or
 * Tagged elements, the last to tell elements with equal keys apart.
 */
#include "core/vuzArray.h"
#include "core/vuzAlloc.h"
#include "HeapUsage.h"
#include "engine/core/ContainerTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using vuz::s32;
using vuz::u32;
using vuz::u8;
using vuz::core::array;
using vuz_test::Tagged;
using vuz_test::Tracked;

namespace {

// Built by repeated push_back, so the capacity follows push growth (three values end at capacity
// 3) and the sorted mark is off, even for a single value. Tests that expect an exact capacity or
// mark rely on both.
template <class T>
array<T> makeArray(std::initializer_list<T> values)
{
    array<T> a;
    for (const T& v : values)
        a.push_back(v);
    return a;
}

// Copies the used elements only, not the spare capacity. An empty array gives a null range of
// length zero, which makes an empty vector.
std::vector<int> values(const array<int>& a)
{
    return std::vector<int>(a.const_pointer(), a.const_pointer() + a.size());
}

std::vector<int> values(const array<Tracked>& a)
{
    std::vector<int> out;
    for (u32 i = 0; i < a.size(); ++i)
        out.push_back(a[i].value());
    return out;
}

// Writes key and tag of each element with a space after it, so {1,'b'}, {1,'a'} becomes "1b 1a ";
// expected strings need the trailing space too.
std::string tags(const array<Tagged>& a)
{
    std::string out;
    for (u32 i = 0; i < a.size(); ++i)
        out += std::to_string(a[i].key) + a[i].tag + " ";
    return out;
}

// The counter is static, so SetUp resets it to keep one failed test from upsetting the next.
// TearDown runs once the test body's locals are gone: a positive count then means a leaked
// element, a negative one a second destruction.
class ArrayLifetime : public ::testing::Test
{
protected:
    void SetUp() override { Tracked::live = 0; }
    void TearDown() override { EXPECT_EQ(Tracked::live, 0) << "elements leaked or destroyed twice"; }
};

TEST(Array, DefaultConstructedHasNoBlockAndIsSorted)
{
    array<int> a;
    EXPECT_EQ(a.const_pointer(), nullptr);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.allocated_size(), 0u);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(a.sorted());
}

TEST(Array, PushBackGrowsToTwiceUsedPlusOneRoundedUpToGranularity)
{
    struct Case
    {
        u32 granularity;
        std::vector<u32> capacities; // after each push
    };
    // A push onto a full array asks for twice the used count plus one. With granularity 4, a push
    // at 4 used asks for 9 and gets 12, and at 12 used asks for 25 and gets 28. Granularity 0
    // gives the same capacities as 1.
    const Case cases[] = {
        {1, {1, 3, 3, 7, 7, 7, 7, 15, 15, 15, 15, 15, 15, 15, 15, 31}},
        {4, {4, 4, 4, 4, 12, 12, 12, 12, 12, 12, 12, 12, 28}},
        {5, {5, 5, 5, 5, 5, 15}},
        {0, {1, 3, 3, 7}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE("granularity " + std::to_string(c.granularity));
        array<int> a;
        a.set_granularity(c.granularity);
        for (u32 i = 0; i < c.capacities.size(); ++i) {
            a.push_back(static_cast<int>(i) * 10);
            EXPECT_EQ(a.allocated_size(), c.capacities[i]) << "after push " << i + 1;
            EXPECT_EQ(a.size(), i + 1);
            EXPECT_FALSE(a.sorted());
        }
        for (u32 i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i], static_cast<int>(i) * 10);
        EXPECT_EQ(a.getLast(), static_cast<int>(a.size() - 1) * 10);
    }
}

// The capacity must come from replaying the growth steps, not from rounding start plus count. With
// granularity 1, start 3 and count 5, pushes grow 3 to 7 and then 7 to 15, so reserve_more(5) must
// give 15 rather than 8.
TEST(Array, ReserveMoreGrowsAsThatManyPushBacksWould)
{
    // From each starting size, room for each count must be the capacity that
    // many push_backs end with, and the elements stay.
    for (u32 granularity : {0u, 1u, 4u, 5u}) {
        for (u32 start = 0; start < 12; ++start) {
            for (u32 count = 0; count < 20; ++count) {
                SCOPED_TRACE(testing::Message() << "granularity " << granularity << ", start " << start
                                                << ", count " << count);
                array<int> pushed;
                array<int> reserved;
                pushed.set_granularity(granularity);
                reserved.set_granularity(granularity);
                for (u32 i = 0; i < start; ++i) {
                    pushed.push_back(static_cast<int>(i));
                    reserved.push_back(static_cast<int>(i));
                }
                // Only the capacity of this array matters from here on, so the filler value is
                // never compared.
                for (u32 i = 0; i < count; ++i)
                    pushed.push_back(-1);
                reserved.reserve_more(count);
                ASSERT_EQ(reserved.allocated_size(), pushed.allocated_size());
                ASSERT_EQ(reserved.size(), start);
                for (u32 i = 0; i < start; ++i)
                    ASSERT_EQ(reserved[i], static_cast<int>(i));
            }
        }
    }
}

TEST_F(ArrayLifetime, PushingAnElementOfTheSameArrayWhileItGrows)
{
    array<Tracked> a;
    a.push_back(Tracked(7));
    std::vector<int> expected = {7};

    // Every push from 1, 3, 7, 15 elements lands on a full array and frees the
    // block the pushed element lives in.
    for (int i = 0; i < 20; ++i) {
        if (i % 2 == 0) {
            a.push_back(a.getLast());
            expected.push_back(expected.back());
        } else {
            a.push_back(a[0]);
            expected.push_back(expected.front());
        }
        a[a.size() - 1] = Tracked(100 + i);
        expected.back() = 100 + i;
    }
    EXPECT_EQ(values(a), expected);
    // One starting element and twenty pushes leave 21: the 7, then 100 to 119. A block replaced
    // without destroying its old elements would leave the count higher.
    EXPECT_EQ(Tracked::live, static_cast<int>(a.size()));
}

TEST_F(ArrayLifetime, InsertAndEraseMoveTheLaterElements)
{
    struct Case
    {
        const char* name;
        std::vector<int> before;
        std::function<void(array<Tracked>&)> op;
        std::vector<int> after;
    };
    // The second argument of erase is a count, not an end index: erase(1, 3) on five elements
    // removes 2, 3 and 4. Arrays of two have capacity 3, so insert shifts in place, while arrays
    // of three are full and need a new block. The own-element cases pass a reference into the
    // array, whose value must survive that move.
    const Case cases[] = {
        {"erase first", {1, 2, 3}, [](array<Tracked>& a) { a.erase(0); }, {2, 3}},
        {"erase middle", {1, 2, 3}, [](array<Tracked>& a) { a.erase(1); }, {1, 3}},
        {"erase last", {1, 2, 3}, [](array<Tracked>& a) { a.erase(2); }, {1, 2}},
        {"erase only", {1}, [](array<Tracked>& a) { a.erase(0); }, {}},
        {"erase a run", {1, 2, 3, 4, 5}, [](array<Tracked>& a) { a.erase(1, 3); }, {1, 5}},
        {"erase a run at the end", {1, 2, 3, 4}, [](array<Tracked>& a) { a.erase(2, 2); }, {1, 2}},
        {"erase nothing", {1, 2}, [](array<Tracked>& a) { a.erase(1, 0); }, {1, 2}},
        {"insert middle", {1, 2}, [](array<Tracked>& a) { a.insert(Tracked(9), 1); }, {1, 9, 2}},
        {"insert front", {1, 2}, [](array<Tracked>& a) { a.insert(Tracked(9), 0); }, {9, 1, 2}},
        {"insert at end", {1, 2}, [](array<Tracked>& a) { a.insert(Tracked(9), 2); }, {1, 2, 9}},
        {"insert into empty", {}, [](array<Tracked>& a) { a.insert(Tracked(9), 0); }, {9}},
        {"push_front", {1, 2, 3}, [](array<Tracked>& a) { a.push_front(Tracked(9)); }, {9, 1, 2, 3}},
        {"insert own element at front", {1, 2, 3}, [](array<Tracked>& a) { a.insert(a[2], 0); }, {3, 1, 2, 3}},
        {"insert own element behind it", {1, 2, 3}, [](array<Tracked>& a) { a.insert(a[0], 2); }, {1, 2, 1, 3}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        array<Tracked> a;
        for (int v : c.before)
            a.push_back(Tracked(v));
        c.op(a);
        EXPECT_EQ(values(a), c.after);
        // The vector comparison sees only slots below size(); this count also catches an element
        // left alive behind the end after an erase.
        EXPECT_EQ(Tracked::live, static_cast<int>(a.size()));
    }
}

// Unlike push_back, insert asks for just one slot more: 3 becomes 4 and then 5, where a push would
// go to 7. With granularity 4 the fifth insert asks for 5 and gets 8, where a push would get 12.
TEST(Array, InsertGrowsAFullArrayByOneSlotRoundedToGranularity)
{
    array<int> a = makeArray({1, 2, 3});
    ASSERT_EQ(a.allocated_size(), 3u);
    a.insert(0, 0);
    EXPECT_EQ(a.allocated_size(), 4u);
    a.insert(0, 0);
    EXPECT_EQ(a.allocated_size(), 5u);

    array<int> g;
    g.set_granularity(4);
    for (int i = 0; i < 4; ++i)
        g.insert(i, 0);
    EXPECT_EQ(g.allocated_size(), 4u);
    g.insert(4, 0);
    EXPECT_EQ(g.allocated_size(), 8u);
    EXPECT_EQ(values(g), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST(Array, InsertClearsTheSortedMarkAndEraseKeepsIt)
{
    array<int> a = makeArray({3, 1, 2});
    a.sort();
    // Removing an element cannot break the order of the rest, so the mark may stay. The insert
    // below makes {2, 0, 3}, which is out of order.
    a.erase(0);
    EXPECT_TRUE(a.sorted());
    a.insert(0, 1);
    EXPECT_FALSE(a.sorted());
}

TEST_F(ArrayLifetime, ReallocateRoundsUpAndKeepsTheFirstElements)
{
    array<Tracked> a;
    a.set_granularity(4);
    a.reallocate(5);
    EXPECT_EQ(a.allocated_size(), 8u);
    for (int i = 0; i < 6; ++i)
        a.push_back(Tracked(i));

    // 6 rounds to the capacity it already has: the block stays.
    const Tracked* block = a.const_pointer();
    a.reallocate(6);
    EXPECT_EQ(a.const_pointer(), block);

    // The request is rounded before anything is cut: 3 becomes 4, so four elements survive, not
    // three.
    a.reallocate(3);
    EXPECT_EQ(a.allocated_size(), 4u);
    EXPECT_EQ(values(a), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Tracked::live, 4);

    // With granularity 1 the request of 2 is taken exactly, and the two elements that no longer
    // fit must be destroyed.
    a.set_granularity(1);
    a.reallocate(2);
    EXPECT_EQ(a.allocated_size(), 2u);
    EXPECT_EQ(values(a), (std::vector<int>{0, 1}));
    EXPECT_EQ(Tracked::live, 2);

    // Zero releases the block altogether rather than keeping a smallest one.
    a.reallocate(0);
    EXPECT_EQ(a.const_pointer(), nullptr);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(Tracked::live, 0);
}

TEST(Array, SetUsedGrowsWithZeroBytesAndShrinksWithoutReleasing)
{
    array<int> a;
    // Growth through set_used takes what is asked, rounded to the granularity, without the
    // doubling of push_back: 5 gives 5 here, and 8 with granularity 4 below.
    a.set_used(5);
    EXPECT_EQ(a.size(), 5u);
    EXPECT_EQ(a.allocated_size(), 5u);
    EXPECT_EQ(values(a), (std::vector<int>(5, 0)));

    for (u32 i = 0; i < 5; ++i)
        a[i] = static_cast<int>(i) + 1;
    a.set_used(2);
    EXPECT_EQ(a.allocated_size(), 5u);
    EXPECT_EQ(values(a), (std::vector<int>{1, 2}));

    // Within the block a plain type gets its old bytes back.
    a.set_used(4);
    EXPECT_EQ(values(a), (std::vector<int>{1, 2, 3, 4}));

    array<int> g;
    g.set_granularity(4);
    g.set_used(5);
    EXPECT_EQ(g.allocated_size(), 8u);
}

// For a class type, growing must construct and shrinking must destroy, unlike the plain ints
// above, which just reappear. The slot regained by set_used(2) reads 0 because it holds a newly
// made object, and the count rises from 1 to 2 with it.
TEST_F(ArrayLifetime, SetUsedKeepsEveryLiveSlotAnObject)
{
    array<Tracked> a;
    a.push_back(Tracked(4));
    a.set_used(3);
    EXPECT_EQ(values(a), (std::vector<int>{4, 0, 0}));
    EXPECT_EQ(Tracked::live, 3);

    a.set_used(1);
    EXPECT_EQ(Tracked::live, 1);
    a.set_used(2);
    EXPECT_EQ(values(a), (std::vector<int>{4, 0}));
    EXPECT_EQ(Tracked::live, 2);
}

TEST_F(ArrayLifetime, ClearDestroysAndReleasesEvenWithoutOwnership)
{
    array<Tracked> t;
    // Without ownership the destructor leaves elements and block alone, so an explicit clear is
    // what has to release them here.
    t.set_free_when_destroyed(false);
    t.push_back(Tracked(1));
    t.push_back(Tracked(2));
    t.clear();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(t.const_pointer(), nullptr);
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.allocated_size(), 0u);
    EXPECT_TRUE(t.sorted());

    // The block itself must go back to the allocator.
    const u32 bytes = 64 * 1024;
    array<u8> a;
    a.set_free_when_destroyed(false);
    a.reallocate(bytes);
    const long long held = test::heapBytesInUse();
    a.clear();
    // Measured while the array is still in scope, so the drop of at least 65536 bytes comes from
    // clear and not from the destructor.
    EXPECT_GE(held - test::heapBytesInUse(), bytes);
}

TEST_F(ArrayLifetime, DestructionLeavesABlockItDoesNotOwn)
{
    Tracked* block = nullptr;
    {
        array<Tracked> a;
        a.push_back(Tracked(5));
        a.push_back(Tracked(6));
        // The pointer is taken after the last push, since a growing push would move the elements
        // to another block.
        a.set_free_when_destroyed(false);
        block = a.pointer();
    }
    EXPECT_EQ(Tracked::live, 2);
    EXPECT_EQ(block[0].value(), 5);
    EXPECT_EQ(block[1].value(), 6);

    // The block came from the engine allocator; its new owner gives it back.
    block[0].~Tracked();
    block[1].~Tracked();
    VuzFree(block);
}

TEST_F(ArrayLifetime, CopyGetsItsOwnBlockWithCapacityFlagsAndGranularity)
{
    array<Tracked> source;
    source.set_granularity(4);
    for (int i = 0; i < 5; ++i)
        source.push_back(Tracked(i));
    ASSERT_EQ(source.allocated_size(), 12u);

    array<Tracked> copy(source);
    EXPECT_NE(copy.const_pointer(), source.const_pointer());
    // The copy takes the capacity of 12 as it is; five elements rounded to the granularity would
    // need only 8.
    EXPECT_EQ(copy.allocated_size(), 12u);
    EXPECT_EQ(values(copy), values(source));
    EXPECT_FALSE(copy.sorted());
    EXPECT_EQ(copy.get_granularity(), 4u);
    EXPECT_EQ(Tracked::live, 10);

    copy[0] = Tracked(42);
    EXPECT_EQ(source[0].value(), 0);

    // Copying an array without a block must not allocate one, and the sorted mark of the empty
    // source comes along.
    array<Tracked> sortedSource;
    array<Tracked> sortedCopy(sortedSource);
    EXPECT_EQ(sortedCopy.const_pointer(), nullptr);
    EXPECT_TRUE(sortedCopy.sorted());
}

TEST_F(ArrayLifetime, AssignmentReplacesTheTargetAndSelfAssignmentChangesNothing)
{
    array<Tracked> target;
    for (int i = 0; i < 3; ++i)
        target.push_back(Tracked(i));
    array<Tracked> source;
    source.push_back(Tracked(8));
    source.push_back(Tracked(9));
    source.sort();

    target = source;
    EXPECT_EQ(values(target), (std::vector<int>{8, 9}));
    EXPECT_EQ(target.allocated_size(), source.allocated_size());
    EXPECT_TRUE(target.sorted());
    // Two elements in each array: the three that target held before were destroyed by the
    // assignment.
    EXPECT_EQ(Tracked::live, 4);

    const Tracked* block = target.const_pointer();
    const u32 capacity = target.allocated_size();
    // The reference names the same object, so this is self-assignment. An assignment that released
    // the target first would lose the elements it is about to copy.
    array<Tracked>& alias = target;
    target = alias;
    EXPECT_EQ(target.const_pointer(), block);
    EXPECT_EQ(target.allocated_size(), capacity);
    EXPECT_EQ(values(target), (std::vector<int>{8, 9}));
    EXPECT_EQ(Tracked::live, 4);

    array<Tracked> empty;
    target = empty;
    EXPECT_EQ(target.const_pointer(), nullptr);
    // Only the two elements of source are left; assigning an empty array destroyed those of target
    // and dropped its block.
    EXPECT_EQ(Tracked::live, 2);
}

TEST(Array, SortMarksSortedAndPushBackMakesTheNextSearchSortAgain)
{
    array<int> a = makeArray({3, 1, 2});
    a.sort();
    EXPECT_EQ(values(a), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(a.sorted());

    a.push_back(0);
    EXPECT_FALSE(a.sorted());
    // The pushed 0 sits at index 3 until the search sorts the array, so the index returned belongs
    // to the new order. A search may thus move elements and make earlier indices stale.
    EXPECT_EQ(a.binary_search(0), 0);
    EXPECT_EQ(values(a), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(a.sorted());
}

TEST(Array, SortTrustsTheSortedMarkAndSkipsSingleElements)
{
    array<int> a = makeArray({3, 1, 2});
    // The mark is taken at its word: sort returns without looking at the elements, so setting it
    // on unsorted data leaves them unsorted.
    a.set_sorted(true);
    a.sort();
    EXPECT_EQ(values(a), (std::vector<int>{3, 1, 2}));

    array<int> one = makeArray({5});
    one.sort();
    // With one element sort returns early and does not set the mark, although the content is
    // trivially in order.
    EXPECT_FALSE(one.sorted());
}

TEST(Array, SortIsTheUnstableHeapSort)
{
    struct Case
    {
        std::vector<Tagged> input;
        const char* expected;
    };
    // The order of equal keys is fixed here, so another correct sort could fail. In the second
    // case the heap root 2a goes to the end first, then 2b in front of it, leaving 1x: "1x 2b 2a
    // ". A stable sort would put 2a before 2b.
    const Case cases[] = {
        {{{1, 'a'}, {1, 'b'}}, "1b 1a "},
        {{{2, 'a'}, {1, 'x'}, {2, 'b'}}, "1x 2b 2a "},
        {{{1, 'a'}, {1, 'b'}, {1, 'c'}}, "1b 1c 1a "},
    };
    for (const Case& c : cases) {
        array<Tagged> a;
        for (const Tagged& t : c.input)
            a.push_back(t);
        a.sort();
        EXPECT_EQ(tags(a), c.expected);
    }
}

TEST(Array, SortOrdersAnyInput)
{
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced. Range 3
    // draws from 0 to 3 and gives many duplicates, range 1000 few; the sizes include values on
    // both sides of 8 and 16.
    std::mt19937 rng(1234);
    for (u32 n : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u, 31u, 64u, 1000u}) {
        for (int range : {3, 1000}) {
            array<int> a;
            std::vector<int> expected;
            std::uniform_int_distribution<int> dist(0, range);
            for (u32 i = 0; i < n; ++i) {
                int v = dist(rng);
                a.push_back(v);
                expected.push_back(v);
            }
            std::sort(expected.begin(), expected.end());
            a.sort();
            EXPECT_EQ(values(a), expected) << "n=" << n << " range=" << range;
        }
    }
}

TEST(Array, BinarySearchHalvesAndReturnsMinusOneOnAMiss)
{
    array<int> empty;
    EXPECT_EQ(empty.binary_search(5), -1);

    array<int> one = makeArray({5});
    EXPECT_EQ(one.binary_search(5), 0);
    EXPECT_EQ(one.binary_search(4), -1);
    EXPECT_EQ(one.binary_search(6), -1);

    array<int> odd;
    for (int v : {90, 10, 70, 30, 50, 20, 80, 40, 60})
        odd.push_back(v);
    // After the first search has sorted the nine values, 10 to 90 stand at indices 0 to 8. The
    // misses 15 to 85 fall between two elements, 95 lies past the last, and 5 below lies before
    // the first.
    for (s32 i = 0; i < 9; ++i) {
        EXPECT_EQ(odd.binary_search((i + 1) * 10), i);
        EXPECT_EQ(odd.binary_search((i + 1) * 10 + 5), -1);
    }
    EXPECT_EQ(odd.binary_search(5), -1);

    // The first probe already lands on an equal element.
    array<int> same = makeArray({1, 1, 1, 1, 1});
    // With five elements the middle index is (0 + 4) / 2 = 2, so the result is not the first of a
    // run of equal elements.
    EXPECT_EQ(same.binary_search(1), 2);
}

TEST(Array, LinearSearchMatchesByEqualityWithoutSorting)
{
    array<Tagged> a;
    a.push_back({4, 'a'});
    a.push_back({7, 'b'});
    a.push_back({4, 'c'});
    // Key and tag must both match: index 0 has key 4 as well but tag 'a', so the search goes on to
    // 2. For the same reason {7, 'x'} finds nothing.
    EXPECT_EQ(a.linear_search({4, 'c'}), 2);
    EXPECT_EQ(a.linear_search({4, 'a'}), 0);
    EXPECT_EQ(a.linear_search({7, 'x'}), -1);
    EXPECT_FALSE(a.sorted());
    EXPECT_EQ(tags(a), "4a 7b 4c ");
}

TEST(Array, OutOfRangeInsertAppendsAndOutOfRangeEraseRemovesNothing)
{
    vuz::core::array<int> a;
    for (int v : {1, 2, 3})
        a.push_back(v);
    // Index 17 is past the end, so 9 is appended, giving {1, 2, 3, 9}. Index 4 then equals the
    // size and erases nothing, and erase(2, 100) is cut to the two elements from index 2 on,
    // leaving {1, 2}.
    a.insert(9, 17);
    a.erase(4);
    a.erase(2, 100);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
    // The largest u32 count must be cut to the remaining elements as well, which empties the
    // array.
    a.erase(0, 0xFFFFFFFFu);
    EXPECT_TRUE(a.empty());
}

} // namespace
