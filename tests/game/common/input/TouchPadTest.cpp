/*
 * Feeds a TouchPad with touches by finger id and checks the finger records, the stick, the
 * reported positions, region presses and the listeners. A touch updates or drops the record of its
 * finger, may grab or release the stick, and is passed to the registered listeners in the order of
 * their ids. getAllTouchedPosition reports the fingers that are down, and with a non-zero
 * touchpad_mode it shifts the stick finger to be around the stick centre. That mode is a global,
 * so the fixture sets it back to 0 after a test.
 */
#include "common/input/TouchEventListener.h"
#include "common/input/TouchPad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2d;

struct TouchCall
{
    int listener;
    std::string kind;
    float x;
    float y;
    double time;

    bool operator==(const TouchCall& o) const
    {
        return listener == o.listener && kind == o.kind && x == o.x && y == o.y && time == o.time;
    }
};

// Lets a failed comparison print the calls as text. It has to stay in the namespace of TouchCall,
// or argument-dependent lookup from gtest would not find it.
std::ostream& operator<<(std::ostream& os, const TouchCall& c)
{
    return os << "{" << c.listener << " " << c.kind << " " << c.x << "," << c.y << " @" << c.time << "}";
}

// Listeners of a test write into one shared vector, so the order of calls between them can be
// checked. The vector is held by reference and has to outlive them.
class RecordingListener : public TouchEventListener
{
public:
    explicit RecordingListener(std::vector<TouchCall>& calls) : Calls(calls) {}

    void TouchBegan(float x, float y, double time) override { record("began", x, y, time); }
    void TouchMoved(float x, float y, double time) override { record("moved", x, y, time); }
    void TouchEnded(float x, float y, double time) override { record("ended", x, y, time); }
    void TouchCancelled(float x, float y, double time) override { record("cancelled", x, y, time); }

    std::vector<TouchCall>& Calls;
    TouchPad* RemoveFrom = nullptr;

private:
    void record(const char* kind, float x, float y, double time)
    {
        // The call is recorded before the listener removes itself, so the touch that causes the
        // removal still counts.
        Calls.push_back({GetListenerId(), kind, x, y, time});
        // A menu page that closes on a touch unregisters itself from inside.
        if (RemoveFrom)
            RemoveFrom->RemoveListener(this);
    }
};

// The pad after a script of touches; the count and previous-position
// arguments carry junk on purpose: the pad must ignore them.
void began(TouchPad& pad, long id, float x, float y, double t = 0) { pad.touchBegan(x, y, t, 9, -5, -5, id); }
void moved(TouchPad& pad, long id, float x, float y, double t = 0) { pad.touchMoved(x, y, t, 9, -5, -5, id); }
void ended(TouchPad& pad, long id, float x, float y, double t = 0) { pad.touchEnded(x, y, t, 9, -5, -5, id); }

class TouchPadTest : public ::testing::Test
{
protected:
    void TearDown() override { touchpad_mode = 0; }

    std::vector<vector2d<float>> positions(int max = 16)
    {
        // The buffer gets max places, the same limit the pad is given, and is then cut to the
        // count the pad returns.
        std::vector<vector2d<float>> out(static_cast<size_t>(max));
        out.resize(static_cast<size_t>(Pad.getAllTouchedPosition(out.data(), max)));
        return out;
    }

    TouchPad Pad{"TOUCHPAD_0"};
};

TEST_F(TouchPadTest, FingerGrabsTheStickWithin70Pixels)
{
    // The centre is (83, 235) and the distance has to be below 70: (83, 305) is exactly 70 away
    // and misses. (132, 284) is 49 off on both axes, about 69.3, and grabs; (133, 285) is about
    // 70.7 away and does not.
    const struct {
        float x, y;
        bool grabs;
    } cases[] = {{83, 235, true},  {83, 304, true},   {83, 306, false}, {83, 305, false},
                 {152, 235, true}, {153, 235, false}, {14, 235, true},  {132, 284, true}, {133, 285, false}};
    for (const auto& c : cases) {
        TouchPad pad("TOUCHPAD_0");
        began(pad, 3, c.x, c.y);
        EXPECT_EQ(pad.IsStickGrabbed(), c.grabs) << c.x << "," << c.y;
        if (c.grabs) {
            EXPECT_EQ(pad.GetStickTouchId(), 3);
        }
    }
}

