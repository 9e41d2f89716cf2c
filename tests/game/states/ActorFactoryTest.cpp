// The loader's table of actor classes: one entry per CLASS_ID, so that no
// entry hides behind an earlier one of the same id, and none for the ids the
// race's object manager builds, which the loader hands to it instead.

#include "states/ActorFactory.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ActorFactory, EachClassIdHasOneEntryAndTheRaceObjectsNone)
{
    std::set<int> ids;
    for (const ActorFactory::ActorClass& c : ActorFactory::Classes()) {
        EXPECT_TRUE(ids.insert(c.classId).second) << c.classId << " " << c.className << " is listed twice";
        EXPECT_TRUE(c.create) << c.className;
    }
    for (int id : ActorFactory::RaceObjectClasses()) {
        EXPECT_TRUE(ActorFactory::IsRaceObjectClass(id)) << id;
        EXPECT_FALSE(ids.count(id)) << id << " is the race's object manager's";
        EXPECT_EQ(ActorFactory::Create(id), nullptr) << id;
    }
    EXPECT_FALSE(ActorFactory::IsRaceObjectClass(ActorFactory::CLASS_WORM));
    EXPECT_EQ(ActorFactory::Create(0), nullptr);
}

} // namespace
