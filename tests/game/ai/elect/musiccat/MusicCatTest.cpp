// The music cat on a level of test heroes: its stages, the hit filter, the
// flash on each tenth lost, side waves, note shots, the last stage's ring
// series, falling notes and its fan.

#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/musiccat/CMusicCatCrazyState.h"
#include "ai/elect/musiccat/CMusicCatDeadState.h"
#include "ai/elect/musiccat/CMusicCatInitState.h"
#include "ai/elect/musiccat/CMusicCatQuickState.h"
#include "ai/elect/musiccat/CMusicFallInitNoteState.h"
#include "ai/elect/musiccat/CMusicFallNoteState.h"
#include "ai/elect/musiccat/CMusicFloatInitNoteState.h"
#include "ai/elect/musiccat/CMusicFullWaveState.h"
#include "ai/elect/musiccat/CMusicWaveNoteState.h"

#include "game/ai/elect/fan/ElectFanSprites.h"
#include "game/ai/elect/musiccat/MusicCatTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

using test::MechanismHero;

// Drives a music cat frame by frame on a test level and checks its HP, state, animation and pools
// of notes and waves. Tests make the cat with cat(), which destroys the one before, so a reference
// from an earlier call must not be used again. They then let frames pass, land hits or call
// ShootNote directly. A hit that starts a flash also holds back state changes, so tests that
// compare states afterwards settle first. MusicCatCrazy adds a fan, listed on the level before the
// cat is made, and a cat worn down to its last state.
class MusicCat : public test::MusicCatTest
{
protected:
    void TearDown() override
    {
        // The falling-note test writes this global directly; 12 is the script's FALL_POS_NUM, so
        // later tests start from the usual value.
        MUSICCAT_FALL_POS_NUM = 12;
        MusicCatTest::TearDown();
    }

    // Frames until the hit flash is over, then one more for the transitions.
    void settle()
    {
        // The auto-aim mask is 0 for as long as the flash lasts. The bound of 500 frames turns a
        // flash that never ends into a failure instead of a hang.
        for (int i = 0; i < 500 && Cat->m_autoAimMask == 0; ++i)
            frame();
        // A fatal assertion returns only from this helper: the calling test runs on, without the
        // extra frame below.
        ASSERT_NE(Cat->m_autoAimMask, 0);
        frame();
    }
    void hitAndSettle(int damage)
    {
        // hitBeside already runs the frame that takes the hit, so a flash has begun when settle
        // looks. Without a flash, settle just adds one frame.
        hitBeside(damage);
        settle();
    }
    // Notes drifting without a hero stay in view.
    void wideView()
    {
        Cats.Width = 20000;
        Cats.Height = 20000;
    }
    CState* state() const { return Cat->GetCurrentState(); }
    // Rings share the wave pool, so the state tells side waves from them.
    int sideWaves() const { return liveCount(Cat->m_waves, CMusicWaveNoteState::GetSingletonPtr()); }
};

TEST_F(MusicCat, EachStageHasItsHpSpanAndEnd)
{
    struct Case
    {
        int stage, hp, span, deadAt;
    };
    // deadAt: the highest HP that counts as dead; INT_MIN never.
    const Case cases[] = {{0, 1000, 300, 700}, {1, 700, 500, 200}, {2, 1000, 1000, 0}, {3, 1000, 1000, INT_MIN}};
    // The spans follow from the script's shares of 1000 HP: Quick at 0.7 and Crazy at 0.2. Stage 0
    // runs from 1000 to 700, a span of 300, stage 1 from 700 to 200, a span of 500, and stage 2
    // through all 1000.
    for (const Case& c : cases) {
        CMusicCat& made = cat(c.stage);
        EXPECT_EQ(made.m_hp, c.hp) << c.stage;
        EXPECT_EQ(made.m_waveHP, c.hp) << c.stage;
        EXPECT_EQ(made.GetRealMaxHP(), c.span) << c.stage;
        if (c.deadAt == INT_MIN) {
            made.m_hp = 0;
            EXPECT_FALSE(made.IsDead()) << c.stage;
            continue;
        }
        // Both sides of the limit are tried: stage 1 is dead at 200 HP and alive at 201.
        made.m_hp = c.deadAt;
        EXPECT_TRUE(made.IsDead()) << c.stage;
        made.m_hp = c.deadAt + 1;
        EXPECT_FALSE(made.IsDead()) << c.stage;
    }
}

