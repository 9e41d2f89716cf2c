/*
 * Tests a honeycomb that hatches swarms for nearby heroes, winces when hit, and falls and bursts
 * when killed. It builds its swarms once, dead, at load; a hatch wakes a dead one at the comb's
 * position, so a swarm that dies can be hatched again. One timer governs this: it runs on each
 * frame in play, must exceed the interval, and goes back to 0 when a hatch succeeds. Once dead,
 * the comb waits for a landing on ordinary ground, which the tests supply by hand as contacts. The
 * swarms do not belong to the comb, so the fixture deletes them.
 */
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/honeycomb/CHoneycombStateDead.h"
#include "ai/thorn/honeycomb/CHoneycombStateHatch.h"
#include "ai/thorn/honeycomb/CHoneycombStateHurt.h"
#include "ai/thorn/honeycomb/CHoneycombStateIdle.h"
#include "ai/thorn/honeycomb/CHoneycombStateInit.h"
#include "ai/thorn/swarm/SwarmHatcher.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/thorn/swarm/SwarmTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

// It hatches every 500 ms for a hero within 200 px, owns two swarms, winces
// 300 ms after a hit and falls at 400 px/s; 50 HP.
const char* const HONEYCOMB_SCRIPT = R"(
function actor_maxhp() return { SWARM = 3, EXUDANT = 1, VULNUS = 10, HONEYCOMB = 50 } end
function honeycomb_params() return {
    HONEYCOMB_INTERVAL = 500, HONEYCOMB_ATTACK_RANGE = 200, HONEYCOMB_MAX_SWARM = 2,
    HONEYCOMB_HURT_TIME = 300, HONEYCOMB_DROP_SPEED = 400 } end
)";

// Holds the combs of a test. Each must still have its child list at TearDown, or the list must
// have been emptied with its swarms deleted by the test.
class Honeycomb : public test::SwarmTest
{
protected:
    // The base comes first, as it provides the folder, the bank and the Lua state that are
    // replaced or used here.
    void SetUp() override
    {
        SwarmTest::SetUp();
        // A bank of its own sounds brings a Lua state of its own: the swarms'
        // script is read again.
        Sound.reset();
        // Sound was emptied before this, because the new bank would otherwise be built while the
        // old one was still alive.
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/FART4"}));
        lua_tinker::dostring(L, test::SWARM_SCRIPT);
        // Comes after the swarms' script, so this actor_maxhp, which has the HONEYCOMB entry, is
        // the one that stays defined.
        lua_tinker::dostring(L, HONEYCOMB_SCRIPT);
    }

    void TearDown() override
    {
        // The level deletes the swarms of a honeycomb; here the test does.
        for (auto& comb : Combs)
            for (CActor* swarm : comb->m_childActors)
                delete swarm;
        // Only now, since the swarms are reached through their combs. A comb released earlier has
        // an empty list, so its swarms are not deleted twice.
        Combs.clear();
        SwarmTest::TearDown();
    }

    // Loaded from a record at (X, Y) as the level loads it, its tuning read
    // afresh from `script` (run after the common one) when given.
    CHoneycomb* makeComb(bool faceRight = false, const char* script = nullptr)
    {
        // Runs over the common script for this one load. The common one is put back at the end, so
        // that the next comb has the usual tuning.
        if (script)
            lua_tinker::dostring(L, script);
        std::vector<short> fields = record(CHoneycomb::CLASS_ID, X, Y);
        // The lowest bit of the flags turns the comb to the right; its swarms take over the facing
        // and the depth of 6 set next.
        fields[CHoneycomb::RECORD_FLAGS] = faceRight ? 1 : 0;
        fields[CActor::RECORD_POSZ] = 6;
        // Without this the load could keep the tuning read for an earlier comb, and a `script`
        // would have no effect.
        g_bForceRefreshLua = true;
        CHoneycomb* comb = new CHoneycomb();
        Combs.emplace_back(comb);
        EXPECT_TRUE(comb->Init(fields.data()));
        EXPECT_TRUE(comb->LoadRes());
        g_bForceRefreshLua = false;
        if (script)
            lua_tinker::dostring(L, HONEYCOMB_SCRIPT);
        return comb;
    }

