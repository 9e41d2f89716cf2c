// The organ wheel emitter: a wheel every 4000 ms unless the camera looks at
// the blocked area or a lone hero stands on the emitter; wheels fall at most
// 700 px/s, show their speed, roll by the slope, follow the course points
// and are swallowed at fixed heights.

#include "ai/hero/CWeaponInfo.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/intestine/ball/BallEmitterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

// Lets wheels go from one emitter and checks the rules its update applies to them: the speed
// limit, the animation, the course points, the heights that swallow and the heroes touched.
// Whether a wheel starts also depends on the level, through the camera's centre and the heroes, so
// the tests set those before the frame. The slope test alone bypasses the update and hands a
// contact straight to the wheel. A wheel must be released before it is placed, since the release
// puts it back at the emitter and sets its motion anew.
class OrganWheels : public test::BallEmitterTest
{
protected:
    static constexpr float X = 1000.0f;
    static constexpr float Y = 1500.0f;

    void SetUp() override
    {
        BallEmitterTest::SetUp();
        // The camera looks at the emitter, which is outside the blocked area, so wheels start
        // unless a test moves it.
        Level.Centre = vector2df(X, Y);
    }

    // The next wheel let go in a frame that takes no time.
    CAttachActor* release(CShitBall2& emitter)
    {
        // One past the interval, as reaching it is not enough; the frame of 0 ms then releases
        // without moving the wheel.
        emitter.m_timer = CShitBall2::RELEASE_INTERVAL + 1;
        // After the last wheel the counter stands at 3 and goes back to 0 only at the next
        // release, so the index has to be worked out the same way here, before the frame changes
        // it.
        const int index = emitter.m_nextBall > 2 ? 0 : emitter.m_nextBall;
        frame(emitter, 0);
        return emitter.m_balls[index];
    }

    // A wheel let go and put at (x, y) with that speed.
    CAttachActor* rolling(CShitBall2& emitter, float x, float y, vector2df v = vector2df(0.0f, 0.0f))
    {
        CAttachActor* wheel = release(emitter);
        wheel->SetPosition(x, y, 0.0f);
        wheel->SetV(v);
        return wheel;
    }
};

TEST_F(OrganWheels, AWheelStartsStillAtTheEmitterOnceMoreThan4000MsHavePassed)
{
    CShitBall2* emitter = active<CShitBall2>(X, Y);
    for (int i = 0; i < 40; ++i)
        frame(*emitter, 100);
    EXPECT_EQ(emitter->m_timer, 4000u);
    EXPECT_EQ(visibleBalls(*emitter), 0) << "exactly 4000 ms lets nothing go";
    // A place and an animation the release has to change, so the puff's position and the switch to
    // animation 3 can be told from leftovers.
    emitter->m_balls[0]->SetPosition(50.0f, 60.0f, 0.0f);
    emitter->m_balls[0]->SetAnimation(1, -1, true);
    // The timer stays at exactly 4000 in a frame without time, so still nothing starts; the 1 ms
    // after it makes 4001.
    frame(*emitter, 0);
    EXPECT_EQ(visibleBalls(*emitter), 0);
    frame(*emitter, 1);
    CAttachActor* wheel = emitter->m_balls[0];
    EXPECT_TRUE(wheel->m_visible);
    EXPECT_TRUE(wheel->m_playing);
    EXPECT_TRUE(wheel->m_bCollide);
    EXPECT_EQ(emitter->m_nextBall, 1);
    EXPECT_EQ(emitter->m_timer, 0u);
    ASSERT_FALSE(puffs().empty());
    EXPECT_FLOAT_EQ(puffs().back().x, 50.0f) << "a puff where it lay";
    EXPECT_FLOAT_EQ(puffs().back().y, 60.0f);
    EXPECT_FLOAT_EQ(wheel->m_pos.X, X);
    // Gravity may already act in this 1 ms, about 2000 * 0.001 * 0.001 = 0.002 px, so the height
    // gets a tolerance and the vertical speed is not checked.
    EXPECT_NEAR(wheel->m_pos.Y, Y, 0.01f);
    EXPECT_FLOAT_EQ(wheel->GetV().X, 0.0f);
    EXPECT_EQ(wheel->GetA(), vector2df(0.0f, 2000.0f));
    EXPECT_EQ(wheel->m_curAnim, 3) << "still: its slowest animation";

    for (int expected : {1, 2, 0, 1}) {
        release(*emitter);
        // After wheel 2 this is 3, not 0: the wrap is left to the next release.
        EXPECT_EQ(emitter->m_nextBall, expected + 1);
        EXPECT_TRUE(emitter->m_balls[expected]->m_visible);
    }
}

