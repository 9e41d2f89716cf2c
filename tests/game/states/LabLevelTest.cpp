// The lab in the generated level table: the level keeps its place and title
// and plays its own files with the lab's music and bank; loaded, the hero
// walking right along its floor reaches the level's end, which leads into
// the lab corridors.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "common/input/Keyboard.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

namespace {

const int LAB = 14;
using test::LAB_CORRIDORS;

class LabLevel : public test::GeneratedLevels
{
protected:
    unsigned char rawKey(int mask)
    {
        for (const KeyListEntry& entry : KEY_LIST)
            if (entry.mask == mask)
                return entry.rawCode;
        return 0;
    }

    CActor* hero() { return Level->m_mainPlayers.empty() ? nullptr : Level->m_mainPlayers[0]; }
};

TEST_F(LabLevel, KeepsItsPlaceAndTitleWithFilesMusicAndBankOfItsOwn)
{
    EXPECT_STREQ(Game::GetLevelName(LAB), L"lab_01");
    EXPECT_STREQ(Game::GetLevelMenuTitle(LAB), L"The Lab");
    EXPECT_TRUE(Game::IsLevelSelectable(LAB));
    Game::m_nextLevelId = LAB;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/lab_01/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_lab");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "lab_01");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(LabLevel, TheHeroWalkingRightEndsTheLevelIntoTheLabCorridors)
{
    ASSERT_TRUE(playPastTheTutorial(LAB));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    EXPECT_TRUE(Level->m_effects->HasEffect(CEffect::TQ_EFFECT_BOMB)) << "the burst its bottles break with";
    int ends = 0;
    for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
        ends += dynamic_cast<const CTriggerLevelEnd*>(Level->m_triggers[i]) ? 1 : 0;
    EXPECT_EQ(ends, 1);

    const unsigned char right = rawKey(GAME_KEY_RIGHT);
    Keys->PressKey(right);
    int frames = 0;
    for (; frames < 1500 && Level->m_endAnimType == -1; ++frames)
        frame();
    Keys->ReleaseKey(right);
    EXPECT_NE(Level->m_endAnimType, -1) << "the level never ended; the hero stopped at " << hero()->m_pos.X;
    EXPECT_EQ(Game::m_nextLevelId, LAB_CORRIDORS);
    EXPECT_FALSE(IsResourceError());
}

} // namespace