TEST_F(TouchPadTest, FloatingStickIsReportedAroundTheStickCentre)
{
    // With a floating stick the report is the centre plus the finger's offset from its start, the
    // offset's length being limited to 50. In the last row the offset is (60, 80), length 100,
    // which is cut to (30, 40) and gives (113, 275). The starts all lie within 70 pixels of the
    // centre, since otherwise the stick would not be grabbed.
    const struct {
        int mode;
        float startX, startY, nowX, nowY;
        float reportedX, reportedY;
    } cases[] = {
        {1, 100, 250, 200, 250, 133, 235},  // clamped to 50 pixels
        {0, 100, 250, 200, 250, 200, 250},  // fixed stick: the finger itself
        {2, 100, 250, 110, 260, 93, 245},   // within range: the offset as is
        {1, 100, 250, 100, 250, 83, 235},   // not moved: the centre
        {1, 60, 200, 60, 100, 83, 185},     // straight up
        {-1, 60, 200, 90, 240, 113, 275},   // exactly 50: unchanged
        {1, 83, 235, 143, 315, 113, 275},   // diagonal, length 100 halved
    };
    for (const auto& c : cases) {
        touchpad_mode = c.mode;
        TouchPad pad("TOUCHPAD_0");
        began(pad, 2, c.startX, c.startY);
        moved(pad, 2, c.nowX, c.nowY);
        vector2d<float> out[4];
        ASSERT_EQ(pad.getAllTouchedPosition(out, 4), 1);
        EXPECT_NEAR(out[0].X, c.reportedX, 1e-4) << c.mode << " " << c.nowX << "," << c.nowY;
        EXPECT_NEAR(out[0].Y, c.reportedY, 1e-4) << c.mode << " " << c.nowX << "," << c.nowY;
    }
}

TEST_F(TouchPadTest, OnlyTheStickFingerFloats)
{
    touchpad_mode = 1;
    began(Pad, 0, 400, 250); // the action buttons
    began(Pad, 1, 100, 250); // the stick
    moved(Pad, 1, 200, 250);
    moved(Pad, 0, 410, 240);
    const auto out = positions();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], vector2d<float>(410, 240));
    EXPECT_EQ(out[1], vector2d<float>(133, 235));

    // Once the stick finger is up a new finger off the stick is reported as is.
    ended(Pad, 1, 200, 250);
    // The id is the one the stick finger had, so lifting it must have ended the grab; (300, 100)
    // is too far from the centre to start a new one.
    began(Pad, 1, 300, 100);
    EXPECT_FALSE(Pad.IsStickGrabbed());
    EXPECT_EQ(positions()[1], vector2d<float>(300, 100));
}

TEST_F(TouchPadTest, FingerRecordsOverATouch)
{
    began(Pad, 4, 10, 20);
    const _TouchPointInfo* info = Pad.GetTouchPoint(4);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->down);
    EXPECT_EQ(vector2d<float>(info->prevX, info->prevY), vector2d<float>(10, 20));
    EXPECT_EQ(Pad.getTouchDisplacement(4), vector2d<float>(0, 0));

    moved(Pad, 4, 15, 28);
    EXPECT_EQ(vector2d<float>(info->x, info->y), vector2d<float>(15, 28));
    // Displacement is the current position minus the one before the last event: (15, 28) - (10,
    // 20) = (5, 8). The end at (16, 30) then counts from (15, 28) and gives (1, 2).
    EXPECT_EQ(Pad.getTouchDisplacement(4), vector2d<float>(5, 8));

    // An ended finger keeps its record but is not reported.
    ended(Pad, 4, 16, 30);
    ASSERT_EQ(Pad.GetTouchPoint(4), info);
    EXPECT_FALSE(info->down);
    EXPECT_EQ(Pad.getTouchDisplacement(4), vector2d<float>(1, 2));
    EXPECT_TRUE(positions().empty());

    // A new touch with the same id reuses it.
    began(Pad, 4, 50, 60);
    EXPECT_EQ(Pad.GetTouchPoint(4), info);
    EXPECT_TRUE(info->down);
    EXPECT_EQ(positions(), std::vector<vector2d<float>>{vector2d<float>(50, 60)});

    EXPECT_EQ(Pad.getTouchDisplacement(99), vector2d<float>(0, 0));
}

