/*
 * Checks how a pool of swarms is built and spent, and how the record behind each child is filled.
 * The order matters: SizePool makes null entries, FillPool replaces them with dead swarms made
 * from one ChildRecord, and only then may FirstFree, HatchFree and CountLiving walk the pool.
 * Hatching revives a dead entry in place, so the pool keeps its size while the number of living
 * swarms changes. The pool holds plain pointers, and deleting the swarms is left to its owner,
 * here the fixture.
 */
#include "ai/framework/ChildRecord.h"
#include "ai/thorn/swarm/SwarmHatcher.h"

#include "game/ai/thorn/swarm/SwarmTestSupport.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::vector2df;

class SwarmHatcherTest : public test::SwarmTest
{
protected:
    // A pool of `count` swarms built as a hatcher builds them; the test
    // deletes them as the level would.
    std::vector<CActor*>& pool(int count)
    {
        // Set while the swarms are built so that their tuning is read anew from the script, and
        // cleared before the test goes on.
        g_bForceRefreshLua = true;
        SwarmHatcher::SizePool(Pool, count);
        EXPECT_TRUE(SwarmHatcher::FillPool(Pool, ChildRecord(CSwarm::CLASS_ID, X, Y, 0.0f, false)));
        g_bForceRefreshLua = false;
        for (CActor* swarm : Pool)
            Owned.emplace_back(swarm);
        return Pool;
    }

    // The cast is unchecked; it holds because pool() builds its entries from the CSwarm class id.
    static CSwarm* at(const std::vector<CActor*>& p, int i) { return static_cast<CSwarm*>(p[i]); }

    std::vector<CActor*> Pool;
    // Deletes the swarms when the fixture object is destroyed, after TearDown, so each swarm must
    // be handed over only once.
    std::vector<std::unique_ptr<CActor>> Owned;
};

TEST(ChildRecordTest, EveryFieldIsMinusOneButThoseAChildIsBuiltWith)
{
    // The fractions show that values are cut towards zero: 1234.9 is stored as 1234, and -3.7 as
    // -3, not -4.
    const ChildRecord r(65, 1234.9f, 567.2f, -3.7f, true);
    for (int i = 0; i < CActor::RECORD_FIELD_COUNT; ++i) {
        const struct
        {
            int field;
            short value;
        } set[] = {{0, 65}, {1, 0}, {2, 1234}, {3, 567}, {4, 1}, {5, 0}, {6, 0}, {7, 10}, {9, 0}, {10, 0}, {15, -3}};
        short expected = -1;
        for (const auto& s : set)
            if (s.field == i)
                expected = s.value;
        EXPECT_EQ(r.fields[i], expected) << "field " << i;
    }
    EXPECT_EQ(ChildRecord(71, 0.0f, 0.0f, 0.0f, false).fields[ChildRecord::FIELD_FLAGS], 0);

    // The level reads positions unsigned: far points survive, farther ones are held at the last.
    const struct
    {
        // A short ends at 32767, so 40000 is stored as a negative number and comes back through
        // the unsigned cast. 70000 must be held at 65535; wrapping would give 4464.
        float in;
        unsigned short read;
    } positions[] = {{40000.7f, 40000}, {70000.0f, 65535}, {0.0f, 0}};
    for (const auto& p : positions)
        EXPECT_EQ(static_cast<unsigned short>(ChildRecord(65, p.in, 0.0f, 0.0f, false).fields[2]), p.read) << p.in;
}

TEST_F(SwarmHatcherTest, AChildTakesItsParentsSpawnPointDepthAndFacing)
{
    test::TaggedActor parent;
    parent.m_spawnPos = vector2df(300.5f, 200.9f);
    parent.m_posZ = 7.9f;
    parent.m_spawnFaceRight = true;
    const ChildRecord r = ChildRecord::Of(parent, CSwarm::CLASS_ID);
    EXPECT_EQ(r.fields[CActor::RECORD_POSX], 300);
    EXPECT_EQ(r.fields[CActor::RECORD_POSY], 200);
    EXPECT_EQ(r.fields[CActor::RECORD_POSZ], 7);
    EXPECT_EQ(r.fields[ChildRecord::FIELD_FLAGS], 1);
    CSwarm swarm;
    ASSERT_TRUE(swarm.Init(r));
    // The fractions are lost in the record, so the child stands at (300, 200), not at the parent's
    // exact (300.5, 200.9).
    EXPECT_EQ(swarm.m_spawnPos, vector2df(300.0f, 200.0f));
    EXPECT_TRUE(swarm.m_spawnFaceRight);
    EXPECT_FLOAT_EQ(swarm.m_posZ, 7.0f);
}