    // In play and idle.
    CHoneycomb* idleComb(bool faceRight = false)
    {
        // The first frame brings it into play and already through Init to Idle; the second runs it
        // there once.
        CHoneycomb* comb = makeComb(faceRight);
        levelFrame(*comb);
        levelFrame(*comb);
        EXPECT_EQ(comb->GetCurrentState(), CHoneycombStateIdle::GetSingletonPtr());
        return comb;
    }

    // The cast is unchecked: it relies on the children all being swarms, as the loading test
    // confirms by their type, and on `i` being below the count.
    static CSwarm* swarm(CHoneycomb& comb, int i) { return static_cast<CSwarm*>(comb.m_childActors[i]); }

    // Owns the combs but not their swarms.
    std::vector<std::unique_ptr<CHoneycomb>> Combs;
};

// Follows a comb from load to release, with the facing and depth it hands on.
TEST_F(Honeycomb, ItLoadsItsDeadSwarmsOnceAtItsSpawnPointFacingAsItsFlagsSay)
{
    CHoneycomb* comb = makeComb(true);
    EXPECT_EQ(comb->GetType(), TQ_MESSAGE_TAG_HONEYCOMB);
    EXPECT_EQ(comb->m_classId, 64);
    EXPECT_TRUE(comb->HasCollision());
    EXPECT_EQ(comb->GetMaxHP(), 50);
    EXPECT_TRUE(comb->m_spawnFaceRight);
    ASSERT_EQ(comb->m_childActors.size(), 2u);
    for (CActor* child : comb->m_childActors) {
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetType(), TQ_MESSAGE_TAG_SWARM);
        // Dead means free to hatch, so a new comb starts with all its swarms at hand.
        EXPECT_TRUE(child->IsDead());
        EXPECT_EQ(child->m_spawnPos, vector2df(static_cast<float>(X), static_cast<float>(Y)));
        EXPECT_TRUE(child->m_spawnFaceRight);
        EXPECT_FLOAT_EQ(child->m_posZ, 6.0f);
    }
    CActor* first = comb->m_childActors[0];
    EXPECT_TRUE(comb->LoadRes());
    // The same pointer after a second load shows that the swarms were not replaced, which would
    // leave the first ones without anyone to delete them.
    EXPECT_EQ(comb->m_childActors[0], first) << "built once";

    levelFrame(*comb);
    EXPECT_EQ(comb->m_drawFlags, 1) << "mirrored when facing right";
    EXPECT_EQ(comb->GetCurrentState(), CHoneycombStateIdle::GetSingletonPtr()) << "Init passes on at once";

    EXPECT_EQ(CHoneycomb::CastPointer(comb), comb);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CHoneycomb::CastPointer(&dog), "false");

    // Released, it forgets its swarms; the level deletes them.
    std::vector<CActor*> swarms = comb->m_childActors;
    comb->Release();
    EXPECT_TRUE(comb->m_childActors.empty());
    for (CActor* s : swarms)
        delete s;
}

