// The emitters the level places: the line fire walking its flames away from
// its spawn point and starting over, and the rolling fire that wakes near a
// hero and runs to the end of its line.

#include "FireTestSupport.h"

#include "ai/fire/fire/CFireStateInit.h"
#include "ai/fire/fire/CFireStateRoll.h"
#include "common/runtime/GameGlobals.h"

namespace {

using test::FireTest;
using test::MechanismHero;

// Lays one straight stretch of ground and records lit flames by where they light. The right end at
// x 700 is what stops or resets the emitters below, so the spawn points and offsets in the tests
// are chosen against it.
class FireLine : public FireTest
{
protected:
    void SetUp() override
    {
        FireTest::SetUp();
        // The ground from x 100 to 700 at y 300.
        addGround(100.0f, 700.0f, 300.0f);
    }

    // The x of the flames the fire lights in the given time, in order.
    std::vector<float> lightFor(CFireActor& fire, int frames)
    {
        std::vector<float> xs;
        // The state before the first frame counts as already seen, so a flame still burning from
        // an earlier call is not reported again. Tests can therefore call this twice in a row on
        // one fire.
        std::vector<bool> was;
        for (unsigned c = 0; c < fire.m_fires.size(); ++c)
            was.push_back(fire.m_fires[c]->m_bActive);
        for (int i = 0; i < frames; ++i) {
            frame(fire);
            for (unsigned c = 0; c < fire.m_fires.size(); ++c) {
                const bool lit = fire.m_fires[c]->m_bActive;
                // Only the change from unlit to lit counts, tracked per child and not per
                // position, so two flames lit one after the other on the same spot give two
                // entries. The x is read in the frame of lighting. Flames lit within one frame
                // would come out in child order.
                if (lit && !was[c])
                    xs.push_back(fire.m_fires[c]->m_pos.X);
                was[c] = lit;
            }
        }
        return xs;
    }
};

TEST_F(FireLine, AnEmitterOwnsTenChildFiresOfTheRollingKindAndTheFireOwnsNoMore)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_LINE, 200, 300, 200, 50, 100);
    ASSERT_EQ(fire->m_fires.size(), 10u);
    for (unsigned i = 0; i < 10; ++i) {
        EXPECT_EQ(fire->m_fires[i]->m_fireType, CFireActor::FIRE_ROLL);
        EXPECT_EQ(fire->m_fires[i]->m_owner, fire);
        EXPECT_EQ(fire->m_fires[i]->m_fires.size(), 0u);
        // A child does not share the emitter's sound manager. This goes with the rolling fire test
        // below, where several flames are lit and the emitter's own sound remains the only one
        // played.
        EXPECT_NE(fire->m_fires[i]->m_soundManager, fire->m_soundManager);
    }
    EXPECT_EQ(fire->m_lineRange, 200);
    EXPECT_EQ(fire->m_lineOffset, 50);
    EXPECT_FLOAT_EQ(fire->m_rollSpeed, 100.0f);
    // A second Init keeps the ten it has.
    std::vector<short> fields = record(CFireActor::CLASS_ID, 200, 300);
    fields[CFireActor::RECORD_FIRE_TYPE] = CFireActor::FIRE_LINE;
    fire->Init(fields.data());
    EXPECT_EQ(fire->m_fires.size(), 10u);
}