TEST_F(OrganWheels, NoWheelStartsWhileTheCameraIsInsideTheBlockedAreaAndAllVanish)
{
    const struct
    {
        float cx;
        float cy;
        // Blocked means strictly between 1900 and 3200 across and between 5100 and 5900 down, both
        // at once; a centre on an edge is free.
        bool blocked;
    } cases[] = {
        {1901, 5101, true},  {3199, 5899, true}, {2500, 5500, true},  {1900, 5500, false},
        {3200, 5500, false}, {2500, 5100, false}, {2500, 5900, false}, {1000, 1500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << ", " << c.cy);
        CShitBall2* emitter = active<CShitBall2>(X, Y);
        // Released while the camera is still elsewhere, so that there is a wheel in play which the
        // blocked area can make vanish.
        CAttachActor* first = rolling(*emitter, 500.0f, 1000.0f);
        ASSERT_EQ(first, emitter->m_balls[0]);
        Level.Centre = vector2df(c.cx, c.cy);
        EXPECT_EQ(CShitBall2::IsReleaseBlocked(), c.blocked);
        // With the 1 ms of the next frame this makes 4001, so a release is due in every row.
        emitter->m_timer = CShitBall2::RELEASE_INTERVAL;
        frame(*emitter, 1);
        EXPECT_EQ(emitter->m_timer, 0u) << "the clock starts again either way";
        if (c.blocked) {
            EXPECT_EQ(visibleBalls(*emitter), 0);
            EXPECT_FALSE(first->m_playing);
            EXPECT_EQ(emitter->m_nextBall, 1) << "the next try takes the same wheel";
        } else {
            // The wheel already rolling and the new one.
            EXPECT_EQ(visibleBalls(*emitter), 2);
            EXPECT_EQ(emitter->m_nextBall, 2);
        }
        // The next row has to release its first wheel from an unblocked view.
        Level.Centre = vector2df(X, Y);
    }
}

