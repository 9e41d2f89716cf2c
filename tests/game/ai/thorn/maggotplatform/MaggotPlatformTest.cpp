// The maggot's drifting platforms: the head of the ring and its clock, the
// first entry through a boss trigger, the recycling to the right of the
// previous platform in runs of normal and thorny ones, the wave, the
// speeds, the bodies, the death and fall, and a level reset.

#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/thorn/maggotplatform/CMaggotPlatform.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateDead.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateInit.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateMove.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const TENTACLE_SPRITE = "data/2d/lv_thron/tentacle.bsprite";

// Bands: speeds 100, 200, 300 px/s; runs (2, 1), (1, 2), (0, 3).
const char* const TUNING = R"(
function maggot_platform_params() return {
    MAGGOT_PLATFORM_LOW_INTERVAL = 1000, MAGGOT_PLATFORM_LOW_SPEED = 100,
    MAGGOT_PLATFORM_LOW_NORMAL = 2, MAGGOT_PLATFORM_LOW_THORN = 1,
    MAGGOT_PLATFORM_MID_INTERVAL = 2000, MAGGOT_PLATFORM_MID_SPEED = 200,
    MAGGOT_PLATFORM_MID_NORMAL = 1, MAGGOT_PLATFORM_MID_THORN = 2,
    MAGGOT_PLATFORM_HIGH_INTERVAL = 3000, MAGGOT_PLATFORM_HIGH_SPEED = 300,
    MAGGOT_PLATFORM_HIGH_NORMAL = 0, MAGGOT_PLATFORM_HIGH_THORN = 3,
    MAGGOT_PLATFORM_DISTANCE_X = 300, MAGGOT_PLATFORM_MAX_DISTANCE_Y = 100,
    MAGGOT_PLATFORM_ACCELERATE_Y = 400, MAGGOT_PLATFORM_DEAD_ACCELERATE_Y = 1000 } end
)";
// An empty table is enough, since a key that is absent reads as 0.
const char* const ALL_ZERO = "function maggot_platform_params() return {} end";

// These repeat values from TUNING for use in the expectations, so a change there must be made here
// too.
const float LOW_SPEED = 100.0f;
const float DISTANCE_X = 300.0f;
const float MAX_Y = 100.0f;
const float ACC = 400.0f;
const float DEAD_ACC = 1000.0f;

// The camera's centre; the ring spawns on its height.
const int CX = 2000;
const int CY = 500;
// Its box: 80 x 20 standing on its position.
const contentgen::SpriteRect BOX{-40, -20, 40, 0};
const unsigned MAGGOT_FRAME_MS = 20;

// Supplies the actor list in which a platform looks up its ring neighbours by id at its first
// entry.
class PlatformLevel : public test::MechanismLevel
{
public:
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    // Borrowed pointers: the fixture's platforms vector owns the objects, so a test that destroys
    // them and makes new ones must empty this list as well.
    vuz::core::array<CActor*> Actors;
};

