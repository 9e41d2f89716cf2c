/*
 * Checks which message tags a query finds and how the message pool stores messages and hands them
 * out. A tag's high bits set its category: in some categories a query matches by shared bits, in
 * the numbered one by the equal number or a wildcard. The pool tests build on this matching:
 * messages are received in a known order, then asked for by tag, sub mask and index among the
 * matches. They also check that the pool keeps its own copies at steady addresses until it is
 * emptied.
 */
#include "ai/framework/CMessagePool.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Turns a raw number into a tag, so that the table can use bit combinations as well as named tags.
TQ_MESSAGE_TAG Tag(std::uint32_t value)
{
    return static_cast<TQ_MESSAGE_TAG>(value);
}

TQ_MESSAGE_PACK Pack(TQ_MESSAGE_TAG tag, int sub, int param1 = 0)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = tag;
    pack.sub = sub;
    pack.param1 = param1;
    return pack;
}

// query is what a reader asks for and tag is what a message carries; the two are not
// interchangeable, since a wildcard counts as one only in the query.
struct TagCase
{
    const char* what;
    std::uint32_t query;
    std::uint32_t tag;
    bool matches;
};

// Names each case by what it shows.
std::ostream& operator<<(std::ostream& os, const TagCase& c)
{
    return os << c.what;
}

class MessageTagMatching : public testing::TestWithParam<TagCase>
{
};

TEST_P(MessageTagMatching, FollowsTheCategoryOfTheQuery)
{
    const TagCase& c = GetParam();
    EXPECT_EQ(MessageTagMatches(Tag(c.query), Tag(c.tag)), c.matches) << c.what;
}

// The high bits decide the rule. With 0x8 on top, one shared low bit is enough, so 0x80011300
// finds several vehicles. With 0x4 on top the low part is a number: 0x40000006 misses 0x40000007
// although all its bits are in it. With neither, a bit still has to meet a tag of its own
// category, so 0x00000002 misses 0x40000002.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageTagMatching,
    testing::Values(
        // Bit kinds: a query of several bits finds each of them.
        TagCase{"vehicle query finds the submarine", 0x80011300, TQ_MESSAGE_TAG_SUBMARINE, true},
        TagCase{"vehicle query finds the companion", 0x80011300, TQ_MESSAGE_TAG_WOFFEL, true},
        TagCase{"vehicle query finds the big mouse", 0x80011300, TQ_MESSAGE_TAG_BIG_MOUSE, true},
        TagCase{"vehicle query misses the hero", 0x80011300, TQ_MESSAGE_TAG_WORM, false},
        TagCase{"one bit finds a tag carrying more bits", TQ_MESSAGE_TAG_WORM, 0x80000108, true},
        // Numbered kinds: only the number, or any number for the wildcard.
        TagCase{"number finds itself", 0x40000007, TQ_MESSAGE_TAG_HERCULES, true},
        TagCase{"number misses its neighbour", 0x40000007, TQ_MESSAGE_TAG_BALLOON, false},
        TagCase{"number misses a superset of its bits", 0x40000006, 0x40000007, false},
        TagCase{"wildcard finds 7", TQ_MESSAGE_TAG_ANY_ENEMY, 0x40000007, true},
        TagCase{"wildcard finds 6", TQ_MESSAGE_TAG_ANY_ENEMY, 0x40000006, true},
        TagCase{"wildcard finds number 0", TQ_MESSAGE_TAG_ANY_ENEMY, TQ_MESSAGE_TAG_RAVEN, true},
        TagCase{"wildcard misses a bit kind", TQ_MESSAGE_TAG_ANY_ENEMY, TQ_MESSAGE_TAG_WORM, false},
        TagCase{"wildcard misses a trigger kind", TQ_MESSAGE_TAG_ANY_ENEMY, TQ_MESSAGE_TAG_CLIMB_UP, false},
        // Categories never mix, even when the low bits overlap.
        TagCase{"trigger query misses a hero tag", 0x00000008, TQ_MESSAGE_TAG_WORM, false},
        TagCase{"trigger query misses the line", 0x00000001, TQ_MESSAGE_TAG_LINE, false},
        TagCase{"hero query misses a trigger tag", TQ_MESSAGE_TAG_WORM, 0x00000008, false},
        TagCase{"trigger query finds its kind", TQ_MESSAGE_TAG_CLIMB_UP, TQ_MESSAGE_TAG_CLIMB_UP, true},
        TagCase{"bit query misses a number with the bit", 0x00000002, 0x40000002, false},
        TagCase{"no bits in common", TQ_MESSAGE_TAG_CLIMB_UP, TQ_MESSAGE_TAG_SWING, false}));

