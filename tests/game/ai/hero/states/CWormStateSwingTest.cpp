#include "ai/hero/states/CWormStateSwing.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerSwing.h"
#include "ai/hero/states/CWormStateClimb.h"
#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

// The bar: its centre is (620, 310) in whole pixels.
const rect<int> BAR(600, 300, 641, 321);
const int BAR_X = 620;
const int BAR_Y = 310;

const float LEAVE_X = 300.0f;
const float LEAVE_Y_FAST = -900.0f;
const float LEAVE_Y_NORMAL = -500.0f;
const float LEAVE_LIMIT = 77.0f;

// The hero's sprite whose swing (65) shows the hand (the attack box) in
// three places, the last one 30 px ahead of the hero, and whose leap (66)
// shows none.
contentgen::SpriteData swingingHeroSprite()
{
    contentgen::SpriteData s = test::heroSprite();
    const contentgen::SpriteRect body = s.Frames[0].Rects[0];
    const contentgen::SpriteRect hands[] = {{10, -100, 30, -80}, {-30, -110, -10, -90}, {20, -90, 40, -70}};
    contentgen::SpriteAnim swing;
    for (const contentgen::SpriteRect& hand : hands) {
        contentgen::SpriteFrame frame = s.Frames[0];
        frame.Rects = {body, hand};
        s.Frames.push_back(frame);
        contentgen::fitFrameBox(s, s.Frames.size() - 1);
        swing.AFrames.push_back({static_cast<std::uint16_t>(s.Frames.size() - 1), 2, 0, 0, 0});
    }
    s.Anims[65] = swing;
    return s;
}

class HeroSwing : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        WORM_SWING_LEAVING_SPEED_X = LEAVE_X;
        WORM_SWING_LEAVING_SPEED_Y_FAST = LEAVE_Y_FAST;
        WORM_SWING_LEAVING_SPEED_Y_NORMAL = LEAVE_Y_NORMAL;
        WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT = LEAVE_LIMIT;
        Bar.m_rect = BAR;
        Ledge.m_tag = TQ_MESSAGE_TAG_CLIMB_UP;
        Ledge.m_rect = rect<int>(0, 0, 4000, 4000);
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }

    void TearDown() override
    {
        release(GAME_KEY_UP);
        HeroStateTest::TearDown();
    }

    void beforeHero() override { write("hero.bsprite", test::spriteBytes(swingingHeroSprite())); }

    // The whip of a jump attack catches the bar.
    void whipTheBar(bool faceRight)
    {
        Hero->SetFace2(faceRight);
        Hero->m_bCanStand = false;
        Hero->ChangeState(CWormStateJumpAttack::GetSingletonPtr());
        Hero->SetV(200.0f, -300.0f);
        Hero->SetFlag(HERO_FLAG_RUN_JUMP);
        Hero->AddTrigger(&Bar);
        step();
        ASSERT_EQ(state(), CWormStateSwing::GetSingletonPtr());
    }

    vuz::core::position2d<int> hand() { return Hero->GetAttackBoxInWorld().getCenter(); }

    CTriggerSwing Bar;
    CTrigger Ledge;
};

TEST_F(HeroSwing, TheStateKeepsItsTransitionsAndRefusesDrags)
{
    CWormStateSwing* swing = CWormStateSwing::GetSingletonPtr();
    const std::vector<StateCheckFunc> expected = {CWormStaticFunc::IsDead, CWormStateSwing::IsClimbUp,
                                                  CWormStateSwing::IsSwingEnd};
    EXPECT_EQ(swing->m_checkFuncs, expected);
    EXPECT_EQ(swing->m_stateId, 5);
    EXPECT_TRUE(swing->Release());
    EXPECT_EQ(swing->m_checkFuncs, expected);
    EXPECT_FALSE(swing->CanCreateCheckPoint(Hero.get()));

    whipTheBar(true);
    const vuz::core::vector3df held = Hero->m_pos;
    Hero->Drag(0.0f, 0.0f);
    EXPECT_EQ(Hero->m_pos, held);
}

