/*
 * Follows the missile state along the clock of a launched copy: a rise from above the owner until
 * 400 ms, an outward spiral about a fixed centre, and after 4140 ms a straight flight at the
 * owner's bound target, or a standstill without one. runTo() steps that clock to exact times, so
 * positions and turns can be compared with formulas. The bursts on a hero, a hit or the ground are
 * set up apart, one frame into the rise.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/lab/egg/CEggWeaponMissileState.h"

#include "game/ai/lab/egg/EggTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::EggHero;

const float MISSILE_X = 1000.0f;
const float MISSILE_Y = 800.0f;
const float PI = 3.14159265f;

class EggMissile : public test::EggTest
{
protected:
    void SetUp() override
    {
        EggTest::SetUp();
        Owner.SetPosition(MISSILE_X, MISSILE_Y, 0.0f);
    }

    // Each call builds a new list with its own template, so Lists.back() is the list of the
    // missile returned.
    CAttachActor* launch()
    {
        AttachCloneList& missiles = launcherOf(&Owner);
        CAttachActor* missile =
            missiles.Launch(vuz::core::vector2df(MISSILE_X, MISSILE_Y), CEggWeaponMissileState::GetSingletonPtr());
        EXPECT_NE(missile, nullptr);
        return missile;
    }

    // Frames until the missile's clock reaches `ms`.
    void runTo(CAttachActor& missile, unsigned ms)
    {
        // The last frame is cut short to land exactly on `ms`: from 420 to 650 there are eleven
        // frames of 20 ms and one of 10. The loop relies on each frame moving the missile's clock
        // on.
        while (missile.m_time < ms)
            frame(missile, std::min<unsigned>(FRAME_MS, ms - missile.m_time));
    }

    // The sprite's turn, radians.
    static float turn(CAttachActor& missile)
    {
        const vuz::core::quaternion& q = missile.GetRenderFX()->m_rotation;
        // A turn by t about the z axis has Z = sin(t / 2) and W = cos(t / 2), so twice their atan2
        // gives t back, up to whole turns.
        return 2.0f * std::atan2(q.Z, q.W);
    }

    test::TaggedActor Owner{TQ_MESSAGE_TAG_FLY_CHICKEN};
};

TEST_F(EggMissile, ItRisesFromAboveTheOwnerOnTheSideItLooks)
{
    for (bool looksLeft : {true, false}) {
        Owner.SetFace2(looksLeft);
        CAttachActor* missile = launch();
        EXPECT_FLOAT_EQ(missile->m_pos.X, MISSILE_X + (looksLeft ? -49.0f : 49.0f));
        EXPECT_FLOAT_EQ(missile->m_pos.Y, MISSILE_Y - 220.0f);
        EXPECT_FLOAT_EQ(missile->m_spawnPos.X, missile->m_pos.X);
        EXPECT_FLOAT_EQ(missile->m_v.Y, -600.0f);
        // The sideways pull is to the left for both facings, unlike the starting offset, which is
        // mirrored.
        EXPECT_FLOAT_EQ(missile->m_a.X, -400.0f);
        EXPECT_EQ(missile->m_curAnim, CEggWeaponMissileState::ANIM_MISSILE);
        EXPECT_EQ(missile->m_time, 0u);
    }
}

TEST_F(EggMissile, AfterItsRiseItSpiralsOutwardAboutWhereItStopped)
{
    CAttachActor* missile = launch();
    // Read before the rise, whose drift moves the missile off this x; cy is read after it.
    const float cx = missile->m_pos.X;
    runTo(*missile, 400);
    // The rise drifted it left and up; the spiral turns about the launch x
    // and the height the rise ended at.
    EXPECT_LT(missile->m_pos.X, cx);
    const float cy = missile->m_pos.Y;
    // 600 px/s held for 400 ms would make 240 px; the check asks for more than 200.
    EXPECT_LT(cy, MISSILE_Y - 220.0f - 200.0f);

    struct Point
    {
        unsigned ms;
        // In whole pixels: at 650 ms, 250 ms into the spiral, 40 + 30 * 0.25 = 47.5 counts as 47,
        // and at 420 ms 40.6 counts as 40.
        float radius;
    };
    // 40 px at the start, 30 px more each second.
    const Point points[] = {{420, 40.0f}, {650, 47.0f}, {1400, 70.0f}, {2900, 115.0f}, {4140, 152.0f}};
    for (const Point& p : points) {
        SCOPED_TRACE(p.ms);
        runTo(*missile, p.ms);
        // A turn takes 1000 ms and starts left of the centre: at 650 ms theta is PI / 2, so the
        // missile is expected 47 px straight above (cx, cy).
        const float theta = static_cast<float>(p.ms - 400) * 2.0f * PI / 1000.0f;
        EXPECT_NEAR(missile->m_pos.X, cx - p.radius * std::cos(theta), 0.01f);
        EXPECT_NEAR(missile->m_pos.Y, cy - p.radius * std::sin(theta), 0.01f);
        EXPECT_FLOAT_EQ(missile->m_v.X, 0.0f);
        EXPECT_FLOAT_EQ(missile->m_v.Y, 0.0f);
        // remainder() folds the difference into -PI..PI, so whole turns drop out; theta reaches
        // 3.74 turns at 4140 ms, more than turn() can tell.
        EXPECT_NEAR(std::remainder(turn(*missile) - theta, 2.0f * PI), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(missile->GetRenderFX()->m_pivotX, missile->m_pos.X);
    }
}

// Degrees from the positive x axis. Screen y runs down, so a negative y counts as up: (3, -4)
// gives atan(4 / 3) = 53.13. The zero vector gives 0.
TEST_F(EggMissile, TheDirectionAngleRunsCounterClockwiseOnTheScreen)
{
    struct Case
    {
        float x, y, degrees;
    };
    const Case cases[] = {{1, 0, 0},      {-1, 0, 180},   {0, -1, 90},    {0, 1, 270},   {0, 0, 0},
                          {1, -1, 45},    {-1, -1, 135},  {-1, 1, 225},   {1, 1, 315},   {3, -4, 53.130102f}};
    for (const Case& c : cases)
        EXPECT_NEAR(CEggWeaponMissileState::DirectionAngle(c.x, c.y), c.degrees, 1e-3f) << c.x << ", " << c.y;
}

TEST_F(EggMissile, AfterSevenAndAHalfTurnsItHomesAndDivesOnATargetJustBelow)
{
    struct Case
    {
        float dx, dy;        // the target's aim point from the missile
        float ux, uy;        // the flight's direction
    };
    // Either part of a 45-degree direction, about 0.707; at 600 px/s that is 424 px/s along each
    // axis.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {0.0f, -300.0f, 0.0f, -1.0f},
        {-400.0f, -300.0f, -0.8f, -0.6f},
        {300.0f, 400.0f, 0.6f, 0.8f},
        // Less than 45 degrees below: a 45-degree dive.
        {-400.0f, 100.0f, -d, d},
        {400.0f, 100.0f, d, d},
        {-400.0f, 400.0f, -d, d},
        {400.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // The level keeps plain pointers to the heroes that Heroes owns, so both are cleared
        // together, and the owner's target is set anew below.
        Heroes.clear();
        Level.Players.clear();
        // Parked away from the missile's path, since touching a hero would burst it; its real
        // place depends on where the missile is at 4140 ms.
        EggHero& target = hero(0.0f, 0.0f);
        Owner.m_boundActor = &target;
        CAttachActor* missile = launch();
        runTo(*missile, 4140);
        ASSERT_FLOAT_EQ(missile->m_v.X, 0.0f);
        // Its aim is 20 px below the target's position.
        target.place(missile->m_pos.X + c.dx, missile->m_pos.Y + c.dy - 20.0f);
        frame(*missile);
        ASSERT_EQ(missile->m_time, 4160u);
        // For (-400, -300) the distance is 500, so the direction is (-0.8, -0.6) and the velocity
        // (-480, -360).
        EXPECT_NEAR(missile->m_v.X, 600.0f * c.ux, 0.01f);
        EXPECT_NEAR(missile->m_v.Y, 600.0f * c.uy, 0.01f);
        // The sprite's up points along the flight.
        const float phi = turn(*missile);
        // The unturned sprite's up is (0, -1) on the screen; turned by phi it becomes (sin phi,
        // -cos phi).
        EXPECT_NEAR(std::sin(phi), c.ux, 1e-3f);
        EXPECT_NEAR(-std::cos(phi), c.uy, 1e-3f);
        Lists.back()->InActivateAll();
    }
}

TEST_F(EggMissile, WithoutATargetItNeverHomes)
{
    CAttachActor* missile = launch();
    runTo(*missile, 4140);
    // The spiral does not go on without a target: 1860 ms later the missile still hangs at this
    // spot, active and without speed.
    const vuz::core::vector3df where = missile->m_pos;
    runTo(*missile, 6000);
    EXPECT_TRUE(missile->m_bActive);
    EXPECT_FLOAT_EQ(missile->m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(missile->m_v.Y, 0.0f);
    EXPECT_FLOAT_EQ(missile->m_pos.X, where.X);
    EXPECT_FLOAT_EQ(missile->m_pos.Y, where.Y);
}

TEST_F(EggMissile, ItBurstsOnAHeroOnAHitAndOnLandingWithoutASound)
{
    struct Case
    {
        const char* how;
        int effect;
    };
    const Case cases[] = {{"hero", CEffect::TQ_EFFECT_DIE}, {"hit", CEffect::TQ_EFFECT_DIE},
                          {"landed", CEffect::TQ_EFFECT_BOMB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Heroes.clear();
        Level.Players.clear();
        CAttachActor* missile = launch();
        frame(*missile);
        const std::string how = c.how;
        // For a hit or a landing the hero stands 500 px below, out of touch, so each case has a
        // single cause.
        EggHero& h = hero(missile->m_pos.X, missile->m_pos.Y + (how == "hero" ? 0.0f : 500.0f));
        if (how == "hit")
            missile->AddAttacker(&h, 10, 0);
        missile->m_bOnGround = how == "landed";
        // Effect requests add up over the cases, so the burst is counted against the number before
        // it.
        const size_t before = effects(c.effect);
        Played.clear();
        frame(*missile);
        EXPECT_FALSE(missile->m_bActive);
        EXPECT_TRUE(missile->m_bRemoved);
        EXPECT_EQ(effects(c.effect), before + 1);
        EXPECT_TRUE(Played.empty());
        if (how == "hero") {
            ASSERT_EQ(h.Hits.size(), 1u);
            EXPECT_EQ(h.Hits[0].damage, 100 + 30);
            EXPECT_EQ(h.Hits[0].kind, 2);
        }
    }
}

} // namespace
