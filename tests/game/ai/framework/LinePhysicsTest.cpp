/*
 * Drives CLinePhysics through a fake level: a test adds lines, registers a LineActor with
 * AddActor, sets its position or speed by hand and runs one update at a time, reading back the
 * messages that reached the actor. The lock an update or a query finds is kept in the actor's
 * record, so later steps in a test depend on the earlier ones. GetPosition is asked directly,
 * without an update, and two geometry tests call the linephys functions with no level at all. Y
 * grows downwards, so a positive distance means the line is below the actor.
 */
#include "ai/framework/CLinePhysics.h"

#include "ai/framework/TQMessagePack.h"
#include "game/ai/framework/ActorTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

using test::LineActor;
using vuz::core::position2df;
using vuz::core::vector2df;

// Builds a line from points given in walking order: they are numbered from 0 as listed, and
// AddLine comes last, so the line joins the physics with its points complete.
Line2DInfo* addLine(CLinePhysics& lines, int type, std::initializer_list<std::pair<float, float>> points)
{
    Line2DInfo* line = lines.CreateLine(type);
    int index = 0;
    for (const auto& p : points)
        lines.AddPoint(p.first, p.second, index++, line);
    lines.AddLine(line);
    return line;
}

// The level's camera looks at (150, 400); the lines live in its line physics.
class LinePhysicsTest : public testing::Test
{
protected:
    // The search skips lines out of the camera's view, so the centre is set near the lines, which
    // mostly run from x = 0 to 300 close to y = 400.
    void SetUp() override { level.Centre = vector2df(150.0f, 400.0f); }

    // One frame; the messages the actor got in it.
    std::vector<TQ_MESSAGE_PACK> frame(LineActor& actor)
    {
        // Emptied first, so the result holds the messages of this single update and none left from
        // an earlier one.
        actor.Messages.clear();
        level.Lines.Update();
        return actor.Messages;
    }

    test::FakeLevel level;
};

// ---- messages ---------------------------------------------------------------

struct MessageCase
{
    const char* what;
    int type;
    float y, vy;
    // As checked below, sub repeats the line's type from 4 upwards and is 0 for types 1 and 2.
    // param1 is the distance down to the line in whole pixels. param2 is 1 when that distance is 0
    // and the actor is not rising, otherwise 2.
    int sub, param1, param2;
};

TEST_F(LinePhysicsTest, ALockedActorIsToldItsDistanceToTheLineEveryFrame)
{
    // The fraction is cut towards zero: 400 - 396.3 = 3.7 gives 3, and 400 - 400.5 = -0.5 gives 0,
    // so half a pixel below still counts as on the line. Rising at -3 on the line turns param2
    // from 1 to 2 although the distance is 0.
    const MessageCase cases[] = {
        {"3 px above, falling", 8, 397.0f, 2.0f, 8, 3, 2},
        {"on the line, falling", 8, 400.0f, 2.0f, 8, 0, 1},
        {"on the line, standing", 8, 400.0f, 0.0f, 8, 0, 1},
        {"half a pixel below", 8, 400.5f, 1.0f, 8, 0, 1},
        {"on the line, rising", 8, 400.0f, -3.0f, 8, 0, 2},
        {"3.7 px above: whole pixels", 4, 396.3f, 0.0f, 4, 3, 2},
        {"type 16", 16, 398.0f, 0.0f, 16, 2, 2},
        {"type 32", 32, 400.0f, 0.0f, 32, 0, 1},
        {"type 64", 64, 400.0f, 0.0f, 64, 0, 1},
        {"type 1 reports no sub", 1, 397.0f, 0.0f, 0, 3, 2},
        {"type 2 reports no sub", 2, 400.0f, 0.0f, 0, 0, 1},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case puts its line at the same height and the first of two equally near lines
        // wins, so a line left from the case before would report its own type.
        level.Lines.Release();
        addLine(level.Lines, c.type, {{0.0f, 400.0f}, {300.0f, 400.0f}});
        LineActor actor(100.0f, c.y);
        actor.SetV(0.0f, c.vy);
        ASSERT_TRUE(level.Lines.AddActor(&actor, true, true));
        const std::vector<TQ_MESSAGE_PACK> got = frame(actor);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].tag, TQ_MESSAGE_TAG_LINE);
        EXPECT_EQ(got[0].sub, c.sub);
        EXPECT_EQ(got[0].param1, c.param1);
        EXPECT_EQ(got[0].param2, c.param2);
        EXPECT_EQ(got[0].sender, nullptr);
        level.Lines.RemoveActor(&actor);
    }
}

