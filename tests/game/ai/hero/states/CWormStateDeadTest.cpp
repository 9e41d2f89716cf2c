/*
 * Checks that death is final for the hero's state machine. Each update in the dead state marks the
 * hero as removed and reports his player index to the level, if there is one. Entering the state
 * does neither the count nor the report, and the state has no transitions, so only an outside
 * ChangeState leads out.
 */
#include "ai/hero/states/CWormStateDead.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HeroDead : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        // An index other than 0 shows that the reported number is really the hero's own.
        Hero->m_playerIndex = 2;
    }
};

TEST_F(HeroDead, HasNoWayOutAndRefusesDrags)
{
    CWormStateDead* dead = CWormStateDead::GetSingletonPtr();
    EXPECT_TRUE(dead->m_checkFuncs.empty());
    EXPECT_EQ(dead->m_stateId, 0);
    EXPECT_TRUE(dead->Release());

    Hero->ChangeState(dead);
    const vuz::core::vector3df where = Hero->m_pos;
    Hero->Drag(0.0f, 0.0f);
    EXPECT_EQ(Hero->m_pos, where);
}

TEST_F(HeroDead, EveryUpdateRemovesTheHeroAndHandsTheDeathToTheLevel)
{
    Hero->SetHP(0);
    // One step both enters the state and runs its first update, so one death is already reported.
    step();
    ASSERT_EQ(state(), CWormStateDead::GetSingletonPtr());
    EXPECT_TRUE(Hero->m_bRemoved);
    EXPECT_EQ(Level.Deaths, std::vector<int>({2}));

    // Removed again even when something cleared it meanwhile.
    Hero->m_bRemoved = false;
    step();
    step();
    EXPECT_TRUE(Hero->m_bRemoved);
    EXPECT_EQ(Level.Deaths, std::vector<int>({2, 2, 2}));

    // Entering alone counts nothing; only updates do.
    Level.Deaths.clear();
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    Hero->ChangeState(CWormStateDead::GetSingletonPtr());
    EXPECT_TRUE(Level.Deaths.empty());
}

TEST_F(HeroDead, NothingLeadsOut)
{
    Hero->ChangeState(CWormStateDead::GetSingletonPtr());
    // Full health, keys, an attack, a climb trigger and the level's end.
    CTrigger ledge;
    ledge.m_tag = TQ_MESSAGE_TAG_CLIMB_UP;
    ledge.m_rect = vuz::core::rect<int>(400, 400, 600, 480);
    test::PostingActor dog(TQ_MESSAGE_TAG_DOG);
    TQ_MESSAGE_PACK end;
    end.tag = TQ_MESSAGE_TAG_LEVEL_END_NOTICE;
    end.sub = 1024;
    end.param1 = 1;
    press(GAME_KEY_JUMP);
    press(GAME_KEY_RIGHT);
    for (int i = 0; i < 5; ++i) {
        // Everything that could move a living hero is offered again in each of the five frames.
        Hero->AddTrigger(&ledge);
        Hero->AddAttacker(&dog, 10, 0);
        Hero->ReceiveMsg(end);
        step();
        EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr()) << i;
    }
}

TEST_F(HeroDead, WithoutALevelTheHeroIsStillRemoved)
{
    Hero->ChangeState(CWormStateDead::GetSingletonPtr());
    IActorLevel::SetCurrent(nullptr);
    step();
    // The level is put back before the checks, so that a failure cannot leave the teardown without
    // it.
    IActorLevel::SetCurrent(&Level);
    EXPECT_TRUE(Hero->m_bRemoved);
    EXPECT_TRUE(Level.Deaths.empty());
}

} // namespace
