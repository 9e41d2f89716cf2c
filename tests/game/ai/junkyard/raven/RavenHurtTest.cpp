/*
 * Hits ravens and follows them through hurt, death, feathers, the bounce on the ground and the
 * reset. Feather launches are random, so a test restarts the random sequence, lets the raven draw
 * from it, restarts it again and repeats the draws in the same order to know the expected values.
 * That works only while the raven and nextLaunch() draw equally often and in the same order. The
 * bounce tests add a physics world and hand the raven contacts built by hand.
 */
#include "ai/junkyard/raven/CRaven.h"

#include "ai/junkyard/raven/CRavenStateDead.h"
#include "ai/junkyard/raven/CRavenStateHurt.h"
#include "ai/junkyard/raven/CRavenStateNormal.h"
#include "ai/junkyard/raven/CRavenStatePeck.h"
#include "ai/junkyard/raven/CRavenStatePrepareSwoopDown.h"
#include "ai/junkyard/raven/CRavenStateSwoopDown.h"

#include "game/ai/junkyard/raven/RavenTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vuz::core::position2d;
using vuz::core::vector2d;
using vuz::core::vector2df;
using vuz::core::vector3df;

// What a feather launched by the next six draws looks like.
struct Launch
{
    // Unit vector of the drift, to be multiplied by speed and time.
    vector2d<float> dir;
    // Milliseconds until the feather picks a new drift.
    float redirect;
    // Pixels per millisecond.
    float speed;
    vuz::u32 angle;
    // Added to the angle at each move.
    vuz::u32 spin;
};

// Makes six draws per feather, in the order the raven makes them. A draw added, dropped or swapped
// here or in the launch shifts the expected values of the feathers after it.
Launch nextLaunch()
{
    Launch l;
    // The two draws are separate statements because C++ leaves the order of evaluating constructor
    // arguments open.
    const int r1 = Math::Rand() % 20;
    const int r2 = Math::Rand() % 20;
    // X runs from -10 to 9 and Y from -18 to 1, so feathers mostly start upwards. Draws of 13 and
    // 8 give (3, -10) before normalizing.
    l.dir = vector2d<float>(static_cast<float>(r1 - 10), static_cast<float>(r2 - 18)).normalize();
    l.redirect = static_cast<float>(Math::Rand() % 300);
    // A draw of 250 gives 650 / 1000 = 0.65 px per ms; the range is 0.4 to 0.599.
    l.speed = static_cast<float>(Math::Rand() % 200 + 400) / 1000.0f;
    l.angle = static_cast<vuz::u32>(Math::Rand() % 180);
    l.spin = static_cast<vuz::u32>(Math::Rand() % 30);
    return l;
}

// Compares with exact equality, which holds because both sides do the same arithmetic on the same
// draws. The time must still be 0: the update that launches a feather does not age it.
void expectLaunched(CRaven* raven, int i, const Launch& l, float x, float y)
{
    const vuz::u32 k = static_cast<vuz::u32>(i);
    EXPECT_EQ(raven->m_featherOrigin[k], position2d<float>(x, y)) << i;
    EXPECT_EQ(raven->m_featherDir[k], l.dir) << i;
    EXPECT_EQ(raven->m_featherRedirectTime[k], l.redirect) << i;
    EXPECT_EQ(raven->m_featherTime[k], 0u) << i;
    EXPECT_EQ(raven->m_featherSpeed[k], l.speed) << i;
    EXPECT_EQ(raven->m_featherAngle[k], l.angle) << i;
    EXPECT_EQ(raven->m_featherSpin[k], l.spin) << i;
}

// The hero stands far to the right: nothing but the hit changes the raven's state.
class RavenHurt : public test::RavenTest
{
protected:
    void SetUp() override
    {
        RavenTest::SetUp();
        // At 300 px the hero is beyond the 50 px in which a swoop can start, and a box hero is
        // never pecked.
        boxHero(1300.0f, 1000.0f);
    }

    // A raven at (1000, 1000) hit for `damage` in its chase; the random
    // sequence starts anew just before.
    CRaven* hitRaven(int damage, short killScore = -1)
    {
        CRaven* raven = flyingRaven(1000.0f, 1000.0f, 1, killScore);
        // Puts the raven back on round numbers, because the origins of the feathers are compared
        // with them.
        raven->SetPosition(1000.0f, 1000.0f, 0.0f);
        raven->AddAttacker(&Stand, damage, 1);
        // Must come right before the update, so that the first draw of the sequence is the first
        // feather's.
        Math::ResetRandom();
        raven->Update();
        return raven;
    }

