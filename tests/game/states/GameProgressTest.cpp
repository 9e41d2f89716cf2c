// What the game keeps of the progress the level hands it: achievements and
// their trophy screens, deaths, a hero's fresh start and rebirth point, and
// the log of the calls that the progress file will keep.
#include "LevelPlayFixture.h"

#include "ai/framework/MainPlayerCheckPoint.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test::TestHero;
using Lines = std::vector<std::string>;

class GameProgress : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"newScrapvale", L"fyrn_1", L"thorn_02", L"tibbet"});
        playLevel(1);
        addHero(true, 3);
    }
};

TEST_F(GameProgress, AnAchievementIsKeptOnlyWithDataAndItsLevelEndGoesOnOtherwise)
{
    struct Case
    {
        const char* what;
        bool hasData;
        bool held;
        int id;
        int next;
        bool delayed;
        bool obtained;
        bool screen;
        bool ended;
    } cases[] = {
        {"no data", false, false, 5, 3, false, false, false, true},
        {"no data, no level end", false, false, 5, -1, false, false, false, false},
        {"granted now", true, false, 5, 3, false, true, true, false},
        {"granted for the end", true, false, 5, -1, true, true, true, false},
        {"held", true, true, 5, 3, false, true, false, true},
        {"held, no level end", true, true, 5, -1, false, true, false, false},
        {"past the last id", true, false, 20, 3, false, false, false, true},
        {"before the first id", true, false, -1, 3, false, false, false, true},
    };
    for (const Case& c : cases) {
        playLevel(1);
        addHero(true, 3);
        withProgressData(c.hasData);
        Game::m_saveData[0].m_achievements.Reset();
        if (c.held)
            Game::m_saveData[0].m_achievements.SetAchievement(c.id);
        Game::m_achieveJustGot.Reset();
        Game::m_achieveDelayedShow.Reset();
        Game::m_bShowTrophyGot = false;
        Game::m_progressCalls.clear();

        Game::SaveGameAchievement(0, c.id, c.next, -1, true, c.delayed);
        EXPECT_EQ(Game::GetGameAchievement(0, c.id), c.obtained) << c.what;
        EXPECT_EQ(Game::m_bShowTrophyGot, c.screen) << c.what;
        const ACHIEVEMENT& queue = c.delayed ? Game::m_achieveDelayedShow : Game::m_achieveJustGot;
        EXPECT_EQ(queue.GetAchievement(c.id), c.screen) << c.what;
        if (c.screen) {
            EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, c.next) << c.what;
        }
        EXPECT_EQ(Level->m_bLevelEnded, c.ended) << c.what;
        if (c.ended) {
            EXPECT_EQ(Game::m_nextLevelId, c.next) << c.what;
        }
        EXPECT_EQ(!savedProgress().empty(), c.hasData && ACHIEVEMENT::IsValid(c.id)) << c.what << ": written";
        Saves->remove("game.sav");
    }
    // Another record's achievements are its own.
    EXPECT_FALSE(Game::GetGameAchievement(1, 5));
    EXPECT_FALSE(Game::GetGameAchievement(2, 5));
}

