/*
 * Checks the balloon while it floats: an update advances an angle by the frame's time and places
 * the balloon on a circle about its spawn point. The same update hurts the visible heroes its box
 * overlaps and works through the messages received since the last one. The circle's speed and
 * radius come from a script table into values shared between balloons, so a test that changes the
 * table needs a balloon that reads it afresh. Activate alone does not put a balloon on its circle,
 * which is why a new one gets a frame of no time first.
 */
#include "ai/framework/CMessagePool.h"
#include "ai/junkyard/balloon/CBalloon.h"
#include "ai/junkyard/balloon/CBalloonDead.h"
#include "ai/junkyard/balloon/CBalloonFloating.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

#include "game/ai/junkyard/balloon/BalloonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vuz::core::vector2df;

class BalloonFloating : public test::BalloonTest
{
};

TEST_F(BalloonFloating, ItStartsRightOfItsSpawnPointAndCirclesClockwiseAQuarterASecond)
{
    CBalloon* balloon = makeBalloon();
    balloon->Activate();
    EXPECT_EQ(balloon->GetCurrentState(), CBalloonFloating::GetSingletonPtr());
    EXPECT_EQ(balloon->m_curAnim, CBalloon::ANIM_FLOAT);
    EXPECT_FALSE(balloon->m_bFalling);

    // A quarter turn a second on a radius of 45 px: with y growing
    // downwards, from the right of the spawn point down, left and up.
    const struct
    {
        // The rows continue one another: 50 frames of 20 ms are one second, or 90 degrees, so
        // after three such rows the angle is 270.
        int frames;
        float x;
        float y;
    } path[] = {{0, X + 45.0f, Y}, {50, X, Y + 45.0f}, {50, X - 45.0f, Y}, {50, X, Y - 45.0f}};
    for (const auto& p : path) {
        for (int i = 0; i < p.frames; ++i)
            frame(*balloon);
        if (p.frames == 0)
            frame(*balloon, 0);
        EXPECT_NEAR(balloon->m_pos.X, p.x, 0.01f) << balloon->m_rotateAngle;
        EXPECT_NEAR(balloon->m_pos.Y, p.y, 0.01f) << balloon->m_rotateAngle;
    }
    EXPECT_NEAR(balloon->m_rotateAngle, 270.0f, 0.01f);
    EXPECT_EQ(balloon->m_v, vector2df(0.0f, 0.0f)) << "placed, not moved";

    // A step of 20 ms is 1.8 degrees.
    balloon->m_rotateAngle = 0.0f;
    frame(*balloon);
    EXPECT_FLOAT_EQ(balloon->m_rotateAngle, 1.8f);
    EXPECT_GT(balloon->m_pos.Y, static_cast<float>(Y)) << "clockwise: down first";
}

TEST_F(BalloonFloating, TheAngleWrapsToExactlyZeroDroppingTheSurplus)
{
    CBalloon* balloon = floatingBalloon();
    const struct
    {
        // 357 + 1.8 stays below 360. 359 + 1.8 would be 360.8, but the result is 0 and not 0.8, so
        // the surplus does not carry into the next turn.
        float before;
        float after;
    } cases[] = {{357.0f, 358.8f}, {358.2f, 0.0f}, {359.0f, 0.0f}, {359.99f, 0.0f}};
    for (const auto& c : cases) {
        balloon->m_rotateAngle = c.before;
        frame(*balloon);
        EXPECT_NEAR(balloon->m_rotateAngle, c.after, 0.001f) << c.before;
    }
    // At the wrap it is back right of its spawn point, a step shorter than
    // the others.
    EXPECT_EQ(balloon->m_rotateAngle, 0.0f);
    EXPECT_FLOAT_EQ(balloon->m_pos.X, X + 45.0f);
    EXPECT_FLOAT_EQ(balloon->m_pos.Y, static_cast<float>(Y));
}

TEST_F(BalloonFloating, TheScriptSetsTheCircleAndTheTuningIsReadOncePerRun)
{
    // pink_organ_params hands back whatever BALLOON holds when called, so replacing the table is
    // enough for the next forced read.
    lua_tinker::dostring(L, "BALLOON = { BALLOON_ROTATE_SPEED = 180, BALLOON_RADIUS = 30,"
                            " BALLOON_FALLING_SPEED = 400, BALLOON_ACCELERATION = 800 }");
    CBalloon* balloon = makeBalloon();
    EXPECT_EQ(balloon->GetMaxHP(), 20);
    EXPECT_EQ(balloon->GetHP(), 20);
    EXPECT_EQ(BALLOON_ROTATE_SPEED, 180.0f);
    EXPECT_EQ(BALLOON_RADIUS, 30.0f);
    EXPECT_EQ(BALLOON_FALLING_SPEED, 400.0f);
    EXPECT_EQ(BALLOON_ACCELERATION, 800.0f);
    balloon->Activate();
    // 25 frames of 20 ms at 180 degrees a second make 90 degrees, which leaves the balloon 30 px
    // straight below its spawn point.
    for (int i = 0; i < 25; ++i)
        frame(*balloon);
    EXPECT_NEAR(balloon->m_pos.X, static_cast<float>(X), 0.01f);
    EXPECT_NEAR(balloon->m_pos.Y, Y + 30.0f, 0.01f) << "a quarter turn in half a second";

    // A later balloon keeps what the first read; only its HP is its own.
    lua_tinker::dostring(L, "BALLOON = { BALLOON_RADIUS = 10 } MAXHP = 7"
                            " function actor_maxhp() return { BALLOON = MAXHP } end");
    // Built directly and not through makeBalloon, so no fresh read is forced: the shared radius
    // stays 30 although the table says 10, while the hit points, 7 times factor 1, are fetched for
    // this balloon.
    CBalloon later;
    EXPECT_EQ(BALLOON_RADIUS, 30.0f);
    EXPECT_EQ(later.GetMaxHP(), 7);
    // A key missing from the table reads as 0.
    makeBalloon();
    // makeBalloon forces the read, and the new table holds only the radius. These values outlive
    // the balloon, so a later test relies on that forced read to get its own.
    EXPECT_EQ(BALLOON_RADIUS, 10.0f);
    EXPECT_EQ(BALLOON_ROTATE_SPEED, 0.0f);
}

