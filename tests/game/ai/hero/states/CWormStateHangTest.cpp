/*
 * Checks how the hero takes hold of a line or a pulley, moves while hanging and lets go. On a line
 * the hold is renewed by a message each frame, so frame() runs the line physics before the hero's
 * step; a step without that word drops the hero. On a pulley the hero is bound to the actor,
 * follows its position and reports the grab and the let-go back to it. The fall helpers bring the
 * hero in from the jump state, and tests that repeat a grab go back to the wait state first.
 */
#include "ai/hero/states/CWormStateHang.h"

#include "ai/framework/CLinePhysics.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using vuz::core::vector2df;

// STEP follows from this and has to change with it: 150 px/s over 0.02 s is 3 px.
const int HANG_SPEED = 150;
// px moved in one 20 ms frame at that speed.
const float STEP = 3.0f;
// The tuning lifts the hand (the line's key point) 12 px above the hero's feet.
const float HAND_LIFT = 12.0f;

class HeroHang : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        WORM_HANG_SPEED_X = HANG_SPEED;
        // The line physics searches lines in the camera's view.
        Level.Centre = vector2df(500.0f, 500.0f);
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }

    void TearDown() override
    {
        for (int key : {GAME_KEY_LEFT, GAME_KEY_RIGHT, GAME_KEY_UP, GAME_KEY_SHOOT})
            release(key);
        HeroStateTest::TearDown();
    }

    // The line physics: the hand rests on a hang line (type 4).
    void onTheLine()
    {
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_LINE;
        pack.sub = 4;
        pack.param1 = 0;
        pack.param2 = 1;
        Hero->ReceiveMsg(pack);
    }

    // A hang line of the level through the points, in order.
    void addLine(const std::vector<vector2df>& points)
    {
        Line2DInfo* line = Level.Lines.CreateLine(4);
        for (size_t i = 0; i < points.size(); ++i)
            Level.Lines.AddPoint(points[i].X, points[i].Y, static_cast<int>(i), line);
        Level.Lines.AddLine(line);
    }

    // One frame: the line physics tells the hero where its hand is, then the
    // hero runs.
    void frame()
    {
        // The order matters: the message has to be waiting when the hero runs, or that step counts
        // as one without a line and the hand lets go.
        Level.Lines.Update();
        step();
    }

    // A hero falling with its feet at (x, y) onto the level's line.
    void fallOntoTheLine(float x, float y)
    {
        Hero->m_bCanStand = false;
        Hero->ChangeState(CWormStateJump::GetSingletonPtr());
        // Position and velocity come after the state change, so entering the jump state cannot
        // alter what the next frame starts from. Feet at y 500 put the hand at 488, the height of
        // the flat lines in these tests.
        Hero->SetPosition(x, y, 0.0f);
        Hero->SetV(0.0f, 200.0f);
        frame();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
    }

    // A hero falling at (x, y) past a pulley that has it in reach.
    void fallOntoThePulley(test::PulleyDouble& pulley, float x, float y)
    {
        Hero->m_bCanStand = false;
        Hero->ChangeState(CWormStateJump::GetSingletonPtr());
        Hero->SetPosition(x, y, 0.0f);
        Hero->SetV(0.0f, 200.0f);
        // Sub 1 takes the place of the line's word here, so a plain step() is enough and the level
        // needs no line.
        pulley.post(*Hero, 1);
        step();
        ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
    }
};

TEST_F(HeroHang, AHeroThatTookHoldHangsStillUntilJumpLetsGo)
{
    Hero->m_bCanStand = false;
    Hero->ChangeState(CWormStateJump::GetSingletonPtr());
    // A moving start, so that the unchanged position below shows the grab has stopped the hero.
    Hero->SetV(100.0f, 200.0f);
    onTheLine();
    step();
    ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
    EXPECT_TRUE(Hero->m_bHanging);
    const float x = Hero->m_pos.X;
    const float y = Hero->m_pos.Y;
    for (int frame = 0; frame < 5; ++frame) {
        onTheLine();
        step();
    }
    EXPECT_EQ(state(), CWormStateHang::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->m_pos.X, x);
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, y);

    // The line's word is sent in this frame too, so that the key and not a missing word ends the
    // hold.
    onTheLine();
    press(GAME_KEY_JUMP);
    step();
    EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());
    EXPECT_FALSE(Hero->m_bHanging);
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_FALL)) << "a let-go, no jump";
}

