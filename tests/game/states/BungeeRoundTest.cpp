// A bungee round lost by the real bungee hero: its snapped rope takes it out
// of the round, the level resets the round and the hero comes back at the top
// with a whole rope and a life less.
#include "LevelPlayFixture.h"

#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "states/LevelCameraView.h"

#include <gtest/gtest.h>

namespace {

class BungeeRound : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"newScrapvale", L"@newScrapvale2", L"bungee_01", L"bungee_02", L"bungee_03"});
        playLevel(2, LEVEL_TYPE_BUNGEE);
    }

    // Added as the level's loader adds them; the level owns them.
    template <class T> T* add(bool mainPlayer)
    {
        T* actor = new T();
        Level->m_actors.push_back(actor);
        if (mainPlayer) {
            Level->m_mainPlayers.push_back(actor);
            Level->m_rebirthTimers.push_back(0.0f);
        }
        actor->Activate();
        return actor;
    }
};

TEST_F(BungeeRound, AHeroOutOfTheWaterRestartsTheRoundWithALifeLess)
{
    CBungeeWorm* hero = add<CBungeeWorm>(true);
    CSnot* opponent = add<CSnot>(false);
    // In the water after a snapped rope, its finish timer about to pass.
    hero->m_nPhase = BUNGEE_PHASE_DONE;
    hero->m_nRopeDamage = 9;
    hero->m_nFinishTimer = 2990;
    hero->m_bOpponentBeaten = true;

    frame();
    EXPECT_TRUE(hero->m_bRemoved) << "out of the round";
    EXPECT_TRUE(Level->m_bRoundLost) << "the round is asked for again";
    EXPECT_EQ(hero->m_lives, 9);
    frames(2);
    EXPECT_FALSE(hero->m_bRemoved);
    EXPECT_TRUE(hero->m_bActive);
    EXPECT_EQ(hero->m_lives, 8) << "a life less";
    EXPECT_EQ(hero->m_nRopeDamage, 0) << "a whole rope";
    EXPECT_FALSE(hero->m_bOpponentBeaten);
    EXPECT_NE(hero->m_nPhase, BUNGEE_PHASE_DONE);
    EXPECT_LT(hero->m_pos.Y, 500.0f) << "back at the top";
    EXPECT_EQ(opponent->m_nRopeDamage, 0);
}

TEST_F(BungeeRound, TheViewReadsTheHerosRope)
{
    CBungeeWorm* hero = add<CBungeeWorm>(true);
    const LevelCameraView view(*Level);
    hero->m_fCameraOffset = 120.0f;
    hero->m_nRopeDamage = 4;
    CameraRope rope = view.GetMainPlayerRope(0);
    EXPECT_EQ(rope.ropeIndex, 0) << "on its rope the view leads it by the offset";
    EXPECT_EQ(rope.ropeOffset, 120.0f);
    EXPECT_EQ(rope.stateNumber, 4);

    // Bitten in two and in the water.
    hero->m_nPhase = BUNGEE_PHASE_DONE;
    hero->m_nRopeDamage = 9;
    hero->m_bHalfCut = true;
    hero->m_nFinishTimer = 700;
    rope = view.GetMainPlayerRope(0);
    EXPECT_EQ(rope.ropeIndex, -1);
    EXPECT_EQ(rope.stateNumber, 9);
    EXPECT_TRUE(rope.ropeFlag);
    EXPECT_EQ(rope.ropeCounter, 700);

    EXPECT_EQ(view.GetMainPlayerRope(1).ropeIndex, -1) << "no such hero";
}

} // namespace