    void TearDown() override
    {
        // The next test then starts from the same sequence, however many draws this one made.
        Math::ResetRandom();
        RavenTest::TearDown();
    }
};

TEST_F(RavenHurt, EveryStateThatTakesHitsIsHurtOrKilledByThemWithTheRavensCry)
{
    typedef CState* (*HitTest)(CStateMachine*);
    // The tests are called directly, without an update, so the raven keeps its attacker and can be
    // hit twice by it.
    const HitTest tests[] = {CRavenStateNormal::ChangeFun_HurtOrDead, CRavenStatePrepareSwoopDown::ChangeFun_HurtOrDead,
                             CRavenStateSwoopDown::ChangeFun_HurtOrDead, CRavenStatePeck::ChangeFun_HurtOrDead};
    for (HitTest test : tests) {
        CRaven* raven = makeRaven(1000.0f, 1000.0f);
        EXPECT_EQ(test(raven), nullptr) << "no hit";
        EXPECT_TRUE(test::soundNames(*raven).empty());
        // 45 hit points less 44 leave 1, which is hurt. The same 44 again would go below zero; the
        // raven dies and its hit points stop at 0.
        raven->AddAttacker(&Stand, 44, 1);
        EXPECT_EQ(test(raven), CRavenStateHurt::GetSingletonPtr());
        EXPECT_EQ(raven->GetHP(), 1);
        EXPECT_EQ(test::soundNames(*raven), std::vector<std::string>{"SFX/BUZZARD2"});
        EXPECT_TRUE(raven->HasAttacker()) << "left for the state's exit and the update to clear";
        EXPECT_EQ(test(raven), CRavenStateDead::GetSingletonPtr()) << "the same hit again";
        EXPECT_EQ(raven->GetHP(), 0);
        EXPECT_EQ(test::soundNames(*raven).size(), 2u);
    }
}

TEST_F(RavenHurt, AHurtShedsFeathersAndRecoilsFacingTheHeroTakingNoHitThen)
{
    CRaven* raven = hitRaven(10);
    ASSERT_EQ(raven->GetCurrentState(), CRavenStateHurt::GetSingletonPtr());
    EXPECT_EQ(raven->GetHP(), 35);
    EXPECT_EQ(raven->m_curAnim, 4);
    EXPECT_EQ(raven->m_v, vector2df(-100.0f, 0.0f)) << "away from the hero";
    EXPECT_TRUE(raven->IsFace2Right()) << "facing the hero";
    // The recoil already moves it in the frame of the hit, by 2 px, while the feathers start from
    // the place before that move.
    EXPECT_FLOAT_EQ(raven->m_pos.X, 1000.0f - 100.0f * FRAME_MS / 1000.0f);
    EXPECT_EQ(raven->m_featherCount, 5);
    // Five feathers at six draws each repeat the first 30 draws of the hit.
    Math::ResetRandom();
    for (int i = 0; i < 5; ++i)
        expectLaunched(raven, i, nextLaunch(), 1000.0f, 1000.0f);
    for (vuz::u32 i = 5; i < 20; ++i)
        EXPECT_EQ(raven->m_featherSpeed[i], 0.0f) << "only the hurt's feathers fly";

    raven->AddAttacker(&Stand, 10, 1);
    // The hitting update counted the first 20 ms, so 33 more make 680. The state's end is tested
    // before the frame's time is added, which is why 700 ms shows only one update later.
    frames(33);
    EXPECT_EQ(raven->GetHP(), 35) << "no hit while hurt";
    EXPECT_EQ(raven->GetCurrentState(), CRavenStateHurt::GetSingletonPtr()) << "680 ms";
    frames(1);
    EXPECT_EQ(raven->GetCurrentState(), CRavenStateHurt::GetSingletonPtr()) << "700 ms, seen at the next update";
    frames(1);
    EXPECT_EQ(raven->GetCurrentState(), CRavenStateNormal::GetSingletonPtr());
}