class MaggotPlatform : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        // The sprite has to exist before make() is called, because LoadRes runs there.
        writeClassSprite(TENTACLE_SPRITE, test::boxSprite("tentacle.bmp", 128, 128, BOX, 3));
        level.Centre = vuz::core::vector2df(static_cast<float>(CX), static_cast<float>(CY));
        useTuning(TUNING);
        // Both are class-wide and would carry over from the test before. A leftover m_preActorX
        // could stop a new platform from becoming the head, and a leftover interval would start in
        // a later speed band.
        CMaggotPlatform::m_preActorX = 0.0f;
        CMaggotPlatform::m_interval = 0;
        step(MAGGOT_FRAME_MS);
    }

    void TearDown() override
    {
        // The platforms go first, while the Lua state and the base fixture are still up; the rest
        // is taken down in the reverse order of SetUp.
        platforms.clear();
        lua_close(L);
        L = nullptr;
        MechanismTest::TearDown();
    }

    // The tuning read again by the next platform made.
    void useTuning(const char* script)
    {
        lua_tinker::dostring(L, script);
        // With the flag set, the temporary probe's RefreshLua reads the new script into the tuning
        // values shared by the class. The flag is cleared again so that platforms made later do
        // not force another read.
        g_bForceRefreshLua = true;
        CMaggotPlatform probe;
        probe.RefreshLua();
        g_bForceRefreshLua = false;
    }

    // A platform loaded from its record into the level's list.
    CMaggotPlatform& make(int id, int x, int previous, int back, int y = CY, short flags = 0)
    {
        // The record consists of shorts, so ids, coordinates and flags must fit into 16 bits.
        std::vector<short> fields = record(CMaggotPlatform::CLASS_ID, x, y);
        fields[CActor::RECORD_ID] = static_cast<short>(id);
        fields[CMaggotPlatform::RECORD_FLAGS] = flags;
        fields[CMaggotPlatform::RECORD_PREVIOUS] = static_cast<short>(previous);
        fields[CMaggotPlatform::RECORD_BACK] = static_cast<short>(back);
        // Each platform lives on the heap, so the returned reference stays valid when the vector
        // grows.
        platforms.emplace_back(new CMaggotPlatform());
        CMaggotPlatform& p = *platforms.back();
        EXPECT_TRUE(p.Init(fields.data()));
        EXPECT_TRUE(p.LoadRes());
        level.Actors.push_back(&p);
        return p;
    }

    // Three platforms 300 px apart from x: 1 the head, ring 1 -> 3 -> 2 -> 1
    // by previous, back the other way.
    void makeRing(int x = CX - 300)
    {
        // The first has the smallest x and so becomes the head. With the default x the three stand
        // at 1700, 2000 and 2300, the middle one at the camera's centre.
        make(1, x, 3, 2);
        make(2, x + 300, 1, 3);
        make(3, x + 600, 2, 1);
    }

    // Indexes follow load order and start at 0, so at(0) is id 1 and at(2) is id 3.
    CMaggotPlatform& at(size_t i) { return *platforms[i]; }

    // What a boss trigger does.
    static void enter(CMaggotPlatform& p)
    {
        p.InitActorColBox();
        p.Activate();
    }

    // The level's passes of one frame around the camera centre.
    void frame()
    {
        // Entries, updates and exits are separate passes in this order. A platform that goes out
        // in the last pass can therefore come back in the next frame at the earliest.
        const float cx = level.Centre.X, cy = level.Centre.Y;
        for (auto& p : platforms)
            if (p->CheckActivate(cx, cy) && !p->m_bActive)
                enter(*p);
        for (auto& p : platforms)
            if (p->m_bActive)
                p->Update();
        for (auto& p : platforms)
            if (p->CheckInActivate(cx, cy) && p->m_bActive)
                p->InActivate();
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // The kinds of the next n reappearances, N or T.
    static std::string kinds(CMaggotPlatform& p, int n)
    {
        // Each TakeNextKind advances the run counters shared by the class, so successive calls
        // continue the same sequence instead of starting it afresh.
        std::string out;
        for (int i = 0; i < n; ++i) {
            p.TakeNextKind();
            out += p.m_bThorn ? 'T' : 'N';
        }
        return out;
    }

    PlatformLevel level;
    std::vector<std::unique_ptr<CMaggotPlatform>> platforms;
};

TEST_F(MaggotPlatform, ItIsAPlatformOfItsClassOutOfPlayWithOneHitPointAndNoAim)
{
    CMaggotPlatform& p = make(1, CX, 1, 1);
    EXPECT_EQ(p.GetType(), TQ_MESSAGE_TAG_MAGGOT_PLATFORM);
    EXPECT_EQ(p.m_classId, 69);
    EXPECT_TRUE(p.HasCollision());
    // Loading leaves it out of play; it waits for an explicit entry through enter().
    EXPECT_TRUE(p.m_bRemoved);
    EXPECT_EQ(p.GetHP(), 1);
    EXPECT_EQ(p.m_autoAimMask, 0);
    EXPECT_EQ(CMaggotPlatform::CastPointer(&p), &p);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CMaggotPlatform::CastPointer(&dog), "false");
    EXPECT_DEATH(CMaggotPlatform::CastPointer(nullptr), "false");
    // These two show that the script's values reached the tuning globals that the expectations
    // rely on.
    EXPECT_FLOAT_EQ(MAGGOT_PLATFORM_DISTANCE_X, DISTANCE_X);
    EXPECT_EQ(MAGGOT_PLATFORM_HIGH_THORN, 3);

    // The level's passes never bring it in while out of play.
    frames(3);
    EXPECT_FALSE(p.m_bActive);
}