TEST_F(GameProgress, DeathsOfTheRunAndOfTheLevels)
{
    EXPECT_TRUE(Game::GetQelNeverDead(-1));
    Game::m_saveData[0].m_deathFlags[4] = 1;
    struct Case
    {
        int level;
        bool neverDead;
    } cases[] = {{-1, false}, {4, false}, {3, true}, {29, true}, {30, true}, {-5, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::GetQelNeverDead(c.level), c.neverDead) << c.level;

    // A hero's death counts for its own player only; players outside the
    // two are ignored.
    Game::SetAchievementQelDead(1);
    Game::SetAchievementQelDead(7);
    EXPECT_TRUE(Game::playersAchievement[1].m_diedInLevel);
    EXPECT_TRUE(Game::playersAchievement[1].m_diedInWorld);
    EXPECT_FALSE(Game::playersAchievement[0].m_diedInLevel);
}

TEST_F(GameProgress, AFreshStartAndARebirthPointReachOnlyTheCurrentLevelsHeroes)
{
    TestHero* first = Heroes[0];
    TestHero* second = addHero(true, 1);
    first->m_lives = 2;
    first->m_snapshotValue = 7;
    Game::ResetPlayerData(0);
    EXPECT_EQ(first->m_lives, 10);
    EXPECT_EQ(first->m_snapshotValue, 0);
    Game::ResetPlayerData(5);
    EXPECT_EQ(second->m_lives, 1) << "no main player 5";

    first->m_pos = vuz::core::vector3df(1.0f, 2.0f, 3.0f);
    second->m_pos = vuz::core::vector3df(4.0f, 5.0f, 6.0f);
    Game::LoadRebirthPoint(-1);
    EXPECT_EQ(first->m_pos, vuz::core::vector3df(1.0f, 2.0f, 3.0f)) << "no point stored";
    const MAINPLAYER_REBIRTH_POINT point = {100, 50.0f, 60.0f};
    Game::SaveRebirthPoint(1, &point);
    Game::LoadRebirthPoint(-1);
    EXPECT_EQ(first->m_pos, vuz::core::vector3df(50.0f, 60.0f, 3.0f)) << "a store past the end fills the entries before";
    EXPECT_EQ(second->m_pos, vuz::core::vector3df(50.0f, 60.0f, 6.0f));

    Game::RegisterCurrentLevel(nullptr);
    first->m_lives = 2;
    Game::ResetPlayerData(0);
    Game::LoadRebirthPoint(0);
    EXPECT_EQ(first->m_lives, 2) << "between levels";
}

TEST_F(GameProgress, TheProgressCallsAreLoggedWithTheirArgumentsKeepingTheLatest)
{
    Game::m_progressCalls.clear();
    const MAINPLAYER_CHECK_POINT checkPoint = {5, 1700.0f, 584.5f, true};
    struct Case
    {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {[&] { Game::SaveCheckPoint(1, &checkPoint); }, "SaveCheckPoint 1 5 1700 584.5 1"},
        {[] { Game::LoadCheckPoint(0); }, "LoadCheckPoint 0"},
        {[] { Game::CleanCheckPointData(-1); }, "CleanCheckPointData -1"},
        {[] { Game::SaveLevelData(false); }, "SaveLevelData 0"},
        {[] { Game::SetEvaluatedCurScores_Achievement(0, 120000, 99000u); },
         "SetEvaluatedCurScores_Achievement 0 120000 99000"},
        {[] { Game::InitPlayers_Achievement(false, -1); }, "InitPlayers_Achievement 0 -1"},
        {[] { Game::SetAchievementQelDead(0, 4); }, "SetAchievementQelDead 0 4"},
    };
    for (const Case& c : cases) {
        Game::m_progressCalls.clear();
        c.call();
        EXPECT_EQ(progressCalls(), Lines{c.line});
    }

    Game::m_progressCalls.clear();
    for (int i = 0; i < 300; ++i)
        Game::LoadCheckPoint(i);
    ASSERT_EQ(Game::m_progressCalls.size(), 256u);
    EXPECT_STREQ(Game::m_progressCalls[0].c_str(), "LoadCheckPoint 44");
    EXPECT_STREQ(Game::m_progressCalls[255].c_str(), "LoadCheckPoint 299");
}

using GameProgressDeathTest = GameProgress;

TEST_F(GameProgressDeathTest, ACheckpointNeedsAPlayerARecordAndAnId)
{
    const MAINPLAYER_CHECK_POINT unnamed = {-1, 0.0f, 0.0f, false};
    const MAINPLAYER_CHECK_POINT named = {2, 0.0f, 0.0f, false};
    EXPECT_DEATH(Game::SaveCheckPoint(-1, &named), "mainPlayerID >= 0");
    EXPECT_DEATH(Game::SaveCheckPoint(0, nullptr), "data != __null");
    EXPECT_DEATH(Game::SaveCheckPoint(0, &unnamed), "data->checkPointID >= 0");
}

} // namespace