TEST_F(MusicCat, StagesRunTheirStatesDownToDead)
{
    struct Case
    {
        int stage;
        std::vector<int> hits;
        CState* end;
    };
    // The hits stop just short of a threshold or just past it. On stage 2, 301 leaves 699, below
    // Quick's 700; 500 more leaves 199, below Crazy's 200; then 198 leaves 1 HP and the cat lives,
    // while 199 leaves 0.
    const Case cases[] = {
        {0, {}, CMusicCatInitState::GetSingletonPtr()},
        {0, {299}, CMusicCatInitState::GetSingletonPtr()},
        {0, {301}, CMusicCatDeadState::GetSingletonPtr()},
        {1, {}, CMusicCatQuickState::GetSingletonPtr()},
        {1, {499}, CMusicCatQuickState::GetSingletonPtr()},
        {1, {501}, CMusicCatDeadState::GetSingletonPtr()},
        {2, {299}, CMusicCatInitState::GetSingletonPtr()},
        {2, {301}, CMusicCatQuickState::GetSingletonPtr()},
        {2, {301, 500}, CMusicCatCrazyState::GetSingletonPtr()},
        {2, {301, 500, 198}, CMusicCatCrazyState::GetSingletonPtr()},
        {2, {301, 500, 199}, CMusicCatDeadState::GetSingletonPtr()},
    };
    for (const Case& c : cases) {
        cat(c.stage);
        frame();
        // Each hit is settled before the next, because a transition waits for the flash and the
        // cat should pass through its states one at a time.
        for (int damage : c.hits)
            hitAndSettle(damage);
        EXPECT_EQ(state(), c.end) << c.stage << " after " << c.hits.size() << " hits";
    }
}

TEST_F(MusicCat, OnlyFlatOrNearHitsCount)
{
    struct Case
    {
        int dx, dy;
        bool counts;
    };
    // Offsets of the attacker's box centre from the cat's.
    const Case cases[] = {
        {150, 0, true},   {-150, 30, true}, {390, 50, true},  {420, 0, false}, {200, 100, false},
        {60, 60, true},   {0, 90, true},    {0, 150, false},  {-99, -99, false}, {70, -70, true},
    };
    for (const Case& c : cases) {
        // A new cat for each case starts at 1000 HP again, so 995 can only mean that this one hit
        // of 5 was taken.
        CMusicCat& made = cat(2);
        // The cat's box centre is 100 px above its feet, the attacker's 20.
        hit(5, static_cast<float>(X + c.dx), static_cast<float>(Y - 100 + c.dy + 20));
        // For {0, 90} the attacker stands at Y + 10, his box centre at Y - 10 and the cat's at Y -
        // 100, which makes the 90. Flat offsets count out to 390 px here but not at 420. Among the
        // steep ones, (70, -70) is about 99 px away and counts, while (-99, -99) is about 140 away
        // and does not.
        EXPECT_EQ(made.m_hp, c.counts ? 995 : 1000) << c.dx << "," << c.dy;
    }
}

TEST_F(MusicCat, EachTenthLostFlashesAndHoldsTransitions)
{
    CMusicCat& made = cat(2);
    frame();
    // 1000 to 699 crosses tenths and the stage's Quick threshold.
    hitBeside(301);
    EXPECT_EQ(made.m_curAnim, CMusicCat::ANIM_HIT);
    EXPECT_EQ(made.m_autoAimMask, 0);
    // HP is already 699, yet the state must stay Init while the flash runs.
    frames(2);
    EXPECT_EQ(state(), CMusicCatInitState::GetSingletonPtr());
    // A second tenth while it flashes: it still returns to its own animation.
    hitBeside(100);
    settle();
    EXPECT_EQ(made.m_autoAimMask, -1);
    EXPECT_EQ(state(), CMusicCatQuickState::GetSingletonPtr());
    EXPECT_EQ(made.m_curAnim, CMusicCat::ANIM_QUICK);
    // 599 to 560 stays within a tenth: no flash.
    hitBeside(39);
    EXPECT_EQ(made.m_curAnim, CMusicCat::ANIM_QUICK);
    EXPECT_EQ(made.m_autoAimMask, -1);
}

TEST_F(MusicCat, AFlashOverAFlashReturnsToTheStatesAnimation)
{
    CMusicCat& made = cat(2);
    frame();
    // Two hits of 100 leave 800 HP, above Quick's 700, so no state change can set the animation
    // afterwards. If the second flash took the hit animation as the one to return to, the cat
    // would stay stuck in it.
    hitBeside(100);
    ASSERT_EQ(made.m_curAnim, CMusicCat::ANIM_HIT);
    hitBeside(100);
    settle();
    EXPECT_EQ(state(), CMusicCatInitState::GetSingletonPtr());
    EXPECT_EQ(made.m_curAnim, CMusicCat::ANIM_INIT);
    EXPECT_EQ(made.m_autoAimMask, -1);
}