TEST_F(MaggotPlatform, TheHeadIsTheSmallestSpawnXWhereZeroMeansNoneYet)
{
    struct Case
    {
        std::vector<int> xs; // in load order, ids 1, 2, ...
        int head;
    };
    // In the first row 500 is taken because none is set yet, 300 replaces it as smaller, and 400
    // changes nothing, so id 2 is the head. In the third, 0 is stored but still reads as none, so
    // 200 takes over.
    const Case cases[] = {
        {{500, 300, 400}, 2},
        {{300, 500}, 1},
        {{0, 200}, 2},     // a spawn x of 0 reads as no head yet
        {{300, 300}, 1},   // the first of equals stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        CMaggotPlatform::m_preActorX = 0.0f;
        for (size_t i = 0; i < c.xs.size(); ++i)
            make(static_cast<int>(i) + 1, c.xs[i], 1, 1);
        EXPECT_EQ(CMaggotPlatform::m_headNodeId, c.head);
        // Ids start at 1 and the vector at 0, hence the head's id minus one.
        EXPECT_FLOAT_EQ(CMaggotPlatform::m_preActorX, static_cast<float>(c.xs[static_cast<size_t>(c.head - 1)]));
        // The shared x is cleared by the release of a single platform, here the last one loaded.
        platforms.back()->Release();
        EXPECT_FLOAT_EQ(CMaggotPlatform::m_preActorX, 0.0f) << "the next level finds its own";
        platforms.clear();
        level.Actors.clear();
    }
}

TEST_F(MaggotPlatform, OnlyTheActiveHeadRunsTheClockAndTwoAtItsXBothDo)
{
    CMaggotPlatform& head = make(1, CX, 2, 2);
    CMaggotPlatform& twin = make(2, CX, 1, 1);
    CMaggotPlatform& other = make(3, CX + 300, 1, 1);
    // The head is loaded but has not entered, so its update must leave the shared clock alone.
    head.Update();
    EXPECT_EQ(CMaggotPlatform::m_interval, 0u) << "not while inactive";
    enter(head);
    enter(other);
    head.Update();
    other.Update();
    // Two platforms were updated, yet only one frame of 20 ms was added, so the platform farther
    // right contributed nothing.
    EXPECT_EQ(CMaggotPlatform::m_interval, MAGGOT_FRAME_MS);
    enter(twin);
    twin.Update();
    // The second 20 ms come from the twin: the test for the head compares spawn x, not id, so
    // platforms sharing that x each advance the clock.
    EXPECT_EQ(CMaggotPlatform::m_interval, 2 * MAGGOT_FRAME_MS) << "kept: the same spawn x counts as the head";
}

TEST_F(MaggotPlatform, AtItsFirstEntryItFindsItsRingDriftsFromItsSpawnPointAndTheHeadRises)
{
    makeRing();
    CTrigger lock;
    lock.SetActive(false);
    at(1).BandTrigger(&lock);

    // Out of play its locks are kept off.
    lock.SetActive(true);
    // The lock was switched on by hand; the level's pass alone turns it off again, without the
    // platform being updated.
    frame();
    EXPECT_FALSE(lock.m_bActive);

    // The whole ring is loaded before the first entry, as entering looks up both neighbours; one
    // that is not yet loaded would fail the lookup.
    for (auto& p : platforms)
        enter(*p);
    EXPECT_TRUE(lock.m_bActive) << "switched on at the first entry";
    EXPECT_EQ(at(0).m_prePlatform, &at(2));
    EXPECT_EQ(at(0).m_backPlatform, &at(1));
    EXPECT_EQ(at(1).m_prePlatform, &at(0));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CMaggotPlatform& p = at(i);
        EXPECT_FALSE(p.m_bRemoved);
        EXPECT_TRUE(p.m_bActive);
        EXPECT_EQ(p.GetCurrentState(), CMaggotPlatformStateMove::GetSingletonPtr());
        EXPECT_FLOAT_EQ(p.m_pos.X, p.m_spawnPos.X);
        EXPECT_FLOAT_EQ(p.m_pos.Y, p.m_spawnPos.Y);
        EXPECT_FLOAT_EQ(p.m_v.X, -LOW_SPEED);
        // The y axis points down, so a negative acceleration lifts.
        EXPECT_FLOAT_EQ(p.m_a.Y, i == 0 ? -ACC : 0.0f) << "only the head rises";
        EXPECT_EQ(p.m_curAnim, CMaggotPlatform::ANIM_NORMAL);
        EXPECT_FALSE(p.m_bThorn);
    }
    // Five frames are 100 ms. At 400 px/s² the head rises only some 2 px, far below the 25 px at
    // which it starts lifting its previous platform.
    frames(5);
    EXPECT_LT(at(0).m_pos.Y, static_cast<float>(CY));
    EXPECT_FLOAT_EQ(at(1).m_pos.Y, static_cast<float>(CY));
    EXPECT_LT(at(1).m_pos.X, at(1).m_spawnPos.X) << "drifting left";
}

TEST_F(MaggotPlatform, ARingIdNamingNoPlatformStopsTheGame)
{
    // The previous id names the platform itself, which is allowed; it is the back id 7 that finds
    // nothing and trips the assertion.
    make(1, CX, 1, 7);
    EXPECT_DEATH(enter(at(0)), "m_prePlatform && m_backPlatform");
}

