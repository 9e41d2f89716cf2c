/*
 * Checks the doubly linked list by comparing its contents with plain vectors after each kind of
 * change. The small helpers build a list, read it in both directions and find a position by index;
 * the tests then push, erase, insert, copy and assign. Reading both ways matters because each
 * change has to keep the links, the two ends and the size in step. Element lifetime is checked
 * separately with a type that counts its live objects.
 */
#include "core/vuzList.h"
#include "engine/core/ContainerTestTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using vuz::u32;
using vuz::core::list;
using vuz_test::Tracked;

namespace {

using IntList = list<int>;

// Builds through push_back, so a fault there shows up in the other tests as well.
IntList makeList(std::initializer_list<int> values)
{
    IntList l;
    for (int v : values)
        l.push_back(v);
    return l;
}

std::vector<int> forward(const IntList& l)
{
    std::vector<int> out;
    for (IntList::ConstIterator it = l.begin(); it != l.end(); ++it)
        out.push_back(*it);
    return out;
}

// Walks the previous pointers, so a broken back link shows even when the
// forward walk looks right.
std::vector<int> backward(const IntList& l)
{
    std::vector<int> out;
    // Stepping back from the first node must arrive at end(), or this loop would not stop.
    // Inserting at the front restores forward order, so both walks can be compared with the same
    // vector.
    for (IntList::ConstIterator it = l.getLast(); it != l.end(); --it)
        out.insert(out.begin(), *it);
    return out;
}

void expectContents(const IntList& l, const std::vector<int>& expected)
{
    EXPECT_EQ(forward(l), expected);
    EXPECT_EQ(backward(l), expected);
    EXPECT_EQ(l.size(), expected.size());
    EXPECT_EQ(l.empty(), expected.empty());
}

IntList::Iterator at(IntList& l, int index)
{
    // The index is not checked: it must not exceed the size, and an index equal to the size gives
    // end().
    IntList::Iterator it = l.begin();
    for (int i = 0; i < index; ++i)
        ++it;
    return it;
}

} // namespace

TEST(List, PushBackAndPushFrontKeepTheirOrder)
{
    IntList l;
    expectContents(l, {});
    EXPECT_TRUE(l.begin() == l.end());

    l.push_back(1);
    l.push_back(2);
    l.push_back(3);
    expectContents(l, {1, 2, 3});
    EXPECT_EQ(*l.begin(), 1);
    EXPECT_EQ(*l.getLast(), 3);

    l.push_front(0);
    l.push_front(-1);
    expectContents(l, {-1, 0, 1, 2, 3});

    IntList front;
    // The first node of an empty list has to become both its first and its last node, whichever
    // end it is pushed on.
    front.push_front(5);
    expectContents(front, {5});
    EXPECT_TRUE(front.begin() == front.getLast());
}