TEST_F(MusicCat, ASpanBelowTenHpHasNoTenthsToCross)
{
    // The redefinition must come before cat(), which has the tuning read afresh.
    lua_tinker::dostring(L, "function actor_maxhp() return { MUSIC_CAT = 5 } end");
    CMusicCat& made = cat(2);
    for (int i = 0; i < 3; ++i)
        hitBeside(1);
    EXPECT_EQ(made.m_hp, 2);
    // No particular animation is named, since 2 of 5 HP is also below Quick's share of 0.7. What
    // matters is that a span whose tenth is less than one HP gives no flash.
    EXPECT_NE(made.m_curAnim, CMusicCat::ANIM_HIT);
    EXPECT_EQ(made.m_autoAimMask, -1);
}

TEST_F(MusicCat, EveryFifthOfTheSpanLostSendsASideWaveUnlessDead)
{
    struct Case
    {
        int stage;
        std::vector<int> hits;
        int waves;
    };
    // Stage 0's span is 300 (a wave per 60), stage 2's 1000 (per 200).
    const Case cases[] = {
        {2, {100}, 0}, {2, {100, 100}, 1}, {2, {250}, 1}, {0, {59}, 0}, {0, {60}, 1}, {0, {310}, 0},
    };
    // Losses add up over hits: 100 and 100 reach stage 2's 200. One hit of 250 still sends a
    // single wave. On stage 0, 310 goes past the whole span of 300, so the cat is dead and sends
    // none.
    for (const Case& c : cases) {
        Level.Centre.X = static_cast<float>(X);
        cat(c.stage);
        player(static_cast<float>(X + 2000), static_cast<float>(Y));
        for (int damage : c.hits)
            hitBeside(damage);
        EXPECT_EQ(sideWaves(), c.waves) << c.stage << " " << c.hits.size();
        // cat() replaces the cat but not the heroes, so the player is taken off all three lists
        // before the next case adds its own.
        Heroes.List.clear();
        Cats.Heroes.clear();
        Cats.Alive.clear();
    }
}

TEST_F(MusicCat, InitShootsAFloatingNoteEveryIntervalUpToItsLimit)
{
    wideView();
    CMusicCat& made = cat(2);
    // Activation's frame counted 20 ms.
    frames(98);
    // With 20 ms frames, 20 + 98 * 20 makes 1980 ms, one frame short of the 2000 ms interval.
    EXPECT_EQ(made.m_noteCount, 0);
    frame();
    EXPECT_EQ(made.m_noteCount, 1);
    EXPECT_EQ(liveCount(made.m_notes, CMusicFloatInitNoteState::GetSingletonPtr()), 1);
    frames(99);
    EXPECT_EQ(made.m_noteCount, 1);
    frame();
    EXPECT_EQ(made.m_noteCount, 2);
    // Three more intervals pass, but the script's limit of 4 lets only two of the shots go.
    frames(300);
    EXPECT_EQ(made.m_noteCount, 4);
    frames(100);
    EXPECT_EQ(made.m_noteCount, 4);
    // One note gone: the shot that waited goes in the next frame.
    made.m_notes[0]->m_bRemoved = true;
    // This frame takes the note out of play and lowers the count to 3. The next one fires, and the
    // freed note is used again.
    frame();
    EXPECT_EQ(made.m_noteCount, 3);
    frame();
    EXPECT_EQ(made.m_noteCount, 4);
    EXPECT_TRUE(made.m_notes[0]->m_bActive);
}

TEST_F(MusicCat, QuickShootsBouncingNotesFasterAndMore)
{
    wideView();
    CMusicCat& made = cat(1);
    EXPECT_EQ(made.m_maxNotes, 6);
    EXPECT_FLOAT_EQ(made.m_noteSpeedRate, 2.0f);
    // 700 frames are 14 s, seven intervals of 2000 ms, one more than the six notes allowed.
    frames(100 * 7);
    EXPECT_EQ(made.m_noteCount, 6);
    EXPECT_EQ(liveCount(made.m_notes, CMusicFallInitNoteState::GetSingletonPtr()), 6);
}

