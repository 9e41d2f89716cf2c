// The lab corridors in the generated level table: the level keeps its place
// and title and plays its own files with the lab's music and bank. Loaded, it
// holds the iron cage locked to its rail, the volts, the launcher waiting
// for its boss trigger and the level's end; the hero walking right boards
// the cage, which switches the volts off, carries him over them, halts where
// the launcher starts raining, sets him down on the far floor with the volts
// live again, and the hero walking on ends the level into the next one.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/CState.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "ai/lab/cage/CLabIronCage.h"
#include "ai/lab/launcher/CLauncher.h"
#include "ai/lab/volt/CVolt.h"
#include "common/input/Keyboard.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::LAB_CORE;
using test::LAB_CORRIDORS;
const int HERO_ON_VEHICLE = 10;
// The rail's points: the cage's start, the top of its climb, its long halt
// and its landing on the far floor.
const float RAIL_START_X = 1000.0f;
const float RAIL_HALT_X = 1950.0f;
const float RAIL_HALT_Y = 480.0f;
const float RAIL_END_X = 2250.0f;
const float RAIL_END_Y = 600.0f;

class LabCorridorsLevel : public test::GeneratedLevels
{
protected:
    unsigned char rawKey(int mask)
    {
        for (const KeyListEntry& entry : KEY_LIST)
            if (entry.mask == mask)
                return entry.rawCode;
        return 0;
    }

    int liveVolts()
    {
        int live = 0;
        for (const CVolt* volt : actorsOf<CVolt>())
            live += volt->m_curAnim == CVolt::ANIM_LIVE ? 1 : 0;
        return live;
    }

    CActor* hero() { return Level->m_mainPlayers.empty() ? nullptr : Level->m_mainPlayers[0]; }
    int heroState()
    {
        const CState* state = hero() ? hero()->GetCurrentState() : nullptr;
        return state ? state->m_stateId : -1;
    }
};

TEST_F(LabCorridorsLevel, KeepsItsPlaceAndTitleWithFilesMusicAndBankOfItsOwn)
{
    EXPECT_STREQ(Game::GetLevelName(LAB_CORRIDORS), L"lab_02");
    EXPECT_STREQ(Game::GetLevelMenuTitle(LAB_CORRIDORS), L"Lab Corridors");
    EXPECT_STREQ(Game::GetLevelName(LAB_CORE), L"lab_03") << "the level it ends into";
    Game::m_nextLevelId = LAB_CORRIDORS;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/lab_02/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_lab");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "lab_02");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(LabCorridorsLevel, TheHeroRidesTheCageOverTheSwitchedOffVoltsThroughTheRainToTheFarFloorAndEndsTheLevel)
{
    ASSERT_TRUE(playPastTheTutorial(LAB_CORRIDORS));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    CLabIronCage* cage = only<CLabIronCage>();
    CLauncher* launcher = only<CLauncher>();
    ASSERT_TRUE(cage && launcher);
    ASSERT_EQ(actorsOf<CVolt>().size(), 3u);
    const CTriggerBoss* boss = nullptr;
    int ends = 0;
    for (unsigned i = 0; i < Level->m_triggers.size(); ++i) {
        if (const CTriggerBoss* b = dynamic_cast<const CTriggerBoss*>(Level->m_triggers[i]))
            boss = b;
        ends += dynamic_cast<const CTriggerLevelEnd*>(Level->m_triggers[i]) ? 1 : 0;
    }
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->m_bossId, launcher->m_id);
    EXPECT_EQ(ends, 1);

    // The cage waits on its rail; the launcher waits for its trigger.
    for (int i = 0; i < 50; ++i)
        frame();
    ASSERT_TRUE(cage->m_bActive);
    EXPECT_TRUE(Level->GetLinePhysics()->IsActorLocked(cage));
    EXPECT_FLOAT_EQ(cage->m_pos.X, RAIL_START_X);
    EXPECT_FALSE(launcher->m_bActive);

    // Walking right, the hero boards it: the volts go off and it sets off.
    const unsigned char right = rawKey(GAME_KEY_RIGHT);
    Keys->PressKey(right);
    int frames = 0;
    for (; frames < 400 && heroState() != HERO_ON_VEHICLE; ++frames)
        frame();
    Keys->ReleaseKey(right);
    ASSERT_EQ(heroState(), HERO_ON_VEHICLE) << "never boarded; the hero stopped at " << hero()->m_pos.X;
    frame();
    EXPECT_EQ(liveVolts(), 0);

    // It carries him up and across above the volts, all off, to its long
    // halt, where the launcher starts its rain of two points.
    float highest = cage->m_pos.Y;
    for (frames = 0; frames < 1500 && !launcher->m_bActive; ++frames) {
        frame();
        highest = std::min(highest, cage->m_pos.Y);
        ASSERT_EQ(liveVolts(), 0) << "frame " << frames;
        ASSERT_EQ(heroState(), HERO_ON_VEHICLE) << "frame " << frames;
    }
    ASSERT_TRUE(launcher->m_bActive) << "the rain never began; the cage stopped at " << cage->m_pos.X;
    EXPECT_EQ(launcher->m_mode, CLauncher::MODE_RAIN_TWO);
    EXPECT_LT(highest, RAIL_HALT_Y + 10.0f);
    EXPECT_GT(cage->m_pos.X, RAIL_HALT_X - 300.0f);
    for (frames = 0; frames < 200 && cage->m_segment < 2; ++frames)
        frame();
    EXPECT_NEAR(cage->m_pos.X, RAIL_HALT_X, 1.0f);
    int thrown = 0;
    for (frames = 0; frames < 100; ++frames) {
        frame();
        thrown = std::max(thrown, launcher->m_balls.Count());
    }
    EXPECT_GT(thrown, 0) << "balls fly at the riders";
    EXPECT_NEAR(cage->m_pos.X, RAIL_HALT_X, 1.0f) << "still resting";

    // After its rest it comes down onto the far floor and lets him out;
    // the volts are live again.
    for (frames = 0; frames < 1500 && heroState() == HERO_ON_VEHICLE; ++frames)
        frame();
    ASSERT_NE(heroState(), HERO_ON_VEHICLE) << "never let out; the cage is at " << cage->m_pos.X;
    EXPECT_NEAR(cage->m_pos.X, RAIL_END_X, 2.0f);
    EXPECT_NEAR(cage->m_pos.Y, RAIL_END_Y, 6.0f);
    EXPECT_EQ(liveVolts(), 3);

    // Walking on he reaches the level's end, which leads to the lab's core.
    Keys->PressKey(right);
    for (frames = 0; frames < 400 && Level->m_endAnimType == -1; ++frames)
        frame();
    Keys->ReleaseKey(right);
    EXPECT_NE(Level->m_endAnimType, -1) << "the level never ended; the hero stopped at " << hero()->m_pos.X;
    EXPECT_EQ(Game::m_nextLevelId, LAB_CORE);
    EXPECT_FALSE(IsResourceError());
}

} // namespace
