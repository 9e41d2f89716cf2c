/*
 * Tests the small worm that an organ lets go when it bursts, from its fall through crawling,
 * leaping and dying to its removal. The tests tick the organ, which updates its worms and with
 * them their states. The helpers build on each other: released() bursts the organ, land() gives
 * the worm floor contact and crawling() waits until it has uncurled. Contact is given by hand
 * through Ground before a tick, and a worm given none keeps falling.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/lab/worm/AttachWormTuning.h"
#include "ai/lab/worm/CAttachWormDeadState.h"
#include "ai/lab/worm/CAttachWormInitState.h"
#include "ai/lab/worm/CAttachWormJumpState.h"
#include "ai/lab/worm/CAttachWormMoveState.h"
#include "ai/lab/worm/CAttachWormStaticFunc.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/lab/organ/OrganTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using test::LabHero;
using test::ORGAN_X;
using test::ORGAN_Y;
using vuz::core::vector2df;

class SmallWorm : public test::LabWorldTest
{
protected:
    void SetUp() override
    {
        LabWorldTest::SetUp();
        writeClassSprite(test::GREEN_ORGAN_SPRITE,
                         test::boxAnimationsSprite("organ.bmp", test::ORGAN_ANIMS, test::ORGAN_BOX, 2, 2));
    }

    void TearDown() override
    {
        // Left to the fixture's destructor, the organ would outlive the base TearDown and be
        // destroyed after what the base set up is gone.
        Organ.reset();
        LabWorldTest::TearDown();
    }

    // The middle worm of an organ at (ORGAN_X, ORGAN_Y) that a whip burst: falling at
    // (ORGAN_X, ORGAN_Y + 10).
    CAttachActor& released()
    {
        // Assigning destroys the organ of an earlier call, so a worm got from that one should not
        // be used afterwards.
        Organ = make<CGreenOrganWorm>();
        EXPECT_TRUE(Organ->Init(
            record(CGreenOrganWorm::CLASS_ID, static_cast<int>(ORGAN_X), static_cast<int>(ORGAN_Y)).data()));
        Organ->Activate();
        // The hit waits until the organ can be aimed at. The second wait ends when the organ has
        // hidden itself, which is when its worms are out.
        frameWhile(*Organ, [&] { return Organ->m_autoAimMask == 0; });
        Organ->AddAttacker(&Hitter, 1, WORM_ATTACK_WHIP);
        frameWhile(*Organ, [&] { return Organ->m_visible; });
        return *Organ->m_worms[1];
    }

    // A frame of the organ, which updates its worms.
    void tick(unsigned ms = FRAME_MS) { frame(*Organ, ms); }

    // Landed on the floor, through the frame that sends it crawling.
    void land(CAttachActor& worm)
    {
        Ground.touch(worm, -1.0f);
        tick();
    }

    // Released, landed and crawling at full speed.
    CAttachActor& crawling()
    {
        CAttachActor& worm = released();
        land(worm);
        EXPECT_EQ(worm.GetCurrentState(), CAttachWormMoveState::GetSingletonPtr());
        frameWhile(*Organ, [&] { return worm.m_curAnim == CAttachWormStaticFunc::ANIM_CRAWL_START; });
        return worm;
    }

    std::unique_ptr<CGreenOrganWorm> Organ;
    test::GroundContacts Ground;
};

TEST_F(SmallWorm, HitsWhileFallingAreLostThenItCrawlsTowardTheNearestHeroOnLanding)
{
    const struct
    {
        const char* what;
        float heroX;
        bool right;
    } cases[] = {{"hero on the right", ORGAN_X + 300, true}, {"hero on the left", ORGAN_X - 300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Heroes.clear();
        Level.Players.clear();
        addHero(c.heroX, ORGAN_Y);
        addHero(c.right ? ORGAN_X + 900 : ORGAN_X - 900, ORGAN_Y);
        CAttachActor& worm = released();
        EXPECT_EQ(worm.GetA(), vector2df(0, 2200));
        // 1000 is far more than its 60 hit points, so an unchanged 60 below shows that the hit was
        // dropped and not just survived.
        worm.AddAttacker(Heroes[0].get(), 1000, WORM_ATTACK_WHIP);
        tick();
        EXPECT_EQ(worm.GetHP(), 60);
        EXPECT_EQ(worm.GetCurrentState(), CAttachWormInitState::GetSingletonPtr());

        land(worm);
        ASSERT_EQ(worm.GetCurrentState(), CAttachWormMoveState::GetSingletonPtr());
        EXPECT_EQ(worm.m_boundActor, Heroes[0].get());
        EXPECT_EQ(worm.m_curAnim, CAttachWormStaticFunc::ANIM_CRAWL_START);
        EXPECT_EQ(worm.IsFace2Right(), c.right);
        EXPECT_EQ(worm.GetV().X, 0.0f) << "no speed before it uncurls";
        frameWhile(*Organ, [&] { return worm.m_curAnim == CAttachWormStaticFunc::ANIM_CRAWL_START; });
        EXPECT_EQ(worm.m_curAnim, CAttachWormStaticFunc::ANIM_CRAWL);
        EXPECT_EQ(worm.GetV().X, c.right ? 400.0f : -400.0f);
    }
}

TEST_F(SmallWorm, OnlyACrawlingWormFallsNoFasterThan1000)
{
    addHero(ORGAN_X + 600, ORGAN_Y);
    CAttachActor& falling = released();
    // 40 frames of 0.02 s at 2200 px/s² add 1760 px/s, well past the limit of a crawling worm.
    for (int i = 0; i < 40; ++i)
        tick();
    EXPECT_GT(falling.GetV().Y, 1000.0f) << "falling from the organ";

    CAttachActor& worm = crawling();
    float fastest = 0.0f;
    // No contact is given in these frames, so the crawling worm falls too. The exact 1000
    // afterwards shows that the limit is reached and not passed.
    for (int i = 0; i < 40; ++i) {
        tick();
        fastest = std::max(fastest, worm.GetV().Y);
    }
    EXPECT_EQ(fastest, 1000.0f);
}

TEST_F(SmallWorm, ItLeapsFromWithin50PxAndCrawlsAgainWhenItLands)
{
    const struct
    {
        float distance;
        bool leaps;
    } cases[] = {{50.0f, false}, {-50.0f, false}, {-49.5f, true}, {49.5f, true}};
    // The case of +49.5 has to stay last: the checks after the loop go on with its worm, which is
    // crouching and moving right at 400.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Heroes.clear();
        Level.Players.clear();
        LabHero& hero = addHero(ORGAN_X + 600, ORGAN_Y);
        CAttachActor& worm = crawling();
        Ground.touch(worm, -1.0f);
        // The limit is strict, so 50 does not count as near. The worm crawls right at 400 px/s, 8
        // px a frame, so the results for -49.5 and +50 hold only if the distance is taken before
        // that frame's move: after it they would be -57.5 and +42.
        hero.place(worm.m_pos.X + c.distance, ORGAN_Y);
        tick();
        EXPECT_EQ(worm.GetCurrentState() == CAttachWormJumpState::GetSingletonPtr(), c.leaps);
    }

    // Crouching it keeps its crawling speed, then leaps.
    CAttachActor& worm = *Organ->m_worms[1];
    EXPECT_EQ(worm.m_curAnim, CAttachWormStaticFunc::ANIM_CROUCH);
    EXPECT_EQ(worm.GetV().X, 400.0f);
    Ground.touch(worm, -1.0f);
    frameWhile(*Organ, [&] { return worm.m_curAnim == CAttachWormStaticFunc::ANIM_CROUCH; });
    EXPECT_EQ(worm.m_curAnim, CAttachWormStaticFunc::ANIM_LEAP);
    const float vx = worm.GetV().X;
    EXPECT_GE(vx, 400.0f);
    EXPECT_LE(vx, 800.0f);
    EXPECT_EQ(vx, std::floor(vx)) << "a whole speed";
    // The frame that starts the leap already applies gravity: -600 + 44 = -556.
    EXPECT_NEAR(worm.GetV().Y, -600.0f + 2200.0f * 0.02f, 0.01f);
    EXPECT_FALSE(worm.m_bOnGround);

    // Rising, a contact from below does not end the leap; falling it does,
    // and it aims anew.
    tick();
    // One frame of gravity leaves it rising at 56, so the contact flag set next has to be ignored.
    worm.SetV(vx, -100.0f);
    worm.m_bOnGround = true;
    tick();
    EXPECT_EQ(worm.GetCurrentState(), CAttachWormJumpState::GetSingletonPtr());
    Heroes[0]->place(worm.m_pos.X - 300, ORGAN_Y);
    Ground.touch(worm, -1.0f);
    tick();
    EXPECT_EQ(worm.GetCurrentState(), CAttachWormMoveState::GetSingletonPtr());
    EXPECT_FALSE(worm.IsFace2Right());
}

TEST_F(SmallWorm, EqualLeapBoundsGiveExactlyThatSpeedFacingLeftNegated)
{
    const float savedMin = WORM_JUMP_V_X_MIN;
    const float savedMax = WORM_JUMP_V_X_MAX;
    LabHero& hero = addHero(ORGAN_X - 600, ORGAN_Y);
    CAttachActor& worm = crawling();
    // The lower bound is above the upper one until both are cut to whole numbers. Both then give
    // 555, which leaves no range to pick from and makes the speed exact.
    WORM_JUMP_V_X_MIN = 555.9f;
    WORM_JUMP_V_X_MAX = 555.2f;
    hero.place(worm.m_pos.X - 10, ORGAN_Y);
    Ground.touch(worm, -1.0f);
    tick();
    ASSERT_EQ(worm.GetCurrentState(), CAttachWormJumpState::GetSingletonPtr());
    frameWhile(*Organ, [&] { return worm.m_curAnim == CAttachWormStaticFunc::ANIM_CROUCH; });
    EXPECT_EQ(worm.GetV().X, -555.0f);
    WORM_JUMP_V_X_MIN = savedMin;
    WORM_JUMP_V_X_MAX = savedMax;
}

TEST_F(SmallWorm, GroundOfItsCategoryStopsItFloorsOnlyItsFallWallsWholly)
{
    // An overlapping contact with ground pushes the worm out along the normal by the depth of the
    // overlap: (0.8, -0.4) times 5 gives (4, -2). A floor takes away just the downward speed and
    // keeps the 123 across, while a wall, a ceiling or a steep floor takes both. Landing goes by
    // the normal pointing up, so the steep floor still counts as landed. A separation of 0 or a
    // shape of another category changes neither speed nor position.
    const struct
    {
        const char* what;
        float nx, ny, separation;
        bool ground;
        vector2df v;
        vector2df moved;
        bool landed;
    } cases[] = {
        {"floor", 0.0f, -1.0f, -4.0f, true, {123, 0}, {0, -4}, true},
        {"steep floor counts as a wall", 0.8f, -0.4f, -5.0f, true, {0, 0}, {4, -2}, true},
        {"wall", -1.0f, 0.0f, -4.0f, true, {0, 0}, {-4, 0}, false},
        {"ceiling", 0.0f, 1.0f, -4.0f, true, {0, 0}, {0, 4}, false},
        {"touching without overlap", 0.0f, -1.0f, 0.0f, true, {123, 77}, {0, 0}, false},
        {"another actor's body", 0.0f, -1.0f, -4.0f, false, {123, 77}, {0, 0}, false},
    };
    addHero(ORGAN_X + 600, ORGAN_Y);
    CAttachActor& worm = released();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        worm.SetPosition(ORGAN_X, ORGAN_Y, 0);
        worm.SetV(123.0f, 77.0f);
        worm.m_bOnGround = false;
        b2ContactPoint point;
        point.normal = b2Vec2(c.nx, c.ny);
        point.separation = c.separation;
        b2Shape* shape = c.ground ? Ground.Ground.m_shape : Ground.Other.m_shape;
        point.shape1 = worm.m_shape;
        point.shape2 = shape;
        worm.CheckCollision(shape, &point);
        EXPECT_EQ(worm.GetV(), c.v);
        EXPECT_NEAR(worm.m_pos.X - ORGAN_X, c.moved.X, 0.001f);
        EXPECT_NEAR(worm.m_pos.Y - ORGAN_Y, c.moved.Y, 0.001f);
        EXPECT_EQ(worm.m_bOnGround, c.landed);
    }
}

TEST_F(SmallWorm, HitsWearItDownToADeathThatStillHurtsUntilItIsRemoved)
{
    LabHero& hero = addHero(ORGAN_X + 600, ORGAN_Y);
    CAttachActor& worm = crawling();
    worm.AddAttacker(&hero, 30, WORM_ATTACK_WHIP);
    tick();
    EXPECT_EQ(worm.GetHP(), 30);
    EXPECT_EQ(worm.GetCurrentState(), CAttachWormMoveState::GetSingletonPtr());
    worm.AddAttacker(&hero, 30, WORM_ATTACK_WHIP);
    tick();
    ASSERT_EQ(worm.GetCurrentState(), CAttachWormDeadState::GetSingletonPtr());
    EXPECT_EQ(worm.m_curAnim, CAttachWormStaticFunc::ANIM_DEAD);

    // Dying on the hero, it hurts him with the crow's attack.
    hero.place(worm.m_pos.X, worm.m_pos.Y);
    tick();
    ASSERT_TRUE(hero.HasAttacker());
    EXPECT_EQ(hero.GetAttackerInfo(0).attacker, &worm);
    EXPECT_EQ(hero.GetAttackerInfo(0).kind, ACTOR_ATTACK_CROWATTACK);

    // A hit while dying starts the death again.
    const int almost = static_cast<int>(test::ANIM_MS / FRAME_MS) - 3;
    for (int i = 0; i < almost; ++i)
        tick();
    worm.AddAttacker(&hero, 1, WORM_ATTACK_WHIP);
    tick();
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_FALSE(worm.m_bRemoved);
    frameWhile(*Organ, [&] { return !worm.m_bRemoved; });
    EXPECT_TRUE(worm.m_bRemoved);
    EXPECT_TRUE(worm.m_bActive) << "until the organ's next pass";
    // The other two worms have been falling all this time. Put back at the organ they count as
    // still out, which keeps the organ from being deactivated in this pass.
    for (int other : {0, 2})
        Organ->m_worms[other]->SetPosition(ORGAN_X, ORGAN_Y, 0.0f);
    EXPECT_FALSE(Organ->CheckInActivate(ORGAN_X, ORGAN_Y)) << "two worms are still out";
    EXPECT_FALSE(worm.m_bActive);
}

TEST_F(SmallWorm, WithNoHeroToAimAtItKeepsItsWayAndNeverLeaps)
{
    CAttachActor& worm = released();
    const bool facing = worm.IsFace2Right();
    land(worm);
    ASSERT_EQ(worm.GetCurrentState(), CAttachWormMoveState::GetSingletonPtr());
    EXPECT_EQ(worm.m_boundActor, nullptr);
    EXPECT_EQ(worm.IsFace2Right(), facing);
    // Contact in each frame keeps it on the floor, so a missing leap comes from the missing hero
    // and not from being in the air.
    for (int i = 0; i < 50; ++i) {
        Ground.touch(worm, -1.0f);
        tick();
    }
    EXPECT_EQ(worm.GetCurrentState(), CAttachWormMoveState::GetSingletonPtr());
    EXPECT_EQ(worm.GetV().X, facing ? 400.0f : -400.0f);
}

} // namespace