TEST_F(HeroHang, TheStateKeepsItsTransitionsAndRefusesDrags)
{
    CWormStateHang* hang = CWormStateHang::GetSingletonPtr();
    const std::vector<StateCheckFunc> expected = {
        CWormStaticFunc::IsDead,         CWormStaticFunc::IsBindHurt,     CWormStaticFunc::IsHurt,
        CWormStaticFunc::IsFallWhenHand, CWormStaticFunc::IsJumpWhenHand, CWormStaticFunc::IsBlown,
        CWormStaticFunc::IsShoot,        CWormStaticFunc::IsExitLevel};
    EXPECT_EQ(hang->m_checkFuncs, expected);
    EXPECT_EQ(hang->m_stateId, 12);
    EXPECT_TRUE(hang->Release());
    EXPECT_EQ(hang->m_checkFuncs, expected);

    addLine({{100.0f, 500.0f - HAND_LIFT}, {900.0f, 500.0f - HAND_LIFT}});
    fallOntoTheLine(500.0f, 500.0f);
    const vuz::core::vector3df held = Hero->m_pos;
    Hero->Drag(0.0f, 0.0f);
    EXPECT_EQ(Hero->m_pos, held) << "the camera cannot pull the hero off the line";
}

// A key held while grabbing counts from the next frame; left beats right.
TEST_F(HeroHang, AGrabOnTheLineStandsStillOneFrameThenTheKeysMoveTheHandAlongIt)
{
    addLine({{100.0f, 500.0f - HAND_LIFT}, {900.0f, 500.0f - HAND_LIFT}});
    press(GAME_KEY_LEFT);
    // The hand 3 px below the line: the grab lifts the hero onto it.
    fallOntoTheLine(500.0f, 503.0f);
    EXPECT_EQ(Hero->m_curAnim, 42);
    // The key is still down, yet both queries deny it for this frame; that is why the first row
    // below moves left without a new press.
    EXPECT_FALSE(CWormBase::IsKeyHeld(GAME_KEY_LEFT)) << "no key counts in the frame of the grab";
    EXPECT_FALSE(CWormBase::WasKeyPressed(GAME_KEY_LEFT));
    EXPECT_FLOAT_EQ(Hero->m_pos.X, 500.0f);
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, 500.0f);
    EXPECT_EQ(Hero->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(Hero->GetA(), vector2df(0.0f, 0.0f));

    // Keys stay down from row to row, so the second row has left and right held together and still
    // goes left. In numbers x runs 497, 494, 497, 497, 497: two steps left, one right once left is
    // released, then rest, and up changes only the animation.
    struct Frame
    {
        std::vector<int> press, release;
        float x;
        int anim;
        bool faceRight;
    } frames[] = {
        {{}, {}, 500.0f - STEP, 54, false},
        {{GAME_KEY_RIGHT}, {}, 500.0f - 2 * STEP, 54, false},
        {{}, {GAME_KEY_LEFT}, 500.0f - STEP, 54, true},
        {{}, {GAME_KEY_RIGHT}, 500.0f - STEP, 43, true},
        {{GAME_KEY_UP}, {}, 500.0f - STEP, 55, true},
    };
    for (const Frame& f : frames) {
        for (int key : f.press)
            press(key);
        for (int key : f.release)
            release(key);
        frame();
        SCOPED_TRACE(f.x);
        ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
        EXPECT_FLOAT_EQ(Hero->m_pos.X, f.x);
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, 500.0f) << "along the line";
        EXPECT_EQ(Hero->m_curAnim, f.anim);
        EXPECT_EQ(Hero->IsFace2Right(), f.faceRight);
    }
}

