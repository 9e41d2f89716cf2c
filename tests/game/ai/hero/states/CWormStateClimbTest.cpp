/*
 * Checks the climb from a ledge's trigger to the top of the ledge. A jump that meets the trigger
 * enters the climb, which stops the hero and sets his collision box against the ledge. While down
 * is held he hangs in animation 26; otherwise animation 25 pulls him up, and its end puts him on
 * the middle of the top and lets him wait. The trigger is kept in m_activeTrigger during the climb
 * and cleared when it is left, by death as well.
 */
#include "ai/hero/states/CWormStateClimb.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vuz::core::rect;

// The ledge: its middle is (600 + 701) / 2 = 650 in whole pixels.
const int LEDGE_LEFT = 600;
const int LEDGE_TOP = 300;
// With 701 the middle does not come out even: 1301 / 2 is 650 in whole numbers but 650.5 in
// floats, so the checks tell the two apart.
const int LEDGE_RIGHT = 701;
const int LEDGE_BOTTOM = 380;
const int LEDGE_MIDDLE = 650;

// The hero's sprite with a collision box lopsided to the right of its
// position (-12..28 by -44..0), so that a placement mixing up the box's
// sides shows.
contentgen::SpriteData lopsidedHeroSprite()
{
    contentgen::SpriteData s = test::heroSprite();
    s.Frames[0].Rects = {{-12, -44, 28, 0}};
    return s;
}

class HeroClimb : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        Ledge.m_tag = TQ_MESSAGE_TAG_CLIMB_UP;
        Ledge.m_rect = rect<int>(LEDGE_LEFT, LEDGE_TOP, LEDGE_RIGHT, LEDGE_BOTTOM);
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }

    void beforeHero() override { write("hero.bsprite", test::spriteBytes(lopsidedHeroSprite())); }

    // A jump that meets the ledge's trigger, with down held or not.
    void jumpAtTheLedge(bool faceRight, bool downHeld)
    {
        Hero->SetFace2(faceRight);
        Hero->ChangeState(CWormStateJump::GetSingletonPtr());
        Hero->SetV(120.0f, -300.0f);
        // The key goes down before the step because the frame that finds the trigger also picks
        // the animation: 26 with down held, 25 without.
        if (downHeld)
            press(GAME_KEY_DOWN);
        Hero->AddTrigger(&Ledge);
        step();
        ASSERT_EQ(state(), CWormStateClimb::GetSingletonPtr());
    }

    // Steps while the hero climbs; the count of steps taken.
    int stepsWhileClimbing(int most)
    {
        // A result below the limit proves that the climb ended by itself; a result equal to it
        // means the limit stopped the loop.
        int steps = 0;
        while (state() == CWormStateClimb::GetSingletonPtr() && steps < most) {
            step();
            ++steps;
        }
        return steps;
    }

    CTrigger Ledge;
};

TEST_F(HeroClimb, DiesOrClimbsUpAndRefusesDragsAndContacts)
{
    CWormStateClimb* climb = CWormStateClimb::GetSingletonPtr();
    const std::vector<StateCheckFunc> expected = {CWormStaticFunc::IsDead, CWormStaticFunc::IsWaitWhenAnimFinish};
    EXPECT_EQ(climb->m_checkFuncs, expected);
    EXPECT_EQ(climb->m_stateId, 0);
    EXPECT_TRUE(climb->CheckCollision(machine(), nullptr, nullptr)) << "contacts are passed over";
    EXPECT_TRUE(climb->Release());
    // The state is a singleton shared by the tests, so a Release that emptied the list would leave
    // later climbs without a way out.
    EXPECT_EQ(climb->m_checkFuncs, expected) << "Release keeps the transitions";

    jumpAtTheLedge(true, true);
    const vuz::core::vector3df held = Hero->m_pos;
    Hero->Drag(0.0f, 0.0f);
    EXPECT_EQ(Hero->m_pos, held) << "the camera cannot pull the hero off the edge";
}

TEST_F(HeroClimb, DownHeldHangsOnTheEdgeUntilLetGoThenStandsOnTheMiddleOfTheTop)
{
    jumpAtTheLedge(true, true);
    EXPECT_EQ(Hero->m_curAnim, 26);
    EXPECT_EQ(Hero->m_activeTrigger, &Ledge);
    const vuz::core::vector3df held = Hero->m_pos;

    // Hanging lasts as long as down is held, far beyond one pass of the animation.
    EXPECT_EQ(stepsWhileClimbing(30), 30);
    EXPECT_EQ(Hero->m_curAnim, 26);
    // The end of the animation is what leads to waiting, so the hanging one must not end while
    // down is held.
    EXPECT_FALSE(Hero->HasEnded());
    EXPECT_EQ(Hero->m_pos, held);

    release(GAME_KEY_DOWN);
    step();
    EXPECT_EQ(state(), CWormStateClimb::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 25);
    EXPECT_EQ(Hero->m_pos, held) << "still on the edge while pulling up";

    EXPECT_LT(stepsWhileClimbing(20), 20);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->m_pos.X, static_cast<float>(LEDGE_MIDDLE));
    EXPECT_EQ(Hero->m_frameStartPos, vuz::core::vector2df(LEDGE_MIDDLE, LEDGE_TOP))
        << "the frame starts on the ledge, not where the hero hung";
    EXPECT_EQ(Hero->m_activeTrigger, nullptr);
}