TEST_F(RavenHurt, ADeadRavenFallsInABurstOfFeathersScoredAndRemovedButNotDeactivated)
{
    // A hit of exactly the 45 hit points kills, and 7 is the score the raven was made with.
    CRaven* raven = hitRaven(45, 7);
    ASSERT_EQ(raven->GetCurrentState(), CRavenStateDead::GetSingletonPtr());
    EXPECT_EQ(raven->GetHP(), 0);
    ASSERT_EQ(Level->Scores.size(), 1u);
    EXPECT_EQ(Level->Scores[0].value, 7);
    EXPECT_TRUE(raven->m_bDead);
    EXPECT_TRUE(raven->m_bRemoved);
    EXPECT_EQ(raven->m_curAnim, 11);
    EXPECT_EQ(raven->m_featherCount, 20);

    // Feathers 5 .. 19 burst from the raven, then one draw for its fall.
    Math::ResetRandom();
    // The first five slots belong to a hurt and draw nothing here, so 15 feathers take 90 draws
    // and the fall takes the next one.
    for (int i = 5; i < 20; ++i)
        expectLaunched(raven, i, nextLaunch(), 1000.0f, 1000.0f);
    const int r = Math::Rand();
    // The sideways speed lies between -50 and 49; the fall always starts at 800.
    EXPECT_EQ(raven->m_v, vector2df(static_cast<float>(r % 100 - 50), 800.0f));
    EXPECT_EQ(raven->m_a, vector2df(0.0f, 0.0f));
    // Killed by its first hit: the hurt's feathers were never launched and
    // burst from the raven too, not from the world's origin.
    for (vuz::u32 i = 0; i < 5; ++i) {
        EXPECT_EQ(raven->m_featherOrigin[i], position2d<float>(1000.0f, 1000.0f)) << i;
        EXPECT_EQ(raven->m_featherSpeed[i], 0.0f) << i;
    }

    const float y = raven->m_pos.Y;
    frames(1);
    EXPECT_FLOAT_EQ(raven->m_pos.Y, y + 800.0f * FRAME_MS / 1000.0f) << "it falls on";
    EXPECT_FALSE(raven->CheckInActivate(1000.0f, 1000.0f)) << "removed, but near the camera";
    // The camera is 5417 px above the height at which the raven was hit, past the limit of 5400,
    // and the fall only adds to that.
    EXPECT_TRUE(raven->CheckInActivate(1000.0f, 1000.0f - 5400.0f - 17.0f));
}

TEST_F(RavenHurt, ARavenHurtBeforeItDiesKeepsItsHurtFeathersWhereTheyFly)
{
    CRaven* raven = hitRaven(10);
    // One frame of the hit and 36 more outlast the 700 ms of the hurt; before that the raven would
    // take no second hit.
    frames(36);
    ASSERT_EQ(raven->GetCurrentState(), CRavenStateNormal::GetSingletonPtr());
    // No feather changes its drift in the frame of the kill.
    std::vector<position2d<float>> before;
    for (vuz::u32 i = 0; i < 5; ++i) {
        // A feather that changes drift gets a new origin, which would look like a relaunch. A
        // redirect time this long rules that out.
        raven->m_featherRedirectTime[i] = 1e9f;
        before.push_back(raven->m_featherOrigin[i]);
    }
    // Far from the old feathers, so one wrongly launched again from the raven would show at once.
    raven->SetPosition(2000.0f, 500.0f, 0.0f);
    raven->AddAttacker(&Stand, 100, 1);
    raven->Update();
    ASSERT_EQ(raven->GetCurrentState(), CRavenStateDead::GetSingletonPtr());
    for (vuz::u32 i = 0; i < 5; ++i)
        EXPECT_EQ(raven->m_featherOrigin[i], before[i]) << i;
    EXPECT_EQ(raven->m_featherOrigin[5], position2d<float>(2000.0f, 500.0f));
}

TEST_F(RavenHurt, FeatherCountsFromTheScriptNeverReachPastTheFeathers)
{
    const struct
    {
        // Negative counts become 0 and the hurt's count is cut to the slots: 20 and 30 give 20
        // feathers, 6 and -1 give none when hurt and 6 when dead.
        int num, hurtNum;
        int slots, afterHurt, afterDeath;
    } cases[] = {{20, 30, 20, 20, 20}, {3, 3, 3, 3, 3}, {0, 5, 0, 0, 0}, {-4, -2, 0, 0, 0}, {6, -1, 6, 0, 6}};
    for (const auto& c : cases) {
        // Must run before the raven is built, because its feather slots are made then.
        lua("RAVEN.FEATHER_NUM = " + std::to_string(c.num) + "; RAVEN.FEATHER_HURT_NUM = " + std::to_string(c.hurtNum));
        CRaven* raven = hitRaven(10);
        const std::string what = std::to_string(c.num) + " " + std::to_string(c.hurtNum);
        ASSERT_EQ(raven->GetCurrentState(), CRavenStateHurt::GetSingletonPtr()) << what;
        EXPECT_EQ(raven->FeatherSlots(), c.slots) << what;
        EXPECT_EQ(raven->m_featherCount, c.afterHurt) << what;
        // Lets the hurt end, so that the killing hit is taken.
        frames(36);
        raven->AddAttacker(&Stand, 100, 1);
        frames(1);
        ASSERT_EQ(raven->GetCurrentState(), CRavenStateDead::GetSingletonPtr()) << what;
        EXPECT_EQ(raven->m_featherCount, c.afterDeath) << what;
        Ravens.clear();
    }
}

