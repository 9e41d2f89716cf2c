// The underwater world's levels in the generated level table: both keep
// their places and titles and play their own files with the underwater
// music and banks, and only they give off bubbles. The first holds the
// submarine, its two valves, its cat, and the vehicle exit over its far
// landing before the level's end; the second's boss trigger names its rat,
// its balloon creature, squirrels and cat, and its hero starts on the shelf
// over the rat's den.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "ai/framework/triggers/CTriggerVehicleExit.h"
#include "ai/junkyard/balloon/CBalloon.h"
#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/rat/CBigMouse.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "ai/underwater/valve/CValve.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const int NEW_SCRAPVALE = 1;
using test::FIRE_CAVES;
const int UNDER_THE_SEA = 7;
const int THE_DEEP = 8;

class UnderwaterLevels : public test::GeneratedLevels
{
};

TEST_F(UnderwaterLevels, KeepTheirPlacesAndTitlesWithFilesMusicAndBanksOfTheirOwn)
{
    const struct
    {
        int index;
        const wchar_t* name;
        const wchar_t* title;
        const char* actors;
        const char* bank;
    } levels[] = {
        {UNDER_THE_SEA, L"underWater_1", L"Under the Sea", "data/level/underwater1/actors.bin", "underWater_1"},
        {THE_DEEP, L"underWater_2", L"The Deep", "data/level/underwater2/actors.bin", "underWater_2"},
    };
    for (const auto& level : levels) {
        SCOPED_TRACE(level.index);
        EXPECT_STREQ(Game::GetLevelName(level.index), level.name);
        EXPECT_STREQ(Game::GetLevelMenuTitle(level.index), level.title);
        Game::m_nextLevelId = level.index;
        Game::EnterNextLevel();
        EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), level.actors);
        EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_underwater");
        EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), level.bank);
        EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
        Game::ExitCurLevel();
    }
}

TEST_F(UnderwaterLevels, OnlyTheUnderwaterLevelsGiveOffBubbles)
{
    const struct
    {
        int index;
        bool bubbles;
    } levels[] = {{UNDER_THE_SEA, true}, {THE_DEEP, true}, {FIRE_CAVES, false}, {NEW_SCRAPVALE, false}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.index);
        ASSERT_TRUE(playPastTheTutorial(level.index));
        EXPECT_EQ(Level->m_effects->HasEffect(CEffect::TQ_EFFECT_BUBBLES), level.bubbles);
        SAFE_DELETE(Level);
    }
}

TEST_F(UnderwaterLevels, TheFirstHoldsItsSubmarineValvesAndCatAndItsVehicleExitBeforeTheEnd)
{
    ASSERT_TRUE(playPastTheTutorial(UNDER_THE_SEA));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    // The third holds the view low by the start, where a turning hero walks
    // over the pad's stick.
    ASSERT_EQ(Level->m_triggers.size(), 3u);
    const CTrigger* exit = Level->m_triggers[0];
    const CTrigger* end = Level->m_triggers[1];
    EXPECT_NE(dynamic_cast<const CTriggerVehicleExit*>(exit), nullptr);
    EXPECT_NE(dynamic_cast<const CTriggerLevelEnd*>(end), nullptr);
    EXPECT_EQ(exit->m_tag, TQ_MESSAGE_TAG_VEHICLE_EXIT);
    EXPECT_GE(end->m_rect.UpperLeftCorner.X, exit->m_rect.LowerRightCorner.X);

    // Its actors: the submarine, a valve of five seconds and one of the
    // submarine's own limit, and a muscle cat.
    EXPECT_EQ(actorsOf<CSubmarine>().size(), 1u);
    std::vector<int> counts;
    for (const CValve* valve : actorsOf<CValve>())
        counts.push_back(valve->GetMaxChargeCount());
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{-1, 5}));
    EXPECT_EQ(actorsOf<CHercules>().size(), 1u);

    // The hero stands on the shore, and the view keeps to the level's area,
    // which reaches past the left wall so that the view follows him there.
    frames(50);
    EXPECT_NEAR(Level->m_mainPlayers[0]->m_pos.Y, 584.0f, 1.0f);
    float area[4];
    Level->GetLevelArea(area[0], area[1], area[2], area[3]);
    EXPECT_EQ(std::vector<float>(area, area + 4), std::vector<float>({-320, 0, 6400, 1400}));
    EXPECT_FALSE(IsResourceError());
}

TEST_F(UnderwaterLevels, TheSecondsBossTriggerNamesItsRatAmongItsActorsAndItsHeroStartsOnTheShelf)
{
    ASSERT_TRUE(playPastTheTutorial(THE_DEEP));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    // The third holds the view low by the start, where the hero by the right
    // wall walks under the pad's buttons.
    ASSERT_EQ(Level->m_triggers.size(), 3u);
    const CTriggerBoss* door = dynamic_cast<const CTriggerBoss*>(Level->m_triggers[0]);
    ASSERT_NE(door, nullptr);
    const std::vector<CBigMouse*> rats = actorsOf<CBigMouse>();
    ASSERT_EQ(rats.size(), 1u);
    EXPECT_EQ(door->m_bossId, rats[0]->m_id);
    EXPECT_EQ(actorsOf<CBalloon>().size(), 1u);
    EXPECT_EQ(actorsOf<CSquirrel>().size(), 2u);
    EXPECT_EQ(actorsOf<CHercules>().size(), 1u);
    EXPECT_NE(dynamic_cast<const CTriggerLevelEnd*>(Level->m_triggers[1]), nullptr);
    frames(50);
    EXPECT_NEAR(Level->m_mainPlayers[0]->m_pos.Y, 404.0f, 1.0f) << "on the shelf";
    EXPECT_FALSE(IsResourceError());
}

} // namespace
