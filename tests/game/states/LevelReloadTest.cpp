// The debug editor loading the generated first level again into the level
// being played: its ground, triggers and actors come back as they were, and
// nothing of the old ones stays behind.
#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTrigger.h"
#include "common/base/SafeDelete.h"
#include "states/Game.h"

#include "game/states/GameDataFixture.h"

#include <gtest/gtest.h>

namespace {

// Loads the first level in the order the tests rely on: ground, triggers, actors, then the links
// between the last two. Each test takes a snapshot with counts(), reloads through one of the debug
// loaders and compares.
class LevelReload : public test::OneLevelFixture
{
protected:
    void SetUp() override
    {
        OneLevelFixture::SetUp();
        useLevel(L"newScrapvale");
        useFirstLevelFiles();
        Level = new GSLevel();
        Game::RegisterCurrentLevel(Level);
        ASSERT_TRUE(Physics::GetSingleton()->Create(Game::m_curLevelPhyFile.c_str()));
        ASSERT_TRUE(Level->LoadTriggers());
        ASSERT_TRUE(Level->LoadLayers(nullptr));
        // Fills each actor's m_bandTriggers from the triggers already loaded, so it has to come
        // after both loads; the second test sees 0 links where this step is left out.
        Level->ActorTriggerBanded();
    }

    void TearDown() override
    {
        // The level goes before the base fixture is torn down. The Game members are static and
        // outlive the test, so what this level left in them is cleared for the next one.
        SAFE_DELETE(Level);
        Game::RegisterCurrentLevel(nullptr);
        Game::m_curLevelEnemyCount.clear();
        Game::CleanStartPosition();
        OneLevelFixture::TearDown();
    }

    // One snapshot of the level and its physics world, compared as a whole so that a single
    // leftover of any kind fails the test.
    struct Counts
    {
        unsigned actors, triggers, mainPlayers, links;
        int bodies, groundBoxes;
        bool operator==(const Counts& o) const
        {
            return actors == o.actors && triggers == o.triggers && mainPlayers == o.mainPlayers && links == o.links &&
                   bodies == o.bodies && groundBoxes == o.groundBoxes;
        }
    };

    Counts counts() const
    {
        // Summed over all actors: two actors linked to the same trigger count as two links.
        unsigned links = 0;
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            links += Level->m_actors[i]->m_bandTriggers.size();
        const Physics* physics = Physics::Instance();
        return {Level->m_actors.size(), Level->m_triggers.size(), Level->m_mainPlayers.size(), links,
                physics->GetWorld()->GetBodyCount(), physics->GetGroundBoxCount()};
    }

    // Every link an actor holds is to a trigger of the level.
    bool linksAreLive() const
    {
        // Compares pointers without following them, so a link to a deleted trigger is reported
        // rather than read.
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            for (unsigned j = 0; j < Level->m_actors[i]->m_bandTriggers.size(); ++j)
                if (Level->m_triggers.linear_search(Level->m_actors[i]->m_bandTriggers[j]) < 0)
                    return false;
        return true;
    }

    // Brings every actor into play, with its body where it has one.
    void activateAll()
    {
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            Level->ActivateActor(Level->m_actors[i], true);
    }

    GSLevel* Level = nullptr;
};

TEST_F(LevelReload, TheLevelLoadedAgainHasTheSameGroundTriggersActorsAndLinks)
{
    const Counts loaded = counts();
    ASSERT_GT(loaded.actors, 1u);
    ASSERT_GT(loaded.triggers, 0u);
    ASSERT_EQ(loaded.mainPlayers, 1u);
    ASSERT_GT(loaded.groundBoxes, 0);
    activateAll();
    // Without extra bodies here, the equal body count after a reload would not show that the old
    // actors' bodies were removed.
    ASSERT_GT(counts().bodies, loaded.bodies) << "the active actors have bodies";

    // The second round reloads a level that was itself reloaded, so anything that adds up from
    // load to load shows.
    for (int round = 0; round < 2; ++round) {
        Level->debug_LoadLevel(0);
        EXPECT_TRUE(counts() == loaded) << "round " << round << ": no body, trigger or actor of before is left";
        EXPECT_TRUE(linksAreLive());
        EXPECT_EQ(Level->GetMainPlayer(0), Level->m_mainPlayers[0]);
        EXPECT_NE(Level->m_actors.linear_search(Level->m_mainPlayers[0]), -1);
        // A step touches every body's actor.
        Physics::Instance()->Update();
    }
}

TEST_F(LevelReload, TheActorsLoadedAgainReplaceTheOldOnesWithoutTheirBodies)
{
    const Counts loaded = counts();
    activateAll();
    // Reloads the actors alone: the triggers stay, and the linking step is not run, hence the 0
    // links below.
    EXPECT_EQ(Level->debug_LoadLayers(nullptr), 1);
    const Counts reloaded = counts();
    EXPECT_EQ(reloaded.actors, loaded.actors);
    EXPECT_EQ(reloaded.mainPlayers, 1u);
    EXPECT_EQ(reloaded.triggers, loaded.triggers);
    EXPECT_EQ(reloaded.bodies, loaded.bodies);
    EXPECT_EQ(reloaded.links, 0u) << "nothing links the new actors yet";
    Physics::Instance()->Update();
}

} // namespace
