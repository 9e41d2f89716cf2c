// The track list and the pool: entries sorted nearest first, the finish set
// by the farthest object, each player's block of the pool handed every entry
// in turn, and a hit in one view removing the object from the other.

#include "SpaceTestSupport.h"

#include "ai/space/rings/CSpaceRing.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using SpaceObjectManagerTest = SpaceTest;

// A record's POSY becomes a track distance 40 times as large, and the HUD's value is a tenth of
// the finish distance. The farthest object at -1000 lies at -40000, the finish at -60000, and the
// HUD value is -6000.
TEST_F(SpaceObjectManagerTest, TheFarthestObjectPutsTheFinishTwentyThousandUnitsBeyondIt)
{
    rocket();
    CSpaceObjectManager* list = manager();
    add(CSpaceObject::CLASS_BUBBLE, 640, 100);
    EXPECT_EQ(HUD_WHOLE_DISTANCE, -37000.0f) << "no negative POSY: the earlier value stays";
    add(CSpaceObject::CLASS_OBSTACLE, 1280, -1000);
    // Added last but nearer than the obstacle, so it must not pull the finish back.
    add(CSpaceObject::CLASS_BUBBLE, 0, -500);
    EXPECT_EQ(HUD_WHOLE_DISTANCE, -6000.0f);
    ASSERT_EQ(list->m_properties.size(), 3u);
    // After sorting, the distances are 4000, -20000 and -40000. Ahead is negative, so the nearest
    // entry has the largest value. An X of 1280 gives the angle 0 and an X of 0 gives PI.
    EXPECT_EQ(list->m_properties[2].trackDistance, -40000.0f);
    EXPECT_EQ(list->m_properties[2].trackAngle, 0.0f);
    EXPECT_EQ(list->m_properties[1].trackAngle, PI);
    EXPECT_EQ(list->m_properties[0].trackDistance, 4000.0f);
}

// The bubble at -100 moves to the front although it was added second. The three records at -200
// must stay in the order they were added, which needs a stable sort or insertion.
TEST_F(SpaceObjectManagerTest, EntriesAreSortedNearestFirstAndEqualDistancesKeepTheirFileOrder)
{
    rocket();
    CSpaceObjectManager* list = manager();
    add(CSpaceObject::CLASS_OBSTACLE, 640, -200);
    add(CSpaceObject::CLASS_BUBBLE, 640, -100);
    add(CSpaceObject::CLASS_ACCELERATOR, 640, -200);
    add(CSpaceObject::CLASS_SHIELD, 640, -200);
    const int order[] = {CSpaceObject::CLASS_BUBBLE, CSpaceObject::CLASS_OBSTACLE, CSpaceObject::CLASS_ACCELERATOR,
                         CSpaceObject::CLASS_SHIELD};
    ASSERT_EQ(list->m_properties.size(), 4u);
    for (vuz::u32 i = 0; i < 4; ++i)
        EXPECT_EQ(list->m_properties[i].classId, order[i]) << i;
}