// The hand moves only on a hang line's word; along the line where the line
// physics can place it, else by the velocity.
TEST_F(HeroHang, TheHandFollowsTheLineOrElseItsVelocity)
{
    // Rising to the right by a quarter: the hand meets it at y 488 above x 500.
    addLine({{100.0f, 388.0f}, {900.0f, 588.0f}});
    // y changes by 200 px over 800 px of x, a slope of 0.25. The 3 px step is measured along the
    // line, so a move left is about 2.91 px in x and 0.73 px in y.
    const float slope = std::atan(0.25f);
    struct Case
    {
        const char* what;
        float x;
        bool lineWord;
        float dx, dy;
    } cases[] = {
        {"on the line", 500.0f, true, -STEP * std::cos(slope), -STEP * std::sin(slope)},
        {"past its end", 101.0f, true, -STEP, 0.0f},
        {"left the line", 500.0f, false, 0.0f, 0.0f},
    };
    // From x 101 a step left would reach 98, before the line's start at 100, so the hand cannot be
    // placed on the line and moves a flat 3 px by its velocity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float y = 388.0f + (c.x - 100.0f) * 0.25f + HAND_LIFT;
        fallOntoTheLine(c.x, y);
        press(GAME_KEY_LEFT);
        if (c.lineWord) {
            frame();
        } else {
            // The line physics says the hand is off the line (sub 2).
            test::PostingActor lines(TQ_MESSAGE_TAG_LINE);
            // Sub 2 still counts as a word from the line physics: it stops the movement but keeps
            // the hold, unlike the silence tested at the end.
            lines.post(*Hero, 2);
            step();
        }
        ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
        EXPECT_NEAR(Hero->m_pos.X, c.x + c.dx, 1e-3f);
        EXPECT_NEAR(Hero->m_pos.Y, y + c.dy, 1e-3f);
        release(GAME_KEY_LEFT);
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        Hero->m_bCanHang = true;
    }

    // Without a word from the line physics the hand lets go.
    fallOntoTheLine(500.0f, 500.0f);
    step();
    EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_FALL));
    EXPECT_FALSE(Hero->m_bHanging);
}

TEST_F(HeroHang, ThePulleyCarriesTheHandAndHearsOfTheGrabAndTheLetGo)
{
    for (bool jumpOff : {false, true}) {
        SCOPED_TRACE(jumpOff);
        test::PulleyDouble pulley;
        pulley.SetPosition(600.0f, 300.0f, 0.0f);
        // The grab pulls the hand onto the pulley from where the hero falls: from (590, 330) the
        // feet go to (600, 312), 12 px below the pulley.
        fallOntoThePulley(pulley, 590.0f, 330.0f);
        EXPECT_EQ(Hero->m_boundActor, &pulley);
        ASSERT_EQ(pulley.Received.size(), 1u);
        EXPECT_EQ(pulley.Received[0].tag, TQ_MESSAGE_TAG_WORM);
        EXPECT_EQ(pulley.Received[0].sub, 1);
        EXPECT_EQ(pulley.Received[0].sender, static_cast<CActor*>(Hero.get()));
        EXPECT_EQ(Hero->m_curAnim, 42);
        EXPECT_FLOAT_EQ(Hero->m_pos.X, 600.0f);
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, 300.0f + HAND_LIFT);

        // The pulley rolls on; no word of any line is needed.
        press(GAME_KEY_LEFT);
        // The left key is down all along and moves nothing; the feet follow the pulley alone,
        // ending at (650, 322) when it stands at (650, 310).
        for (int i = 1; i <= 10; ++i) {
            pulley.SetPosition(600.0f + 5.0f * static_cast<float>(i), 300.0f + static_cast<float>(i), 0.0f);
            step();
            ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
            EXPECT_FLOAT_EQ(Hero->m_pos.X, pulley.m_pos.X);
            EXPECT_FLOAT_EQ(Hero->m_pos.Y, pulley.m_pos.Y + HAND_LIFT);
        }
        EXPECT_FALSE(Hero->IsFace2Right()) << "a press turns the hero";
        EXPECT_EQ(Hero->m_curAnim, 43) << "the grab played out";
        release(GAME_KEY_LEFT);

        // Either side can end the hold. The jump key gives a real jump here, where on a line it
        // gives a fall; sub 2 from the pulley drops the hero.
        if (jumpOff)
            press(GAME_KEY_JUMP);
        else
            pulley.post(*Hero, 2);
        step();
        release(GAME_KEY_JUMP);
        EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());
        EXPECT_EQ(Hero->IsFlagSet(HERO_FLAG_JUMP), jumpOff);
        EXPECT_EQ(Hero->IsFlagSet(HERO_FLAG_FALL), !jumpOff);
        // The pulley is destroyed at the end of the round, so a pointer kept past this would
        // dangle.
        EXPECT_EQ(Hero->m_boundActor, nullptr);
        ASSERT_EQ(pulley.Received.size(), 2u);
        EXPECT_EQ(pulley.Received[1].sub, 2);
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    }
}

