// The junkyard, the first level, as generated: past its start it holds the
// dogs and the ravens, the balloon creatures, the belt, the wheels, the
// refrigerator over the cow and the two bosses, each camera locker bound to
// what holds the view, and checkpoints close enough together that a life
// lost anywhere costs less than 3000 px; it loads and plays from its start.

#include "states/GSLevel.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerCheckPoint.h"
#include "ai/hero/CWorm.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

const int JUNKYARD = 1;
// Classes: the hero, dog, raven, balloon creature, belt, wheel,
// refrigerator, cow, garbage truck and junk pile.
const int HERO = 1;
const int DOG = 13;
const int RAVEN = 14;
const int TRUCK = 24;
const int PILE = 25;
const int BELT = 27;
const int BALLOON = 32;
const int WHEEL = 39;
const int FRIDGE = 45;
const int COW = 46;

using JunkyardLevel = test::GeneratedLevels;

TEST_F(JunkyardLevel, HoldsTheJunkyardsEnemiesObjectsAndBossesInOrderAlongTheLevel)
{
    ASSERT_TRUE(playPastTheTutorial(JUNKYARD));
    std::multiset<int> classes;
    std::map<int, float> firstX;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        const CActor* actor = Level->m_actors[i];
        classes.insert(actor->m_classId);
        if (!firstX.count(actor->m_classId) || actor->m_pos.X < firstX[actor->m_classId])
            firstX[actor->m_classId] = actor->m_pos.X;
    }
    EXPECT_EQ(classes, (std::multiset<int>{HERO, DOG, DOG, RAVEN, RAVEN, BALLOON, BALLOON, BALLOON, BELT, WHEEL, WHEEL,
                                           FRIDGE, COW, TRUCK, PILE}));
    // The start area keeps the hero where its tests expect him; the rest
    // follows in order: dogs, ravens, the objects, then the bosses.
    EXPECT_FLOAT_EQ(firstX[HERO], 300.0f);
    const int order[] = {DOG, RAVEN, BALLOON, WHEEL, FRIDGE, TRUCK, PILE};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        EXPECT_LT(firstX[order[i - 1]], firstX[order[i]]) << order[i - 1] << " before " << order[i];
    EXPECT_GT(firstX[DOG], 4000.0f) << "past the start area";
    for (const auto& placed : firstX)
        EXPECT_LE(placed.second, 32767.0f);

    // The refrigerator and the truck each hold the view's right edge through
    // a camera locker bound to them, and nothing else is bound.
    std::map<int, const CTrigger*> lockers;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        const CActor* actor = Level->m_actors[i];
        if (actor->m_bandTriggers.size() == 0)
            continue;
        ASSERT_EQ(actor->m_bandTriggers.size(), 1u) << actor->m_classId;
        lockers[actor->m_classId] = actor->m_bandTriggers[0];
    }
    ASSERT_EQ(lockers.size(), 2u);
    for (int bound : {FRIDGE, TRUCK}) {
        SCOPED_TRACE(bound);
        ASSERT_TRUE(lockers.count(bound));
        const CTriggerCameraLock* locker = dynamic_cast<const CTriggerCameraLock*>(lockers[bound]);
        ASSERT_NE(locker, nullptr);
        EXPECT_EQ(locker->GetLockType(), LOCK_CAMERA_LOCKER);
        EXPECT_EQ(locker->GetLockDirection(), LOCK_CAMERA_RIGHT);
    }

    // The pile's flight is the level's end: no level-end trigger.
    for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
        EXPECT_NE(Level->m_triggers[i]->m_tag, TQ_MESSAGE_TAG_LEVEL_END) << "trigger " << Level->m_triggers[i]->m_id;

    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_FALSE(IsResourceError());
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    EXPECT_FALSE(Level->m_mainPlayers[0]->IsDead());
}

// A hero who loses a life starts again at the last checkpoint he touched,
// or where the level starts before the first: from each of these to the
// next, and from the last to the level's right end, is less than 3000 px,
// the most a lost life may send him back.
TEST_F(JunkyardLevel, ALifeLostAnywhereSendsTheHeroBackLessThan3000Pixels)
{
    const float MOST_SENT_BACK = 3000.0f;
    ASSERT_TRUE(playPastTheTutorial(JUNKYARD));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    std::vector<float> restarts{Level->m_mainPlayers[0]->m_pos.X};
    for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
        if (dynamic_cast<const CTriggerCheckPoint*>(Level->m_triggers[i]))
            restarts.push_back(static_cast<float>(Level->m_triggers[i]->GetCenterX()));
    std::sort(restarts.begin(), restarts.end());
    ASSERT_GE(restarts.size(), 3u);
    restarts.push_back(static_cast<float>(Game::m_curLevelRightFringe));
    for (size_t i = 1; i < restarts.size(); ++i)
        EXPECT_LT(restarts[i] - restarts[i - 1], MOST_SENT_BACK)
            << "a life lost before x " << restarts[i] << " starts again at x " << restarts[i - 1];
}

} // namespace