TEST_F(TouchPadTest, MoveOrEndOfAnUnknownFingerMakesARecordThatIsNotDown)
{
    // Without a began there is no start point, so the new record has (0, 0) as its previous
    // position and is left out of the reported positions.
    moved(Pad, 7, 30, 40);
    const _TouchPointInfo* info = Pad.GetTouchPoint(7);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->down);
    EXPECT_EQ(vector2d<float>(info->x, info->y), vector2d<float>(30, 40));
    EXPECT_EQ(vector2d<float>(info->prevX, info->prevY), vector2d<float>(0, 0));
    EXPECT_TRUE(positions().empty());

    ended(Pad, 8, 1, 2);
    ASSERT_NE(Pad.GetTouchPoint(8), nullptr);
    EXPECT_FALSE(Pad.GetTouchPoint(8)->down);
}

TEST_F(TouchPadTest, PositionsComeInIdOrderUpToTheLimit)
{
    // The y coordinate is the finger's id, so the result shows which fingers were reported. Finger
    // 1 is up and takes no place: a limit of 5 gives 0, 2, 3, 4 and 5, and 6 is cut off.
    for (int id : {6, 2, 5, 0, 3, 1, 4})
        began(Pad, id, static_cast<float>(300 + id), static_cast<float>(id));
    ended(Pad, 1, 301, 1);

    const auto five = positions(5);
    ASSERT_EQ(five.size(), 5u);
    const int expectedIds[] = {0, 2, 3, 4, 5};
    for (size_t i = 0; i < five.size(); ++i)
        EXPECT_EQ(five[i].Y, expectedIds[i]);

    EXPECT_EQ(positions(16).size(), 6u);
    EXPECT_EQ(positions(0).size(), 0u);
}

TEST_F(TouchPadTest, CancelForgetsTheFingerAndReleasesTheStick)
{
    began(Pad, 1, 83, 235);
    began(Pad, 2, 400, 100);
    ASSERT_TRUE(Pad.IsStickGrabbed());
    Pad.touchCancelled(83, 235, 0, 1, 0, 0, 1);
    EXPECT_FALSE(Pad.IsStickGrabbed());
    EXPECT_EQ(Pad.GetTouchPoint(1), nullptr);
    EXPECT_NE(Pad.GetTouchPoint(2), nullptr);
    // Cancelling an unknown finger is harmless.
    Pad.touchCancelled(0, 0, 0, 1, 0, 0, 42);

    // Ending another finger leaves the stick alone.
    began(Pad, 1, 83, 235);
    ended(Pad, 2, 400, 100);
    EXPECT_TRUE(Pad.IsStickGrabbed());
    ended(Pad, 1, 83, 235);
    EXPECT_FALSE(Pad.IsStickGrabbed());
}

