// The bungee canyon's three rounds in the generated level table: each keeps
// its place and title after the third space race, is a bungee level on the
// canyon's files and its own sound bank, and plays its round with the bungee
// hero, the opponent and the water monster swimming at the water line, the
// view in its bungee mode and the pad's bungee buttons; the third round's
// win leads to the fourth race.

#include "states/GSLevel.h"

#include "ai/bungee/mouth/CWeirdMouth.h"
#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "common/input/IPhonePad.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int FIRST_ROUND = 10;
const int NEXT_RACE = 13;

using BungeeLevels = test::GeneratedLevels;

TEST_F(BungeeLevels, TheThreeRoundsStandAfterTheThirdRaceOnTheCanyonsFiles)
{
    const wchar_t* const names[] = {L"bungee_01", L"bungee_02", L"bungee_03"};
    const wchar_t* const titles[] = {L"Bungee: Round 1", L"Bungee: Round 2", L"Bungee: Round 3"};
    const char* const banks[] = {"bungee_01", "bungee_02", "bungee_03"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Game::GetLevelIdxByName(names[r]), FIRST_ROUND + r);
        EXPECT_STREQ(Game::GetLevelMenuTitle(FIRST_ROUND + r), titles[r]);
        Game::m_nextLevelId = FIRST_ROUND + r;
        Game::EnterNextLevel();
        EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_BUNGEE);
        EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/bungee/actors.bin");
        EXPECT_STREQ(Game::m_curLevelSceneNodeFile.c_str(), "data/level/bungee/background.bin");
        EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), banks[r]);
        EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_bungee");
        Game::ExitCurLevel();
    }
    EXPECT_EQ(Game::GetLevelIdxByName(L"space_4"), NEXT_RACE);
}

TEST_F(BungeeLevels, EachRoundPlaysWithTheHeroTheOpponentAndTheWaterMonsterInItsRound)
{
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(playPastTheTutorial(FIRST_ROUND + r));
        EXPECT_EQ(Level->m_round, r);
        EXPECT_EQ(Level->m_camera.GetCameraMode(), Camera::MODE_BUNGEE);
        ASSERT_TRUE(Level->m_pad);
        EXPECT_EQ(Level->m_pad->GetButtonMode(), BUTTON_MODE_LEVEL_TYPE_3);

        ASSERT_EQ(Level->GetMainPlayerCount(), 1);
        CBungeeWorm* hero = dynamic_cast<CBungeeWorm*>(Level->GetMainPlayer(0));
        ASSERT_TRUE(hero);
        EXPECT_FLOAT_EQ(hero->m_pos.X, CBungeeWorm::START_X);
        EXPECT_EQ(hero->GetDamageStage(), 0);
        ASSERT_EQ(actorsOf<CSnot>().size(), 1u);
        EXPECT_TRUE(actorsOf<CSnot>()[0]->m_bActive);
        const std::vector<CWeirdMouth*> mouths = actorsOf<CWeirdMouth>();
        ASSERT_EQ(mouths.size(), 1u);
        EXPECT_FLOAT_EQ(mouths[0]->m_pos.Y, 9100.0f);

        // A few frames of the fall: the hero and the opponent on their ropes.
        const float top = hero->m_pos.Y;
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_GT(hero->m_pos.Y, top);
        EXPECT_FALSE(IsResourceError());
        SAFE_DELETE(Level);
    }
}

} // namespace