TEST_F(OrganWheels, ALoneHeroOnTheEmitterStopsItsClockAndSwitchesItOff)
{
    const struct
    {
        const char* what;
        float dx;
        float dy;
        // Near means less than 50 px on each axis taken by itself. The last row is about 69 px
        // away in a straight line and still counts, so the area is a square and not a circle.
        bool near;
    } cases[] = {
        {"on it", 0, 0, true},
        {"49 px right", 49.9f, 0, true},
        {"50 px right", 50, 0, false},
        {"49 px above", 0, -49.9f, true},
        {"50 px below", 0, 50, false},
        {"49 px both ways", -49, 49, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A local hero, so the level must forget it before the row ends or it would keep a pointer
        // to a destroyed object.
        MechanismHero hero(0);
        test::MechanismLevel* level = &Level;
        // The rule holds for a lone hero only, so any others are taken out first.
        level->Heroes.clear();
        level->Alive.clear();
        level->Add(hero);
        test::LevelHeroes::Move(hero, X + c.dx, Y + c.dy);
        CShitBall2* emitter = active<CShitBall2>(X, Y);
        EXPECT_EQ(emitter->IsHeroNear(), c.near);
        // The camera is right on the emitter, so distance cannot be what switches it off.
        EXPECT_EQ(emitter->CheckInActivate(X, Y), c.near);
        frame(*emitter, 100);
        EXPECT_EQ(emitter->m_timer, c.near ? 0u : 100u);
        level->Heroes.clear();
        level->Alive.clear();
    }

    // With two heroes it never stops for one on it.
    MechanismHero& on = Heroes.Add(Level, X, Y);
    // Far from the emitter, yet its mere presence ends the rule for the hero standing on it.
    Heroes.Add(Level, X + 2000.0f, Y);
    CShitBall2* emitter = active<CShitBall2>(X, Y);
    EXPECT_EQ(on.m_pos.X, X);
    EXPECT_FALSE(emitter->IsHeroNear());
    EXPECT_FALSE(emitter->CheckInActivate(X, Y));
    frame(*emitter, 100);
    EXPECT_EQ(emitter->m_timer, 100u);
}

TEST_F(OrganWheels, AWheelFallsAtMost700PxPerSecondSeenOrNot)
{
    CShitBall2* emitter = active<CShitBall2>(X, Y);
    CAttachActor* seen = rolling(*emitter, 500.0f, 1000.0f, vector2df(-300.0f, 900.0f));
    // Wheels 1 and 2 have not been released, but the limit reaches them too.
    CAttachActor* hidden = emitter->m_balls[1];
    hidden->SetV(40.0f, 2500.0f);
    CAttachActor* rising = emitter->m_balls[2];
    // The limit concerns falling only: an upward speed, however high, is kept.
    rising->SetV(0.0f, -2500.0f);
    frame(*emitter, 0);
    EXPECT_EQ(seen->GetV(), vector2df(-300.0f, 700.0f)) << "its rolling speed stays";
    EXPECT_EQ(hidden->GetV(), vector2df(40.0f, 700.0f));
    EXPECT_EQ(rising->GetV(), vector2df(0.0f, -2500.0f));
}

TEST_F(OrganWheels, ItShowsItsSpeedAndKeepsItsAnimationRunningWhileTheSpeedBandHolds)
{
    const struct
    {
        vector2df v;
        // The speed is the length of the vector: above 500 shows animation 0, above 200 animation
        // 1, above 50 animation 2, and the rest animation 3. So (300, 400) is exactly 500 and
        // still animation 1, while (300, 400.1) is just over and gets 0.
        int anim;
    } cases[] = {
        {{300.0f, 400.1f}, 0}, {{300.0f, 400.0f}, 1}, {{-201.0f, 0.0f}, 1}, {{0.0f, -200.0f}, 2},
        {{30.0f, 40.1f}, 2},   {{30.0f, 40.0f}, 3},   {{0.0f, 0.0f}, 3},
    };
    CShitBall2* emitter = active<CShitBall2>(X, Y);
    CAttachActor* wheel = rolling(*emitter, 500.0f, 1000.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.X << ", " << c.v.Y);
        wheel->SetV(c.v);
        wheel->SetA(0.0f, 0.0f);
        frame(*emitter, 0);
        EXPECT_EQ(wheel->m_curAnim, c.anim);
        EXPECT_FALSE(wheel->HasEnded()) << "looping";
    }

    // The same band does not restart the animation.
    wheel->SetV(600.0f, 0.0f);
    frame(*emitter, 0);
    wheel->AddTime(wheel->GetCurrentAnimationTotalTime() * 0.75f);
    const int step = wheel->m_curAFrame;
    // The animation must have left step 0, otherwise a restart could not be noticed below.
    ASSERT_EQ(step, 1);
    // Faster, but still above 500 and so the same animation.
    wheel->SetV(900.0f, 0.0f);
    frame(*emitter, 0);
    EXPECT_EQ(wheel->m_curAFrame, step);
}

