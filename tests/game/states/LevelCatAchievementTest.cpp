// The achievement an actor grants on its way out of the level (the cat
// boss's last life): through the level it is the game's own, so a new one
// holds the level under its trophy and the end follows the trophy, and one
// held already ends the level at once, both saved.
#include "LevelPlayFixture.h"

#include "ai/framework/IActorLevel.h"

#include <gtest/gtest.h>

namespace {

using test::TestHero;

// Level indices of the test's table.
const int CAT_SKARNIX_BOSS = 0;
const int CAT_THORN = 1;
const int CAT_ACHIEVEMENT = 5;

class LevelCatAchievement : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"skarnixBoss", L"thorn_02"});
        withProgressData(true);
        playLevel(CAT_SKARNIX_BOSS);
        addHero(true, 3);
        frame();
    }
};

TEST_F(LevelCatAchievement, ANewAchievementShowsItsTrophyAndTheLevelEndsAfterIt)
{
    ASSERT_FALSE(Game::GetGameAchievement(0, CAT_ACHIEVEMENT));
    Saves->remove("game.sav");
    IActorLevel::Current()->SaveGameAchievement(0, CAT_ACHIEVEMENT, CAT_THORN, 1, true, false);
    EXPECT_TRUE(Game::GetGameAchievement(0, CAT_ACHIEVEMENT));
    EXPECT_TRUE(Game::m_achieveJustGot.GetAchievement(CAT_ACHIEVEMENT));
    EXPECT_TRUE(Game::m_bShowTrophyGot);
    EXPECT_FALSE(Level->m_bLevelEnded) << "held under the trophy";
    EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, CAT_THORN);
    EXPECT_EQ(Game::m_enterNextLevelAnimType, 1);
    EXPECT_TRUE(Game::m_enterNextLevelNeedSave);
    EXPECT_FALSE(savedProgress().empty());
}

TEST_F(LevelCatAchievement, AnAchievementHeldAlreadyEndsTheLevelAtOnce)
{
    IActorLevel::Current()->SaveGameAchievement(0, CAT_ACHIEVEMENT, CAT_THORN, 1, true, false);
    // The arena played again.
    playLevel(CAT_SKARNIX_BOSS);
    addHero(true, 3);
    // Its trophy was shown and closed.
    Game::m_achieveJustGot.Reset();
    Game::m_bShowTrophyGot = false;
    Game::m_enterNextLevelIdByTrophyScreen = -1;
    // A hero died in the world: its last level's end grants nothing more.
    Game::playersAchievement[0].m_diedInWorld = true;
    Saves->remove("game.sav");
    IActorLevel::Current()->SaveGameAchievement(0, CAT_ACHIEVEMENT, CAT_THORN, 1, true, false);
    EXPECT_EQ(Game::m_nextLevelId, CAT_THORN);
    EXPECT_EQ(Level->m_endAnimType, 1) << "the heroes' exit";
    EXPECT_FALSE(Game::m_bShowTrophyGot);
    EXPECT_FALSE(Game::m_achieveJustGot.GetAchievement(CAT_ACHIEVEMENT));
    EXPECT_FALSE(savedProgress().empty());
}

} // namespace