TEST(List, EraseRelinksTheNeighboursAndReturnsTheNextPosition)
{
    struct Case
    {
        int index;
        std::vector<int> after;
        int next; // value at the returned position, or 0 for end()
    };
    const Case cases[] = {
        {0, {2, 3}, 2},
        {1, {1, 3}, 3},
        {2, {1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("erase index " + std::to_string(c.index));
        // Each case needs a fresh list, since erasing changes it. The stored values start at 1,
        // which leaves 0 free to stand for end().
        IntList l = makeList({1, 2, 3});
        IntList::Iterator next = l.erase(at(l, c.index));
        expectContents(l, c.after);
        if (c.next == 0)
            EXPECT_TRUE(next == l.end());
        else
            EXPECT_EQ(*next, c.next);
    }
}

TEST(List, ErasingTheOnlyNodeLeavesAnEmptyListThatStillWorks)
{
    IntList l = makeList({7});
    IntList::Iterator next = l.erase(l.begin());
    EXPECT_TRUE(next == l.end());
    EXPECT_TRUE(l.begin() == l.end());
    EXPECT_TRUE(l.getLast() == l.end());
    expectContents(l, {});

    // Pushing again shows that the erase cleared both ends; a stale last node would be linked to
    // here.
    l.push_back(8);
    expectContents(l, {8});
}

TEST(List, EraseWhileIterating)
{
    IntList l = makeList({1, 2, 3, 4, 5, 6});
    for (IntList::Iterator it = l.begin(); it != l.end();) {
        // The erased node is gone, so the loop continues from the returned position and steps
        // forward only when it kept the element.
        if (*it % 2 == 0)
            it = l.erase(it);
        else
            ++it;
    }
    expectContents(l, {1, 3, 5});

    // Erasing at end() removes nothing and returns end().
    EXPECT_TRUE(l.erase(l.end()) == l.end());
    expectContents(l, {1, 3, 5});
}

TEST(List, InsertAfterAndBefore)
{
    struct Case
    {
        const char* name;
        std::function<void(IntList&)> op;
        std::vector<int> after;
    };
    // At end() the two inserts go to opposite ends: inserting after it puts the value first,
    // inserting before it puts the value last.
    const Case cases[] = {
        {"after first", [](IntList& l) { l.insert_after(at(l, 0), 9); }, {1, 9, 2, 3}},
        {"after middle", [](IntList& l) { l.insert_after(at(l, 1), 9); }, {1, 2, 9, 3}},
        {"after last", [](IntList& l) { l.insert_after(l.getLast(), 9); }, {1, 2, 3, 9}},
        {"after end", [](IntList& l) { l.insert_after(l.end(), 9); }, {9, 1, 2, 3}},
        {"before first", [](IntList& l) { l.insert_before(l.begin(), 9); }, {9, 1, 2, 3}},
        {"before middle", [](IntList& l) { l.insert_before(at(l, 1), 9); }, {1, 9, 2, 3}},
        {"before last", [](IntList& l) { l.insert_before(l.getLast(), 9); }, {1, 2, 9, 3}},
        {"before end", [](IntList& l) { l.insert_before(l.end(), 9); }, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntList l = makeList({1, 2, 3});
        c.op(l);
        expectContents(l, c.after);
    }

    IntList empty;
    empty.insert_after(empty.end(), 1);
    empty.insert_before(empty.end(), 2);
    expectContents(empty, {1, 2});
}

TEST(List, CopiesAreIndependentAndSelfAssignmentChangesNothing)
{
    // The counter is static and shared by all tests that use the type, so it starts from a known
    // value.
    Tracked::live = 0;
    {
        list<Tracked> source;
        for (int i = 1; i <= 3; ++i)
            source.push_back(Tracked(i));

        list<Tracked> copy(source);
        *copy.begin() = Tracked(10);
        EXPECT_EQ(source.begin()->value(), 1);
        EXPECT_EQ(copy.size(), 3u);
        // Three elements in each of two lists; the temporaries are already destroyed.
        EXPECT_EQ(Tracked::live, 6);

        list<Tracked> target;
        target.push_back(Tracked(99));
        target = source;
        EXPECT_EQ(target.size(), 3u);
        EXPECT_EQ(target.getLast()->value(), 3);
        // The assignment must destroy the old element 99: 6 + 1 - 1 + 3 = 9.
        EXPECT_EQ(Tracked::live, 9);

        list<Tracked>& alias = target;
        // An assignment that cleared the target before copying would empty its own source here.
        target = alias;
        EXPECT_EQ(target.size(), 3u);
        int expected = 1;
        for (list<Tracked>::Iterator it = target.begin(); it != target.end(); ++it)
            EXPECT_EQ(it->value(), expected++);
        EXPECT_EQ(Tracked::live, 9);

        target.clear();
        EXPECT_TRUE(target.empty());
        EXPECT_TRUE(target.begin() == target.end());
        EXPECT_EQ(Tracked::live, 6);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(List, IteratorsConvertToConstIteratorsAndCompareAcross)
{
    IntList l = makeList({1, 2});
    IntList::Iterator it = l.begin();
    // The conversion makes a separate position: advancing the constant iterator below leaves the
    // original on the first node.
    IntList::ConstIterator cit = it;
    EXPECT_TRUE(cit == it);
    EXPECT_TRUE(it == cit);
    ++cit;
    EXPECT_TRUE(it != cit);
    EXPECT_EQ(*cit, 2);

    *it = 5;
    EXPECT_EQ(forward(l), (std::vector<int>{5, 2}));
}