TEST_F(BalloonFloating, EveryVisibleHeroItTouchesIsHurtByAGeneralAttackEveryFrame)
{
    // The balloon's box is 40 px square about (X + 45, Y); each hero's 20 px
    // square is centred dx right of that.
    const struct
    {
        // Half the balloon is 20 px and half a hero 10 px: at 30 the edges only meet and nobody is
        // hurt, at 29 they overlap by one.
        int dx;
        bool visible;
        bool hurt;
    } cases[] = {{0, true, true}, {29, true, true}, {30, true, false}, {-30, true, false},
                 {0, false, false}, {200, true, false}};
    for (const auto& c : cases) {
        test::MechanismHero hero(0);
        test::MechanismHero other(1);
        Level.Heroes.clear();
        Level.Alive.clear();
        addHero(hero, 5000.0f, 5000.0f);
        addHero(other, X + 45.0f + c.dx, static_cast<float>(Y));
        other.m_visible = c.visible;
        // Made after the heroes are in place, since its first frame already does the touching.
        CBalloon* balloon = floatingBalloon();
        EXPECT_EQ(hero.m_attacker.attacker, nullptr) << c.dx;
        if (c.hurt) {
            EXPECT_EQ(other.m_attacker.attacker, balloon) << c.dx;
            EXPECT_EQ(other.m_attacker.damage, 101) << "the hero's own damage of the attack";
            EXPECT_EQ(other.m_attacker.kind, 2);
            EXPECT_EQ(other.DamageKinds, std::vector<int>{2});
            // Next frame again.
            other.CleanAttackerInfo();
            frame(*balloon, 0);
            EXPECT_EQ(other.m_attacker.attacker, balloon) << c.dx;
        } else {
            EXPECT_EQ(other.m_attacker.attacker, nullptr) << c.dx << (c.visible ? "" : " invisible");
        }
        Balloons.clear();
        // The level still refers to the two heroes, which end with this round of the loop, so it
        // has to let go of them here.
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(BalloonFloating, TheBigRatsMessageHurtsItsRiderInTheBalloonsNextUpdate)
{
    // The rider is not put into the level, so the message is the only way he can be hurt.
    test::MechanismHero rider(1);
    test::TaggedActor rat(TQ_MESSAGE_TAG_BIG_MOUSE);
    rat.m_boundActor = &rider;
    CBalloon* balloon = floatingBalloon();

    TQ_MESSAGE_PACK pack = ratMessage(&rat);
    balloon->ReceiveMsg(pack);
    EXPECT_EQ(rider.m_attacker.attacker, nullptr) << "read in the balloon's update";
    frame(*balloon);
    EXPECT_EQ(rider.m_attacker.attacker, balloon);
    EXPECT_EQ(rider.m_attacker.damage, 101);
    EXPECT_EQ(rider.m_attacker.kind, 2);
    EXPECT_EQ(balloon->m_pMsgPool->GetCount(), 0) << "then dropped";
    rider.CleanAttackerInfo();
    frame(*balloon);
    EXPECT_EQ(rider.m_attacker.attacker, nullptr) << "one hurt per message";
    EXPECT_EQ(balloon->GetCurrentState(), CBalloonFloating::GetSingletonPtr()) << "the balloon itself is not hit";

    // Other bits beside the agreed one still count; other messages, other
    // senders and a rat that no longer has a rider hurt nobody.
    test::TaggedActor emptyRat(TQ_MESSAGE_TAG_BIG_MOUSE);
    const struct
    {
        TQ_MESSAGE_PACK pack;
        // The sub value is tested for its bit, not for equality: 0x4001 contains 0x4000 and
        // counts, 0x0001 does not. A null sender must be passed over as quietly as a rat without a
        // rider.
        bool hurt;
    } cases[] = {{ratMessage(&rat, 0x4001), true},
                 {ratMessage(&rat, 0x0001), false},
                 {ratMessage(&rat, 0x4000, TQ_MESSAGE_TAG_WORM), false},
                 {ratMessage(&emptyRat), false},
                 {ratMessage(nullptr), false}};
    for (auto c : cases) {
        balloon->ReceiveMsg(c.pack);
        frame(*balloon);
        EXPECT_EQ(rider.m_attacker.attacker, c.hurt ? balloon : nullptr) << c.pack.sub << " " << c.pack.tag;
        rider.CleanAttackerInfo();
    }
}

TEST_F(BalloonFloating, ItIsATypedActorOfItsOwnCastFromItsMachine)
{
    CBalloon* balloon = makeBalloon();
    EXPECT_EQ(balloon->GetType(), TQ_MESSAGE_TAG_BALLOON);
    EXPECT_EQ(CBalloon::CastPointer(balloon), balloon);
    EXPECT_TRUE(balloon->HasCollision());
    EXPECT_TRUE(balloon->m_playing);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CBalloon::CastPointer(&dog), "false");
    // A null pointer ends the program just as a wrong type does, so a caller must hold a balloon
    // before casting.
    EXPECT_DEATH(CBalloon::CastPointer(nullptr), "false");
}

} // namespace
