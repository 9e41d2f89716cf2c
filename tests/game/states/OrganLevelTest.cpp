// The intestine in the generated level table: it keeps its place and title
// and plays its own files with the intestine's music and the bank it shares
// with the lab. Loaded, it holds its fish, ball and wheel emitters and the
// organ boss, which waits out of play for the boss trigger that names it;
// the hero lands on the first ramp.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerRollUp.h"
#include "ai/intestine/ball/CShitBall1.h"
#include "ai/intestine/ball/CShitBall2.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/fish/CIronFish.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

namespace {

const int THE_INTESTINE = 22;
const int SPACE_RACE_7 = 23;
// The gutter the hero starts in, at the first ramp's foot (240, 9000), its
// floor at y 9140.
const float RAMP_FOOT_X = 240.0f, RAMP_FOOT_Y = 9000.0f;
const float GUTTER_FLOOR_Y = 9140.0f;

class OrganLevel : public test::GeneratedLevels
{
};

TEST_F(OrganLevel, KeepsItsPlaceAndTitleWithFilesMusicAndBankOfItsOwn)
{
    EXPECT_STREQ(Game::GetLevelName(THE_INTESTINE), L"organ");
    EXPECT_STREQ(Game::GetLevelMenuTitle(THE_INTESTINE), L"The Intestine");
    EXPECT_STREQ(Game::GetLevelName(SPACE_RACE_7), L"space_7") << "the level it ends into";
    Game::m_nextLevelId = THE_INTESTINE;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/organ/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_intestine");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "organ");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(OrganLevel, HoldsItsFishEmittersAndTheBossThatWaitsForItsTrigger)
{
    ASSERT_TRUE(playPastTheTutorial(THE_INTESTINE));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    EXPECT_EQ(actorsOf<CIronFish>().size(), 8u);
    EXPECT_EQ(actorsOf<CShitBall1>().size(), 2u);
    EXPECT_EQ(actorsOf<CShitBall2>().size(), 3u);
    const std::vector<COrganBoss*> bosses = actorsOf<COrganBoss>();
    ASSERT_EQ(bosses.size(), 1u);
    // Beside the boss trigger, the gas column and the view held low over the
    // gutter the hero starts in.
    ASSERT_EQ(Level->m_triggers.size(), 3u);
    const CTriggerBoss* trigger = dynamic_cast<const CTriggerBoss*>(Level->m_triggers[0]);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->m_bossId, bosses[0]->m_id);
    // The gas column under the chute rolls a jumping hero up with its own speed.
    const CTriggerRollUp* column = dynamic_cast<const CTriggerRollUp*>(Level->m_triggers[1]);
    ASSERT_NE(column, nullptr);
    EXPECT_LT(column->m_speed, 0);

    // The hero lands in the gutter, below the ramp's foot; the boss stays
    // out of play, however long.
    frames(120);
    const CActor* hero = Level->m_mainPlayers[0];
    EXPECT_LT(hero->m_pos.X, RAMP_FOOT_X);
    EXPECT_GT(hero->m_pos.Y, RAMP_FOOT_Y);
    EXPECT_LT(hero->m_pos.Y, GUTTER_FLOOR_Y);
    EXPECT_EQ(hero->m_v.Y, 0.0f) << "standing";
    EXPECT_FALSE(bosses[0]->m_bActive);
    EXPECT_FALSE(IsResourceError());
}

} // namespace
