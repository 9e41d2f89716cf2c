// The hive shaft in the generated level table: the thorn forest's falling
// sub-level between the forest and the queen's hive, with its own title and
// files on the thorn world's music and bank. Loaded, it holds the hero, two
// honeycombs facing into the shaft and its pickups; held down, the hero is
// steered down the shaft to its end; a bramble strip on a wall hurts him
// without taking him out of falling, and a honeycomb he comes near hatches
// swarms at him.

#include "states/GSLevel.h"

#include "ai/hero/CWorm.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStateExit.h"
#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/swarm/SwarmHatcher.h"
#include "common/input/Keyboard.h"
#include "states/BonusManager.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::THE_HIVE_SHAFT;
using test::THE_QUEENS_HIVE;
const int THE_THORN_FOREST = 24;

// The shaft's end across its bottom, and the hero's start above it.
const float SHAFT_END_Y = 3700.0f;
const float HERO_START_Y = 300.0f;
// The bramble strip on the left wall (x 240 to 560, y 1180 to 1210).
const float BRAMBLE_X = 400.0f;
const float BRAMBLE_TOP = 1180.0f;
const int ANIM_FALL_HIT = 95;

class HiveShaftLevel : public test::GeneratedLevels
{
protected:
    CWorm* hero() const
    {
        return Level->m_mainPlayers.size() == 1 ? dynamic_cast<CWorm*>(Level->m_mainPlayers[0]) : nullptr;
    }

    static unsigned char keyOf(int mask)
    {
        for (const KeyListEntry& entry : KEY_LIST)
            if (entry.mask == mask)
                return entry.rawCode;
        return 0;
    }

    void hold(int mask, bool held)
    {
        if (held)
            Keys->PressKey(keyOf(mask));
        else
            Keys->ReleaseKey(keyOf(mask));
    }

    // Steers the falling hero with the keys, sideways and down, until he is
    // within a few pixels of the point; false when he is not there in time.
    bool steerTo(float x, float y)
    {
        const float near = 10.0f;
        for (int i = 0; i < 400; ++i) {
            CWorm* worm = hero();
            const bool right = worm->m_pos.X < x - near;
            const bool left = worm->m_pos.X > x + near;
            const bool down = worm->m_pos.Y < y - near;
            hold(GAME_KEY_RIGHT, right);
            hold(GAME_KEY_LEFT, left);
            hold(GAME_KEY_DOWN, down);
            if (!right && !left && !down) {
                frame();
                return true;
            }
            frame();
        }
        return false;
    }
};

TEST_F(HiveShaftLevel, IsTheForestsFallingSubLevelIntoTheQueensHive)
{
    EXPECT_STREQ(Game::GetLevelName(THE_HIVE_SHAFT), L"thorn_shaft");
    EXPECT_EQ(Game::GetLevelIdxByName(L"thorn_shaft"), THE_HIVE_SHAFT);
    EXPECT_STREQ(Game::GetLevelMenuTitle(THE_HIVE_SHAFT), L"The Hive Shaft");
    EXPECT_FALSE(Game::IsLevelSelectable(THE_HIVE_SHAFT)) << "no card of its own";
    EXPECT_EQ(Game::GetMainLevelIdByLevel(THE_HIVE_SHAFT), Game::GetMainLevelIdByLevel(THE_THORN_FOREST));
    EXPECT_EQ(Game::GetNextSelectableLevelId(THE_HIVE_SHAFT), THE_QUEENS_HIVE);
    EXPECT_STREQ(Game::GetLevelName(THE_QUEENS_HIVE), L"thorn_02") << "the level its end leads to";
    EXPECT_EQ(Game::GetLevelIdxByName(L"demo_fall"), -1) << "the demo level it was made from left the table";

    Game::m_nextLevelId = THE_HIVE_SHAFT;
    Game::EnterNextLevel();
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_FALLING);
    EXPECT_EQ(Game::m_curLevelRightFringe, 1800);
    EXPECT_EQ(Game::m_curLevelBottomFringe, 4200);
    const std::string folder = "data/level/thorn_shaft/";
    EXPECT_EQ(std::string(Game::m_curLevelLayerFile.c_str()), folder + "actors.bin");
    EXPECT_EQ(std::string(Game::m_curLevelPhyFile.c_str()), folder + "physics.bin");
    EXPECT_EQ(std::string(Game::m_curLevelTriggersFile.c_str()), folder + "triggers.xml");
    EXPECT_EQ(std::string(Game::m_curLevelSceneNodeFile.c_str()), folder + "background.bin");
    EXPECT_EQ(std::string(Game::m_curLevelBonusFile.c_str()), folder + "bonus.xml");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_thorn");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "thorn_01");
    Game::ExitCurLevel();
}

TEST_F(HiveShaftLevel, HoldsTheHeroTwoHoneycombsFacingIntoTheShaftAndItsPickups)
{
    ASSERT_TRUE(playPastTheTutorial(THE_HIVE_SHAFT));
    ASSERT_NE(hero(), nullptr);
    std::vector<CHoneycomb*> combs = actorsOf<CHoneycomb>();
    ASSERT_EQ(combs.size(), 2u);
    std::sort(combs.begin(), combs.end(),
              [](const CHoneycomb* a, const CHoneycomb* b) { return a->m_spawnPos.Y < b->m_spawnPos.Y; });
    EXPECT_GT(combs[0]->m_spawnPos.X, hero()->m_pos.X) << "the first on the right wall";
    EXPECT_FALSE(combs[0]->m_spawnFaceRight);
    EXPECT_LT(combs[1]->m_spawnPos.X, hero()->m_pos.X) << "the second on the left wall";
    EXPECT_TRUE(combs[1]->m_spawnFaceRight);
    for (CHoneycomb* comb : combs)
        EXPECT_FALSE(comb->m_childActors.empty()) << "its swarms";
    EXPECT_EQ(Level->m_bonusManager->GetBonusCount(), 4u);
}

