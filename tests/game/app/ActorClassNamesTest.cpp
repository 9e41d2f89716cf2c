/*
 * Checks the lookup from an actor's list name to its class ID against fixed examples, then checks
 * the name list as a whole for unique names and unique classes.
 */
#include "app/ActorClassNames.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// The match is exact: letter case, a space at either end or a missing last letter each give -1.
TEST(ActorClassNames, KnownNamesGiveTheirClassAndEverythingElseMinusOne)
{
    const struct
    {
        const wchar_t* name;
        short classId;
    } cases[] = {
        {L"Dog", 13},          {L"UsbSnake", 139},  {L"Check Point", 90}, {L"Roll Up Fan", 112},
        {L"JumpBall_1", 87},   {L"Beauty", 143},    {L"dog", -1},         {L"Dog ", -1},
        {L"", -1},             {L"check point", -1}, {L" Dog", -1},       {L"Do", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringToActorClassID(c.name), c.classId) << '"' << vuz::core::stringc(c.name).c_str() << '"';
}

TEST(ActorClassNames, TheTwelveListNamesWithoutAClassGiveMinusOne)
{
    const wchar_t* const unmapped[] = {L"ThornStar",      L"Granny",       L"LaserMouse", L"RollMouse",
                                       L"Wall",           L"ElectHoneycomb", L"MotherSpider", L"BabySpider",
                                       L"MusicCat",       L"TrackPoint",   L"LocustManager", L"DiskCirclePlatform"};
    for (const wchar_t* name : unmapped)
        EXPECT_EQ(stringToActorClassID(name), -1) << vuz::core::stringc(name).c_str();
}

TEST(ActorClassNames, EveryOtherListNameHasADistinctClass)
{
    int mapped = 0;
    bool seen[256] = {};
    for (const wchar_t* name : actorCombinList) {
        ASSERT_NE(name, nullptr);
        const short classId = stringToActorClassID(name);
        if (classId < 0)
            continue;
        ++mapped;
        // The ID indexes seen, so this must stop the test before an ID of 256 or more reads past
        // the array; negative ones were skipped above.
        ASSERT_LT(classId, 256);
        EXPECT_FALSE(seen[classId]) << "class " << classId << " named twice";
        seen[classId] = true;
    }
    // The loop walks the list, not the lookup table, so a name known to the lookup but absent from
    // the list shows up only as a lower count.
    EXPECT_EQ(mapped, 88) << "every name of the table is in the list";
}

TEST(ActorClassNames, TheListHoldsNoNameTwice)
{
    for (int i = 0; i < ACTOR_COMBIN_LIST_SIZE; ++i)
        for (int j = i + 1; j < ACTOR_COMBIN_LIST_SIZE; ++j)
            EXPECT_NE(std::wcscmp(actorCombinList[i], actorCombinList[j]), 0) << i << " and " << j;
}

} // namespace