TEST_F(MaggotPlatform, FacingRightItIsMirrored)
{
    make(1, CX, 2, 2, CY, 1);
    make(2, CX + 300, 1, 1);
    enter(at(0));
    enter(at(1));
    EXPECT_TRUE(at(0).m_bFaceRight);
    EXPECT_EQ(at(0).m_drawFlags, 1);
    EXPECT_EQ(at(1).m_drawFlags, 0);
}

TEST_F(MaggotPlatform, ReappearancesComeInRunsOfNormalThenThornyByTheConveyorsBand)
{
    struct Case
    {
        // Unsigned like the clock: 4000000000 does not fit a signed 32-bit integer, where it would
        // turn negative and fall below the low interval.
        unsigned interval;
        const char* kinds;
    };
    // The first run after a reset has one normal platform more.
    const Case cases[] = {
        {0, "NNNNNNNN"},      // below the low interval: (0, 0)
        {999, "NNNNNNNN"},
        {1000, "NNNTNNTN"},   // low: (2, 1)
        {2000, "NNTTNTTN"},   // mid: (1, 2)
        {3000, "NTTTTTTT"},   // high: (0, 3), all thorny after the first
        {4000000000u, "NTTTTTTT"},
    };
    // It never enters play, so nothing advances the clock and each case keeps the interval it
    // sets.
    CMaggotPlatform& p = make(1, CX, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        CMaggotPlatform::m_interval = c.interval;
        // Zero counters are the state after a reset. From there the low band gives one extra N and
        // then the runs NNT, NNT and so on, hence NNNTNNTN.
        CMaggotPlatform::m_normalNum = 0;
        CMaggotPlatform::m_thornNum = 0;
        EXPECT_EQ(kinds(p, 8), c.kinds);
    }

    // A band change takes effect when the run in progress ends.
    CMaggotPlatform::m_interval = 1000;
    CMaggotPlatform::m_normalNum = 0;
    CMaggotPlatform::m_thornNum = 0;
    EXPECT_EQ(kinds(p, 2), "NN");
    CMaggotPlatform::m_interval = 2000;
    // The two taken were the extra normal one and the first of the low run (2, 1). That run still
    // owes N and T, and only then follow NTT and the next N.
    EXPECT_EQ(kinds(p, 6), "NTNTTN") << "the low run's end, then mid runs (1, 2)";
}

TEST_F(MaggotPlatform, ARunWithoutThornsNeverMakesThemAndNegativeCountsEndARun)
{
    // The low interval of 0 puts a clock of 0 into the low band at once. Keys left out, such as
    // those of the high band, read as 0.
    useTuning(R"(function maggot_platform_params() return {
        MAGGOT_PLATFORM_LOW_INTERVAL = 0, MAGGOT_PLATFORM_MID_INTERVAL = 1000, MAGGOT_PLATFORM_HIGH_INTERVAL = 2000,
        MAGGOT_PLATFORM_LOW_NORMAL = 1, MAGGOT_PLATFORM_LOW_THORN = 0,
        MAGGOT_PLATFORM_MID_NORMAL = -2, MAGGOT_PLATFORM_MID_THORN = -1 } end)");
    CMaggotPlatform& p = make(1, CX, 1, 1);
    CMaggotPlatform::m_interval = 0;
    EXPECT_EQ(kinds(p, 6), "NNNNNN");
    CMaggotPlatform::m_interval = 1000;
    CMaggotPlatform::m_normalNum = 0;
    CMaggotPlatform::m_thornNum = 0;
    // With counts of -2 and -1 a run is over as soon as it begins, and the platform that begins it
    // is normal, so the result is N each time.
    EXPECT_EQ(kinds(p, 4), "NNNN");
}