TEST_F(TouchPadTest, ResetForgetsFingersButKeepsListeners)
{
    std::vector<TouchCall> calls;
    RecordingListener listener(calls);
    Pad.AddListener(&listener);
    began(Pad, 1, 83, 235);
    began(Pad, 2, 200, 200);
    Pad.reset();
    EXPECT_FALSE(Pad.IsStickGrabbed());
    EXPECT_EQ(Pad.GetTouchPoint(1), nullptr);
    EXPECT_TRUE(positions().empty());
    began(Pad, 3, 1, 1);
    // Two touches before the reset and one after it make three calls, so the listener is still
    // registered.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TouchPadTest, RegionPressIncludesTheEdges)
{
    began(Pad, 5, 100, 50);
    began(Pad, 3, 20, 20);
    began(Pad, 9, 110, 60);
    ended(Pad, 3, 20, 20);
    vector2d<float> where(-1, -1);
    // The first rectangle holds fingers 5 and 9, and the lower id wins. A finger that is up is
    // passed over even inside the region. The last rectangle misses finger 5 by half a pixel on
    // the left and finger 9 by one pixel on the right and bottom.
    const struct {
        rect<float> r;
        int id;
    } cases[] = {
        {rect<float>(100, 50, 120, 70), 5},     // edge on the top-left corner
        {rect<float>(80, 30, 100, 50), 5},      // edge on the bottom-right corner
        {rect<float>(105, 55, 120, 70), 9},     // only the second finger
        {rect<float>(0, 0, 30, 30), -1},        // only a finger that is up
        {rect<float>(100.5f, 50, 109, 59), -1}, // just missed
    };
    for (const auto& c : cases) {
        const int id = Pad.isRegionPressed(c.r, where);
        EXPECT_EQ(id, c.id);
        if (id == 5) {
            EXPECT_EQ(where, vector2d<float>(100, 50));
        } else if (id == 9) {
            EXPECT_EQ(where, vector2d<float>(110, 60));
        }
    }
}

TEST_F(TouchPadTest, ListenersHearEveryTouchInIdOrder)
{
    std::vector<TouchCall> calls;
    RecordingListener first(calls);
    RecordingListener second(calls);
    ASSERT_EQ(second.GetListenerId(), first.GetListenerId() + 1);
    const int a = first.GetListenerId();
    const int b = second.GetListenerId();

    // The listener with the higher id is added first, so the expected order a, b cannot come from
    // the order of registration.
    Pad.AddListener(&second);
    Pad.AddListener(&first);
    Pad.AddListener(nullptr);
    Pad.AddListener(&first); // registering again changes nothing
    EXPECT_EQ(Pad.GetListener(a), &first);
    EXPECT_EQ(Pad.GetListener(b), &second);
    EXPECT_EQ(Pad.GetListener(b + 1), nullptr);

    began(Pad, 0, 1, 2, 100);
    moved(Pad, 0, 3, 4, 116.5);
    ended(Pad, 0, 5, 6, 133);
    Pad.touchCancelled(7, 8, 150, 1, 0, 0, 0);
    const std::vector<TouchCall> expected = {
        {a, "began", 1, 2, 100},   {b, "began", 1, 2, 100},   {a, "moved", 3, 4, 116.5},
        {b, "moved", 3, 4, 116.5}, {a, "ended", 5, 6, 133},   {b, "ended", 5, 6, 133},
        {a, "cancelled", 7, 8, 150}, {b, "cancelled", 7, 8, 150},
    };
    EXPECT_EQ(calls, expected);

    calls.clear();
    Pad.RemoveListener(a);
    Pad.RemoveListener(a + 1000);
    began(Pad, 0, 1, 1);
    Pad.RemoveListener(&second);
    Pad.RemoveListener(&first);
    began(Pad, 0, 1, 1);
    // a was removed before the first began and b before the second, which leaves one call.
    // Removing an unknown id or a listener already gone had no effect.
    EXPECT_EQ(calls, (std::vector<TouchCall>{{b, "began", 1, 1, 0}}));
    EXPECT_EQ(Pad.GetListener(b), nullptr);
}

TEST_F(TouchPadTest, ListenerMayUnregisterItselfDuringATouch)
{
    std::vector<TouchCall> calls;
    RecordingListener first(calls);
    RecordingListener leaving(calls);
    RecordingListener last(calls);
    Pad.AddListener(&first);
    Pad.AddListener(&leaving);
    Pad.AddListener(&last);
    // This listener has the middle id, so it leaves while last is still waiting for the call. The
    // three calls below show that last is not skipped; the next touch reaches two listeners, which
    // makes five.
    leaving.RemoveFrom = &Pad;

    ended(Pad, 0, 1, 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].listener, last.GetListenerId());
    EXPECT_EQ(Pad.GetListener(leaving.GetListenerId()), nullptr);
    ended(Pad, 0, 1, 1);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(TouchPadTest, TypeAndWrapperMode)
{
    EXPECT_EQ(Pad.GetType(), INPUT_DEVICE_TOUCHPAD);
    EXPECT_EQ(touchpad_mode, 0);
    SetWrapperMode(1);
    EXPECT_EQ(touchpad_mode, 1);
}

} // namespace
