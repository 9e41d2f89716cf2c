/*
 * Drives the project's ordered map through inserts, lookups, removals, iteration and copying, and
 * inspects the red-black tree underneath. A recursive checker walks the nodes through their
 * accessors and gathers the broken rules it meets into one message, while a prefix-form printer
 * pins exact shapes for small key sets. The random tests apply the same operations to a std::map
 * and compare return values and final contents in key order. Fixed seeds keep those sequences
 * repeatable.
 */
#include "core/vuzMap.h"
#include "engine/core/ContainerTestTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using vuz::u32;
using vuz::core::map;
using vuz_test::Tracked;

namespace {

using IntMap = map<int, int>;

// Checks one sub-tree: parent links, key bounds, no red node with a red
// child, equal black heights. Returns the black height (-1 on failure), and
// counts the nodes.
template <class M>
int checkSubtree(const typename M::Node* n, const typename M::Node* parent, const int* low, const int* high,
                 u32& count, std::string& error)
{
    // A missing child counts as one black level, so a red leaf returns 1 and a black leaf 2. An
    // empty tree is therefore valid too.
    if (!n)
        return 1;
    ++count;
    if (n->getParent() != parent)
        error += "wrong parent link at " + std::to_string(n->getKey()) + "; ";
    // A null bound means no limit on that side. Both comparisons are strict, so a duplicate key is
    // reported as well as a misplaced one.
    if ((low && !(*low < n->getKey())) || (high && !(n->getKey() < *high)))
        error += "key out of order: " + std::to_string(n->getKey()) + "; ";
    if (n->isRed() && ((n->getLeftChild() && n->getLeftChild()->isRed()) ||
                       (n->getRightChild() && n->getRightChild()->isRed())))
        error += "red node with a red child: " + std::to_string(n->getKey()) + "; ";

    const int key = n->getKey();
    // The local key becomes the upper bound on the left and the lower bound on the right; its
    // address stays valid because the recursion ends before this call returns. The other bound is
    // inherited, so a key is tested against ancestors further up and not merely its parent.
    int left = checkSubtree<M>(n->getLeftChild(), n, low, &key, count, error);
    int right = checkSubtree<M>(n->getRightChild(), n, &key, high, count, error);
    // Both sides have been walked by now, so the count covers them even on failure. Passing -1 up
    // without new text makes the message name the lowest uneven node instead of repeating for its
    // ancestors.
    if (left < 0 || right < 0)
        return -1;
    if (left != right) {
        error += "unequal black heights below " + std::to_string(key) + "; ";
        return -1;
    }
    // For 6B(5R,7R) both sides give 1 and the black node adds one, so the result is 2.
    return left + (n->isRed() ? 0 : 1);
}

template <class M>
::testing::AssertionResult isValidRedBlackTree(const M& m)
{
    std::string error;
    u32 count = 0;
    const typename M::Node* root = m.getRoot();
    if (root && root->isRed())
        error += "red root; ";
    if (root && root->getParent())
        error += "root has a parent; ";
    // The returned height can be ignored, because a failure has also written to error.
    checkSubtree<M>(root, nullptr, nullptr, nullptr, count, error);
    if (count != m.size())
        error += "size " + std::to_string(m.size()) + " but " + std::to_string(count) + " nodes; ";
    if (m.empty() != (root == nullptr))
        error += "empty() disagrees with the root; ";
    if (!error.empty())
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

// Key, colour and children in prefix form: "2B(1B,4R(...))", "-" for none.
std::string shape(const IntMap::Node* n)
{
    if (!n)
        return "-";
    std::string s = std::to_string(n->getKey()) + (n->isRed() ? "R" : "B");
    // A node with one child prints "-" for the other, so a left child can be told from a right
    // one.
    if (n->getLeftChild() || n->getRightChild())
        s += "(" + shape(n->getLeftChild()) + "," + shape(n->getRightChild()) + ")";
    return s;
}

std::vector<std::pair<int, int>> entries(const IntMap& m)
{
    std::vector<std::pair<int, int>> out;
    for (const IntMap::Node& n : m)
        out.emplace_back(n.getKey(), n.getValue());
    return out;
}

// Yields the same pair type as the overload above, so a single comparison covers keys, values and
// order.
std::vector<std::pair<int, int>> entries(const std::map<int, int>& m)
{
    return std::vector<std::pair<int, int>>(m.begin(), m.end());
}

} // namespace

TEST(Map, AscendingKeysGiveTheRebalancedTree)
{
    IntMap m;
    for (int k = 1; k <= 7; ++k) {
        m[k] = k * 100;
        ASSERT_TRUE(isValidRedBlackTree(m)) << "after key " << k;
    }
    EXPECT_EQ(m.size(), 7u);
    // Key 3 rotates 2 to the root, key 5 lifts 4 over 3 and 5, key 6 only recolours and turns 4
    // red, and key 7 lifts 6 over 5 and 7.
    EXPECT_EQ(shape(m.getRoot()), "2B(1B,4R(3B,6B(5R,7R)))");

    m[3] = 333;
    EXPECT_EQ(m.size(), 7u);
    EXPECT_EQ(static_cast<int>(m[3]), 333);
    EXPECT_EQ(shape(m.getRoot()), "2B(1B,4R(3B,6B(5R,7R)))");
}

TEST(Map, DescendingKeysMirrorTheAscendingTree)
{
    IntMap m;
    for (int k = 7; k >= 1; --k)
        m[k] = k;
    EXPECT_TRUE(isValidRedBlackTree(m));
    // Replacing each key k by 8 - k and swapping left with right turns the ascending shape into
    // this one: the root 2 becomes 6.
    EXPECT_EQ(shape(m.getRoot()), "6B(4R(2B(1R,3R),5B),7B)");
}

TEST(Map, InsertRefusesAPresentKeyAndKeepsItsValue)
{
    IntMap m;
    EXPECT_TRUE(m.insert(1, 10));
    // A refused insert must leave the stored value alone, unlike assignment through operator[],
    // which overwrites it.
    EXPECT_FALSE(m.insert(1, 20));
    EXPECT_EQ(m.find(1)->getValue(), 10);
    EXPECT_EQ(m.size(), 1u);
    EXPECT_FALSE(m.getRoot()->isRed());
}

TEST(Map, FindAndReadingAnAbsentKey)
{
    IntMap m;
    EXPECT_EQ(m.find(3), nullptr);

    m[5] = 50;
    m[2] = 20;
    ASSERT_NE(m.find(2), nullptr);
    EXPECT_EQ(m.find(2)->getKey(), 2);
    EXPECT_EQ(m.find(2)->getValue(), 20);
    EXPECT_EQ(m.find(3), nullptr);

    // Reading yields a default value and inserts nothing.
    int absent = m[3];
    EXPECT_EQ(absent, 0);
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.find(3), nullptr);