TEST_F(MaggotPlatform, OutOnTheLeftItReappearsRightOfItsPreviousPlatformTypedByTheRun)
{
    makeRing();
    for (auto& p : platforms)
        enter(*p);
    CMaggotPlatform::m_interval = 3000; // the high run: thorny after the first
    CMaggotPlatform& head = at(0);
    CMaggotPlatform& last = at(2);
    // The camera moves right until the head alone is out of its area on the left.
    level.Centre.X += 600.0f;
    frame();
    // The exit pass has taken it out and marked it for recycling; the placement itself waits for
    // the entry pass of the next frame.
    ASSERT_FALSE(head.m_bActive);
    EXPECT_TRUE(head.m_bRecycle);
    const float y = head.m_pos.Y;
    frame();
    ASSERT_TRUE(head.m_bActive) << "back on the next frame";
    EXPECT_FALSE(head.m_bPlaced) << "placed inside the area: free to be placed again";
    // The previous platform is at(2), the last on the right. Both moved left by the same 6 px in
    // the frame of the placement, so the distance of 300 still holds.
    EXPECT_NEAR(head.m_pos.X, last.m_pos.X + DISTANCE_X, 0.01f) << "both drifted the same since";
    EXPECT_NEAR(head.m_pos.Y, y, 1.0f) << "at its height";
    EXPECT_FALSE(head.m_bThorn) << "the first of a run is normal";

    // The next to go is thorny and shows it, in body and picture.
    CMaggotPlatform& second = at(1);
    // The bound keeps a failure from looping forever. At 300 px/s a frame moves 6 px, so 100
    // frames allow about 600 px of drift.
    for (int i = 0; i < 100 && !second.m_bRecycle; ++i)
        frame();
    frame();
    ASSERT_TRUE(second.m_bActive);
    EXPECT_TRUE(second.m_bThorn);
    EXPECT_EQ(second.m_curAnim, CMaggotPlatform::ANIM_THORN);
    // Its previous platform is the head, which has already moved to the right end, so it lands
    // beyond the head and the ring's order is kept.
    EXPECT_GT(second.m_pos.X, head.m_pos.X);
}

TEST_F(MaggotPlatform, PlacedOutsideTheAreaItDriftsInWithoutBeingPlacedAgain)
{
    make(1, CX, 2, 2);
    make(2, CX + 300, 1, 1);
    enter(at(0));
    enter(at(1));
    // Its previous platform far right: its new place is out of the area.
    at(1).SetPosition(CX + 2000.0f, static_cast<float>(CY), 0.0f);
    at(0).SetPosition(CX - 1000.0f, static_cast<float>(CY), 0.0f);
    // The first frame takes it out on the left, the second places it 300 px right of a platform
    // near CX + 2000.
    frame();
    frame();
    const float placed = at(0).m_pos.X;
    EXPECT_NEAR(placed, CX + 2300.0f, 5.0f);
    // Taking another kind would change the run counters, so an unchanged count shows that it was
    // not typed a second time.
    const unsigned kindsBefore = static_cast<unsigned>(CMaggotPlatform::m_normalNum);
    frames(5);
    EXPECT_LT(at(0).m_pos.X, placed) << "drifting on, not placed anew";
    // Five frames at 100 px/s are 10 px, which leaves room below the 20 px limit.
    EXPECT_GT(at(0).m_pos.X, placed - 20.0f);
    // The flag stays set while the platform is outside the area and holds off another placement;
    // when the new place lies inside, it is cleared at once.
    EXPECT_TRUE(at(0).m_bPlaced);
    EXPECT_EQ(static_cast<unsigned>(CMaggotPlatform::m_normalNum), kindsBefore) << "nor typed anew";
}

TEST_F(MaggotPlatform, ItComesBackOnlyWhileItsSpawnHeightIsInTheCamerasVerticalRange)
{
    struct Case
    {
        float cameraY;
        bool back;
    };
    // Box 20 high standing on y 500; half the view 360, plus 100 px.
    const Case cases[] = {
        {500.0f, true},
        {959.5f, true},   // bottom 500 > 959.5 - 460
        {960.0f, false},  // bottom 500 <= 960 - 460: out
        {20.5f, true},    // top 480 < 20.5 + 460
        {20.0f, false},   // top 480 >= 480
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraY);
        platforms.clear();
        // The list still points at the platforms just destroyed, and entering searches it by id,
        // so it has to be emptied before the next one is made.
        level.Actors.clear();
        make(1, CX, 1, 1);
        enter(at(0));
        level.Centre = vuz::core::vector2df(static_cast<float>(CX), static_cast<float>(CY));
        frame();
        at(0).InActivate();
        // Deactivating and setting the flag by hand stands in for having drifted out on the left.
        at(0).m_bRecycle = true;
        // The camera's x is 5000 px away, yet the first case still succeeds: for a recycled
        // platform the horizontal distance does not count, only the height.
        EXPECT_EQ(at(0).CheckActivate(CX + 5000.0f, c.cameraY), c.back);
    }
}