TEST_F(HeroClimb, WithoutDownTheHeroPullsUpAtOnce)
{
    jumpAtTheLedge(false, false);
    EXPECT_EQ(Hero->m_curAnim, 25);
    // One pass of two ticks, about 94 ms.
    EXPECT_EQ(stepsWhileClimbing(20), 5);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_frameStartPos, vuz::core::vector2df(LEDGE_MIDDLE, LEDGE_TOP));
    EXPECT_EQ(Hero->m_activeTrigger, nullptr);
}

TEST_F(HeroClimb, TheBoxsLeadingEdgeMeetsTheMiddleAndItsTopTheTop)
{
    struct Case
    {
        bool faceRight, downHeld;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const Case& c : cases) {
        jumpAtTheLedge(c.faceRight, c.downHeld);
        const rect<int> box = Hero->GetActorColBoxInWorld();
        // The side that leads depends on the facing. Facing right, the box reaches 28 px past his
        // position, so he hangs at X = 650 - 28 = 622. The box's top is 44 px above him, so Y =
        // 300 + 44 = 344.
        EXPECT_EQ(c.faceRight ? box.LowerRightCorner.X : box.UpperLeftCorner.X, LEDGE_MIDDLE)
            << c.faceRight << c.downHeld;
        EXPECT_EQ(box.UpperLeftCorner.Y, LEDGE_TOP) << c.faceRight << c.downHeld;
        EXPECT_EQ(box.getWidth(), 40) << c.faceRight << c.downHeld;
        EXPECT_EQ(Hero->GetV(), vuz::core::vector2df(0.0f, 0.0f)) << c.faceRight << c.downHeld;
        // Down is released and the keys are read again, so that the next case does not begin with
        // the key still held.
        release(GAME_KEY_DOWN);
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        snapshotKeys();
    }
}

TEST_F(HeroClimb, TheHeroKeepsItsGroundAndDoesNotMove)
{
    jumpAtTheLedge(true, true);
    const vuz::core::vector3df held = Hero->m_pos;
    // A push, gravity and lost footing are forced on him at once; a single frame of the climb has
    // to cancel their effect and restore his footing.
    Hero->SetV(250.0f, -400.0f);
    Hero->SetA(0.0f, static_cast<float>(WORM_G));
    Hero->m_bCanStand = false;
    Hero->m_noStandFrames = 3;
    step();
    EXPECT_EQ(Hero->m_pos, held);
    EXPECT_TRUE(Hero->IsCanStand());
    EXPECT_EQ(Hero->m_noStandFrames, 0);

    // The hero's own frame, without a single contact, keeps it standing.
    Level.Centre = vuz::core::vector2df(held.X, held.Y);
    Level.InCamera = true;
    // These are the hero's whole updates rather than the fixture's step. With no contact reported,
    // his footing would be lost here if the climb did not renew it.
    for (int i = 0; i < 8; ++i)
        Hero->Update();
    EXPECT_EQ(state(), CWormStateClimb::GetSingletonPtr());
    EXPECT_TRUE(Hero->IsCanStand());
    EXPECT_EQ(Hero->m_pos, held);
}

TEST_F(HeroClimb, AHeroThatDiesOnTheEdgeIsNotPutOnTheLedge)
{
    jumpAtTheLedge(true, true);
    const vuz::core::vector3df held = Hero->m_pos;
    Hero->SetHP(0);
    // Letting go of down would start the pull-up, but death is asked first. The move onto the
    // ledge belongs to a finished climb, not to leaving the state.
    release(GAME_KEY_DOWN);
    step();
    EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr());
    EXPECT_EQ(Hero->m_pos, held);
    EXPECT_EQ(Hero->m_activeTrigger, nullptr);
}

TEST_F(HeroClimb, WithoutItsTriggerTheHeroClimbsWhereItIs)
{
    const vuz::core::vector3df where = Hero->m_pos;
    const vuz::core::vector2df frameStart = Hero->m_frameStartPos;
    // Entered directly, the climb has no ledge to align with. It must still play out and end,
    // leaving position and frame start alone.
    Hero->ChangeState(CWormStateClimb::GetSingletonPtr());
    EXPECT_EQ(Hero->m_activeTrigger, nullptr);
    EXPECT_EQ(Hero->m_pos, where);
    stepsWhileClimbing(20);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->m_pos.X, where.X);
    EXPECT_EQ(Hero->m_frameStartPos, frameStart);
}

} // namespace