// The block size is the pooled count divided by the player count, rounded down: 59 objects for two
// players give 29 each, at 0 to 28 and 29 to 57, leaving object 58 over. With 70 records only 60
// are pooled and one player gets them all.
TEST_F(SpaceObjectManagerTest, ThePoolHoldsSixtyAndSplitsIntoEqualBlocksPerPlayer)
{
    const struct
    {
        int records;
        int players;
        int block;
    } cases[] = {{60, 2, 30}, {59, 2, 29}, {70, 1, 60}};
    for (const auto& c : cases) {
        // Drops the heroes of the case before, as the player count decides how the pool is split.
        Level.Heroes.clear();
        for (int p = 0; p < c.players; ++p)
            rocket(p);
        CSpaceObjectManager* list = manager();
        int pooled = 0;
        // add() gives null for a record that got no pool object, so this counts the objects rather
        // than the entries. Falling POSY values keep the records in sorted order.
        for (int i = 0; i < c.records; ++i)
            pooled += add(CSpaceObject::CLASS_BUBBLE, 640, static_cast<short>(-10 - i)) ? 1 : 0;
        EXPECT_EQ(pooled, std::min(c.records, 60));
        EXPECT_EQ(static_cast<int>(list->m_properties.size()), c.records) << "records past 60 stay entries";
        list->Update();
        for (int p = 0; p < c.players; ++p) {
            int first = 0;
            int size = 0;
            list->GetPoolBlock(p, first, size);
            EXPECT_EQ(size, c.block);
            // Both players read the same list from its start, each with a cursor of their own, so
            // both views show the same track.
            EXPECT_EQ(list->m_propertyCursor[p], c.block) << "each slot of the block takes one entry";
            for (int i = first; i < first + size; ++i) {
                EXPECT_FALSE(list->m_objects[i]->CheckifPassed());
                EXPECT_EQ(list->m_objects[i]->m_playerIndex, p);
            }
        }
        if (c.records == 59) {
            EXPECT_TRUE(list->m_objects[58]->CheckifPassed()) << "the odd object is never used";
        }
    }
}

TEST_F(SpaceObjectManagerTest, PassedObjectsTakeTheNextEntriesAndTheFinishRunStartsWhenAllArePassed)
{
    rocket();
    CSpaceObjectManager* list = manager();
    // Two entries more than the pool holds. The last, at POSY -71, is a shield, so the object that
    // receives it can be recognised by its kind.
    for (int i = 0; i < 62; ++i)
        add(i == 61 ? CSpaceObject::CLASS_SHIELD : CSpaceObject::CLASS_BUBBLE, 640, static_cast<short>(-10 - i));
    list->Update();
    EXPECT_EQ(list->m_propertyCursor[0], 60) << "the entries past the pool wait";
    CSpaceObject* first = list->m_objects[0];
    EXPECT_EQ(first->m_trackDistance, -400.0f);
    // An entry taken in the other view of a two-player race is skipped.
    list->m_properties[60].bCollided = true;
    // Marks the object as free by hand, which is the condition for it to be handed a new entry.
    first->m_bPassed = true;
    list->Update();
    EXPECT_EQ(first->m_classId, CSpaceObject::CLASS_SHIELD);
    EXPECT_EQ(first->m_trackDistance, -40.0f * 71.0f);
    // The cursor went from 60 past the skipped entry and the one handed out. The object cursor
    // moved on by one, from slot 0 to slot 1.
    EXPECT_EQ(list->m_propertyCursor[0], 62);
    EXPECT_EQ(list->m_objectCursor[0], 1);
    EXPECT_FALSE(list->m_bObjectsExhausted[0]) << "its objects still show entries";
    for (int i = 0; i < list->m_objectCount; ++i)
        list->m_objects[i]->m_bPassed = true;
    // The list is used up and all objects are passed, and only both together start the finish run.
    // Its rings begin at -2840, the distance of the last entry.
    list->Update();
    EXPECT_TRUE(list->m_bObjectsExhausted[0]);
    EXPECT_EQ(list->m_ringSpacing[0], CSpaceObjectManager::FINAL_RING_SPACING);
    EXPECT_EQ(list->m_nextRingDistance[0], -40.0f * 71.0f) << "the rings of the finish run start at the farthest object";
}

// Skipping collided entries moves the cursor with nothing to hand out, so the skip itself must
// stop at the list's size of 62. The same Update() then already reports the objects as exhausted.
TEST_F(SpaceObjectManagerTest, CollidedEntriesAtTheEndStopTheHandOutAtTheListsEnd)
{
    rocket();
    CSpaceObjectManager* list = manager();
    for (int i = 0; i < 62; ++i)
        add(CSpaceObject::CLASS_BUBBLE, 640, static_cast<short>(-10 - i));
    list->Update();
    list->m_properties[60].bCollided = true;
    list->m_properties[61].bCollided = true;
    for (int i = 0; i < list->m_objectCount; ++i)
        list->m_objects[i]->m_bPassed = true;
    list->Update();
    EXPECT_EQ(list->m_propertyCursor[0], 62);
    EXPECT_TRUE(list->m_bObjectsExhausted[0]);
    EXPECT_TRUE(list->m_objects[0]->CheckifPassed()) << "nothing was handed out";
}

