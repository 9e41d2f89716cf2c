#include "ai/hero/states/CWormStateWait.h"

#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateDead.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

namespace {

class HeroWait : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }
};

TEST_F(HeroWait, TheHeroIdlesWhereItStandsAndMayLeaveACheckpoint)
{
    EXPECT_EQ(CWormStateWait::GetSingletonPtr()->m_stateId, 1);
    EXPECT_EQ(Hero->m_curAnim, 4);
    EXPECT_TRUE(CWormStateWait::GetSingletonPtr()->CanCreateCheckPoint(Hero.get()));
    EXPECT_FALSE(CWormStateWait::GetSingletonPtr()->DragCallBack(Hero.get(), 0.0f, 0.0f));
    for (int frame = 0; frame < 10; ++frame)
        step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->m_pos.X, 500.0f);
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, 500.0f);
    EXPECT_EQ(Hero->m_curAnim, 4) << "looping";
    EXPECT_FALSE(Hero->HasEnded());

    Hero->m_bBare = true;
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 79);
}

TEST_F(HeroWait, DeathComesBeforeACatch)
{
    test::HolderDouble cat(TQ_MESSAGE_TAG_HERCULES);
    cat.post(*Hero, 1024);
    Hero->SetHP(0);
    step();
    EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr());

    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    Hero->SetHP(100);
    cat.post(*Hero, 1024);
    step();
    EXPECT_EQ(state(), CWormStateBindHurt::GetSingletonPtr());
    Hero->ChangeState(nullptr);
}

} // namespace