TEST_F(FireLine, TheLineFireLightsAFlameEvery450MsOneOffsetFurtherAndStartsOverOutsideItsRange)
{
    // The first flame stands one offset away from the spawn point, not on it. From 200 with range
    // 200 and offset 50 come 250, 300, 350 and 400; the limit itself still counts as inside, 450
    // does not, so the next flame is back at 200. From 600 with offset 60 the range would allow
    // 720, but the ground ends at 700, so 660 is followed by 600. The leftward case has a speed of
    // only -5 and still steps 40 px at the usual pace: the speed's size plays no part.
    const struct
    {
        const char* what;
        int x, range, offset, speed;
        std::vector<float> lit;
    } cases[] = {
        {"rightwards within 200", 200, 200, 50, 100, {250, 300, 350, 400, 200, 250}},
        {"leftwards by the speed's sign", 400, -100, 40, -5, {360, 320, 400, 360, 320, 400}},
        {"a range of 0 keeps every flame at the spawn point", 300, 0, 50, 100, {300, 300, 300, 300, 300, 300}},
        {"back at the spawn point past the line's end", 600, 1000, 60, 100, {660, 600, 660, 600, 660, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFireActor* fire = makeFire(CFireActor::FIRE_LINE, c.x, 300, c.range, c.offset, c.speed);
        fire->Activate();
        frame(*fire);
        EXPECT_FALSE(fire->m_visible) << "the emitter itself is not seen";
        // Six emissions of 460 ms (450 passed at 20 ms a frame).
        const std::vector<float> lit = lightFor(*fire, 6 * 23);
        // The sizes must match before the loop below, which uses one index for both lists.
        ASSERT_EQ(lit.size(), c.lit.size());
        for (size_t i = 0; i < lit.size(); ++i)
            EXPECT_FLOAT_EQ(lit[i], c.lit[i]) << i;
        for (unsigned i = 0; i < fire->m_fires.size(); ++i)
            if (fire->m_fires[i]->m_bActive) {
                EXPECT_EQ(fire->m_fires[i]->m_curAnim, CFireActor::ANIM_BURST) << "a line fire's flame";
            }
    }
}

// With a range of 400 and an offset of 20 the tenth flame stands at 400, well inside both range
// and ground, so the emitter has no reason to start over and only the lack of a free child can
// hold it.
TEST_F(FireLine, WhileAllTenFlamesBurnTheLineFireWaitsInPlaceAndDeactivatingItPutsThemAllOut)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_LINE, 200, 300, 400, 20, 100);
    fire->Activate();
    // Set after makeFire, because Init reads the tuning script again there and would put the 450
    // back. The value is static and so shared by all fires, which is why the test restores it at
    // the end.
    CFireActor::LINE_FIRE_INTERVAL_TIME = 0;
    // A flame every frame: ten in ten frames, the first still burning.
    lightFor(*fire, 12);
    EXPECT_EQ(litX(*fire).size(), 10u);
    EXPECT_EQ(fire->GetNextFire(), nullptr);
    const float x = fire->m_pos.X;
    frame(*fire);
    EXPECT_FLOAT_EQ(fire->m_pos.X, x) << "the emitter keeps its place";
    EXPECT_GT(fire->m_time, 0u) << "and its timer";
    // The first flame burns out and the next one is lit.
    ASSERT_GT(runUntil(*fire, [&] { return fire->m_pos.X != x; }), 0);
    EXPECT_EQ(litX(*fire).size(), 10u);

    fire->InActivate();
    EXPECT_TRUE(litX(*fire).empty());
    CFireActor::LINE_FIRE_INTERVAL_TIME = 450;
}

TEST_F(FireLine, ALitFlameBurnsHeroesUntilItsAnimationEndsAndThenGoesOut)
{
    // A range of 0 keeps the flames on the spawn point, where the hero stands.
    CFireActor* fire = makeFire(CFireActor::FIRE_LINE, 200, 300, 0, 50, 100);
    MechanismHero& hero = addHero(200, 300);
    fire->Activate();
    ASSERT_GT(runUntil(*fire, [&] { return !litX(*fire).empty(); }), 0);
    CFireActor* flame = fire->m_fires[0];
    EXPECT_EQ(flame->GetCurrentState(), CFireStateRoll::GetSingletonPtr());
    EXPECT_TRUE(flame->m_visible);
    int burning = 0;
    while (flame->m_bActive && burning < 100) {
        frame(*fire);
        // frame() wipes the hero's attacker before each update, so this counts frames with a fresh
        // hit and not one hit remembered. A hit credited to another flame on the same spot is not
        // counted; the cap of 100 ends the loop should the flame stay lit.
        burning += burnedBy(hero, *flame) ? 1 : 0;
    }
    EXPECT_GT(burning, 5);
    EXPECT_FALSE(flame->m_bActive);
    EXPECT_FALSE(burnedBy(hero, *fire)) << "the invisible emitter burns nobody";
}

// The limit of 50 px comes from ROLL_FIRE_ACTIVATE_RANGE in the test script and is inclusive: 360
// - 300 = 60 is too far, 350 - 300 = 50 wakes it. CheckActivate only answers, so it can say yes
// twice without the fire entering play.
TEST_F(FireLine, ARollingFireWakesOnlyWithAHeroWithinFiftyPxOfItsSpawnPoint)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_ROLL, 300, 300, 0, 50, 800);
    MechanismHero& hero = addHero(360, 300);
    // Seen out of view once, as the level sees a new actor.
    fire->CheckActivate(5000.0f, 5000.0f);
    EXPECT_FALSE(fire->CheckActivate(400.0f, 300.0f)) << "60 px away";
    moveHero(hero, 350.0f, 300.0f);
    EXPECT_TRUE(fire->CheckActivate(400.0f, 300.0f)) << "50 px away";
    moveHero(hero, 300.0f, 250.0f);
    EXPECT_TRUE(fire->CheckActivate(400.0f, 300.0f)) << "50 px above";
    // A hero stands 50 px from this spout too, but the view is far away.
    EXPECT_FALSE(makeFire(CFireActor::FIRE_SPOUT, 300, 300)->CheckActivate(5000.0f, 5000.0f));
}

