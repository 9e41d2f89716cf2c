#include "client/input/CLumoraTouchpad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using lumora::_event;
using lumora::CLumoraTouchpad;

// One frame as the game sees it: its mouse in landscape coordinates, which the
// bridge hands on as (320 - my, mx), and the event the client makes of it.
struct Frame
{
    float mx;
    float my;
    bool down;
    int pressed;
    int type;
    int x;
    int y;
};

void play(const std::vector<Frame>& frames)
{
    CLumoraTouchpad pad;
    int number = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(++number);
        pad.Update(320 - frame.my, frame.mx, frame.down);
        _event event{9, 9, -1, -1};
        pad.SetTouchEvent(event);
        EXPECT_EQ(event.pressed, frame.pressed);
        EXPECT_EQ(event.type, frame.type);
        EXPECT_EQ(event.x, frame.x);
        EXPECT_EQ(event.y, frame.y);
    }
}

TEST(TouchpadTest, PressIsReportedWhereItHappenedAndMovesLagOneFrame)
{
    play({
        {100, 50, true, 1, _event::TYPE_PRESS, 100, 50},
        {100, 50, true, 0, _event::TYPE_HELD, 100, 50},
        {150, 60, true, 0, _event::TYPE_HELD, 100, 50},
        {150, 60, true, 0, _event::TYPE_HELD, 150, 60},
        {200, 70, true, 0, _event::TYPE_HELD, 150, 60},
        // The release reports the last held point, not where the finger left.
        {210, 80, false, 0, _event::TYPE_RELEASE, 200, 70},
        {210, 80, false, 0, _event::TYPE_NONE, 210, 80},
        // A second touch is a press again, at its own point.
        {479, 319, true, 1, _event::TYPE_PRESS, 479, 319},
        {0, 0, false, 0, _event::TYPE_RELEASE, 479, 319},
    });
}

TEST(TouchpadTest, OnlyTheStateAtEachFrameCounts)
{
    // A touch that went down and up between two frames left the stored
    // state up: the frames see nothing.
    play({
        // The first frame still shows the cleared position, turned to the screen.
        {30, 40, false, 0, _event::TYPE_NONE, 0, 320},
        {30, 40, false, 0, _event::TYPE_NONE, 30, 40},
    });
}

TEST(TouchpadTest, CountsFramesAndRemembersThePressFrame)
{
    CLumoraTouchpad pad;
    pad.Update(0, 0, false);
    pad.Update(0, 0, true);
    pad.Update(0, 0, true);
    pad.Update(0, 0, false);
    EXPECT_EQ(pad.GetUpdateCount(), 4);
    EXPECT_EQ(pad.GetPressFrame(), 2);
    EXPECT_EQ(pad.GetPressFrameCopy(), 2);
}

TEST(TouchpadTest, CoordinatesAreTruncatedTowardZero)
{
    struct Case
    {
        float bridgeX;
        float bridgeY;
        int x;
        int y;
    };
    // Screen x is the bridge's y, screen y is 320 - the bridge's x.
    const Case cases[] = {
        {12.9f, 7.99f, 7, 308},
        {-0.5f, 3.0f, 3, 320},
        {319.99f, 479.5f, 479, 1},
        {NAN, NAN, 0, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bridgeX << ", " << c.bridgeY);
        CLumoraTouchpad pad;
        pad.Update(c.bridgeX, c.bridgeY, true);
        EXPECT_EQ(pad.GetPosition().x, c.x);
        EXPECT_EQ(pad.GetPosition().y, c.y);
    }
}

} // namespace
