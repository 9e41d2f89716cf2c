// The shower is woken by the boss trigger that names its record id, never
// by the camera.

#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/planet/meteor/CMeteor.h"

#include "game/ai/framework/triggers/TriggerTestSupport.h"
#include "game/ai/planet/meteor/MeteorTestSupport.h"

#include <gtest/gtest.h>

namespace {

const int SHOWER_RECORD = 12;

class MeteorTrigger : public test::TriggerTest
{
};

TEST_F(MeteorTrigger, TheBossTriggerNamingTheShowersIdWakesIt)
{
    // The tuning table has to be there before the shower is built; for the other tests
    // MeteorTest's SetUp() runs it.
    lua_tinker::dostring(L, test::METEOR_SCRIPT);
    CMeteor shower;
    shower.m_id = SHOWER_RECORD;
    World.Actors.push_back(&shower);
    EXPECT_FALSE(shower.CheckActivate(500.0f, 500.0f)) << "in view, it still sleeps";

    CTriggerBoss other;
    other.m_rect = vuz::core::rect<int>(400, 400, 600, 600);
    // Same area and type as the next trigger but id 13 instead of 12, so only the id can explain
    // why nothing wakes.
    other.m_bossId = SHOWER_RECORD + 1;
    other.m_type = 0;
    run(other);
    EXPECT_TRUE(World.Activated.empty());

    CTriggerBoss trigger;
    trigger.m_rect = vuz::core::rect<int>(400, 400, 600, 600);
    trigger.m_bossId = SHOWER_RECORD;
    trigger.m_type = 0;
    run(trigger);
    ASSERT_EQ(World.Activated.size(), 1u);
    EXPECT_EQ(World.Activated[0], &shower);
    // World holds the bare address of a local, so it is taken out before the shower goes out of
    // scope.
    World.Actors.clear();
}

} // namespace