// The sprite draws the arc: whatever frame shows, the hand is on the bar's
// centre, with no gravity and no contacts.
TEST_F(HeroSwing, TheHandStaysPinnedOnTheBarsCentreThroughTheSwing)
{
    whipTheBar(true);
    EXPECT_EQ(Hero->m_activeTrigger, &Bar);
    EXPECT_FALSE(Hero->IsFlagSet(HERO_FLAG_RUN_JUMP));
    std::set<std::pair<float, float>> places;
    int frames = 0;
    while (Hero->m_curAnim == 65 && frames < 40) {
        ASSERT_EQ(state(), CWormStateSwing::GetSingletonPtr());
        EXPECT_EQ(hand(), vuz::core::position2d<int>(BAR_X, BAR_Y)) << "frame " << frames;
        EXPECT_EQ(Hero->GetV(), vector2df(0.0f, 0.0f));
        EXPECT_FALSE(Hero->m_bCollide);
        places.insert({Hero->m_pos.X, Hero->m_pos.Y});
        step();
        ++frames;
    }
    EXPECT_EQ(places.size(), 3u) << "the hero moved with each frame's hand";
    // Three steps of two ticks, about 281 ms: the grab's frame and 14 more
    // swing, the next one leaps.
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(Hero->m_curAnim, 66);
    EXPECT_TRUE(Hero->m_bCollide);
}

// The leap goes away from the bar on the hero's side of it, higher with up.
TEST_F(HeroSwing, TheLeapGoesAwayFromTheBarHigherWithUpHeld)
{
    struct Case
    {
        bool faceRight, up;
        float vx, vy;
    } cases[] = {
        // Facing right, the last hand is ahead of him: he hangs left of the bar.
        {true, false, -LEAVE_X, LEAVE_Y_NORMAL},
        {true, true, -LEAVE_X, LEAVE_Y_FAST},
        {false, false, LEAVE_X, LEAVE_Y_NORMAL},
        {false, true, LEAVE_X, LEAVE_Y_FAST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "right " << c.faceRight << " up " << c.up);
        whipTheBar(c.faceRight);
        if (c.up)
            press(GAME_KEY_UP);
        while (Hero->m_curAnim == 65)
            step();
        ASSERT_EQ(state(), CWormStateSwing::GetSingletonPtr());
        EXPECT_FLOAT_EQ(Hero->m_carrySpeedX, c.vx);
        EXPECT_FLOAT_EQ(Hero->m_speedOffsetLimit, LEAVE_LIMIT);
        EXPECT_FLOAT_EQ(Hero->GetV().X, c.vx);
        // Falling from the leap's start under the gravity brought in.
        EXPECT_NEAR(Hero->GetV().Y, c.vy + static_cast<float>(WORM_G) * 0.02f, 0.01f);
        release(GAME_KEY_UP);
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        EXPECT_FLOAT_EQ(Hero->m_carrySpeedX, 0.0f) << "a leap not into the jump attack keeps no carry";
        snapshotKeys();
    }
}

// The leap ends in the jump attack, falling; a whip pressed in the leap lashes at once.
TEST_F(HeroSwing, TheLeapEndsInAFallingJumpAttackThatLashesAWhipPressedInTheLeap)
{
    for (bool whip : {false, true}) {
        SCOPED_TRACE(whip);
        whipTheBar(true);
        while (Hero->m_curAnim == 65)
            step();
        if (whip)
            press(GAME_KEY_WHIP);
        int frames = 0;
        while (state() == CWormStateSwing::GetSingletonPtr() && frames < 20) {
            step();
            release(GAME_KEY_WHIP);
            ++frames;
        }
        ASSERT_EQ(state(), CWormStateJumpAttack::GetSingletonPtr());
        EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_FALL));
        EXPECT_EQ(Hero->m_curAnim, whip ? 23 : 18);
        EXPECT_EQ(Hero->m_activeTrigger, nullptr);
        EXPECT_TRUE(Hero->m_bCollide);
        EXPECT_FLOAT_EQ(Hero->m_carrySpeedX, -LEAVE_X) << "the leap's carry goes on";
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        snapshotKeys();
    }
}

TEST_F(HeroSwing, ALedgeIsTakenOnlyInTheLeap)
{
    whipTheBar(true);
    Hero->AddTrigger(&Ledge);
    step();
    EXPECT_EQ(state(), CWormStateSwing::GetSingletonPtr()) << "not while swinging";
    while (Hero->m_curAnim == 65)
        step();
    Hero->AddTrigger(&Ledge);
    step();
    EXPECT_EQ(state(), CWormStateClimb::GetSingletonPtr());
    EXPECT_EQ(Hero->m_activeTrigger, &Ledge);
    EXPECT_TRUE(Hero->m_bCollide);
}

} // namespace