// A count below none or past what a level can update is the script's error:
// without a sink to take it, the binding stops the program naming it.
TEST_F(Honeycomb, ItsSwarmCountComesFromItsTableAndOneOutOfRangeStopsNamingIt)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // death statement, where the default style would just fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One value on each side of the range. The message must quote 16.5 as the script gave it, not
    // a whole number cut from it.
    for (const char* count : {"-3", "16.5"}) {
        const std::string script = std::string("function honeycomb_params() return { HONEYCOMB_INTERVAL = 500,"
                                               " HONEYCOMB_ATTACK_RANGE = 200, HONEYCOMB_MAX_SWARM = ") +
                                   count + " } end";
        // EXPECT_DEATH reads standard error alone; the dup2 in the statement sends standard output
        // there too, so the message is found on whichever of them it is printed.
        EXPECT_DEATH(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                makeComb(false, script.c_str());
            },
            std::string("`honeycomb_params' gave HONEYCOMB_MAX_SWARM ") + count + ", not a number from 0 to " +
                std::to_string(SwarmHatcher::MOST_SWARMS));
    }
    // A fraction within the range is accepted and cut, not rounded: 2.7 gives 2 swarms.
    const struct
    {
        float count;
        size_t swarms;
    } cases[] = {{3.0f, 3}, {2.7f, 2}, {0.0f, 0}};
    hero(X + 10.0f, static_cast<float>(Y));
    for (const auto& c : cases) {
        const std::string script = "function honeycomb_params() return { HONEYCOMB_INTERVAL = 500,"
                                   " HONEYCOMB_ATTACK_RANGE = 200, HONEYCOMB_MAX_SWARM = " +
                                   std::to_string(c.count) + " } end";
        CHoneycomb* comb = makeComb(false, script.c_str());
        EXPECT_EQ(comb->m_childActors.size(), c.swarms) << c.count;
        // Far past the interval and with a hero 10 px away, so that having a swarm at all is what
        // decides.
        comb->m_hatchTime = 100000;
        EXPECT_EQ(comb->CanHatch(), c.swarms > 0) << c.count;
    }
}

// The range is measured in a straight line and includes its end: 120 across and 160 up are exactly
// 200 px, the root of 14400 + 25600.
TEST_F(Honeycomb, AHeroExactlyItsRangeAwayLetsItHatchOnePixelFartherNot)
{
    const struct
    {
        float dx;
        float dy;
        bool hatches;
    } cases[] = {
        {200.0f, 0.0f, true}, {120.0f, -160.0f, true}, {201.0f, 0.0f, false}, {0.0f, 201.0f, false},
    };
    for (const auto& c : cases) {
        // All three lists are cleared, or a hero in range from an earlier case would let the comb
        // hatch at 201 px.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        hero(X + c.dx, Y + c.dy);
        CHoneycomb* comb = makeComb();
        // Just past the interval of 500, so the distance is what decides.
        comb->m_hatchTime = 501;
        // CanHatch is more than a question: when it answers true it has also set the timer back,
        // so asking twice gives a different answer.
        EXPECT_EQ(comb->CanHatch(), c.hatches) << c.dx << "," << c.dy;
        EXPECT_EQ(comb->m_hatchTime, c.hatches ? 0u : 501u) << "only a hatch restarts the timer";
    }
    // The timer must exceed the interval.
    CHoneycomb* comb = makeComb();
    comb->m_hatchTime = 500;
    EXPECT_FALSE(comb->CanHatch());
}

// Shows that the timer is not stopped by an absent hero or by a lack of free swarms, so a hatch
// comes at once when the obstacle is gone.
TEST_F(Honeycomb, ItHatchesOneFreeSwarmAHatchNoneWhileAllLiveAndAtOnceWhenOneDies)
{
    CHoneycomb* comb = idleComb();
    // Out of range the timer runs on; the hero's arrival hatches on that frame.
    for (int i = 0; i < 30; ++i)
        levelFrame(*comb);
    EXPECT_GT(comb->m_hatchTime, 500u);
    EXPECT_EQ(SwarmHatcher::CountLiving(comb->m_childActors), 0);
    hero(X + 100.0f, static_cast<float>(Y));
    levelFrame(*comb);
    EXPECT_EQ(comb->GetCurrentState(), CHoneycombStateHatch::GetSingletonPtr());
    EXPECT_EQ(SwarmHatcher::CountLiving(comb->m_childActors), 1);
    EXPECT_FALSE(swarm(*comb, 0)->IsDead()) << "the first free one";
    EXPECT_EQ(swarm(*comb, 0)->m_pos, vuz::core::vector3df(X, Y, 0.0f));
    levelFrame(*comb);
    EXPECT_EQ(comb->GetCurrentState(), CHoneycombStateIdle::GetSingletonPtr()) << "a hatch lasts one frame";

    // The next one an interval later, then none while both live.
    int frames = 0;
    // The limit of 100 frames ends the loop if no second swarm appears.
    while (SwarmHatcher::CountLiving(comb->m_childActors) < 2 && frames < 100) {
        levelFrame(*comb);
        ++frames;
    }
    // 500 ms in frames of 20 ms are 25, with one frame of leeway for where the count begins.
    EXPECT_NEAR(frames, 500 / FRAME_MS, 1);
    // Another 2 s with both swarms alive: no hatch takes place, so the timer is not set back.
    for (int i = 0; i < 100; ++i)
        levelFrame(*comb);
    EXPECT_EQ(SwarmHatcher::CountLiving(comb->m_childActors), 2);
    EXPECT_GT(comb->m_hatchTime, 500u);

    // A swarm dies: the next frame's test hatches it again.
    swarm(*comb, 1)->m_bRemoved = true;
    levelFrame(*comb);
    EXPECT_EQ(SwarmHatcher::CountLiving(comb->m_childActors), 2);
    EXPECT_EQ(comb->m_hatchTime, 0u) << "the frame's time counted before the hatch reset it";
}