TEST_F(FireLine, AWokenRollingFireShowsItsHarmlessWakeThenRunsLightingFlamesToTheLinesEnd)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_ROLL, 500, 300, 0, 50, 800);
    // The hero stands on the spawn point, inside the fire's box, so going unburned below is due to
    // the waking state and not to distance.
    MechanismHero& hero = addHero(500, 300);
    fire->Activate();
    frame(*fire);
    EXPECT_EQ(fire->GetCurrentState(), CFireStateInit::GetSingletonPtr());
    EXPECT_EQ(fire->m_curAnim, CFireActor::ANIM_WAKE);
    EXPECT_TRUE(fire->m_visible);
    EXPECT_FALSE(burnedBy(hero, *fire)) << "waking does not burn";
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/FART4"});

    ASSERT_GT(runUntil(*fire, [&] { return fire->GetCurrentState() == CFireStateRoll::GetSingletonPtr(); }), 0);
    EXPECT_FALSE(fire->m_visible);
    EXPECT_TRUE(fire->IsFace2Right());
    // 50 px at 800 px/s: a flame each 62 ms passed, every fourth frame.
    std::vector<float> lit = lightFor(*fire, 16);
    // Four flames in 16 frames: 50 / 800 s is 62.5 ms, which three frames (60 ms) do not reach and
    // four (80 ms) do. The last one lights exactly on the ground's end at 700.
    EXPECT_EQ(lit, (std::vector<float>{550, 600, 650, 700}));
    for (unsigned i = 0; i < fire->m_fires.size(); ++i)
        if (fire->m_fires[i]->m_bActive) {
            EXPECT_EQ(fire->m_fires[i]->m_curAnim, CFireActor::ANIM_ROLL_FLAME);
        }
    // At the end of the line it lights nothing more and stays.
    lit = lightFor(*fire, 40);
    // The next step would be 750, off the ground. Unlike the line fire, the rolling one does not
    // go back to its spawn point.
    EXPECT_TRUE(lit.empty());
    EXPECT_FLOAT_EQ(fire->m_pos.X, 700.0f);
    EXPECT_EQ(Played.size(), 1u) << "the child fires are silent";
}

// The time between flames is the offset over the speed, which has no value at speed 0. The fire
// must still get through its wake into the roll state and then run 50 frames, 1000 ms, without
// lighting anything.
TEST_F(FireLine, ARollingFireWithoutSpeedLightsNothing)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_ROLL, 500, 300, 0, 50, 0);
    fire->Activate();
    ASSERT_GT(runUntil(*fire, [&] { return fire->GetCurrentState() == CFireStateRoll::GetSingletonPtr(); }), 0);
    EXPECT_TRUE(lightFor(*fire, 50).empty());
}

TEST_F(FireLine, LineAndRollingFiresLeavePlayOnlyWellOutOfViewOrWhenRemoved)
{
    // Each fire's box is x 190..210 at y 280..304; the camera is at y 300.
    CFireActor* right = makeFire(CFireActor::FIRE_LINE, 200, 300, 300, 50, 100);
    CFireActor* left = makeFire(CFireActor::FIRE_LINE, 200, 300, -300, 50, -100);
    CFireActor* roll = makeFire(CFireActor::FIRE_ROLL, 200, 300, 0, 50, 800);
    for (CFireActor* fire : {right, left, roll})
        fire->Activate();
    const float halfW = static_cast<float>(Level->GetCameraWidth() / 2);
    const float rollMargin = static_cast<float>(100 + CAMERA_WIDTH / 2);
    // Each pair of rows lies on both sides of one limit, and a gap equal to the margin already
    // counts as out. For the first line fire the margin is 100 plus its range of 300: at cx = 190
    // - halfW - 400 the view's right edge is 400 px left of the box, so it leaves, and one pixel
    // nearer it stays.
    const struct
    {
        const char* what;
        CFireActor* fire;
        float cx;
        bool out;
    } cases[] = {
        {"a line's range widens the margin on its side", right, 190 - halfW - 400 + 1, false},
        {"and only so far", right, 190 - halfW - 400, true},
        {"a line running left widens the other side", left, 210 + halfW + 400 - 1, false},
        {"likewise", left, 210 + halfW + 400, true},
        {"the other side keeps the plain margin", left, 190 - halfW - 100 + 1, false},
        {"beyond it", left, 190 - halfW - 100, true},
        {"a rolling fire keeps half a view more", roll, 210 + halfW + rollMargin - 1, false},
        {"and no more", roll, 210 + halfW + rollMargin, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fire->CheckInActivate(c.cx, 300.0f), c.out) << c.what;
    for (CFireActor* fire : {right, roll}) {
        // The camera is centred on the fire here, so only the removed flag can make it leave.
        fire->m_bRemoved = true;
        EXPECT_TRUE(fire->CheckInActivate(200.0f, 300.0f));
    }
}

} // namespace