// Calls MoveFeathers() directly with one feather and round numbers. A feather's place is worked
// out from its origin and the time since launch, not from its last place; gravity adds 0.0001 px
// times the time squared.
TEST_F(RavenHurt, FeathersDriftAndFallThenChangeDriftFromWhereTheyAre)
{
    CRaven* raven = makeRaven(0.0f, 0.0f);
    raven->m_featherCount = 1;
    raven->m_featherOrigin[0] = position2d<float>(100.0f, 200.0f);
    raven->m_featherDir[0] = vector2d<float>(0.6f, 0.8f);
    raven->m_featherSpeed[0] = 0.5f;
    raven->m_featherRedirectTime[0] = 150.0f;
    // Adding the spin of 10 gives 4294967300, which wraps at 2 to the power of 32 to 4.
    raven->m_featherAngle[0] = 4294967290u;
    raven->m_featherSpin[0] = 10;

    raven->MoveFeathers(100);
    EXPECT_EQ(raven->m_featherAngle[0], 4u) << "the angle wraps";
    EXPECT_EQ(raven->m_featherTime[0], 100u);
    // After 100 ms, short of the 150 for a redirect, the feather is at 100 + 30 = 130 and 200 + 40
    // + 1 = 241.
    EXPECT_FLOAT_EQ(raven->m_feathers[0].m_pos.X, 100.0f + 0.5f * 0.6f * 100.0f);
    EXPECT_FLOAT_EQ(raven->m_feathers[0].m_pos.Y, 200.0f + 100.0f * 0.5f * 0.8f + 100.0f * 100.0f * 0.0001f);
    EXPECT_FLOAT_EQ(raven->m_feathers[0].m_animTime, 100.0f);

    Math::ResetRandom();
    raven->MoveFeathers(100);
    // At 200 ms the redirect time has passed. The place reached, (160, 284), becomes the new
    // origin and the time restarts at 0, so the path has no jump.
    EXPECT_FLOAT_EQ(raven->m_featherOrigin[0].X, 100.0f + 0.6f * 0.5f * 200.0f);
    EXPECT_FLOAT_EQ(raven->m_featherOrigin[0].Y, 200.0f + 0.8f * 0.5f * 200.0f + 200.0f * 200.0f * 0.0001f);
    EXPECT_EQ(raven->m_featherTime[0], 0u);
    Math::ResetRandom();
    // A redirect makes three draws, for direction, speed and next redirect time. Y is fixed at 10,
    // so a redirected feather always heads down.
    const int r1 = Math::Rand() % 20;
    const int r2 = Math::Rand() % 100;
    const int r3 = Math::Rand() % 1000;
    EXPECT_EQ(raven->m_featherDir[0], vector2d<float>(static_cast<float>(r1 - 10), 10.0f).normalize());
    EXPECT_FLOAT_EQ(raven->m_featherSpeed[0], static_cast<float>(r2 + 150) / 1000.0f);
    EXPECT_FLOAT_EQ(raven->m_featherRedirectTime[0], static_cast<float>(r3 + 100));
    EXPECT_FLOAT_EQ(raven->m_feathers[0].m_pos.X, raven->m_featherOrigin[0].X) << "a new drift starts there";

    // Feathers beyond the count stay where they are; drawing turns each one
    // about itself.
    EXPECT_EQ(raven->m_feathers[1].m_pos, vector3df(0.0f, 0.0f, 0.0f));
    raven->m_featherAngle[0] = 90;
    raven->DrawFeathers();
    const RenderFX* fx = raven->m_feathers[0].GetRenderFX();
    // The rotation is a quaternion, which holds half the angle: 90 degrees become 45, a quarter of
    // pi.
    EXPECT_FLOAT_EQ(fx->m_rotation.Z, std::sin(0.25f * 3.14159265f));
    EXPECT_FLOAT_EQ(fx->m_rotation.W, std::cos(0.25f * 3.14159265f));
    EXPECT_EQ(fx->m_pivotX, raven->m_feathers[0].m_pos.X);
    EXPECT_EQ(fx->m_pivotY, raven->m_feathers[0].m_pos.Y);
}