TEST_F(OrganWheels, AWheelIsSwallowedBelow9050AndInTheBandAbout5970)
{
    const struct
    {
        float y;
        // Swallowed strictly below 9050, or less than 100 px above or below 5970. So 5870 and 6070
        // themselves let the wheel pass, and so does the stretch between 6070 and 9050.
        bool swallowed;
    } cases[] = {
        {9050.0f, false}, {9050.5f, true},  {5870.0f, false}, {5870.5f, true}, {5871.0f, true},
        {5970.0f, true},  {6069.9f, true},  {6070.0f, false}, {4000.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        CShitBall2* emitter = active<CShitBall2>(X, Y);
        CAttachActor* wheel = rolling(*emitter, 700.0f, c.y);
        // Counted after the release, which leaves a puff of its own.
        const size_t puffsBefore = puffs().size();
        frame(*emitter, 0);
        EXPECT_EQ(wheel->m_visible, !c.swallowed);
        EXPECT_EQ(wheel->m_playing, !c.swallowed);
        EXPECT_EQ(puffs().size(), puffsBefore + (c.swallowed ? 1u : 0u));
        if (c.swallowed) {
            EXPECT_FLOAT_EQ(puffs().back().x, 700.0f);
            EXPECT_FLOAT_EQ(puffs().back().y, c.y);
        }
    }
}

TEST_F(OrganWheels, ALandedWheelAtACoursePointIsThrownLiftedOrCaught)
{
    const struct
    {
        const char* what;
        vector2df at;
        // Only a wheel on the ground reacts to a course point; the same place reached in the air
        // changes nothing.
        bool landed;
        vector2df v;
        // The height afterwards. Only the second point moves the wheel, by 100 px upwards; the
        // others leave it where it was.
        float y;
        // Whether the wheel still meets ground. Only the first point turns this off, so that the
        // thrown wheel can leave the course.
        bool ground;
    } cases[] = {
        {"first point: thrown off the course", {2086 + 69.9f, 4479}, true, {1200, 250}, 4479, false},
        {"second point: lifted", {2034, 8155 - 69.9f}, true, {-400, 0}, 8155 - 69.9f - 100, true},
        {"third point: caught", {447, 2473}, true, {-400, 0}, 2473, true},
        {"fourth point: caught", {384 - 40, 2200 + 40}, true, {-400, 0}, 2240, true},
        {"in the air it flies on", {447, 2473}, false, {-400, 300}, 2473, true},
        {"70 px off a point", {384 + 70, 2200}, true, {-400, 300}, 2200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CShitBall2* emitter = active<CShitBall2>(X, Y);
        CAttachActor* wheel = rolling(*emitter, c.at.X, c.at.Y, vector2df(-400.0f, 300.0f));
        wheel->SetA(0.0f, 2000.0f);
        wheel->m_bOnGround = c.landed;
        frame(*emitter, 0);
        EXPECT_EQ(wheel->GetV(), c.v);
        EXPECT_FLOAT_EQ(wheel->m_pos.X, c.at.X);
        EXPECT_FLOAT_EQ(wheel->m_pos.Y, c.y);
        EXPECT_EQ(wheel->m_bCollide, c.ground);
        // Each point changes the speed, so a landed row that expects the starting speed is one
        // where no point was in reach, as at exactly 70 px.
        const bool caught = c.landed && c.v != vector2df(-400.0f, 300.0f);
        // A caught wheel no longer counts as landed, and its downward acceleration is halved from
        // 2000 to 1000.
        EXPECT_FALSE(wheel->m_bOnGround && caught);
        EXPECT_EQ(wheel->GetA(), caught ? vector2df(0.0f, 1000.0f) : vector2df(0.0f, 2000.0f));
    }
}

TEST_F(OrganWheels, AThrownWheelPassesThroughGroundUntil200PxFromTheFirstPoint)
{
    CShitBall2* emitter = active<CShitBall2>(X, Y);
    CAttachActor* wheel = rolling(*emitter, 2086.0f, 4479.0f);
    wheel->m_bOnGround = true;
    frame(*emitter, 0);
    // The steps below mean something only if the throw has really switched ground contact off.
    ASSERT_FALSE(wheel->m_bCollide);
    const struct
    {
        float dx;
        bool ground;
    } steps[] = {{100.0f, false}, {199.9f, false}, {200.0f, true}};
    // One wheel is moved outwards step by step. Ground contact returns at 200 px itself, not just
    // beyond it.
    for (const auto& s : steps) {
        wheel->SetPosition(2086.0f + s.dx, 4479.0f, 0.0f);
        frame(*emitter, 0);
        EXPECT_EQ(wheel->m_bCollide, s.ground) << s.dx;
    }
}

TEST_F(OrganWheels, OnASlopeAWheelIsPulledDownHardClimbingAndGentlyRollingDown)
{
    // The ground falls to the right: its normal points up and right.
    const float nx = 0.6f;
    // Together with nx a vector of length 1, as 0.36 + 0.64 = 1, with negative y pointing up.
    const float ny = -0.8f;
    const struct
    {
        const char* what;
        float vx;
        // Rolling down gives 2000 * 0.48 = 960 across and 800 * 0.36 = 288 down. Climbing gives
        // five times as much, 4800 and 1440, and a wheel at rest is treated as climbing.
        vector2df a;
    } cases[] = {
        {"rolling down to the right", 300.0f, {2000 * 0.6f * 0.8f, 800 * 0.6f * 0.6f}},
        {"climbing to the left", -300.0f, {10000 * 0.6f * 0.8f, 4000 * 0.6f * 0.6f}},
        {"at rest", 0.0f, {10000 * 0.6f * 0.8f, 4000 * 0.6f * 0.6f}},
    };
    test::GroundContacts ground;
    CShitBall2* emitter = active<CShitBall2>(X, Y);
    CAttachActor* wheel = release(*emitter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wheel->SetV(c.vx, 100.0f);
        b2ContactPoint point;
        point.shape1 = wheel->m_shape;
        point.shape2 = ground.Ground.m_shape;
        point.normal = b2Vec2(nx, ny);
        // A negative separation means that the shapes overlap.
        point.separation = -2.0f;
        // Called directly, without a frame, so that neither the speed limit nor a course point
        // mixes into the result.
        wheel->CheckCollision(ground.Ground.m_shape, &point);
        EXPECT_NEAR(wheel->GetA().X, c.a.X, 0.5f);
        EXPECT_NEAR(wheel->GetA().Y, c.a.Y, 0.5f);
        EXPECT_EQ(wheel->GetV(), vector2df(c.vx, 100.0f)) << "its speed is left alone";
        EXPECT_TRUE(wheel->m_bOnGround);
    }
}

TEST_F(OrganWheels, EveryHeroAWheelTouchesIsHurt)
{
    CShitBall2* emitter = active<CShitBall2>(X, Y);
    CAttachActor* wheel = rolling(*emitter, 600.0f, 1000.0f);
    MechanismHero& hit = Heroes.Add(Level, 600.0f, 1030.0f);
    // 100 px to the side of the wheel, whose body reaches only 20 px.
    MechanismHero& apart = Heroes.Add(Level, 700.0f, 1030.0f);
    frame(*emitter, 0);
    ASSERT_TRUE(hit.HasAttacker());
    EXPECT_EQ(hit.GetAttackerInfo(0).attacker, wheel);
    EXPECT_EQ(hit.GetAttackerInfo(0).kind, ACTOR_ATTACK_SHITBALL);
    EXPECT_EQ(hit.GetAttackerInfo(0).damage, 100);
    EXPECT_FALSE(apart.HasAttacker());

    // Hidden by hand in the same place. The next frame forgets the earlier hit first, so an
    // attacker found afterwards could only come from that frame.
    wheel->m_visible = false;
    frame(*emitter, 0);
    EXPECT_FALSE(hit.HasAttacker()) << "a hidden wheel hurts nobody";
}

} // namespace