    map<int, std::string> names;
    EXPECT_EQ(static_cast<std::string>(names[1]), "");

    m.find(5)->setValue(55);
    EXPECT_EQ(static_cast<int>(m[5]), 55);

    // Both sides are access objects here, so the assignment has to copy the value across and
    // insert key 7. The keys are then 2, 5 and 7.
    m[7] = m[5];
    EXPECT_EQ(static_cast<int>(m[7]), 55);
    EXPECT_EQ(m.size(), 3u);
}

TEST(Map, PointerKeysMatchByAddress)
{
    // Two arrays are needed because equal string literals may share one address, which would make
    // both keys the same.
    char first[] = "click";
    char second[] = "click";
    map<const char*, int> m;
    m[first] = 1;
    m[second] = 2;
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.find(first)->getValue(), 1);
    EXPECT_EQ(m.find(second)->getValue(), 2);
}

TEST(Map, RandomInsertsKeepTheInvariants)
{
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> dist(-5000, 5000);
    IntMap m;
    std::map<int, int> reference;

    for (int i = 0; i < 4000; ++i) {
        int key = dist(rng);
        // Whether std::map found the key new is the expected answer of insert. When a draw repeats
        // a key, both containers keep the first value.
        const bool fresh = reference.emplace(key, i).second;
        EXPECT_EQ(m.insert(key, i), fresh);
        if (i % 97 == 0) {
            ASSERT_TRUE(isValidRedBlackTree(m)) << "after " << i + 1 << " inserts";
        }
    }
    ASSERT_TRUE(isValidRedBlackTree(m));
    EXPECT_EQ(m.size(), reference.size());
    EXPECT_EQ(entries(m), entries(reference));
    for (const auto& kv : reference) {
        const IntMap::Node* n = m.find(kv.first);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getValue(), kv.second);
    }
}