// The shooter stands 1000 px away, beyond the range of 200, so no hatch disturbs the states.
TEST_F(Honeycomb, AHitCostsHitPointsWithASoundThenItWincesWithoutTakingMore)
{
    MechanismHero& shooter = hero(X + 1000.0f, static_cast<float>(Y));
    CHoneycomb* comb = idleComb();
    Played.clear();
    comb->AddAttacker(&shooter, 20, WORM_ATTACK_SHOOT);
    levelFrame(*comb);
    EXPECT_EQ(comb->GetCurrentState(), CHoneycombStateHurt::GetSingletonPtr());
    EXPECT_EQ(comb->GetHP(), 30);
    EXPECT_EQ(comb->m_curAnim, CHoneycomb::ANIM_HURT);
    EXPECT_EQ(played("SFX/FART4"), 1);
    int frames = 0;
    while (comb->GetCurrentState() == CHoneycombStateHurt::GetSingletonPtr() && frames < 100) {
        // A new hit in each frame of the wince: 15 times 20 would be 300, far more than the 30 HP
        // left, if they were taken.
        comb->AddAttacker(&shooter, 20, WORM_ATTACK_WHIP);
        levelFrame(*comb);
        ++frames;
    }
    // 300 ms at 20 ms a frame are 15 frames.
    EXPECT_EQ(frames, 300 / static_cast<int>(FRAME_MS));
    EXPECT_EQ(comb->GetHP(), 30) << "hits in its wince are lost";
    EXPECT_EQ(comb->GetCurrentState(), CHoneycombStateIdle::GetSingletonPtr());
    EXPECT_EQ(played("SFX/FART4"), 1);

    // Deactivated wounded, it comes back whole.
    comb->InActivate();
    levelFrame(*comb);
    comb->Activate();
    EXPECT_EQ(comb->GetHP(), 50);
}