// A world with a ground shape and the hero's body.
class RavenBounce : public RavenHurt
{
protected:
    // The world has no gravity, so the speeds the tests see come from the raven's own code. Ground
    // and hero both need a shape in it, as the tests touch the raven with each.
    void SetUp() override
    {
        RavenHurt::SetUp();
        World.reset(new b2World(b2AABB(), b2Vec2(0.0f, 0.0f), false));
        Ground.InitActorColBox();
        Ground.CreatePhysics(World.get());
        // A shape without an owning actor stands for the ground.
        Ground.m_shapeProperties.m_owner = nullptr;
        Stand.InitActorColBox();
        Stand.CreatePhysics(World.get());
    }

    void TearDown() override
    {
        // Bodies go before their world, because a b2World frees its bodies' memory when it is
        // destroyed.
        Ground.DestroyPhysics(World.get());
        Stand.DestroyPhysics(World.get());
        World.reset();
        RavenHurt::TearDown();
    }

    // Hands the raven one contact, as the physics would report it. In Box2D a negative separation
    // is the depth of the overlap, and 0 means the shapes only just meet.
    void touch(CRaven* raven, b2Shape* shape, float separation)
    {
        b2ContactPoint point;
        point.shape1 = raven->m_shape;
        point.shape2 = shape;
        point.normal = b2Vec2(0.0f, -1.0f);
        point.separation = separation;
        raven->CheckCollision(shape, &point);
    }

    std::unique_ptr<b2World> World;
    test::TaggedActor Ground;
};

TEST_F(RavenBounce, ADeadRavenBouncesOnceOnGroundThenFallsThroughIt)
{
    CRaven* alive = flyingRaven(1000.0f, 1000.0f);
    alive->SetV(0.0f, 300.0f);
    touch(alive, Ground.m_shape, -4.0f);
    EXPECT_EQ(alive->m_v, vector2df(0.0f, 300.0f)) << "a living raven flies through the ground";

    CRaven* raven = hitRaven(45);
    ASSERT_TRUE(raven->m_bDead);
    // A sideways speed of 12 makes it visible that the bounce also stops the drift.
    raven->SetV(12.0f, 800.0f);
    const float y = raven->m_pos.Y;
    touch(raven, Stand.m_shape, -4.0f);
    touch(raven, Ground.m_shape, 0.0f);
    EXPECT_EQ(raven->m_v, vector2df(12.0f, 800.0f)) << "only the ground counts, and only a touching contact";

    touch(raven, Ground.m_shape, -4.0f);
    EXPECT_EQ(raven->m_v, vector2df(0.0f, -400.0f));
    // From here on the raven is pulled down; before the bounce it fell at a steady speed.
    EXPECT_EQ(raven->m_a, vector2df(0.0f, 2000.0f));
    EXPECT_FLOAT_EQ(raven->m_pos.Y, y + 4.0f);
    EXPECT_FALSE(raven->m_bCanBounce);

    raven->SetV(0.0f, 500.0f);
    touch(raven, Ground.m_shape, -4.0f);
    EXPECT_EQ(raven->m_v, vector2df(0.0f, 500.0f)) << "no second bounce";
}

TEST_F(RavenBounce, AResetRavenIsTheOneItsRecordMade)
{
    const struct
    {
        short field;
        bool canPeck;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        CRaven* raven = flyingRaven(1000.0f, 1000.0f, c.field);
        // Starts from the opposite value, so the check passes only if Reset() takes the permission
        // from the record again.
        raven->m_bCanPeck = !c.canPeck;
        raven->AddAttacker(&Stand, 45, 1);
        raven->Update();
        // The hit has killed the raven, and only a dead one bounces; this uses up its bounce, so
        // Reset() has one to give back.
        touch(raven, Ground.m_shape, -4.0f);
        ASSERT_TRUE(raven->m_bDead);
        ASSERT_FALSE(raven->m_bCanBounce);
        raven->InActivate();
        raven->Reset();
        EXPECT_EQ(raven->m_bCanPeck, c.canPeck) << c.field;
        EXPECT_FALSE(raven->m_bDead);
        EXPECT_TRUE(raven->m_bCanBounce);
        EXPECT_FALSE(raven->m_bRemoved);
        EXPECT_EQ(raven->m_featherCount, 0);
        EXPECT_EQ(raven->m_stateTime, 0.0f);
        EXPECT_EQ(raven->GetHP(), 45);
        EXPECT_TRUE(raven->CheckActivate(1000.0f, 1000.0f)) << "it may come back";
    }
}

} // namespace