// Sub 2 with both parameters 0 is the farewell message, sent in the update that drops the lock.
// The actor stays registered, so each later update searches again: at (190, 398) it locks and gets
// its distance of 2 in the same update.
TEST_F(LinePhysicsTest, WalkingOffTheLastPointTellsTheActorOnceAndItLocksAgainOverALine)
{
    addLine(level.Lines, 8, {{0.0f, 400.0f}, {100.0f, 400.0f}, {200.0f, 400.0f}});
    LineActor actor(150.0f, 400.0f);
    ASSERT_TRUE(level.Lines.AddActor(&actor, false, true));
    ASSERT_EQ(frame(actor).size(), 1u);

    actor.SetPosition(205.0f, 400.0f, 0.0f);
    const std::vector<TQ_MESSAGE_PACK> left = frame(actor);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].sub, 2);
    EXPECT_EQ(left[0].param1, 0);
    EXPECT_EQ(left[0].param2, 0);
    EXPECT_FALSE(level.Lines.IsActorLocked(&actor));
    EXPECT_TRUE(frame(actor).empty()) << "no line under it: nothing more";
    EXPECT_TRUE(frame(actor).empty());

    actor.SetPosition(190.0f, 398.0f, 0.0f);
    const std::vector<TQ_MESSAGE_PACK> back = frame(actor);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].sub, 8);
    EXPECT_EQ(back[0].param1, 2);
    EXPECT_TRUE(level.Lines.IsActorLocked(&actor));
}

// At x = 101 the actor has passed the corner at 100, and the next segment runs straight down,
// where no vertical distance exists. The lock is dropped; the flat at y = 450 is not reached by
// stepping on, since an update moves one segment at most.
TEST_F(LinePhysicsTest, AVerticalSegmentDropsTheActor)
{
    addLine(level.Lines, 4, {{0.0f, 400.0f}, {100.0f, 400.0f}, {100.0f, 450.0f}, {200.0f, 450.0f}});
    LineActor actor(50.0f, 400.0f);
    ASSERT_TRUE(level.Lines.AddActor(&actor, false, true));
    EXPECT_EQ(level.Lines.GetCurLineDirection(&actor), vector2df(1.0f, 0.0f));

    actor.SetPosition(101.0f, 400.0f, 0.0f);
    const std::vector<TQ_MESSAGE_PACK> got = frame(actor);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].sub, 2);
    EXPECT_FALSE(level.Lines.IsActorLocked(&actor));
}

// Two corners in one frame: the first frame measures against the segment
// between them, the next one reaches the right segment.
TEST_F(LinePhysicsTest, TheSegmentStepsOnePointPerFrame)
{
    // At x = 50 the first update steps to the flat from 10 to 20 and measures 400 - 390 = 10,
    // though x lies past its end. The second steps to the slope, which rises 20 in 200: 400 + 30 *
    // 0.1 = 403, less 390 gives 13. The way back also takes two updates.
    addLine(level.Lines, 4, {{0.0f, 400.0f}, {10.0f, 400.0f}, {20.0f, 400.0f}, {220.0f, 420.0f}});
    LineActor actor(5.0f, 400.0f);
    ASSERT_TRUE(level.Lines.AddActor(&actor, false, true));
    actor.SetPosition(50.0f, 390.0f, 0.0f);
    std::vector<TQ_MESSAGE_PACK> got = frame(actor);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].param1, 10);
    got = frame(actor);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].param1, 13);

    actor.SetPosition(5.0f, 390.0f, 0.0f);
    EXPECT_EQ(frame(actor)[0].param1, 10) << "back one segment";
    EXPECT_EQ(frame(actor)[0].param1, 10) << "and the first";
    EXPECT_TRUE(level.Lines.IsActorLocked(&actor));
}

// ---- finding a line ---------------------------------------------------------