TEST(Map, RandomRemovalsKeepTheInvariants)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> dist(0, 3000);
    IntMap m;
    std::map<int, int> reference;
    for (int i = 0; i < 3000; ++i) {
        int key = dist(rng);
        // Assignment overwrites, so a repeated key ends up with its latest value in both
        // containers.
        m[key] = i;
        reference[key] = i;
    }

    for (int i = 0; i < 4000; ++i) {
        int key = dist(rng);
        const bool present = reference.erase(key) == 1;
        EXPECT_EQ(m.remove(key), present);
        if (i % 89 == 0) {
            ASSERT_TRUE(isValidRedBlackTree(m)) << "after " << i + 1 << " removals";
        }
        // Refill now and then so that removals hit trees of every shape.
        if (i % 3 == 0) {
            int refill = dist(rng);
            m[refill] = -i;
            reference[refill] = -i;
        }
    }
    ASSERT_TRUE(isValidRedBlackTree(m));
    EXPECT_EQ(entries(m), entries(reference));

    // The loop ends when delRoot returns false, which must not happen before the tree is empty.
    while (m.delRoot()) {
        ASSERT_TRUE(isValidRedBlackTree(m));
    }
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.size(), 0u);
    EXPECT_FALSE(m.remove(1));
}

TEST(Map, IterationIsInKeyOrderAndSurvivesRemovingTheVisitedNode)
{
    IntMap m;
    for (int k : {5, 1, 9, 3, 7, 2, 8, 4, 6})
        m[k] = k * k;

    std::vector<int> keys;
    for (IntMap::Iterator it = m.begin(); it != m.end(); ++it)
        keys.push_back(it->getKey());
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    for (IntMap::Iterator it = m.begin(); it != m.end();) {
        const int key = it->getKey();
        // Step off the node before it is removed. The iterator then rests on the successor, so
        // remove has to leave that node in place rather than move its contents into another one.
        ++it;
        if (key % 3 != 0)
            m.remove(key);
    }
    EXPECT_EQ(entries(m), (std::vector<std::pair<int, int>>{{3, 9}, {6, 36}, {9, 81}}));
    EXPECT_TRUE(isValidRedBlackTree(m));

    IntMap empty;
    EXPECT_TRUE(empty.begin() == empty.end());
}

TEST(Map, ClearAndDestructionReleaseEveryKeyAndValue)
{
    Tracked::live = 0;
    {
        map<Tracked, Tracked> m;
        for (int k = 0; k < 50; ++k)
            m[Tracked(k)] = Tracked(-k);
        // Fifty keys and fifty values are left; the temporaries of each assignment are already
        // gone, so a leaked copy would raise the count.
        EXPECT_EQ(Tracked::live, 100);
        EXPECT_EQ(m.find(Tracked(10))->getValue().value(), -10);

        m.clear();
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_EQ(m.getRoot(), nullptr);
        EXPECT_EQ(m.size(), 0u);

        for (int k = 0; k < 20; ++k)
            m[Tracked(k)] = Tracked(k);
        m.remove(Tracked(4));
        // Twenty entries less one leave 19 keys and 19 values, in a map that was refilled after
        // clear.
        EXPECT_EQ(Tracked::live, 38);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(Map, CopiesAreDeepAndSelfAssignmentChangesNothing)
{
    IntMap source;
    for (int k = 1; k <= 10; ++k)
        source[k] = k;

    IntMap copy(source);
    EXPECT_TRUE(isValidRedBlackTree(copy));
    EXPECT_EQ(shape(copy.getRoot()), shape(source.getRoot()));
    copy[1] = 100;
    copy.remove(2);
    EXPECT_EQ(source.find(1)->getValue(), 1);
    EXPECT_NE(source.find(2), nullptr);

    IntMap target;
    target[50] = 50;
    // Assignment replaces the old contents, so key 50 must be gone afterwards instead of being
    // merged with the source.
    target = source;
    EXPECT_EQ(entries(target), entries(source));
    EXPECT_EQ(target.find(50), nullptr);

    const IntMap::Node* root = target.getRoot();
    IntMap& alias = target;
    // The reference makes both sides the same object. Clearing the target before copying would
    // lose the entries, so the root node is expected to stay where it was.
    target = alias;
    EXPECT_EQ(target.getRoot(), root);
    EXPECT_EQ(entries(target), entries(source));
    EXPECT_TRUE(isValidRedBlackTree(target));
}