TEST_F(HiveShaftLevel, TheFallingHeroIsSteeredDownTheShaftToItsEnd)
{
    ASSERT_TRUE(playPastTheTutorial(THE_HIVE_SHAFT));
    CWorm* worm = hero();
    ASSERT_NE(worm, nullptr);
    EXPECT_FALSE(worm->m_bBare);
    frame();
    EXPECT_EQ(worm->GetCurrentState(), CQelFallStateFly::GetSingletonPtr());

    // Left alone, the hero floats where it is.
    const float startY = worm->m_pos.Y;
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FLOAT_EQ(worm->m_pos.Y, startY);

    // Held down, it goes down the middle of the shaft at 500 px/s, clear of
    // the walls' brambles and shelves, within the camera's height, and the
    // level's end takes it out.
    hold(GAME_KEY_DOWN, true);
    int frames = 0;
    for (; frames < 600 && worm->GetCurrentState() != CWormStateExit::GetSingletonPtr(); ++frames) {
        frame();
        const vuz::core::rectf view = Level->GetCameraRect();
        EXPECT_LE(worm->m_pos.Y, view.LowerRightCorner.Y + 500.0f * test::GENERATED_LEVEL_FRAME_MS / 1000.0f)
            << "frame " << frames;
        ASSERT_FALSE(worm->IsDead()) << "frame " << frames;
    }
    ASSERT_EQ(worm->GetCurrentState(), CWormStateExit::GetSingletonPtr())
        << "never reached the end; stopped at " << worm->m_pos.X << ", " << worm->m_pos.Y;
    EXPECT_GT(worm->m_pos.Y, SHAFT_END_Y - 100.0f);
    EXPECT_GT(frames * test::GENERATED_LEVEL_FRAME_MS, (SHAFT_END_Y - HERO_START_Y - 100.0f) * 1000.0f / 500.0f)
        << "no faster than the steering";
    EXPECT_EQ(Level->m_endAnimType, 1) << "the level is ending";
    EXPECT_EQ(Game::m_nextLevelId, THE_QUEENS_HIVE);
    hold(GAME_KEY_DOWN, false);
}

TEST_F(HiveShaftLevel, ABrambleStripHurtsTheFallingHeroAndThrowsHimBackWithoutStoppingHisFall)
{
    ASSERT_TRUE(playPastTheTutorial(THE_HIVE_SHAFT));
    CWorm* worm = hero();
    ASSERT_NE(worm, nullptr);
    frame();
    ASSERT_TRUE(steerTo(BRAMBLE_X, BRAMBLE_TOP - 150.0f)) << worm->m_pos.X << ", " << worm->m_pos.Y;
    const int hp = worm->GetHP();
    hold(GAME_KEY_DOWN, true);
    bool thrownBack = false;
    bool hitShown = false;
    for (int i = 0; i < 60; ++i) {
        frame();
        thrownBack = thrownBack || worm->m_v.Y < 0.0f;
        hitShown = hitShown || worm->m_curAnim == ANIM_FALL_HIT;
        EXPECT_EQ(worm->GetCurrentState(), CQelFallStateFly::GetSingletonPtr()) << "still falling, frame " << i;
    }
    hold(GAME_KEY_DOWN, false);
    EXPECT_TRUE(thrownBack);
    EXPECT_TRUE(hitShown);
    EXPECT_LT(worm->GetHP(), hp);
    EXPECT_LT(worm->m_pos.Y, BRAMBLE_TOP) << "never through it";
    EXPECT_FALSE(worm->IsDead());
}

TEST_F(HiveShaftLevel, AHoneycombHatchesSwarmsAtTheHeroFallingPastIt)
{
    ASSERT_TRUE(playPastTheTutorial(THE_HIVE_SHAFT));
    CWorm* worm = hero();
    ASSERT_NE(worm, nullptr);
    std::vector<CHoneycomb*> combs = actorsOf<CHoneycomb>();
    ASSERT_EQ(combs.size(), 2u);
    CHoneycomb* first = *std::min_element(combs.begin(), combs.end(), [](const CHoneycomb* a, const CHoneycomb* b) {
        return a->m_spawnPos.Y < b->m_spawnPos.Y;
    });
    frames(60);
    EXPECT_EQ(SwarmHatcher::CountLiving(first->m_childActors), 0) << "none while the hero is far above";
    // Stopped in the middle of the shaft beside it, he is soon swarmed.
    ASSERT_TRUE(steerTo(first->m_spawnPos.X - 300.0f, first->m_spawnPos.Y)) << worm->m_pos.X << ", " << worm->m_pos.Y;
    int most = 0;
    for (int i = 0; i < 150; ++i) {
        frame();
        most = std::max(most, SwarmHatcher::CountLiving(first->m_childActors));
    }
    EXPECT_GE(most, 1);
}

} // namespace
