/*
 * Takes the scrolling of the chat text through its two gestures, pulling the thumb and dragging
 * the text. SetMax comes first, as it sets how far the offset may go; Held then follows the
 * finger, Update advances a frame and Release ends the gesture. MaxFor and LineAt are plain sums
 * over line heights.
 */
#include "client/chat/ChatScroll.h"

#include <gtest/gtest.h>

TEST(ChatScroll, TheTravelIsTheLinesBeyondTheView)
{
    EXPECT_EQ(ChatScroll::MaxFor(0, 0), 0);
    // Each line takes its height and 10.
    EXPECT_EQ(ChatScroll::MaxFor(90 + 81, 2), 0);
    // 172 + 2 * 10 = 192, one more than the 191 of the view.
    EXPECT_EQ(ChatScroll::MaxFor(90 + 82, 2), 1);
    EXPECT_EQ(ChatScroll::MaxFor(10 * 20, 10), 300 - 191);
}

TEST(ChatScroll, APressWhileTheLinesFitNeitherGrabsNorDrags)
{
    ChatScroll scroll;
    scroll.SetMax(0);
    EXPECT_FALSE(scroll.GrabThumb(380, 70));
    EXPECT_FALSE(scroll.StartDrag(100));
    scroll.Held(50);
    EXPECT_EQ(scroll.Offset(), 0);
    EXPECT_FALSE(scroll.Release());
}

TEST(ChatScroll, TheThumbFollowsTheFinger)
{
    ChatScroll scroll;
    scroll.SetMax(362);
    scroll.ToBottom();
    // The thumb of the bottom sits at 181 + 64.
    EXPECT_FALSE(scroll.GrabThumb(380, 244));
    EXPECT_FALSE(scroll.GrabThumb(376, 250));
    ASSERT_TRUE(scroll.GrabThumb(406, 274));
    // The finger's own height counts, not the way it moved: 90 below 80, times 362 / 181 = 2, is
    // 180. 20 and 400 lie beyond the ends and are clamped.
    scroll.Held(80 + 90);
    EXPECT_EQ(scroll.Offset(), 180);
    scroll.Held(20);
    EXPECT_EQ(scroll.Offset(), 0);
    scroll.Held(400);
    EXPECT_EQ(scroll.Offset(), 362);
    EXPECT_EQ(scroll.ThumbY(), 181 + 70);
    EXPECT_TRUE(scroll.Release());
    scroll.Update();
    EXPECT_EQ(scroll.Offset(), 362);
}

TEST(ChatScroll, ADragCoastsAndSlowsByFiveAFrame)
{
    ChatScroll scroll;
    scroll.SetMax(1000);
    ASSERT_TRUE(scroll.StartDrag(200));
    scroll.Held(188); // 12 up
    scroll.Update();
    EXPECT_EQ(scroll.Offset(), 12);
    EXPECT_TRUE(scroll.Release());
    // The speed of 12 drops by 5 before each step: 7 leads to 19, 2 to 21, and then it rests.
    const int expected[] = {19, 21, 21, 21};
    for (int offset : expected) {
        scroll.Update();
        EXPECT_EQ(scroll.Offset(), offset);
    }

    // Coasting into an end stops there.
    ChatScroll top;
    top.SetMax(1000);
    top.StartDrag(100);
    top.Held(140); // 40 down, clamped at 0
    top.Update();
    top.Release();
    top.Update();
    EXPECT_EQ(top.Offset(), 0);
}

TEST(ChatScroll, APressFindsTheLineUnderIt)
{
    // Lines of 20 and 40 pixels: the first answers from 61 to 110, the
    // second from there to 160 (offset 0).
    const std::vector<int> heights = {20, 40};
    struct Case
    {
        int y;
        int offset;
        int line;
    };
    // The offset is added to the press: 81 + 30 = 111 is the second line, 31 + 30 = 61 the first.
    for (const Case& c : {Case{61, 0, 0}, Case{110, 0, 0}, Case{111, 0, 1}, Case{160, 0, 1}, Case{161, 0, -1},
                          Case{60, 0, -1}, Case{81, 30, 1}, Case{31, 30, 0}})
        EXPECT_EQ(ChatScroll::LineAt(heights, c.y, c.offset), c.line) << c.y << " " << c.offset;
}
