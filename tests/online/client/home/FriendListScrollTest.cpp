// The friends screen's scrolling lists: offsets kept within the ends, a
// fling that friction eats row count by row count and then pixel by pixel
// until a row lines up, drags that open a row only while the finger stays
// put, and the thumb of the lists with a scroll bar.

#include "client/home/FriendListScroll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The friends list: 4 rows of 50 px from y 58.
FriendListScroll friends(int count)
{
    FriendListScroll list(4, 50, 58, 434);
    list.SetCount(count);
    return list;
}

TEST(FriendListScroll, OffsetStaysWithinTheEndsAndMovesTheThumb)
{
    struct Case
    {
        int count;
        int value;
        int offset;
        int thumb;
    };
    const Case cases[] = {
        {12, -5, 0, 0},    {12, 200, 200, 100}, {12, 450, 400, 200}, {12, 400, 400, 200},
        {3, 30, 0, 0},     {4, 30, 0, 0},       {5, 30, 30, 120},    {0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        FriendListScroll list = friends(c.count);
        list.ChangeOffset(c.value);
        EXPECT_EQ(list.Offset(), c.offset) << c.count << " items, " << c.value;
        EXPECT_EQ(list.Thumb(), c.thumb) << c.count << " items, " << c.value;
    }
}

TEST(FriendListScroll, AFlingSlowsByTheRowCountThenByOneAndStopsOnARow)
{
    FriendListScroll list = friends(12);
    list.SetVelocity(23);
    std::vector<int> steps;
    for (int frame = 0; frame < 100 && list.Velocity() != 0; ++frame) {
        const int before = list.Offset();
        list.UpdateMomentum();
        steps.push_back(list.Offset() - before);
    }
    // 4 px less a frame while faster than the 4 rows, then 1 less down to 1.
    const std::vector<int> start = {23, 19, 15, 11, 7, 3, 2, 1};
    ASSERT_GE(steps.size(), start.size());
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 8), start);
    for (size_t i = start.size(); i < steps.size(); ++i)
        EXPECT_EQ(steps[i], 1) << "frame " << i;
    EXPECT_EQ(list.Offset(), 100);
    EXPECT_EQ(list.Velocity(), 0);
}

TEST(FriendListScroll, AFlingStopsAtEitherEnd)
{
    struct Case
    {
        int from;
        int velocity;
        int end;
    };
    for (const Case& c : {Case{20, -37, 0}, Case{370, 41, 400}}) {
        FriendListScroll list = friends(12);
        list.ChangeOffset(c.from);
        list.SetVelocity(c.velocity);
        for (int frame = 0; frame < 100 && list.Velocity() != 0; ++frame)
            list.UpdateMomentum();
        EXPECT_EQ(list.Offset(), c.end) << c.velocity;
        EXPECT_EQ(list.Velocity(), 0) << c.velocity;
    }
}

TEST(FriendListScroll, FourItemsOrFewerNeverScroll)
{
    for (int count : {0, 1, 4}) {
        FriendListScroll list = friends(count);
        ASSERT_EQ(list.Press(200, 200, false), FriendListScroll::TOUCH_TAKEN);
        for (int y = 190; y >= 100; y -= 10) {
            list.Held(200, y, false);
            list.UpdateMomentum();
        }
        list.Release(200, 100, true);
        for (int frame = 0; frame < 20; ++frame)
            list.UpdateMomentum();
        EXPECT_EQ(list.Offset(), 0) << count;
        EXPECT_EQ(list.MaxOffset(), 0) << count;
    }
}

TEST(FriendListScroll, ADragOpensItsRowOnlyWhileTheFingerStaysWithinTwoPixels)
{
    struct Case
    {
        std::vector<int> ys; // press, helds, release
        bool tap;
    };
    const Case cases[] = {
        {{100, 100}, true},           {{100, 99, 97, 96}, true}, {{100, 102, 104}, true},
        {{100, 97, 97}, false},       {{100, 110, 100}, false},  {{100, 101, 104, 104}, false},
    };
    for (const Case& c : cases) {
        FriendListScroll list = friends(12);
        ASSERT_EQ(list.Press(200, c.ys.front(), false), FriendListScroll::TOUCH_TAKEN);
        for (size_t i = 1; i + 1 < c.ys.size(); ++i)
            EXPECT_EQ(list.Held(200, c.ys[i], false), FriendListScroll::TOUCH_TAKEN);
        const FriendListScroll::Touch release = list.Release(200, c.ys.back(), true);
        EXPECT_EQ(release, c.tap ? FriendListScroll::TOUCH_TAPPED : FriendListScroll::TOUCH_TAKEN) << c.ys.size();
        if (c.tap) {
            EXPECT_EQ(list.TappedRow(), (c.ys.back() + list.Offset() - 58) / 50);
        }
        EXPECT_FALSE(list.IsDragging());
        EXPECT_FALSE(list.HasMoved()) << "the next drag starts afresh";
    }
}

TEST(FriendListScroll, TouchesOutsideTheRowsAreLeftToTheButtons)
{
    FriendListScroll list = friends(12);
    EXPECT_EQ(list.Press(420, 30, false), FriendListScroll::TOUCH_PASSED) << "above the rows: the add button";
    EXPECT_EQ(list.Held(420, 30, false), FriendListScroll::TOUCH_PASSED);
    EXPECT_EQ(list.Release(420, 30, true), FriendListScroll::TOUCH_PASSED);
    // A tap beside the rows' area ends the drag without opening anything.
    ASSERT_EQ(list.Press(10, 100, false), FriendListScroll::TOUCH_TAKEN);
    EXPECT_EQ(list.Release(10, 100, true), FriendListScroll::TOUCH_TAKEN);
    EXPECT_EQ(list.TappedRow(), -1);
    // Lists that are not tapped take the release all the same.
    ASSERT_EQ(list.Press(200, 100, false), FriendListScroll::TOUCH_TAKEN);
    EXPECT_EQ(list.Release(200, 100, false), FriendListScroll::TOUCH_TAKEN);
}

TEST(FriendListScroll, TheThumbOfABarListFollowsTheFinger)
{
    // The common games: 4 rows of 30 px from y 164, the bar at x 438.
    FriendListScroll list(4, 30, 164, 438);
    list.SetCount(12);
    EXPECT_EQ(list.Press(20, 200, true), FriendListScroll::TOUCH_PASSED) << "left of the list";
    EXPECT_EQ(list.Press(440, 200, true), FriendListScroll::TOUCH_PASSED) << "right of the list, off the thumb";
    ASSERT_EQ(list.Press(438, 160, true), FriendListScroll::TOUCH_TAKEN);
    EXPECT_TRUE(list.IsThumbGrabbed());
    list.Held(438, 228, true);
    EXPECT_EQ(list.Offset(), 30 * 8 * (228 - 164 - 4) / 120);
    list.Held(438, 400, true);
    EXPECT_EQ(list.Offset(), list.MaxOffset());
    EXPECT_EQ(list.Thumb(), 120);
    EXPECT_EQ(list.Release(438, 400, true), FriendListScroll::TOUCH_TAKEN) << "a thumb release is no tap";
    EXPECT_FALSE(list.IsThumbGrabbed());
    // The thumb now sits at the bottom, where a press grabs it again.
    EXPECT_EQ(list.Press(438, 164 + 120, true), FriendListScroll::TOUCH_TAKEN);
    EXPECT_TRUE(list.IsThumbGrabbed());
}

} // namespace