TEST_F(MusicCat, FallingNotesTakeDistinctSlotsAtTheCameraTop)
{
    struct Case
    {
        int slots, asked, dropped;
    };
    // Slots beyond count cost nothing: a million are not listed.
    const Case cases[] = {{12, 11, 11}, {12, 3, 3}, {3, 10, 2}, {2, 5, 1},        {1, 4, 0},
                          {0, 4, 0},    {-3, 4, 0}, {INT_MIN, 4, 0}, {1000000, 5, 5}};
    for (const Case& c : cases) {
        CMusicCat& made = cat(2, -1, 12);
        // Set after cat(), whose fresh read of the tuning would otherwise replace it.
        MUSICCAT_FALL_POS_NUM = c.slots;
        // Raised from the script's 4, so that only the slots and the number asked for decide how
        // many notes fall.
        made.m_maxNotes = 12;
        // The shot succeeds even where no note can drop, because the ring itself is sent.
        EXPECT_TRUE(made.ShootNote(CMusicCat::NOTE_RING_WAVE, c.asked)) << c.slots;
        const vuz::core::rectf camera = Cats.GetCameraRect();
        std::set<int> taken;
        for (unsigned i = 0; i < made.m_notes.size(); ++i) {
            CAttachActor* note = made.m_notes[i];
            if (!note->m_bActive)
                continue;
            EXPECT_EQ(note->GetCurrentState(), CMusicFallNoteState::GetSingletonPtr());
            EXPECT_FLOAT_EQ(note->m_pos.Y, camera.UpperLeftCorner.Y);
            const float width = camera.LowerRightCorner.X - camera.UpperLeftCorner.X;
            // Turns the position back into a slot number. Slots divide the camera's width and the
            // left edge is not used, so 3 slots leave two places, at one and two thirds of the
            // width. With no slots no note is active and this is not reached.
            const float slot = (note->m_pos.X - camera.UpperLeftCorner.X) * static_cast<float>(c.slots) / width;
            EXPECT_GE(slot, 0.999f);
            EXPECT_LE(slot, static_cast<float>(c.slots - 1) + 0.001f);
            taken.insert(static_cast<int>(slot + 0.5f));
        }
        // The set keeps one entry per slot, so two notes in the same slot would make it smaller
        // than the live count checked next.
        EXPECT_EQ(static_cast<int>(taken.size()), c.dropped) << c.slots << " " << c.asked;
        EXPECT_EQ(liveCount(made.m_notes), c.dropped);
        EXPECT_EQ(made.m_noteCount, 0) << "falling notes are not counted";
        EXPECT_EQ(liveCount(made.m_waves, CMusicFullWaveState::GetSingletonPtr()), 1);
    }
}

TEST_F(MusicCat, AShotWithoutAFreeNoteFails)
{
    CMusicCat& made = cat(2, -1, 1, 1);
    EXPECT_TRUE(made.ShootNote(CMusicCat::NOTE_FLOAT, 1));
    EXPECT_FALSE(made.ShootNote(CMusicCat::NOTE_FLOAT, 1));
    EXPECT_TRUE(made.ShootNote(CMusicCat::NOTE_SIDE_WAVE, 1));
    // No notes are asked for, so the failure comes from the missing wave alone.
    EXPECT_FALSE(made.ShootNote(CMusicCat::NOTE_RING_WAVE, 0));
    EXPECT_EQ(made.m_noteCount, 1);
}

TEST_F(MusicCat, ARingWithoutAFreeWaveDropsNoNotes)
{
    CMusicCat& made = cat(2, -1, 4, 1);
    EXPECT_TRUE(made.ShootNote(CMusicCat::NOTE_SIDE_WAVE, 1));
    // The ring is refused as a whole: four notes are free, yet none may fall without its wave.
    EXPECT_FALSE(made.ShootNote(CMusicCat::NOTE_RING_WAVE, 3));
    EXPECT_EQ(liveCount(made.m_notes), 0);
    // Within a series no ring is asked for: the notes fall.
    made.m_rayWaveCount = 1;
    EXPECT_TRUE(made.ShootNote(CMusicCat::NOTE_RING_WAVE, 3));
    EXPECT_EQ(liveCount(made.m_notes), 3);
}

class MusicCatCrazy : public MusicCat
{
protected:
    void SetUp() override
    {
        MusicCat::SetUp();
        writeClassSprite(test::ELECT_FAN_SPRITE, test::electFanSprite());
        writeClassSprite(test::FAN_STREAK_SPRITE, test::fanStreakSprite());
    }
    void TearDown() override
    {
        // The fan goes first, while the level it was made on is still the current one.
        Fan.reset();
        MusicCat::TearDown();
    }