TEST_F(SwarmHatcherTest, APoolIsSizedCutOrEmptiedForANegativeCount)
{
    const struct
    {
        // A negative count must mean none, since converted to a size_t it would become enormous.
        int count;
        size_t size;
    } cases[] = {{3, 3}, {0, 0}, {-1, 0}, {-40, 0}};
    for (const auto& c : cases) {
        std::vector<CActor*> p;
        SwarmHatcher::SizePool(p, c.count);
        EXPECT_EQ(p.size(), c.size) << c.count;
        for (CActor* entry : p)
            EXPECT_EQ(entry, nullptr);
    }
    std::vector<CActor*> p(5, nullptr);
    SwarmHatcher::SizePool(p, 2);
    EXPECT_EQ(p.size(), 2u);
}

TEST_F(SwarmHatcherTest, FilledEverySwarmIsDeadAndPlayingAndAFailedLoadLeavesNone)
{
    std::vector<CActor*>& p = pool(3);
    ASSERT_EQ(p.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i]->GetType(), TQ_MESSAGE_TAG_SWARM);
        EXPECT_TRUE(p[i]->IsDead());
        EXPECT_TRUE(p[i]->m_playing);
    }
    EXPECT_EQ(SwarmHatcher::CountLiving(p), 0);

    // A class whose sheet is not there fails its load.
    std::vector<CActor*> broken;
    SwarmHatcher::SizePool(broken, 2);
    ChildRecord record(CSwarm::CLASS_ID, X, Y, 0.0f, false);
    // FillPool must both report the failure and empty the vector, so that no null or deleted entry
    // is left to walk over.
    record.fields[CActor::RECORD_CLASS_ID] = 95;
    EXPECT_FALSE(SwarmHatcher::FillPool(broken, record));
    EXPECT_TRUE(broken.empty()) << "what was built is deleted";
}

TEST_F(SwarmHatcherTest, HatchingRevivesTheFirstFreeSwarmsAtThePointUpToTheLimit)
{
    std::vector<CActor*>& p = pool(4);
    hero(X, Y);
    const vector2df point(2500.0f, 700.0f);
    // Reviving the second swarm leaves a gap, so FirstFree must go back to index 0 rather than on
    // to 2.
    SwarmHatcher::HatchAt(at(p, 1), point);
    EXPECT_FALSE(at(p, 1)->IsDead());
    EXPECT_EQ(at(p, 1)->m_spawnPos, point);
    EXPECT_EQ(at(p, 1)->m_pos.X, 2500.0f);
    EXPECT_EQ(at(p, 1)->m_pos.Y, 700.0f);
    EXPECT_EQ(at(p, 1)->GetHP(), 3);
    EXPECT_EQ(SwarmHatcher::FirstFree(p), at(p, 0));
    EXPECT_EQ(SwarmHatcher::CountLiving(p), 1);

    // The limit counts what this call hatches, not what is alive: with index 1 living, 2 more
    // revive 0 and 2. The next call may hatch 6 but finds only index 3, so it returns 1, and the
    // one after returns 0.
    EXPECT_EQ(SwarmHatcher::HatchFree(p, point, 2), 2);
    EXPECT_FALSE(at(p, 0)->IsDead());
    EXPECT_FALSE(at(p, 2)->IsDead());
    EXPECT_TRUE(at(p, 3)->IsDead()) << "the limit reached";
    EXPECT_EQ(SwarmHatcher::FirstFree(p), at(p, 3));
    EXPECT_EQ(SwarmHatcher::HatchFree(p, point, 6), 1);
    EXPECT_EQ(SwarmHatcher::FirstFree(p), nullptr) << "all alive";
    EXPECT_EQ(SwarmHatcher::HatchFree(p, point, 6), 0);
    EXPECT_EQ(SwarmHatcher::CountLiving(p), 4);
    EXPECT_EQ(SwarmHatcher::FirstFree(std::vector<CActor*>()), nullptr);
}

// A pool that is sized but not yet filled holds nulls, and walking it must stop at once rather
// than skip them.
TEST_F(SwarmHatcherTest, ANullEntryStopsTheProgramWithNext)
{
    std::vector<CActor*> p;
    SwarmHatcher::SizePool(p, 2);
    EXPECT_DEATH(SwarmHatcher::FirstFree(p), "next");
    EXPECT_DEATH(SwarmHatcher::HatchFree(p, vector2df(0.0f, 0.0f), 1), "next");
    EXPECT_DEATH(SwarmHatcher::CountLiving(p), "next");
}

} // namespace