TEST_F(MaggotPlatform, ItDriftsAtTheSpeedOfTheConveyorsBand)
{
    struct Case
    {
        unsigned interval;
        float vx;
    };
    // Speeds change one band earlier than the runs do: from 1000 ms the speed is already the
    // middle one while the runs are still the low ones, and from 2000 ms it is the high one.
    const Case cases[] = {{0, -100.0f}, {999, -100.0f}, {1000, -200.0f}, {1999, -200.0f}, {2000, -300.0f},
                          {5000, -300.0f}};
    make(1, CX, 2, 2);
    make(2, CX + 300, 1, 1);
    // The second platform is not the head, so its updates do not advance the clock and the
    // interval set for each case stands.
    enter(at(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        CMaggotPlatform::m_interval = c.interval;
        at(1).Update();
        EXPECT_FLOAT_EQ(at(1).m_v.X, c.vx);
    }
}

TEST_F(MaggotPlatform, TheWaveLiftsThePreviousPlatformPullsDownAtItsTopAndStopsBelowUnlessTheBackIsHigh)
{
    makeRing();
    for (auto& p : platforms)
        enter(*p);
    CMaggotPlatform& head = at(0);
    CMaggotPlatform& previous = at(2);
    CMaggotPlatform& back = at(1);
    const float spawnY = static_cast<float>(CY);

    // Risen a quarter of the wave: its previous platform is lifted.
    head.SetPosition(head.m_pos.X, spawnY - MAX_Y / 4.0f + 1.0f, 0.0f);
    // Only the head is updated here, so any change in another platform's acceleration comes from
    // the head. It is 24 px up, short of the 25 px threshold; the next step puts it at 26.
    head.Update();
    EXPECT_FLOAT_EQ(previous.m_a.Y, 0.0f);
    head.SetPosition(head.m_pos.X, spawnY - MAX_Y / 4.0f - 1.0f, 0.0f);
    head.Update();
    EXPECT_FLOAT_EQ(previous.m_a.Y, -ACC);
    EXPECT_FLOAT_EQ(head.m_a.Y, -ACC) << "still rising";

    // Past the top it is pulled down.
    head.SetPosition(head.m_pos.X, spawnY - MAX_Y - 1.0f, 0.0f);
    head.Update();
    EXPECT_FLOAT_EQ(head.m_a.Y, ACC);

    // Below its spawn height it stops, unless its back platform is more
    // than half the wave up.
    back.SetPosition(back.m_pos.X, spawnY - MAX_Y / 2.0f - 1.0f, 0.0f);
    head.SetV(-LOW_SPEED, 50.0f);
    head.SetPosition(head.m_pos.X, spawnY + 1.0f, 0.0f);
    head.Update();
    // The pull of 400 set at the top still acts and adds about 8 px/s in a 20 ms frame. The back
    // platform is 51 px up, just over half the wave, so the head is not stopped.
    EXPECT_GT(head.m_v.Y, 50.0f) << "sinking on";
    back.SetPosition(back.m_pos.X, spawnY - MAX_Y / 2.0f + 1.0f, 0.0f);
    head.Update();
    // With the back platform at 49 px the head stops, but only vertically; the sideways drift goes
    // on.
    EXPECT_FLOAT_EQ(head.m_v.Y, 0.0f);
    EXPECT_FLOAT_EQ(head.m_a.Y, 0.0f);
    EXPECT_FLOAT_EQ(head.m_v.X, -LOW_SPEED);
}

TEST_F(MaggotPlatform, LeftToItselfTheRingRisesAndSinksAroundItsSpawnHeight)
{
    makeRing();
    for (auto& p : platforms)
        enter(*p);
    // Extremes start swapped so that the first sample replaces both. As y grows downward, the
    // highest point is the smallest value.
    float highest = 1e9f, lowest = -1e9f;
    std::vector<bool> rose(3, false);
    // Four hundred frames are 8 s, long enough for the clock to pass into the fastest band and for
    // platforms to leave on the left and reappear, so the wave is also tested across recycling.
    for (int i = 0; i < 400; ++i) {
        frame();
        for (size_t k = 0; k < 3; ++k) {
            const float dy = at(k).m_pos.Y - at(k).m_spawnPos.Y;
            highest = std::min(highest, dy);
            lowest = std::max(lowest, dy);
            rose[k] = rose[k] || dy < -MAX_Y / 2.0f;
        }
    }
    EXPECT_EQ(rose, std::vector<bool>(3, true)) << "the wave reached every platform";
    // The pull down begins only beyond the top, so a rising platform overshoots the wave's height;
    // the bounds of three times that height show that the motion does not build up.
    EXPECT_LT(highest, -MAX_Y);
    EXPECT_GT(highest, -3.0f * MAX_Y);
    EXPECT_LT(lowest, 3.0f * MAX_Y);
}

TEST_F(MaggotPlatform, WithEveryKeyZeroItStandsStillAndEveryReappearanceIsNormal)
{
    useTuning(ALL_ZERO);
    makeRing();
    for (auto& p : platforms)
        enter(*p);
    frames(10);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(at(i).m_pos.X, at(i).m_spawnPos.X);
        EXPECT_FLOAT_EQ(at(i).m_pos.Y, at(i).m_spawnPos.Y);
    }
    EXPECT_EQ(kinds(at(0), 6), "NNNNNN");
}

