// The green planet in the generated level table: it keeps its place and
// title and plays its own files with the planet's music and bank. Loaded, it
// holds the companion, kept as the level's companion, beside the hero, one
// each of the plank, the hook, the machine, the plant, the UFO and the
// shower, which its boss trigger names, and the door; the companion walks
// right on the floor, and a fall into the pit takes it far enough below the
// view to be fetched before it leaves the level.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/mechanisms/CMoveHook.h"
#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerFlyingCow.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelChange.h"
#include "ai/planet/companion/CWoffelMove.h"
#include "ai/planet/door/CWoffelDoor.h"
#include "ai/planet/machine/CMachine.h"
#include "ai/planet/meteor/CMeteor.h"
#include "ai/planet/plant/CPlant.h"
#include "ai/planet/ufo/CUfo.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

namespace {

const int THE_GREEN_PLANET = 20;
const int SPACE_RACE_6 = 21;
const float FLOOR_Y = 600.0f;
// Where the companion's feet rest on it.
const float WOFFEL_FLOOR_Y = 592.0f;
// The companion changes into its flying form once it is this far below the
// view's centre.
const float OUT_OF_VIEW_BELOW = 540.0f;
// The pit's two edges.
const float PIT_LEFT = 2060.0f;
const float PIT_RIGHT = 2300.0f;

class PlanetLevel : public test::GeneratedLevels
{
};

TEST_F(PlanetLevel, KeepsItsPlaceAndTitleWithFilesMusicAndBankOfItsOwn)
{
    EXPECT_STREQ(Game::GetLevelName(THE_GREEN_PLANET), L"tibbet");
    EXPECT_STREQ(Game::GetLevelMenuTitle(THE_GREEN_PLANET), L"The Green Planet");
    EXPECT_STREQ(Game::GetLevelName(SPACE_RACE_6), L"space_6") << "the level it ends into";
    Game::m_nextLevelId = THE_GREEN_PLANET;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/tibbet/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_planet");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "tibbet");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(PlanetLevel, HoldsTheCompanionBesideTheHeroItsWayAndTheShowerNamedByItsTrigger)
{
    ASSERT_TRUE(playPastTheTutorial(THE_GREEN_PLANET));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    CWoffel* woffel = only<CWoffel>();
    ASSERT_NE(woffel, nullptr);
    EXPECT_EQ(Level->GetCompanion(), woffel);
    for (bool found : {only<CSeesaw>() != nullptr, only<CMoveHook>() != nullptr, only<CMachine>() != nullptr,
                       only<CPlant>() != nullptr, only<CUfo>() != nullptr, only<CWoffelDoor>() != nullptr})
        EXPECT_TRUE(found);
    CMeteor* shower = only<CMeteor>();
    ASSERT_NE(shower, nullptr);
    // The third holds the view's top down inside the left wall, so that the
    // view, which starts on the hero, shows him above the pad's stick.
    ASSERT_EQ(Level->m_triggers.size(), 3u);
    const CTriggerBoss* trigger = dynamic_cast<const CTriggerBoss*>(Level->m_triggers[0]);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->m_bossId, shower->m_id);
    // The cow's trigger near the start, not yet fired.
    const CTriggerFlyingCow* cow = dynamic_cast<const CTriggerFlyingCow*>(Level->m_triggers[1]);
    ASSERT_NE(cow, nullptr);
    EXPECT_FALSE(cow->m_bTriggered);

    // Both land on the floor; the companion walks right beside the hero.
    frames(50);
    const CActor* hero = Level->m_mainPlayers[0];
    EXPECT_NEAR(hero->m_pos.Y, FLOOR_Y, 20.0f);
    EXPECT_NEAR(woffel->m_pos.Y, WOFFEL_FLOOR_Y, 1.0f);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelMove::GetSingletonPtr());
    EXPECT_GT(woffel->m_v.X, 0.0f);
    EXPECT_GT(woffel->m_pos.X, hero->m_pos.X);
    EXPECT_LT(woffel->m_pos.X - hero->m_pos.X, 300.0f);
    EXPECT_FALSE(IsResourceError());
}

TEST_F(PlanetLevel, ACompanionFallingIntoThePitIsFetchedBeforeItLeavesTheLevel)
{
    ASSERT_TRUE(playPastTheTutorial(THE_GREEN_PLANET));
    CWoffel* woffel = only<CWoffel>();
    ASSERT_NE(woffel, nullptr);
    frames(50);
    // Past the hook, it walks on over the pit's edge and drops; the view
    // stays with the hero on the floor behind.
    woffel->SetPosition((PIT_LEFT + PIT_RIGHT) / 2.0f, FLOOR_Y - 10.0f, 0.0f);
    float area[4];
    Level->GetLevelArea(area[0], area[1], area[2], area[3]);
    bool changed = false;
    for (int i = 0; i < 100 && !changed; ++i) {
        frame();
        changed = woffel->GetCurrentState() == CWoffelChange::GetSingletonPtr();
        if (!changed) {
            EXPECT_LT(woffel->m_pos.Y, area[3]) << "it left the level at frame " << i;
        }
    }
    EXPECT_TRUE(changed) << "it flies up to fetch the hero";
    EXPECT_GT(woffel->m_pos.Y, Level->GetCameraCentre().Y + OUT_OF_VIEW_BELOW - 60.0f);
    EXPECT_GT(area[3], FLOOR_Y + OUT_OF_VIEW_BELOW) << "the pit reaches far below the floor";
    EXPECT_FALSE(IsResourceError());
}

} // namespace
