/*
 * Checks moveAlongLine, which moves an actor along its line, and NextLinePosition, which only
 * works out where it would get to. Neither is given a level, so both depend on the current one and
 * on the actor being locked to a line there. The fixture builds one line with a corner, and each
 * test locks actors to it first.
 */
#include "ai/framework/LineWalk.h"

#include "game/ai/framework/ActorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::LineActor;
using vuz::core::position2df;
using vuz::core::vector2df;

// A slope of length 100 from (20, 430) up to the corner (100, 370), then a
// flat to (300, 370), in the camera's view.
class LineWalk : public testing::Test
{
protected:
    void SetUp() override
    {
        Level.reset(new test::FakeLevel());
        Level->Centre = vector2df(150.0f, 400.0f);
        Line2DInfo* line = Level->Lines.CreateLine(4);
        Level->Lines.AddPoint(20.0f, 430.0f, 0, line);
        Level->Lines.AddPoint(100.0f, 370.0f, 1, line);
        Level->Lines.AddPoint(300.0f, 370.0f, 2, line);
        Level->Lines.AddLine(line);
    }

    // An actor at (x, y) whose key point is 5 px below it, locked to the line
    // (the line passes through its box).
    LineActor& locked(float x, float y)
    {
        // Held by pointer, so an actor keeps its address when the vector grows: the physics and
        // the returned references go on using it.
        Actors.emplace_back(new LineActor(x, y, vector2df(0.0f, 5.0f)));
        EXPECT_TRUE(Level->Lines.AddActor(Actors.back().get(), true, false));
        return *Actors.back();
    }

    std::unique_ptr<test::FakeLevel> Level;
    std::vector<std::unique_ptr<LineActor>> Actors;
};

TEST_F(LineWalk, MovingFollowsTheLineRoundItsCornersAndStopsAtItsEnd)
{
    // Going up, 25 px along (0.8, -0.6) adds 20 to x and takes 15 from y. A walk too long for the
    // line moves nothing, not even to the end: at x = 290 only 10 px are left of the 20 asked.
    const struct
    {
        const char* what;
        float x, y, distance;
        bool moved;
        float wantX, wantY;
    } cases[] = {
        {"up the slope", 60.0f, 395.0f, 25.0f, true, 80.0f, 380.0f},
        {"round the corner", 96.8f, 367.4f, 10.0f, true, 106.0f, 365.0f},
        {"backwards round the corner", 104.0f, 365.0f, -10.0f, true, 95.2f, 368.6f},
        {"past the end: stays", 290.0f, 365.0f, 20.0f, false, 290.0f, 365.0f},
        {"before the start: stays", 40.0f, 410.0f, -30.0f, false, 40.0f, 410.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineActor& actor = locked(c.x, c.y);
        EXPECT_EQ(moveAlongLine(&actor, c.distance), c.moved);
        EXPECT_NEAR(actor.m_pos.X, c.wantX, 1e-3f);
        EXPECT_NEAR(actor.m_pos.Y, c.wantY, 1e-3f);
        EXPECT_FLOAT_EQ(actor.m_pos.Z, 0.0f);
    }
}

TEST_F(LineWalk, WithoutRunningOnTheWalkStopsAtTheCornerAndSaysSo)
{
    LineActor& actor = locked(96.8f, 367.4f);
    position2df pos(-1.0f, -1.0f);
    bool corner = false;
    ASSERT_TRUE(NextLinePosition(&actor, 10.0f, false, pos, &corner));
    EXPECT_TRUE(corner);
    EXPECT_NEAR(pos.X, 100.0f, 1e-3f);
    EXPECT_NEAR(pos.Y, 365.0f, 1e-3f);
    EXPECT_NEAR(actor.m_pos.X, 96.8f, 1e-3f) << "only asked, not moved";

    actor.SetPosition(pos.X, pos.Y, 0.0f);
    // The same call now gets past the corner because the first one left the actor's record on the
    // flat segment: 100 + 10 = 110.
    ASSERT_TRUE(NextLinePosition(&actor, 10.0f, false, pos, &corner));
    EXPECT_FALSE(corner) << "cleared on the next segment";
    EXPECT_NEAR(pos.X, 110.0f, 1e-3f);
    EXPECT_NEAR(pos.Y, 365.0f, 1e-3f);

    actor.SetPosition(295.0f, 365.0f, 0.0f);
    pos = position2df(-1.0f, -1.0f);
    EXPECT_FALSE(NextLinePosition(&actor, 10.0f, false, pos, &corner)) << "the line's last point";
    EXPECT_EQ(pos, position2df(-1.0f, -1.0f));
}

TEST_F(LineWalk, AnActorOffTheLinesOrALevelWithoutThemGoesNowhere)
{
    LineActor stranger(100.0f, 365.0f);
    LineActor& unlocked = locked(150.0f, 366.0f);
    ASSERT_TRUE(Level->Lines.UnlockActorToLine(&unlocked));
    for (LineActor* actor : {&stranger, &unlocked}) {
        // Unlike GetPosition, a failure leaves the caller's position as it was, while the corner
        // flag is still cleared.
        position2df pos(7.0f, 7.0f);
        bool corner = true;
        EXPECT_FALSE(NextLinePosition(actor, 10.0f, true, pos, &corner));
        EXPECT_EQ(pos, position2df(7.0f, 7.0f));
        EXPECT_FALSE(corner);
        const vector2df before = actor->GetWorldPos();
        EXPECT_FALSE(moveAlongLine(actor, 10.0f));
        EXPECT_EQ(actor->GetWorldPos(), before);
    }
    EXPECT_FALSE(moveAlongLine(nullptr, 10.0f));

    LineActor& onLine = locked(150.0f, 366.0f);
    // The actor belongs to the fixture, not the level, so the reference stays valid after the
    // level is gone.
    Level.reset();
    EXPECT_FALSE(moveAlongLine(&onLine, 10.0f)) << "no level, no line physics";
    EXPECT_NEAR(onLine.m_pos.X, 150.0f, 1e-3f);
}

} // namespace
