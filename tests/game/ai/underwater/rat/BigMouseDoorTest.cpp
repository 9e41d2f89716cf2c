#include "ai/underwater/rat/CBigMouse.h"
#include "ai/underwater/rat/CBigMouseStateInit.h"
#include "ai/underwater/rat/CBigMouseStateMove.h"
#include "ai/underwater/rat/CBigMouseStateWait.h"
#include "common/runtime/LuaScript.h"

#include "game/ai/underwater/rat/RatTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using test::MechanismHero;

using vuz::core::vector2df;

class BigMouseDoor : public test::RatTest
{
};

TEST_F(BigMouseDoor, ItIsLoadedWithItsSpriteAndTuningAndNothingHurtsIt)
{
    CBigMouse& rat = make();
    EXPECT_EQ(rat.GetType(), TQ_MESSAGE_TAG_BIG_MOUSE);
    EXPECT_EQ(rat.m_classId, CBigMouse::CLASS_ID);
    EXPECT_EQ(rat.m_autoAimMask, 0) << "no hero weapon aims at it";
    EXPECT_EQ(BIGMOUSE_MOVE_SPEED, 400);
    EXPECT_EQ(BIGMOUSE_LEAVING_SPEED, 700);
    EXPECT_FLOAT_EQ(BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME, 800.0f);
    EXPECT_TRUE(rat.HasCollision());

    rat.Activate();
    for (int kind : {0, 1, 2, 3}) {
        rat.AddAttacker(&Contacts.Other, 50, kind);
        frame(rat);
    }
    EXPECT_EQ(rat.GetHP(), 1);
    EXPECT_EQ(rat.GetMaxHP(), 1);
    EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateWait::GetSingletonPtr());
}

TEST_F(BigMouseDoor, WithoutItsSpriteOrWithASpriteLackingAnAnimationItCannotBeLoaded)
{
    const std::vector<short> fields = record(CBigMouse::CLASS_ID, 100, 100);
    ASSERT_EQ(std::remove(Dir.path(test::RAT_SPRITE).c_str()), 0);
    {
        CBigMouse rat;
        EXPECT_FALSE(rat.Init(fields.data())) << "the level leaves it out";
        EXPECT_FALSE(rat.LoadRes());
    }
    contentgen::SpriteData threeAnims = test::ratSprite();
    threeAnims.Anims.pop_back();
    writeClassSprite(test::RAT_SPRITE, threeAnims);
    CBigMouse rat;
    EXPECT_FALSE(rat.Init(fields.data())) << "no ride to show";
}

TEST_F(BigMouseDoor, ItWaitsBehindItsDoorUntilItOpensAndWalksOutOnlyAfterTheDelay)
{
    CBigMouse& rat = make();
    rat.Activate();
    EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateInit::GetSingletonPtr());
    EXPECT_EQ(rat.m_a, vector2df(0.0f, 2000.0f)) << "its gravity";
    EXPECT_EQ(rat.m_anchorX, X);
    EXPECT_EQ(rat.m_anchorY, Y);
    frame(rat, 0);
    EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateWait::GetSingletonPtr());
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_BEHIND_DOOR);
    EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_WAIT);

    // Never opened: it waits for good and never leaves play, however far
    // the camera goes; the delay since its activation does not count.
    Level.Centre = vector2df(X + 10000.0f, Y + 10000.0f);
    for (int i = 0; i < 200; ++i) {
        land(rat);
        frame(rat);
        ASSERT_FALSE(rat.CheckInActivate(Level.Centre.X, Level.Centre.Y));
    }
    EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateWait::GetSingletonPtr());
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_BEHIND_DOOR);

    // Opened: it walks out only once more than the delay has passed.
    rat.ActivateByTrigger();
    frame(rat, test::DOOR_DELAY);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_BEHIND_DOOR) << "exactly the delay is not more";
    frame(rat, 1);
    EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateMove::GetSingletonPtr());
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_WALK_OUT);
    EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_WALK);
    EXPECT_FLOAT_EQ(rat.m_v.X, -test::MOVE_SPEED) << "facing right, it walks left";
    EXPECT_FALSE(rat.CheckInActivate(Level.Centre.X, Level.Centre.Y)) << "walking out it stays in play";
}