TEST_F(LinePhysicsTest, TheSearchTakesTheNearestVisibleLineUnderTheActorsPosition)
{
    struct Case
    {
        const char* what;
        float x, y, keyDown;
        bool locks;
        int param1;
    };
    // Lines above the actor count too. At y = 410 both are 10 px away, and the first gives 400 -
    // 410 = -10. With the key point 8 px higher, at 408, the first line would be nearer to it (8
    // against 12), but the search goes by the position 416 and picks the second. The message then
    // measures from the key point: 420 - 408 = 12.
    const Case cases[] = {
        {"equal distances: the first line", 100.0f, 410.0f, 0.0f, true, -10},
        {"nearer the second line", 100.0f, 416.0f, 0.0f, true, 4},
        {"the search uses the position, not the key point", 100.0f, 416.0f, -8.0f, true, 12},
        {"out of every line's x range", 301.0f, 410.0f, 0.0f, false, 0},
    };
    addLine(level.Lines, 4, {{0.0f, 400.0f}, {300.0f, 400.0f}});
    addLine(level.Lines, 8, {{0.0f, 420.0f}, {300.0f, 420.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineActor actor(c.x, c.y, vector2df(0.0f, c.keyDown));
        EXPECT_EQ(level.Lines.AddActor(&actor, true, true), c.locks);
        const std::vector<TQ_MESSAGE_PACK> got = frame(actor);
        ASSERT_EQ(got.size(), c.locks ? 1u : 0u);
        if (c.locks) {
            EXPECT_EQ(got[0].param1, c.param1);
        }
        // The actor dies at the end of each turn while the level lives on, so its record has to go
        // first, even where AddActor returned false: a failed lock still leaves the actor
        // registered.
        level.Lines.RemoveActor(&actor);
    }
}

TEST_F(LinePhysicsTest, LinesOutsideTheCameraAreNeverFound)
{
    addLine(level.Lines, 8, {{2000.0f, 400.0f}, {2300.0f, 400.0f}});
    LineActor actor(2100.0f, 398.0f);
    EXPECT_FALSE(level.Lines.AddActor(&actor, true, true)) << "directly under the actor, out of view";
    EXPECT_TRUE(frame(actor).empty());

    // No second AddActor is needed: the failed one left the actor registered, and the update finds
    // the line once it is in view. The end at 2000 is 500 px from the centre and in view, the one
    // at 2300 is not.
    level.Centre = vector2df(1500.0f, 400.0f);
    ASSERT_EQ(frame(actor).size(), 1u) << "one segment end inside the view";
    EXPECT_TRUE(level.Lines.IsActorLocked(&actor));
}

TEST_F(LinePhysicsTest, TheActorsBoxMustTouchTheSegmentToLock)
{
    addLine(level.Lines, 4, {{0.0f, 400.0f}, {300.0f, 400.0f}});
    LineActor actor(100.0f, 370.0f);
    EXPECT_FALSE(level.Lines.AddActor(&actor, true, false)) << "the box ends 5 px below, 25 px short";
    // At y = 396 the box reaches down to 401 and touches the line at 400. LockActorToLine works
    // here because the failed AddActor kept the record.
    actor.SetPosition(100.0f, 396.0f, 0.0f);
    EXPECT_TRUE(level.Lines.LockActorToLine(&actor));
    // The last flag of AddActor was false, so the update sends this actor nothing and also takes
    // away the lock it had just been given.
    EXPECT_TRUE(frame(actor).empty()) << "not followed";
    EXPECT_FALSE(level.Lines.IsActorLocked(&actor));
}

TEST(LineGeometry, SegmentAgainstRectangle)
{
    struct Case
    {
        const char* what;
        Point2DInfo a, b;
        bool touches;
    };
    const vuz::core::rectf box(0.0f, 0.0f, 10.0f, 10.0f);
    // Each point is its index, then x and y. The box's edge counts as inside for an end point, but
    // a segment lying along an edge with both ends outside does not touch.
    const Case cases[] = {
        {"an end inside", {0, 5, 5}, {1, 50, 50}, true},
        {"an end on the edge", {0, 10, 10}, {1, 50, 50}, true},
        {"crossing through", {0, -5, 5}, {1, 15, 5}, true},
        {"diagonal past a corner", {0, 8, -5}, {1, 15, 2}, false},
        {"through a corner", {0, 5, -5}, {1, 15, 5}, true},
        {"beside the box", {0, 11, -5}, {1, 11, 15}, false},
        {"along the top edge from outside", {0, -5, 0}, {1, 15, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linephys::SegmentTouchesRect(c.a, c.b, box), c.touches);
    }
}

TEST(LineGeometry, VerticalDistanceToASegment)
{
    struct Case
    {
        const char* what;
        Point2DInfo a, b;
        float qx, qy;
        bool measured;
        float distance;
    };
    // The distance is the line's y at the point's x, less the point's y: halfway along the slope
    // 150 - 100 = 50. Very close to an end the end's own height is used, so x = 99.995 gives 100,
    // not 99.995. A vertical segment has no single height and is not measured.
    const Case cases[] = {
        {"flat, above", {0, 0, 100}, {1, 50, 100}, 10, 90, true, 10},
        {"flat, below", {0, 0, 100}, {1, 50, 100}, 10, 104, true, -4},
        {"slope", {0, 0, 100}, {1, 100, 200}, 50, 100, true, 50},
        {"near the first end", {0, 0, 100}, {1, 100, 200}, 0.005f, 100, true, 0},
        {"near the second end", {0, 0, 100}, {1, 100, 200}, 99.995f, 100, true, 100},
        {"beyond the ends", {0, 0, 100}, {1, 100, 200}, 150, 100, false, 0},
        {"vertical", {0, 10, 100}, {1, 10, 200}, 10, 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float d = 0.0f;
        ASSERT_EQ(linephys::VerticalDistance(c.a, c.b, position2df(c.qx, c.qy), d), c.measured);
        if (c.measured) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
}

// ---- moving along a line ----------------------------------------------------

// A slope of length 100 from (20, 430) up to the corner (100, 370), then a
// flat to (300, 370).
TEST_F(LinePhysicsTest, GetPositionMovesTheKeyPointAlongTheLine)
{
    struct Case
    {
        const char* what;
        float x, y, keyDown;
        float s;
        bool cross;
        bool result;
        float wantX, wantY;
        bool stepped;
        vector2df dir;
    };
    const vector2df slope(0.8f, -0.6f), flat(1.0f, 0.0f);
    // From (96.8, 372.4) the corner is 3.2 / 0.8 = 4 px away, so a walk of 10 leaves 6 for the
    // flat and ends at x = 106. Stopping ends at the corner but already gives the flat's
    // direction. With crossing, a walk past either end fails yet hands out the end point; without
    // it the position stays untouched. A key point 5 px below the actor is taken off again: 370 -
    // 5 = 365.
    const Case cases[] = {
        {"within the segment", 96.8f, 372.4f, 0, 3, true, true, 99.2f, 370.6f, false, slope},
        {"backwards", 96.8f, 372.4f, 0, -5, true, true, 92.8f, 375.4f, false, slope},
        {"past a corner, crossing", 96.8f, 372.4f, 0, 10, true, true, 106.0f, 370.0f, false, flat},
        {"past a corner, stopping", 96.8f, 372.4f, 0, 10, false, true, 100.0f, 370.0f, true, flat},
        {"back past the corner, crossing", 104.0f, 370.0f, 0, -10, true, true, 95.2f, 373.6f, false, slope},
        {"the key point 5 px below the actor", 96.8f, 367.4f, 5, 10, true, true, 106.0f, 365.0f, false, flat},
        {"past the end, crossing", 96.8f, 372.4f, 0, 500, true, false, 300.0f, 370.0f, false, vector2df()},
        {"before the start, crossing", 40.0f, 415.0f, 0, -30, true, false, 20.0f, 430.0f, false, vector2df()},
        {"past the end, stopping", 290.0f, 370.0f, 0, 20, false, false, -1.0f, -1.0f, false, vector2df()},
    };
    addLine(level.Lines, 4, {{20.0f, 430.0f}, {100.0f, 370.0f}, {300.0f, 370.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineActor actor(c.x, c.y, vector2df(0.0f, c.keyDown));
        ASSERT_TRUE(level.Lines.AddActor(&actor, true, false));
        position2df pos(-1.0f, -1.0f);
        vector2df dir;
        bool stepped = false;
        EXPECT_EQ(level.Lines.GetPosition(pos, dir, &actor, c.s, c.cross, &stepped), c.result);
        EXPECT_NEAR(pos.X, c.wantX, 1e-3f);
        EXPECT_NEAR(pos.Y, c.wantY, 1e-3f);
        EXPECT_EQ(stepped, c.stepped);
        if (c.result) {
            EXPECT_NEAR(dir.X, c.dir.X, 1e-5f);
            EXPECT_NEAR(dir.Y, c.dir.Y, 1e-5f);
            // GetPosition changes the actor's record as well as its outputs, so after a corner the
            // next query starts from the new segment, even though the actor itself has not moved.
            EXPECT_EQ(level.Lines.GetCurLineDirection(&actor), dir) << "the segment change is kept";
        }
        const vector2df at = actor.GetWorldPos();
        EXPECT_EQ(at, vector2df(c.x, c.y)) << "the actor is not moved";
        level.Lines.RemoveActor(&actor);
    }
}

TEST_F(LinePhysicsTest, LineQueriesForActorsWithoutALockedSegmentAnswerNothing)
{
    addLine(level.Lines, 4, {{0.0f, 400.0f}, {300.0f, 400.0f}});
    LineActor stranger(100.0f, 400.0f);
    LineActor unlocked(100.0f, 400.0f);
    LineActor noSegment(500.0f, 400.0f);
    ASSERT_TRUE(level.Lines.AddActor(&unlocked, true, false));
    ASSERT_TRUE(level.Lines.UnlockActorToLine(&unlocked));
    ASSERT_FALSE(level.Lines.AddActor(&noSegment, true, true));
    EXPECT_FALSE(level.Lines.UnlockActorToLine(&stranger));

    const std::pair<const char*, LineActor*> actors[] = {
        {"not registered", &stranger}, {"unlocked", &unlocked}, {"without a segment", &noSegment}, {"null", nullptr}};
    for (const auto& a : actors) {
        SCOPED_TRACE(a.first);
        // Starting from 7 shows that the outputs are zeroed when there is no locked segment,
        // unlike a stop past the line's end, which leaves the position alone.
        position2df pos(7.0f, 7.0f);
        vector2df dir(7.0f, 7.0f);
        bool stepped = false;
        EXPECT_FALSE(level.Lines.GetPosition(pos, dir, a.second, 10.0f, true, &stepped));
        EXPECT_EQ(pos, position2df(0.0f, 0.0f));
        EXPECT_EQ(dir, vector2df(0.0f, 0.0f));
        EXPECT_FALSE(stepped);
        EXPECT_EQ(level.Lines.GetCurLineDirection(a.second), vector2df(0.0f, 0.0f));
    }
}

// ---- records ------------------------------------------------------------------

// The map is reloaded (and the editor deletes lines) while actors stay
// registered: their records must not keep a deleted line.
TEST_F(LinePhysicsTest, DeletingLinesUnlocksTheActorsOnThem)
{
    for (const bool wholeMap : {false, true}) {
        SCOPED_TRACE(wholeMap ? "releaseLines" : "DelLine");
        level.Lines.Release();
        addLine(level.Lines, 4, {{0.0f, 400.0f}, {300.0f, 400.0f}});
        LineActor actor(100.0f, 398.0f);
        ASSERT_TRUE(level.Lines.AddActor(&actor, false, true));
        if (wholeMap)
            level.Lines.releaseLines();
        else
            level.Lines.DelLine(0);
        EXPECT_FALSE(level.Lines.IsActorLocked(&actor));
        position2df pos;
        vector2df dir;
        EXPECT_FALSE(level.Lines.GetPosition(pos, dir, &actor, 1.0f, true, nullptr));
        EXPECT_TRUE(frame(actor).empty());

        // The actor is not registered again: its record outlived the old line, and the next update
        // searches afresh.
        addLine(level.Lines, 16, {{0.0f, 400.0f}, {300.0f, 400.0f}});
        const std::vector<TQ_MESSAGE_PACK> got = frame(actor);
        ASSERT_EQ(got.size(), 1u) << "the new map's line is found";
        EXPECT_EQ(got[0].sub, 16);
        level.Lines.RemoveActor(&actor);
    }
}

TEST_F(LinePhysicsTest, ActorsRegisterOnceAndLeaveWithTheirRecords)
{
    addLine(level.Lines, 4, {{0.0f, 400.0f}, {300.0f, 400.0f}});
    LineActor first(100.0f, 400.0f), second(200.0f, 400.0f);
    EXPECT_TRUE(level.Lines.AddActor(&first, false, false)) << "registered only";
    EXPECT_FALSE(first.m_bOnLinePhysics);
    // Adding a registered actor again makes no second record but switches following on, which
    // m_bOnLinePhysics shows; the count below stays at 2 for the two actors.
    EXPECT_TRUE(level.Lines.AddActor(&first, false, true));
    EXPECT_TRUE(first.m_bOnLinePhysics);
    EXPECT_TRUE(level.Lines.AddActor(&second, false, true));
    EXPECT_EQ(level.Lines.GetActorCount(), 2);
    EXPECT_FALSE(level.Lines.AddActor(nullptr, true, true));

    first.m_bOnLinePhysics = false;
    EXPECT_TRUE(frame(first).empty()) << "no longer followed";
    EXPECT_FALSE(level.Lines.IsActorLocked(&first));
    // The second actor's list is never cleared here, so its one message comes from the single
    // update run so far: dropping the first actor's lock did not stop the walk over the others.
    EXPECT_EQ(second.Messages.size(), 1u);

    level.Lines.RemoveActor(&first);
    EXPECT_EQ(level.Lines.GetActorCount(), 1);
    EXPECT_FALSE(level.Lines.UnlockActorToLine(&first));
    level.Lines.Release();
    EXPECT_EQ(level.Lines.GetActorCount(), 0);
    EXPECT_EQ(level.Lines.GetLineInfoPoolSize(), 0);
}

} // namespace
