/*
 * Checks that a roll-up fan is pure decoration: its animation loops while it is active, and it has
 * no collision, no state and is no weapon's target.
 */
#include "ai/framework/mechanisms/CRollUpFan.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

namespace {

contentgen::SpriteData fanSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"fan.bmp", 64, 64}};
    s.Modules = {test::spriteModule(0, 40, 40)};
    s.Frames = {test::boxFrame(0, {-20, -40, 20, 0})};
    contentgen::fitFrameBox(s, 0);
    s.Anims = {test::twoStepAnim(0)};
    return s;
}

class RollUpFan : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite("data/2d/lv_scrapvale/fan.bsprite", fanSprite());
        // Activation is left to the tests, so that the first can watch an inactive fan.
        ASSERT_TRUE(fan.Init(record(112, 300, 200, -1).data()));
    }

    void TearDown() override
    {
        fan.m_pSprite.reset();
        MechanismTest::TearDown();
    }

    test::FakeLevel level;
    CRollUpFan fan;
};

TEST_F(RollUpFan, ItsAnimationRunsOnlyWhileActiveAndNeverEnds)
{
    // Time has to pass before the update, or an unchanged animation time would prove nothing.
    step(100);
    fan.Update();
    EXPECT_EQ(fan.m_animTime, 0.0f) << "inactive, it does not update";

    fan.Activate();
    EXPECT_EQ(fan.m_curAnim, 0) << "whatever frame the record named";
    EXPECT_TRUE(fan.m_visible);
    EXPECT_TRUE(fan.m_playing);
    // One second covers more than five rounds of 190 ms, so an animation played once would have
    // ended.
    for (int frame = 0; frame < 10; ++frame)
        fan.Update();
    EXPECT_GT(fan.m_animTime, 0.0f);
    EXPECT_EQ(fan.m_curAnim, 0);
    EXPECT_FALSE(fan.HasEnded()) << "a second of a 190 ms loop";
}

TEST_F(RollUpFan, HasNoBodyNoStateAndIsNoTarget)
{
    fan.Activate();
    EXPECT_FALSE(fan.HasCollision());
    EXPECT_EQ(fan.GetCurrentState(), nullptr);
    EXPECT_EQ(fan.GetType(), TQ_MESSAGE_TAG_ROLL_UP_FAN);
    for (int weapon = 0; weapon < 4; ++weapon)
        EXPECT_FALSE(fan.IsAutoAimingTarget(weapon)) << weapon;
}

} // namespace