TEST_F(BigMouseDoor, TheWalkOutEndsAtItsLengthAndOnlyOnTheGround)
{
    const struct
    {
        short rightEnd;
        float length;
    } cases[] = {{0, 500.0f}, {200, 200.0f}, {-1, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rightEnd);
        CBigMouse& rat = behindDoor(0, c.rightEnd);
        rat.ActivateByTrigger();
        frameWhile(rat, [&rat] { return rat.m_stage != CBigMouse::STAGE_WALK_OUT; });
        // Stepping 1 px at a time: from the frame the rat is further left
        // than the length it stands still.
        const int walked = frameWhile(rat, [&rat] { return rat.m_v.X != 0.0f; }, 2000, 2);
        EXPECT_LT(rat.m_pos.X, X - c.length);
        EXPECT_GE(rat.m_pos.X, X - c.length - 1.0f) << walked;
        EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateMove::GetSingletonPtr()) << "not before it is on the ground";
        EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_WALK_OUT);

        // A contact that is no floor, or another actor's, is not ground.
        touch(rat, 0.5f);
        frame(rat, 0);
        touch(rat, -1.0f, false);
        frame(rat, 0);
        EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_WALK_OUT);
        EXPECT_FALSE(rat.CheckInActivate(X + 10000.0f, Y)) << "at its spot it stays in play";

        land(rat);
        frame(rat, 0);
        EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateWait::GetSingletonPtr());
        EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_WAIT_RIDER);
        EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_WAIT);
        EXPECT_EQ(rat.m_v.X, 0.0f);
        EXPECT_FALSE(rat.CheckInActivate(X + 10000.0f, Y)) << "waiting it stays in play";
    }
}

TEST_F(BigMouseDoor, AFloorLiftsItAndStopsItsFallOnlyFromBelow)
{
    CBigMouse& rat = behindDoor();
    const struct
    {
        float ny;
        float separation;
        bool ground;
        bool onGround;
        float vy;
        float dy;
    } cases[] = {
        {-1.0f, -4.0f, true, true, 0.0f, -4.0f},    // flat floor
        {-0.5f, -4.0f, true, true, 0.0f, -2.0f},    // the steepest floor
        {-0.4f, -4.0f, true, true, 300.0f, 0.0f},   // a slope: on it, not lifted
        {0.5f, -4.0f, true, false, 300.0f, 0.0f},   // a ceiling
        {-1.0f, 0.0f, true, false, 300.0f, 0.0f},   // no depth
        {-1.0f, -4.0f, false, false, 300.0f, 0.0f}, // another actor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ny);
        rat.m_bOnGround = !c.onGround;
        rat.SetPosition(X - 50.0f, Y, 0.0f);
        rat.SetV(0.0f, 300.0f);
        touch(rat, c.ny, c.ground, c.separation);
        if (c.ground && c.separation != 0.0f)
            EXPECT_EQ(rat.m_bOnGround, c.onGround);
        else
            EXPECT_EQ(rat.m_bOnGround, !c.onGround) << "left as it was";
        EXPECT_EQ(rat.m_v.Y, c.vy);
        EXPECT_FLOAT_EQ(rat.m_pos.Y, Y + c.dy);
        EXPECT_EQ(rat.m_pos.X, X - 50.0f) << "never moved sideways";
    }
}

TEST_F(BigMouseDoor, AHeroAtItsDoorBringsItBackAndItWalksOutAgainAfterTheDelay)
{
    MechanismHero& hero = addHero(0.0f, 0.0f);
    CBigMouse& rat = waiting();
    // Deactivated as the level does, far from the camera's view.
    rat.InActivate();
    EXPECT_EQ(rat.GetCurrentState(), nullptr);
    const float cx = X + 10000.0f;

    // The door's window: more than 120 and less than 150 px left of the
    // anchor, more than 300 and less than 350 px below it.
    const struct
    {
        float left;
        float below;
        bool back;
    } cases[] = {{130.0f, 320.0f, true},  {120.0f, 320.0f, false}, {150.0f, 320.0f, false},
                 {130.0f, 300.0f, false}, {130.0f, 350.0f, false}, {121.0f, 349.0f, true}};
    for (const auto& c : cases) {
        test::LevelHeroes::Move(hero, X - c.left, Y + c.below);
        EXPECT_EQ(rat.CheckActivate(cx, Y), c.back) << c.left << " " << c.below;
    }

    // Back, it starts behind its door where it first was and, opened for
    // good, walks out once the delay after this activation has passed.
    rat.SetPosition(X - 3000.0f, Y, 0.0f);
    rat.Activate();
    EXPECT_EQ(rat.m_anchorX, X);
    frame(rat, 0);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_BEHIND_DOOR);
    EXPECT_TRUE(rat.m_bTriggered);
    frame(rat, test::DOOR_DELAY);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_BEHIND_DOOR);
    frame(rat, 1);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_WALK_OUT);
}

} // namespace