TEST_F(MaggotPlatform, ItsBodyIsAPentagonOfMovingGroundOrOfThornsPushingDown)
{
    struct Case
    {
        bool thorn;
        int category;
        int directions;
    };
    // Thorns change the category and the push direction; the damage stays 0 in both cases.
    const Case cases[] = {{false, PHY_BOX_TYPE_MOVING, 0}, {true, PHY_BOX_TYPE_HURT, 10}};
    // Box (-40, -20, 40, 0): W 80, top -20 + 1, H 9.
    const test::Corners corners = {{0, -19}, {120, -19}, {120, 9}, {-120, 9}, {-120, -10}};
    make(1, CX, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thorn);
        CMaggotPlatform& p = at(0);
        // The kind must be set before entering and before the body is made, as both depend on it.
        p.m_bThorn = c.thorn;
        enter(p);
        b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
        p.CreatePhysics(&world);
        ASSERT_NE(p.m_shape, nullptr);
        // Both sides are compared in sorted form, so the order of the polygon's corners does not
        // matter.
        EXPECT_EQ(test::cornersOf(p.m_shape), test::sorted(corners));
        EXPECT_TRUE(p.m_shape->IsSensor());
        EXPECT_EQ(static_cast<int>(p.m_shape->GetFilterData().categoryBits), c.category);
        const ShapeProperties* properties = static_cast<const ShapeProperties*>(p.m_shape->GetUserData());
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->m_owner, &p);
        EXPECT_EQ(properties->m_direction, c.directions);
        EXPECT_EQ(properties->m_damage, 0);
        // The world is local to this pass of the loop, so the body must be given back before it
        // goes out of scope. The cleared pointers also ensure that the next case checks a newly
        // made shape.
        p.DestroyPhysics(&world);
        EXPECT_EQ(p.m_body, nullptr);
        EXPECT_EQ(p.m_shape, nullptr);
    }
}

TEST_F(MaggotPlatform, AFrameWithAnEmptyCollisionBoxGetsNoShape)
{
    contentgen::SpriteData sprite = test::boxSprite("tentacle.bmp", 128, 128, BOX, 3);
    // The empty box has to be written before make() loads the sprite. Box2D cannot build a polygon
    // without area, so the body exists with no shape attached.
    sprite.Frames[0].Rects = {{0, 0, 0, 0}};
    writeClassSprite(TENTACLE_SPRITE, sprite);
    make(1, CX, 1, 1);
    enter(at(0));
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    at(0).CreatePhysics(&world);
    EXPECT_NE(at(0).m_body, nullptr);
    EXPECT_EQ(at(0).m_shape, nullptr);
    // Destruction must also cope with a body whose shape is null.
    at(0).DestroyPhysics(&world);
}