TEST_F(SpaceObjectManagerTest, RingRecordsMakeRingsThatTheManagerHides)
{
    rocket();
    CSpaceObjectManager* list = manager();
    std::vector<short> fields = record(CSpaceObjectManager::CLASS_RING, 640, -10);
    CSpaceRing* ring = list->AddSpaceRing(fields.data());
    ASSERT_NE(ring, nullptr);
    // The manager keeps only a plain pointer to the ring; ownership goes to Actors.
    Actors.emplace_back(ring);
    EXPECT_EQ(list->m_ringCount[0], 1);
    EXPECT_TRUE(ring->CheckifPassed()) << "made free to be placed";
    ring->m_visible = true;
    // Index 1 selects the second player's list, which is empty here, so the first player's ring
    // must stay visible.
    list->SetRingsInvisible(1); // the player count itself passes the check
    EXPECT_TRUE(ring->m_visible);
    list->SetRingsInvisible(0);
    EXPECT_FALSE(ring->m_visible);
    ring->m_visible = true;
    // Covers the rings as well as the track objects.
    list->SetAllObjectsInvisible();
    EXPECT_FALSE(ring->m_visible);
}

// The manager holds plain pointers, so an actor has to be forgotten before it is destroyed. The
// gap is closed by moving later entries down and clearing the slot left at the end.
TEST_F(SpaceObjectManagerTest, AnObjectOrRingThatFailedToLoadLeavesThePoolBeforeItIsDeleted)
{
    rocket();
    CSpaceObjectManager* list = manager();
    CSpaceObject* first = add(CSpaceObject::CLASS_BUBBLE, 640, -10);
    CSpaceObject* failed = add(CSpaceObject::CLASS_OBSTACLE, 640, -20);
    CSpaceObject* last = add(CSpaceObject::CLASS_SHIELD, 640, -30);
    std::vector<short> fields = record(CSpaceObjectManager::CLASS_RING, 640, -10);
    CSpaceRing* ring = list->AddSpaceRing(fields.data());
    CSpaceRing* failedRing = list->AddSpaceRing(fields.data());
    ASSERT_TRUE(first && failed && last && ring && failedRing);
    Actors.emplace_back(ring);
    Actors.emplace_back(failedRing);

    // As the loader does with an actor whose Init failed.
    for (CActor* doomed : std::initializer_list<CActor*>{failed, failedRing}) {
        list->ForgetSpaceActor(doomed);
        for (auto it = Actors.begin(); it != Actors.end(); ++it)
            if (it->get() == doomed) {
                // Destroys the actor and invalidates the iterator, hence the break straight after.
                Actors.erase(it);
                break;
            }
    }
    list->ForgetSpaceActor(Actors.front().get()); // not pooled: nothing changes

    ASSERT_EQ(list->m_objectCount, 2);
    EXPECT_EQ(list->m_objects[0], first);
    EXPECT_EQ(list->m_objects[1], last) << "the later objects move down";
    EXPECT_EQ(list->m_objects[2], nullptr);
    ASSERT_EQ(list->m_ringCount[0], 1);
    // The first index is the place in the list and the second is the player.
    EXPECT_EQ(list->m_rings[0][0], ring);
    EXPECT_EQ(list->m_rings[1][0], nullptr);
    EXPECT_EQ(list->m_properties.size(), 3u) << "its track entry stays";

    // The hand-out and the hiding reach only live objects.
    list->Update();
    EXPECT_FALSE(first->CheckifPassed());
    EXPECT_FALSE(last->CheckifPassed());
    list->SetAllObjectsInvisible();
    EXPECT_FALSE(first->m_visible);
}

} // namespace
} // namespace test
