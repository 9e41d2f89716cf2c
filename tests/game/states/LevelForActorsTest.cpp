/*
 * Checks what a GSLevel tells actors through IActorLevel and what it passes on to the statics of
 * Game and UInterface. A test builds a level, sets the statics its question depends on, calls the
 * level and reads the result back from either side. Only the first test enters its level, because
 * entering is what makes it the current one. The statics outlive a test, so whatever a test writes
 * has to be put back, either in TearDown or at the end of the test itself.
 */
#include "ai/framework/IActorLevel.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "states/Camera.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "states/MSCreditsMenu.h"
#include "states/UInterface.h"

#include "game/states/GameDataFixture.h"

#include <gtest/gtest.h>

namespace {

// The level state is what the actors see as their level; the game's
// statics answer for it.
class LevelForActors : public test::GameDataFixture
{
protected:
    // Scores add up from call to call, so statistics left over from one test would shift the sums
    // expected in another.
    void TearDown() override
    {
        GameDataFixture::TearDown();
        Game::m_saveData[0].m_difficulty = 0;
        for (float& factor : Game::m_curLevelDifficulty)
            factor = 0.0f;
        for (Achievement& stats : Game::playersAchievement)
            stats = Achievement();
    }
};

TEST_F(LevelForActors, TheEnteredLevelIsTheActorsLevelUntilItIsDeleted)
{
    EXPECT_EQ(IActorLevel::Current(), nullptr);
    GSLevel* level = new GSLevel();
    EXPECT_EQ(IActorLevel::Current(), nullptr) << "not before it is entered";
    level->Enter();
    EXPECT_EQ(IActorLevel::Current(), static_cast<IActorLevel*>(level));
    EXPECT_EQ(Game::GetCurLevel(), level);

    level->m_camera.m_x = 300.0f;
    level->m_camera.m_y = -20.0f;
    EXPECT_EQ(IActorLevel::Current()->GetCameraCentre(), vuz::core::vector2df(300.0f, -20.0f));
    // Without zoom the view is the camera's whole size.
    EXPECT_EQ(IActorLevel::Current()->GetCameraWidth(), CAMERA_WIDTH);
    EXPECT_EQ(IActorLevel::Current()->GetCameraHeight(), CAMERA_HEIGHT);

    // Both statics hold plain pointers to the level, so its deletion has to clear them or they
    // would dangle.
    SAFE_DELETE(level);
    EXPECT_EQ(IActorLevel::Current(), nullptr);
    EXPECT_EQ(Game::GetCurLevel(), nullptr);
}

TEST_F(LevelForActors, TheLevelsFactorIsTheOneOfTheSavedDifficulty)
{
    GSLevel level;
    const float factors[] = {0.5f, 1.0f, 1.5f, 2.5f};
    // The saved difficulty is the index into these four: difficulty 2 gives 1.5.
    std::copy(std::begin(factors), std::end(factors), Game::m_curLevelDifficulty);
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
        Game::m_saveData[0].m_difficulty = difficulty;
        EXPECT_EQ(level.GetDifficulty(), difficulty);
        EXPECT_EQ(level.GetLevelDifficultyFactor(), factors[difficulty]) << difficulty;
    }
    // A difficulty outside the four has no factor of its own.
    for (int difficulty : {-1, 4, 7}) {
        // -1 and 4 lie just outside the two ends of the table.
        Game::m_saveData[0].m_difficulty = difficulty;
        EXPECT_EQ(level.GetLevelDifficultyFactor(), 0.0f) << difficulty;
    }
}

TEST_F(LevelForActors, KillScoresGoToThePlayersStatistics)
{
    GSLevel level;
    level.AddScore(250, 1);
    level.AddScore(100, 1);
    level.AddScore(40, 0);
    // Counting a kill leaves the scores alone: player 1 still has 250 + 100 = 350.
    level.CountKill(1, 13, 1);
    EXPECT_EQ(Game::GetCurScores_Achievement(1), 350);
    EXPECT_EQ(Game::GetTotalScores_Achievement(1), 350);
    EXPECT_EQ(Game::GetCurScores_Achievement(0), 40);
    // The 40 scored above plus 10.
    EXPECT_EQ(Game::AddScore_Achievement(10, 0), 50) << "the new level score";

    // Only the two main players have statistics.
    for (int player : {-1, 2, 100}) {
        EXPECT_EQ(Game::AddScore_Achievement(10, player), 0) << player;
        EXPECT_EQ(Game::GetCurScores_Achievement(player), 0) << player;
        EXPECT_EQ(Game::GetTotalScores_Achievement(player), 0) << player;
    }
}

// A hero's transfer: within the level the view jumps to where the camera
// aims at the hero; to another level the game keeps where its hero starts.
TEST_F(LevelForActors, ATransferMovesTheCameraAtOnceOrStoresTheNextStart)
{
    GSLevel level;
    // The offset is added to the height of the target: 300 - 120 = 180, while x stays 900.
    level.m_camera.m_targetOffsetY = -120.0f;
    level.PlaceCameraAt(900.0f, 300.0f);
    EXPECT_EQ(level.GetCameraCentre(), vuz::core::vector2df(900.0f, 180.0f));

    // With no start stored beforehand, the one found below can only come from SetStartPosition.
    Game::CleanStartPosition();
    level.SetStartPosition(300.0f, 200.0f);
    vuz::core::position2df start;
    EXPECT_TRUE(Game::GetStartPosition(start));
    EXPECT_EQ(start, vuz::core::position2df(300.0f, 200.0f));
    Game::CleanStartPosition();
}

TEST_F(LevelForActors, EachActorClassNamesItsSprite)
{
    EXPECT_EQ(GSLevel::GetSpriteID(1), 0);
    // 0 is a valid sprite and -1 means none, so a check for non-zero would be wrong here.
    EXPECT_GE(GSLevel::GetSpriteID(13), 0);
    EXPECT_EQ(GSLevel::GetSpriteID(89), GSLevel::GetSpriteID(88)) << "fan and tower share their sheet";
    for (int classId : {0, 15, -1, 148})
        EXPECT_EQ(GSLevel::GetSpriteID(classId), -1) << classId;
}

TEST_F(LevelForActors, TheEndingSeesTheHudCreditsPagesEndAndNothingEndedWithoutAPage)
{
    GSLevel level;
    MSCreditsMenu* const hudPage = UInterface::ms_credits;
    UInterface::ms_credits = nullptr;
    EXPECT_FALSE(level.HasCreditsEnded()) << "no page yet";
    MSCreditsMenu page;
    UInterface::ms_credits = &page;
    EXPECT_FALSE(level.HasCreditsEnded());
    page.m_bCreditsEnd = true;
    EXPECT_TRUE(level.HasCreditsEnded());
    // The page lives on this test's stack, so the HUD's own pointer must be back before it goes
    // out of scope.
    UInterface::ms_credits = hudPage;

    UInterface::m_showCredits = false;
    level.StartCredits();
    EXPECT_TRUE(UInterface::m_showCredits) << "the HUD scrolls them";
    UInterface::m_showCredits = false;
}

} // namespace