TEST_F(MaggotPlatform, DeadItFallsWithItsLocksOffAndLeavesPlayFarFromTheCamera)
{
    makeRing();
    CTrigger lock;
    at(0).BandTrigger(&lock);
    for (auto& p : platforms)
        enter(*p);
    ASSERT_TRUE(lock.m_bActive);
    // The ring dies together, so that the second platform is in its falling state too when the
    // sideways limit is tried on it below.
    for (auto& p : platforms)
        p->SetHP(0);
    frame();
    CMaggotPlatform& p = at(0);
    EXPECT_EQ(p.GetCurrentState(), CMaggotPlatformStateDead::GetSingletonPtr());
    EXPECT_FALSE(lock.m_bActive);
    EXPECT_FLOAT_EQ(p.m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(p.m_a.Y, DEAD_ACC);

    // Within 540 px below the camera it falls on in play.
    const float cy = level.Centre.Y;
    p.SetPosition(p.m_pos.X, cy + 540.0f + 20.0f, 0.0f); // its top at +540
    // Stopping it keeps the update from carrying it across the limit, so the result depends on the
    // position just set.
    p.SetV(0.0f, 0.0f);
    p.SetA(0.0f, 0.0f);
    p.Update();
    EXPECT_FALSE(p.m_bRemoved);
    EXPECT_TRUE(p.m_visible);
    // One pixel lower puts the top of the 20 px high box at 541, and it leaves play.
    p.SetPosition(p.m_pos.X, cy + 540.0f + 21.0f, 0.0f);
    p.Update();
    EXPECT_TRUE(p.m_bRemoved);
    EXPECT_FALSE(p.m_visible);
    EXPECT_FALSE(p.m_playing);
    EXPECT_EQ(p.GetHP(), 0);
    EXPECT_TRUE(p.CheckInActivate(level.Centre.X, cy)) << "the next pass takes it out";
    EXPECT_FALSE(p.CheckActivate(level.Centre.X, cy)) << "for good";

    // Sideways: past 820 px.
    CMaggotPlatform& q = at(1);
    // The box reaches 40 px to the right of the position, so this puts its right edge exactly on
    // the limit, which still counts as in play.
    q.SetPosition(level.Centre.X - 820.0f - 40.0f, cy, 0.0f);
    q.Update();
    EXPECT_FALSE(q.m_bRemoved) << "its right edge at -820";
    q.SetPosition(level.Centre.X - 820.0f - 41.0f, cy, 0.0f);
    q.Update();
    EXPECT_TRUE(q.m_bRemoved);
}

TEST_F(MaggotPlatform, KilledWhileInactiveItGoesFromMoveStraightToDead)
{
    makeRing();
    for (auto& p : platforms)
        enter(*p);
    CMaggotPlatform& p = at(0);
    p.InActivate();
    p.m_bRecycle = true;
    p.SetHP(0);
    enter(p);
    // Entering alone does not look at the hit points and does not change the state; the next
    // update does both.
    EXPECT_EQ(p.GetCurrentState(), CMaggotPlatformStateMove::GetSingletonPtr());
    p.Update();
    EXPECT_EQ(p.GetCurrentState(), CMaggotPlatformStateDead::GetSingletonPtr());
}

TEST_F(MaggotPlatform, DeactivatedItKeepsItsStateAndItsPicture)
{
    makeRing();
    for (auto& p : platforms)
        enter(*p);
    at(1).m_bThorn = true;
    // Entering again refreshes the picture from m_bThorn, which was changed directly and would not
    // show by itself.
    enter(at(1));
    at(1).InActivate();
    EXPECT_FALSE(at(1).m_bActive);
    EXPECT_EQ(at(1).GetCurrentState(), CMaggotPlatformStateMove::GetSingletonPtr());
    EXPECT_EQ(at(1).m_curAnim, CMaggotPlatform::ANIM_THORN);
    EXPECT_TRUE(at(1).m_visible);
    EXPECT_TRUE(at(1).m_playing);
    at(1).ResetActorState();
    EXPECT_EQ(at(1).GetCurrentState(), CMaggotPlatformStateInit::GetSingletonPtr());
    // The state is already the initial one, so this shows that the second reset clears the
    // velocity even without a change of state.
    at(1).SetV(10.0f, 10.0f);
    at(1).ResetActorState();
    EXPECT_FLOAT_EQ(at(1).m_v.X, 0.0f);
    // Set directly instead of through enter(), so the move state that follows comes from the
    // update alone.
    at(1).m_bActive = true;
    at(1).Update();
    EXPECT_EQ(at(1).GetCurrentState(), CMaggotPlatformStateMove::GetSingletonPtr());
}

TEST_F(MaggotPlatform, AResetTakesEveryPlatformOutAndTheClockAndRunsBackToZero)
{
    makeRing();
    for (auto& p : platforms)
        enter(*p);
    frames(10);
    // Non-zero values make sure that the zeros checked below come from the reset.
    CMaggotPlatform::m_normalNum = 2;
    CMaggotPlatform::m_thornNum = 1;
    at(1).m_bThorn = true;
    ASSERT_GT(CMaggotPlatform::m_interval, 0u);
    for (auto& p : platforms) {
        // Deactivated first, then reset, for each platform in turn; the shared clock and counters
        // are checked only after the whole ring has gone through both.
        p->InActivate();
        p->Reset();
    }
    EXPECT_EQ(CMaggotPlatform::m_interval, 0u);
    EXPECT_EQ(CMaggotPlatform::m_normalNum, 0);
    EXPECT_EQ(CMaggotPlatform::m_thornNum, 0);
    for (auto& p : platforms) {
        EXPECT_TRUE(p->m_bRemoved);
        EXPECT_FALSE(p->m_bActive);
        EXPECT_FALSE(p->m_bThorn);
        EXPECT_FALSE(p->m_bWasActive);
        EXPECT_FLOAT_EQ(p->m_v.X, 0.0f);
        EXPECT_FLOAT_EQ(p->m_a.Y, 0.0f);
    }
    // The platform is still within the camera's area, so it is its removed state, not distance,
    // that keeps the level's passes from bringing it in.
    frames(3);
    EXPECT_FALSE(at(0).m_bActive) << "until a boss trigger brings it in again";
}

} // namespace