// The sub field is tested as bits against the mask: 1024 & 1 is 0, so that message stays out,
// while -1 has all bits set and answers to any mask but 0.
TEST(MessagePool, MaskedQueriesCountMatchesInArrivalOrder)
{
    CMessagePool pool;
    pool.ReceiveMsg(Pack(TQ_MESSAGE_TAG_WORM, 1024, 10));
    pool.ReceiveMsg(Pack(TQ_MESSAGE_TAG_WORM, 1, 11));
    pool.ReceiveMsg(Pack(TQ_MESSAGE_TAG_DOG, -1, 12));
    pool.ReceiveMsg(Pack(TQ_MESSAGE_TAG_WORM, -1, 13));

    // Mask 1024: sub 1024 and sub -1 answer, sub 1 does not.
    ASSERT_NE(pool.GetMsg(0, TQ_MESSAGE_TAG_WORM, 1024), nullptr);
    EXPECT_EQ(pool.GetMsg(0, TQ_MESSAGE_TAG_WORM, 1024)->param1, 10);
    ASSERT_NE(pool.GetMsg(1, TQ_MESSAGE_TAG_WORM, 1024), nullptr);
    // The index counts matches, not stored messages: index 1 skips sub 1 and the dog's message and
    // lands on the fourth arrival.
    EXPECT_EQ(pool.GetMsg(1, TQ_MESSAGE_TAG_WORM, 1024)->param1, 13);
    EXPECT_EQ(pool.GetMsg(2, TQ_MESSAGE_TAG_WORM, 1024), nullptr);
    // A negative index gives null, even with a mask that lets every worm message through.
    EXPECT_EQ(pool.GetMsg(-1, TQ_MESSAGE_TAG_WORM, -1), nullptr);

    // With every bit asked, all three in arrival order, then nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pool.GetMsg(i, TQ_MESSAGE_TAG_WORM, -1)->param1, i == 2 ? 13 : 10 + i) << i;
    EXPECT_EQ(pool.GetMsg(3, TQ_MESSAGE_TAG_WORM, -1), nullptr);

    // The count ignores the sub field.
    EXPECT_EQ(pool.GetMsgCount(TQ_MESSAGE_TAG_WORM), 3);
    // The dog's message is the one enemy here, found through the wildcard.
    EXPECT_EQ(pool.GetMsgCount(TQ_MESSAGE_TAG_ANY_ENEMY), 1);
    // GetAnyMsg indexes all messages in arrival order whatever their tag, so 2 is the third one
    // received.
    EXPECT_EQ(pool.GetAnyMsg(2)->param1, 12);
    EXPECT_EQ(pool.GetAnyMsg(4), nullptr);
    EXPECT_EQ(pool.GetCount(), 4);
}

TEST(MessagePool, KeepsCopiesUntilEmptied)
{
    CMessagePool pool;
    {
        TQ_MESSAGE_PACK temporary = Pack(TQ_MESSAGE_TAG_FAN, 2, 7);
        int sender = 0;
        // The pointer goes stale when the block ends; the checks below compare param1 and never
        // follow the sender.
        temporary.sender = &sender;
        pool.ReceiveMsg(temporary);
        // Changing the original after it was received must not reach the pool's copy, which keeps
        // 7.
        temporary.param1 = 99;
    }
    TQ_MESSAGE_PACK* stored = pool.GetMsg(0, TQ_MESSAGE_TAG_FAN, 2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->param1, 7);
    // Later arrivals leave a pointer already handed out valid.
    for (int i = 0; i < 100; ++i)
        pool.ReceiveMsg(Pack(TQ_MESSAGE_TAG_LINE, 4));
    // The same address after 100 more arrivals shows that growing the pool does not move the
    // messages it already holds.
    EXPECT_EQ(stored, pool.GetMsg(0, TQ_MESSAGE_TAG_FAN, -1));
    EXPECT_EQ(stored->param1, 7);

    pool.CleanMsgPool();
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(pool.GetAnyMsg(0), nullptr);
    EXPECT_EQ(pool.GetMsgCount(TQ_MESSAGE_TAG_FAN), 0);
}

} // namespace