// Shooting and being hurt keep the hand on the line; any other way out lets go.
TEST_F(HeroHang, OnlyShootingAndHurtKeepTheHandOnTheLine)
{
    addLine({{100.0f, 500.0f - HAND_LIFT}, {900.0f, 500.0f - HAND_LIFT}});
    test::PostingActor dog(TQ_MESSAGE_TAG_DOG);
    struct Case
    {
        const char* what;
        std::function<void()> act;
        CState* next;
        bool hanging;
    } cases[] = {
        {"shoot",
         [&] {
             Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 10;
             press(GAME_KEY_SHOOT);
         },
         CWormStateShoot::GetSingletonPtr(), true},
        {"hurt", [&] { Hero->AddAttacker(&dog, 10, ACTOR_ATTACK_GENERAL); }, CWormStateHurt::GetSingletonPtr(), true},
        {"jump", [&] { press(GAME_KEY_JUMP); }, CWormStateJump::GetSingletonPtr(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fallOntoTheLine(500.0f, 500.0f);
        c.act();
        // frame() keeps the line's word coming, so what the case did is the only cause for
        // leaving.
        frame();
        EXPECT_EQ(state(), c.next);
        EXPECT_EQ(Hero->m_bHanging, c.hanging);
        EXPECT_EQ(Hero->m_bCanHang, c.hanging);
        for (int key : {GAME_KEY_SHOOT, GAME_KEY_JUMP})
            release(key);
        // Shooting and hurt leave both flags set and jumping clears both, so they are put right by
        // hand before the next fall.
        Hero->m_bHanging = false;
        Hero->m_bCanHang = true;
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        snapshotKeys();
    }
}

TEST_F(HeroHang, ARebirthPointIsTakenOnALineWhileNotFallingButNeverOnAPulley)
{
    addLine({{100.0f, 500.0f - HAND_LIFT}, {900.0f, 500.0f - HAND_LIFT}});
    fallOntoTheLine(500.0f, 500.0f);
    MAINPLAYER_REBIRTH_POINT point;
    ASSERT_EQ(Hero->CreateRebirthPointData(&point, false), &point);
    EXPECT_EQ(point.time, FrameCurrentTime());
    EXPECT_FLOAT_EQ(point.x, 500.0f);
    EXPECT_FLOAT_EQ(point.y, 480.0f);

    CWormStateHang* hang = CWormStateHang::GetSingletonPtr();
    // Upward speed and a tiny downward one pass; the limit lies between 0.01 and 0.02.
    for (float vy : {0.0f, 0.01f, -50.0f}) {
        Hero->SetV(0.0f, vy);
        EXPECT_TRUE(hang->CanCreateCheckPoint(Hero.get())) << vy;
    }
    Hero->SetV(0.0f, 0.02f);
    EXPECT_FALSE(hang->CanCreateCheckPoint(Hero.get())) << "falling";
    EXPECT_EQ(Hero->CreateRebirthPointData(&point, false), nullptr);

    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    test::PulleyDouble pulley;
    pulley.SetPosition(600.0f, 300.0f, 0.0f);
    fallOntoThePulley(pulley, 600.0f, 320.0f);
    // At rest, so that falling cannot be the reason for the refusal.
    Hero->SetV(0.0f, 0.0f);
    EXPECT_FALSE(hang->CanCreateCheckPoint(Hero.get()));
    EXPECT_EQ(Hero->CreateRebirthPointData(&point, false), nullptr);
    // Lets go while the pulley still exists; it is local to the test and goes before the hero
    // does.
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
}

} // namespace