    // A stopped fan of record id `id` on the level.
    CElectFan& fan(int id)
    {
        // This frees any earlier fan, while the level's list holds plain pointers. Clear
        // Cats.Actors before calling fan() a second time.
        Fan.reset(new CElectFan());
        std::vector<short> fields = record(CElectFan::CLASS_ID, X + 400, Y);
        fields[CActor::RECORD_ID] = static_cast<short>(id);
        fields[CElectFan::RECORD_RUN] = 0;
        EXPECT_TRUE(Fan->Init(fields.data()));
        EXPECT_TRUE(Fan->LoadRes());
        Fan->InitActorColBox();
        Fan->Activate();
        Cats.Actors.push_back(Fan.get());
        return *Fan;
    }

    // A stage-2 cat brought to its Crazy state.
    CMusicCat& crazy(int fanId = -1)
    {
        CMusicCat& made = cat(2, fanId, 12, 6);
        frame();
        // Leaves 699 and then 199 HP, each settled so that the cat enters Quick and then Crazy.
        hitAndSettle(301);
        hitAndSettle(500);
        EXPECT_EQ(state(), CMusicCatCrazyState::GetSingletonPtr());
        return made;
    }

    // Taken before and after a frame, two such sets show which pieces came into play in it.
    static std::set<CAttachActor*> active(const CMusicCat& cat)
    {
        std::set<CAttachActor*> pieces;
        for (const vuz::core::array<CAttachActor*>* pool : {&cat.m_notes, &cat.m_waves})
            for (unsigned i = 0; i < pool->size(); ++i)
                if ((*pool)[i]->m_bActive)
                    pieces.insert((*pool)[i]);
        return pieces;
    }

    // Owns the fan; the level's list and the cat's link only point to it.
    std::unique_ptr<CElectFan> Fan;
};

TEST_F(MusicCatCrazy, TheLinkedFanRunsASecondAndRestsTwo)
{
    CElectFan& linked = fan(7);
    CMusicCat& made = crazy(7);
    ASSERT_EQ(made.m_fan, &linked);
    // Times of the fan's changes from here, ms.
    std::vector<int> changes;
    bool running = linked.m_bRunning;
    for (int t = 0; t < 8000; t += FRAME_MS) {
        frame();
        if (linked.m_bRunning != running) {
            running = linked.m_bRunning;
            changes.push_back(t);
        }
    }
    // At least four changes give three gaps, so the loop below cannot pass for lack of data.
    ASSERT_GE(changes.size(), 4u);
    // The fan starts out stopped, so the first change is a start. Odd gaps are then running time,
    // FAN_WORK_TIME, and even ones rest, FAN_WAIT_TIME.
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_EQ(changes[i] - changes[i - 1], i % 2 == 1 ? 1000 : 2000) << i;
}

TEST_F(MusicCatCrazy, NoFanIsLinkedByAnotherIdOrNone)
{
    fan(7);
    EXPECT_EQ(crazy(8).m_fan, nullptr);
    // The second fan(7) destroys the first, whose pointer must leave the list before that.
    Cats.Actors.clear();
    fan(7);
    EXPECT_EQ(crazy(-1).m_fan, nullptr);
}

TEST_F(MusicCatCrazy, ASeriesDropsNotesAndSendsOneRingAndAHitStartsTheNext)
{
    CMusicCat& made = crazy();
    // Rings and falling notes sent, counted as they come into play.
    int rings = liveCount(made.m_waves, CMusicFullWaveState::GetSingletonPtr());
    // The series may have begun while crazy() settled the last hit, so pieces already in play are
    // counted too.
    int drops = liveCount(made.m_notes, CMusicFallNoteState::GetSingletonPtr());
    // At most a second between shots: twelve shots within 13 s.
    for (int i = 0; i < 13000 / static_cast<int>(FRAME_MS) && made.m_rayWaveCount < 12; ++i) {
        const std::set<CAttachActor*> before = active(made);
        frame();
        for (CAttachActor* piece : active(made))
            if (!before.count(piece)) {
                rings += piece->GetCurrentState() == CMusicFullWaveState::GetSingletonPtr() ? 1 : 0;
                drops += piece->GetCurrentState() == CMusicFallNoteState::GetSingletonPtr() ? 1 : 0;
            }
    }
    EXPECT_EQ(made.m_rayWaveCount, 12);
    // The whole series has a single ring, while each of its twelve shots drops one note.
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(drops, 12);
    // Four seconds, several shot intervals, show that a finished series does not restart by
    // itself.
    frames(200);
    EXPECT_EQ(made.m_rayWaveCount, 12);
    // One HP, from 199 to 198, crosses no tenth, so the new series is due to the hit itself and
    // not to a flash.
    hit(1, static_cast<float>(X - 150), static_cast<float>(Y - 80));
    EXPECT_EQ(made.m_rayWaveCount, 0);
}

} // namespace
