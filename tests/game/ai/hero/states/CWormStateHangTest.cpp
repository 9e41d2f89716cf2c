#include "ai/hero/states/CWormStateHang.h"

#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

namespace {

class HeroHang : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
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
};

TEST_F(HeroHang, AHeroThatTookHoldHangsStillUntilJumpLetsGo)
{
    Hero->m_bCanStand = false;
    Hero->ChangeState(CWormStateJump::GetSingletonPtr());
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

    onTheLine();
    press(GAME_KEY_JUMP);
    step();
    EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());
    EXPECT_FALSE(Hero->m_bHanging);
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_FALL)) << "a let-go, no jump";
}

} // namespace