// Gives the falling comb first a contact that must not stop it and then one that must, and checks
// the sparks of its burst.
TEST_F(Honeycomb, DeadItFallsAndBurstsOnlyOnOrdinaryGround)
{
    test::GroundContacts contacts;
    // A shape of level geometry that is not ordinary ground (solid).
    test::TaggedActor solid(TQ_MESSAGE_TAG_NONE);
    solid.InitActorColBox();
    // Set before CreatePhysics, as the shape takes its category from the definition when it is
    // created.
    solid.m_shapeDef->filter.categoryBits = PHY_BOX_TYPE_SOLID;
    solid.CreatePhysics(&contacts.World);
    solid.m_shapeProperties.m_owner = nullptr;

    MechanismHero& shooter = hero(X + 1000.0f, static_cast<float>(Y));
    CHoneycomb* comb = idleComb();
    // The swarms already out fly on after its death.
    SwarmHatcher::HatchFree(comb->m_childActors, vector2df(X, Y), 1);
    comb->AddAttacker(&shooter, 60, WORM_ATTACK_PLASMA);
    levelFrame(*comb);
    ASSERT_EQ(comb->GetCurrentState(), CHoneycombStateDead::GetSingletonPtr());
    EXPECT_EQ(comb->GetV(), vector2df(0.0f, 400.0f));
    EXPECT_EQ(comb->m_curAnim, CHoneycomb::ANIM_IDLE);
    const float y0 = comb->m_pos.Y;
    levelFrame(*comb);
    EXPECT_FLOAT_EQ(comb->m_pos.Y, y0 + 8.0f) << "400 px/s for 20 ms";

    b2ContactPoint point;
    point.shape1 = comb->m_shape;
    point.shape2 = solid.m_shape;
    // The same upward normal and overlap of 2 px that the ground gives below, so the category of
    // the shape makes the difference.
    point.normal = b2Vec2(0.0f, -1.0f);
    point.separation = -2.0f;
    comb->CheckCollision(solid.m_shape, &point);
    EXPECT_FALSE(comb->m_bLanded) << "a solid box is no ordinary ground";
    levelFrame(*comb);
    EXPECT_TRUE(comb->m_visible);
    EXPECT_GT(comb->m_pos.Y, y0 + 8.0f);

    // The effect keeps earlier requests too, so the burst's own sparks are counted from here.
    const size_t sparksBefore = sparks();
    contacts.touch(*comb, -1.0f, -2.0f);
    EXPECT_TRUE(comb->m_bLanded);
    EXPECT_EQ(comb->GetV(), vector2df(0.0f, 0.0f));
    // Copied now, because the comb is back at its spawn point when the sparks are checked against
    // the place of landing.
    const vuz::core::vector3df landed = comb->m_pos;
    // Update alone, without the level's frame, so that the comb can be seen removed and hidden
    // before it is taken out and put back.
    comb->Update();
    EXPECT_TRUE(comb->m_bRemoved);
    EXPECT_FALSE(comb->m_visible);
    EXPECT_FALSE(comb->m_bLanded);
    levelFrame(*comb);
    EXPECT_FALSE(comb->m_bActive) << "the level takes it out";
    EXPECT_EQ(comb->m_pos, vuz::core::vector3df(X, Y, 0.0f)) << "back at its spawn point";
    const std::vector<CEffect::PlayRequest>& requests =
        Effects.GetEffect(CEffect::TQ_EFFECT_SHOOT)->GetRequests();
    ASSERT_EQ(requests.size() - sparksBefore, 3u);
    // The test's comb frame is 32 x 28 about its position.
    EXPECT_FLOAT_EQ(requests[sparksBefore].x, landed.X - 16.0f);
    EXPECT_FLOAT_EQ(requests[sparksBefore].y, landed.Y);
    EXPECT_FLOAT_EQ(requests[sparksBefore + 1].x, landed.X);
    EXPECT_FLOAT_EQ(requests[sparksBefore + 1].y, landed.Y - 14.0f);
    EXPECT_FLOAT_EQ(requests[sparksBefore + 2].x, landed.X + 16.0f);
    EXPECT_FALSE(comb->CheckActivate(X, Y)) << "never again";
    EXPECT_FALSE(swarm(*comb, 0)->IsDead());
    // The shape lives in contacts.World and has to go while that world still exists.
    solid.DestroyPhysics(&contacts.World);
}

// The landed flag set while it was alive outlasts its death, so it need not fall or touch the
// ground again.
TEST_F(Honeycomb, RestingOnGroundWhenItDiesItBurstsOnTheNextFrame)
{
    test::GroundContacts contacts;
    MechanismHero& shooter = hero(X + 1000.0f, static_cast<float>(Y));
    CHoneycomb* comb = idleComb();
    contacts.touch(*comb, -1.0f, -1.0f);
    ASSERT_TRUE(comb->m_bLanded);
    comb->AddAttacker(&shooter, 60, WORM_ATTACK_WHIP);
    // This frame takes the hit and enters the dead state; the flag is acted on in that state's
    // first update, one frame later.
    levelFrame(*comb);
    EXPECT_EQ(comb->GetCurrentState(), CHoneycombStateDead::GetSingletonPtr());
    EXPECT_FALSE(comb->m_bRemoved);
    levelFrame(*comb);
    EXPECT_TRUE(comb->m_bRemoved);
}

} // namespace
