// The thorn forest in the generated level table: it keeps its place and
// title, plays its own files with the thorn world's music and bank, and
// ends into the hive shaft, which falls into the queen's hive. Loaded, it holds two centipedes, a tongue of
// each kind and two honeycombs facing either way with their swarms; a
// centipede beside the hero in play strikes and cuts him in two.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/centipede/CCentipedeStateAttack.h"
#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/swarm/CSwarm.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const int THE_THORN_FOREST = 24;
using test::THE_HIVE_SHAFT;
using test::THE_QUEENS_HIVE;
const int TRIGGER_LEVEL_END = 0x10000;

using ThornForestLevel = test::GeneratedLevels;

TEST_F(ThornForestLevel, KeepsItsPlaceAndTitleWithFilesMusicAndBankOfItsOwn)
{
    EXPECT_STREQ(Game::GetLevelName(THE_THORN_FOREST), L"thorn_01");
    EXPECT_STREQ(Game::GetLevelMenuTitle(THE_THORN_FOREST), L"Thorn Forest");
    EXPECT_EQ(THE_HIVE_SHAFT, THE_THORN_FOREST + 1) << "the level it ends into";
    EXPECT_STREQ(Game::GetLevelName(THE_HIVE_SHAFT), L"thorn_shaft");
    EXPECT_STREQ(Game::GetLevelName(THE_QUEENS_HIVE), L"thorn_02") << "the level the shaft ends into";
    EXPECT_EQ(THE_QUEENS_HIVE, THE_HIVE_SHAFT + 1);
    Game::m_nextLevelId = THE_THORN_FOREST;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/thorn_01/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_thorn");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "thorn_01");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(ThornForestLevel, ItsCentipedesTonguesAndHoneycombsAreBuiltWithTheirChildren)
{
    ASSERT_TRUE(playPastTheTutorial(THE_THORN_FOREST));
    // In the order of the level file, left to right.
    std::vector<CCentipede*> centipedes = actorsOf<CCentipede>();
    std::vector<CLongTongue*> tongues = actorsOf<CLongTongue>();
    std::vector<CHoneycomb*> combs = actorsOf<CHoneycomb>();
    const auto byX = [](const CActor* a, const CActor* b) { return a->m_spawnPos.X < b->m_spawnPos.X; };
    std::sort(centipedes.begin(), centipedes.end(), byX);
    std::sort(tongues.begin(), tongues.end(), byX);
    std::sort(combs.begin(), combs.end(), byX);
    ASSERT_EQ(centipedes.size(), 2u);
    ASSERT_EQ(tongues.size(), 2u);
    ASSERT_EQ(combs.size(), 2u);
    for (CCentipede* centipede : centipedes)
        for (CAttachActor* drop : centipede->m_bloodActors)
            EXPECT_NE(drop, nullptr);
    EXPECT_EQ(tongues[0]->m_type, CLongTongue::KIND_IN_OUT);
    EXPECT_EQ(tongues[1]->m_type, CLongTongue::KIND_FLIP);
    EXPECT_EQ(tongues[1]->m_autoAimMask, 4);
    EXPECT_FALSE(combs[0]->m_spawnFaceRight);
    EXPECT_TRUE(combs[1]->m_spawnFaceRight);
    // Each honeycomb's swarms are in the level's list, dead until hatched.
    size_t swarms = 0;
    for (CHoneycomb* comb : combs) {
        EXPECT_FALSE(comb->m_childActors.empty());
        for (CActor* swarm : comb->m_childActors) {
            EXPECT_TRUE(swarm->IsDead());
            bool listed = false;
            for (unsigned i = 0; i < Level->m_actors.size(); ++i)
                listed = listed || Level->m_actors[i] == swarm;
            EXPECT_TRUE(listed);
        }
        swarms += comb->m_childActors.size();
    }
    EXPECT_EQ(actorsOf<CSwarm>().size(), swarms);
    int ends = 0;
    for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
        ends += Level->m_triggers[i]->GetFileType() == TRIGGER_LEVEL_END ? 1 : 0;
    EXPECT_EQ(ends, 1) << "one way out, into the next level";
}

TEST_F(ThornForestLevel, ACentipedeBesideTheHeroStrikesAndCutsHimInTwo)
{
    ASSERT_TRUE(playPastTheTutorial(THE_THORN_FOREST));
    frames(30);
    CActor* hero = Level->GetMainPlayer(0);
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->m_visible);
    // A centipede brought to the hero where he stands: it has no body to move.
    CCentipede* centipede = actorsOf<CCentipede>()[0];
    centipede->m_spawnPos = vuz::core::vector2df(hero->m_pos.X + 50.0f, hero->m_pos.Y);
    centipede->SetPosition(hero->m_pos.X + 50.0f, hero->m_pos.Y, 0.0f);
    bool struck = false;
    for (int i = 0; i < 400 && !struck; ++i) {
        frame();
        struck = centipede->GetCurrentState() == CCentipedeStateAttack::GetSingletonPtr();
    }
    ASSERT_TRUE(struck);
    frames(20);
    EXPECT_FALSE(hero->m_visible) << "cut in two";
}

} // namespace
