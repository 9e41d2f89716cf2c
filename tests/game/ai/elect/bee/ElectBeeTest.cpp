// The electric bee on a level of test heroes: waking, bobbing, the chase to
// its hover point, stings, the sparks its hits throw and its death.

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStateAttack.h"
#include "ai/elect/bee/CElectBeeStateChase.h"
#include "ai/elect/bee/CElectBeeStateDead.h"
#include "ai/elect/bee/CElectBeeStateFlyDown.h"
#include "ai/elect/bee/CElectBeeStateFlyUp.h"
#include "ai/elect/bee/CElectBeeStateHurt.h"
#include "ai/elect/bee/CElectBeeStateIdle.h"
#include "ai/elect/bee/CElectBeeStatePrepare.h"
#include "ai/elect/bee/CElectBeeStateWait.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/base/SafeDelete.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

const char* const BEE_SPRITE = "data/2d/lv_elect/elect_bee.bsprite";
// The bee's box, 40 x 40 about its position.
const vuz::core::rect<int> BEE_BOX(-20, -20, 20, 20);

// The built-in values, written out: the tests count on them.
const char* const BEE_SCRIPT = R"(
function actor_maxhp() return { SPIDER = 100, VENOM = 1, ELECT_BEE = 100 } end
function electbee_params() return {
    ELECTBEE_TARGET_OFFSET_X = 80, ELECTBEE_TARGET_OFFSET_Y = -150,
    ELECTBEE_CHASE_SPEED = 600, ELECTBEE_CHASE_ACC = 50,
    ELECTBEE_FLYUP_SPEED_X = 400, ELECTBEE_FLYUP_SPEED_Y = 400, ELECTBEE_FLYUP_DISTANCE = 300,
    ELECTBEE_READY_DISTANCE = 300, ELECTBEE_RANGE_X = 500, ELECTBEE_RANGE_Y = 1000,
    ELECTBEE_WAIT_TIME = 200, ELECTBEE_HURT_TIME = 200,
    ELECTBEE_ATTACK_SPEED = 800, ELECTBEE_ATTACK_ACC = 1000, ELECTBEE_READY_SPEED = 300, ELECTBEE_READY_ACC = 100 } end
)";

// Eight animations of frame 0: the flight and the sparks loop; the hurt and
// the death are two steps long.
inline contentgen::SpriteData beeSprite(int anims = 8)
{
    return test::framesSprite("bee.bmp", 1, BEE_BOX, std::vector<std::vector<int>>(static_cast<size_t>(anims), {0, 0}));
}

class ElectBee : public test::ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        Sound.reset();
        // The bank brings a script state of its own: the tables again.
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/SPLOCH"}));
        lua_tinker::dostring(L, test::ELECT_SCRIPT);
        lua_tinker::dostring(L, BEE_SCRIPT);
        writeClassSprite(BEE_SPRITE, beeSprite());
    }

    void TearDown() override
    {
        Bee.reset();
        SAFE_DELETE(CAttachActorManager::Instance());
        ElectTest::TearDown();
    }

    // A bee at the camera centre, in play after one level frame.
    CElectBee& bee()
    {
        Bee = make<CElectBee>(record(CElectBee::CLASS_ID, X, Y));
        EXPECT_TRUE(Bee);
        levelFrame(*Bee);
        return *Bee;
    }

    CState* state() const { return Bee->GetCurrentState(); }

    // Runs frames until the bee is in that state, at most `limit`; the
    // frames it took.
    int runUntil(CState* wanted, int limit = 500)
    {
        int frames = 0;
        while (state() != wanted && frames < limit) {
            levelFrame(*Bee);
            ++frames;
        }
        EXPECT_EQ(state(), wanted);
        return frames;
    }

    void hit(int damage, CActor* attacker = nullptr)
    {
        Bee->AddAttacker(attacker ? attacker : &Attacker, damage, 0);
    }

    // The sparks the bee shows.
    std::vector<int> shownSparks() const
    {
        std::vector<int> shown;
        for (int i = 0; i < CElectBee::SPARK_COUNT; ++i)
            if (Bee->m_pSparks[i]->m_visible)
                shown.push_back(i);
        return shown;
    }

    std::unique_ptr<CElectBee> Bee;
    test::TaggedActor Attacker;
};

TEST_F(ElectBee, ItIsBuiltWithItsTuningSixteenSparksAndWakesOnlyWithinItsRange)
{
    CElectBee& b = bee();
    EXPECT_EQ(b.GetType(), TQ_MESSAGE_TAG_ELECT_BEE);
    EXPECT_EQ(b.GetMaxHP(), 100);
    EXPECT_FLOAT_EQ(ELECTBEE_TARGET_OFFSET_Y, -150.0f);
    EXPECT_FLOAT_EQ(ELECTBEE_READY_ACC, 100.0f);
    for (CAttachActor* spark : b.m_pSparks) {
        ASSERT_NE(spark, nullptr);
        EXPECT_TRUE(spark->m_bInUse);
        EXPECT_EQ(spark->m_owner, &b);
        EXPECT_EQ(spark->m_pSprite, b.m_pSprite) << "the bee's own sheet";
        EXPECT_TRUE(spark->m_bActive);
        EXPECT_FALSE(spark->m_visible);
        EXPECT_FALSE(spark->m_playing);
        EXPECT_FALSE(spark->m_bCollide);
        EXPECT_EQ(spark->m_autoAimMask, 0);
        EXPECT_GE(spark->m_curAnim, CElectBee::ANIM_SPARK_FIRST);
        EXPECT_LE(spark->m_curAnim, CElectBee::ANIM_SPARK_LAST);
    }

    // Distances are cut to whole pixels before they are compared.
    const struct
    {
        float dx, dy;
        bool chases;
    } cases[] = {
        {501.0f, 0.0f, false}, {500.0f, 0.0f, true},   {-500.9f, 0.0f, true}, {-501.0f, 0.0f, false},
        {0.0f, 1000.9f, true}, {0.0f, 1001.0f, false}, {0.0f, -1001.0f, false},
    };
    MechanismHero& h = hero(0.0f, 0.0f);
    for (const auto& c : cases) {
        test::LevelHeroes::Move(h, X + c.dx, Y + c.dy);
        Bee->Activate();
        levelFrame(*Bee);
        EXPECT_EQ(state() == CElectBeeStateChase::GetSingletonPtr(), c.chases) << c.dx << ", " << c.dy;
        if (!c.chases) {
            EXPECT_EQ(state(), CElectBeeStateIdle::GetSingletonPtr()) << c.dx << ", " << c.dy;
        }
    }
}

TEST_F(ElectBee, IdleItBobs300MsDownAnd300MsUpAt180PxPerSecond)
{
    hero(X + 501.0f, Y);
    CElectBee& b = bee();
    ASSERT_EQ(state(), CElectBeeStateIdle::GetSingletonPtr());
    EXPECT_TRUE(b.IsFace2Right()) << "it faces the hero";
    const float top = b.m_pos.Y - 180.0f * 0.02f;
    // Marked as the first frame ran; 15 frames make 300 ms.
    for (int frame = 1; frame <= 60; ++frame) {
        levelFrame(b);
        const int phase = (frame / 15) % 2;
        EXPECT_FLOAT_EQ(b.GetV().Y, phase == 0 ? 180.0f : -180.0f) << frame;
        if (frame % 30 == 29) {
            EXPECT_NEAR(b.m_pos.Y, top, 0.01f) << "back where it began, " << frame;
        }
        if (frame % 30 == 14) {
            EXPECT_NEAR(b.m_pos.Y, top + 54.0f, 0.01f) << "54 px lower, " << frame;
        }
    }
    EXPECT_EQ(state(), CElectBeeStateIdle::GetSingletonPtr());
}

TEST_F(ElectBee, TheChaseFliesToTheHoverPointButNeverDownToIt)
{
    // The hero right of and below it: the hover point is 80 px left of him,
    // 150 px above him.
    MechanismHero& h = hero(X + 400.0f, Y + 400.0f);
    CElectBee& b = bee();
    ASSERT_EQ(state(), CElectBeeStateChase::GetSingletonPtr());
    EXPECT_TRUE(b.m_bApproach);
    EXPECT_EQ(b.m_pTarget, &h);
    // Entered at 600 px/s to the right, then steered: the point lies below,
    // so it goes across only, its speed growing by 50 px/s^2.
    EXPECT_FLOAT_EQ(b.GetV().X, 600.0f + 50.0f * 0.02f);
    EXPECT_FLOAT_EQ(b.GetV().Y, 0.0f);
    EXPECT_FLOAT_EQ(b.m_pos.Y, static_cast<float>(Y));
    EXPECT_TRUE(b.IsFace2Right());

    // With the hover point above it, it heads straight for it.
    test::LevelHeroes::Move(h, X + 400.0f, Y - 200.0f);
    b.SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    b.SetV(300.0f, 400.0f);
    b.SteerChase();
    const vector2df d(320.0f, -350.0f);
    const float n = std::sqrt(d.X * d.X + d.Y * d.Y);
    EXPECT_NEAR(b.GetV().X, 500.0f * d.X / n, 0.01f);
    EXPECT_NEAR(b.GetV().Y, 500.0f * d.Y / n, 0.01f);
    EXPECT_NEAR(b.GetA().X, 50.0f * d.X / n, 0.01f);
    EXPECT_NEAR(b.GetA().Y, 50.0f * d.Y / n, 0.01f);
    // Hero on its left: the point is on the hero's right, and it turns.
    test::LevelHeroes::Move(h, X - 400.0f, Y + 400.0f);
    b.SteerChase();
    EXPECT_FLOAT_EQ(b.GetV().X, -500.0f);
    EXPECT_FALSE(b.IsFace2Right());
    EXPECT_EQ(b.HoverPoint(), vector2df(X - 320.0f, Y + 250.0f));
}

TEST_F(ElectBee, ItIsReadyNearTheHoverHeightOrStraightAboveTheHero)
{
    MechanismHero& h = hero(0.0f, 0.0f);
    CElectBee& b = bee();
    b.m_pTarget = &h;
    // Bee relative to the hero's hover height (hero y - 150), hero x.
    const struct
    {
        float dx, dy;
        bool ready;
    } cases[] = {
        {0.0f, 1.0f, false},      // below the hover height
        {0.0f, 0.0f, true},       {299.0f, 0.0f, true},    {300.0f, 0.0f, false},
        {200.0f, -200.0f, true},  {220.0f, -220.0f, false},
        // More than 270 px above, it counts only within 80 px of the hero.
        {79.0f, -400.0f, true},   {-79.0f, -280.0f, true}, {80.0f, -400.0f, false},
        {100.0f, -271.0f, true},  // still inside the radius
    };
    for (const auto& c : cases) {
        test::LevelHeroes::Move(h, X, Y);
        b.SetPosition(X + c.dx, Y - 150.0f + c.dy, 0.0f);
        EXPECT_EQ(b.CheckReady(), c.ready) << c.dx << ", " << c.dy;
    }
}

TEST_F(ElectBee, ItStingsTheHeroItTouchesWhileChasingAndHoversWhenReady)
{
    // The hero right under it, touching: a sting of kind 42 each frame.
    MechanismHero& h = hero(X + 10.0f, Y + 30.0f);
    CElectBee& b = bee();
    ASSERT_EQ(state(), CElectBeeStateChase::GetSingletonPtr());
    ASSERT_TRUE(h.HasAttacker());
    EXPECT_EQ(h.GetAttackerInfo(0).attacker, &b);
    EXPECT_EQ(h.GetAttackerInfo(0).kind, ACTOR_ATTACK_ELECTBEE);
    EXPECT_EQ(h.GetAttackerInfo(0).damage, 100);
    EXPECT_EQ(h.DamageKinds, std::vector<int>{ACTOR_ATTACK_ELECTBEE});
    EXPECT_EQ(ACTOR_ATTACK_ELECTBEE, 42);

    // Far from him nothing stings; it arrives, waits 200 ms and gathers.
    test::LevelHeroes::Move(h, X + 300.0f, Y + 400.0f);
    runUntil(CElectBeeStateWait::GetSingletonPtr());
    EXPECT_FALSE(h.HasAttacker());
    EXPECT_EQ(b.GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(runUntil(CElectBeeStatePrepare::GetSingletonPtr()), 10);
    // Kept: its looping flight never ends, so it hovers there.
    for (int i = 0; i < 100; ++i)
        levelFrame(b);
    EXPECT_EQ(state(), CElectBeeStatePrepare::GetSingletonPtr());
}

TEST_F(ElectBee, HitsThrowSparksZeroToSevenThenEightToFifteenThenZeroToSevenAgain)
{
    hero(X + 800.0f, Y);
    CElectBee& b = bee();
    const std::vector<int> first = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<int> second = {8, 9, 10, 11, 12, 13, 14, 15};
    const std::vector<int> bursts[] = {first, second, first};
    for (const std::vector<int>& burst : bursts) {
        for (CAttachActor* spark : b.m_pSparks)
            spark->m_visible = false;
        const vector2df at(b.m_pos.X, b.m_pos.Y);
        hit(10);
        levelFrame(b);
        ASSERT_EQ(state(), CElectBeeStateHurt::GetSingletonPtr());
        EXPECT_EQ(shownSparks(), burst);
        for (int i : burst) {
            CAttachActor* spark = b.m_pSparks[i];
            EXPECT_TRUE(spark->m_playing);
            EXPECT_EQ(spark->GetA(), vector2df(0.0f, 1500.0f));
            // Thrown from up to 50 px about the bee, outwards on each axis at
            // 100 to 500 px/s (the sparks moved before the bee was hit).
            const vector2df r(spark->m_pos.X - at.X, spark->m_pos.Y - at.Y);
            const vector2df v = spark->GetV();
            for (const auto& axis : {std::make_pair(r.X, v.X), std::make_pair(r.Y, v.Y)}) {
                EXPECT_LE(std::fabs(axis.first), 50.0f) << i;
                EXPECT_GE(std::fabs(axis.second), 100.0f) << i;
                EXPECT_LE(std::fabs(axis.second), 500.0f) << i;
                EXPECT_EQ(axis.second > 0.0f, axis.first > 0.0f) << i;
            }
        }
        runUntil(CElectBeeStateIdle::GetSingletonPtr());
    }
    EXPECT_EQ(b.GetHP(), 70);
}

TEST_F(ElectBee, AHitPushesItAwayFromTheAttackerAndHurtLasts200Ms)
{
    hero(X + 800.0f, Y);
    CElectBee& b = bee();
    const struct
    {
        float ax, ay;
        vector2df v;
    } cases[] = {
        {X + 10.0f, Y + 10.0f, {-50.0f, -50.0f}},
        {X - 10.0f, Y - 10.0f, {50.0f, 50.0f}},
        // Level with it, or straight above: pushed right or down.
        {static_cast<float>(X), static_cast<float>(Y), {50.0f, 50.0f}},
    };
    for (const auto& c : cases) {
        b.ChangeState(CElectBeeStateIdle::GetSingletonPtr());
        b.SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        Attacker.SetPosition(c.ax, c.ay, 0.0f);
        hit(1);
        levelFrame(b);
        ASSERT_EQ(state(), CElectBeeStateHurt::GetSingletonPtr());
        EXPECT_EQ(b.GetV(), c.v) << c.ax << ", " << c.ay;
        EXPECT_EQ(b.m_curAnim, CElectBee::ANIM_HURT);
        // Hits while it flinches go by.
        hit(1);
        EXPECT_EQ(runUntil(CElectBeeStateIdle::GetSingletonPtr()), 10);
    }
    EXPECT_EQ(b.GetHP(), 97);
}

TEST_F(ElectBee, AfterAHitItGoesBackToItsApproachOrClimbsAway)
{
    MechanismHero& h = hero(X + 400.0f, Y + 400.0f);
    CElectBee& b = bee();
    const struct
    {
        bool approach;
        float heroDx, heroDy;
        CState* next;
    } cases[] = {
        {true, 300.0f, 400.0f, CElectBeeStateChase::GetSingletonPtr()},
        {true, 40.0f, 150.0f, CElectBeeStatePrepare::GetSingletonPtr()},
        {false, 300.0f, 400.0f, CElectBeeStateFlyUp::GetSingletonPtr()},
    };
    for (const auto& c : cases) {
        b.SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        test::LevelHeroes::Move(h, X + c.heroDx, Y + c.heroDy);
        b.ChangeState(CElectBeeStateHurt::GetSingletonPtr());
        b.m_bApproach = c.approach;
        b.SetV(0.0f, 0.0f);
        for (int i = 0; i < 9; ++i)
            levelFrame(b);
        EXPECT_EQ(state(), CElectBeeStateHurt::GetSingletonPtr());
        b.SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        levelFrame(b);
        EXPECT_EQ(state(), c.next) << c.approach << ", " << c.heroDx;
    }
}

TEST_F(ElectBee, HitWhileHoveringItGathersOnceTheFlinchEndsDivesStingsAndClimbsAway)
{
    // Hovering ready over the hero, 200 px above him.
    MechanismHero& h = hero(X + 40.0f, Y + 200.0f);
    CElectBee& b = bee();
    b.ChangeState(CElectBeeStateWait::GetSingletonPtr());
    hit(10);
    levelFrame(b);
    ASSERT_EQ(state(), CElectBeeStateHurt::GetSingletonPtr());
    b.SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    // After the flinch it gathers; the flinch's animation has ended by then.
    runUntil(CElectBeeStatePrepare::GetSingletonPtr());
    EXPECT_EQ(b.m_curAnim, CElectBee::ANIM_HURT);
    ASSERT_TRUE(b.HasEnded());
    // The hero rises into it as it dives: stung, it climbs away.
    test::LevelHeroes::Move(h, b.m_pos.X, b.m_pos.Y + 20.0f);
    levelFrame(b);
    EXPECT_EQ(state(), CElectBeeStateFlyDown::GetSingletonPtr());
    levelFrame(b);
    EXPECT_EQ(state(), CElectBeeStateAttack::GetSingletonPtr());
    ASSERT_TRUE(h.HasAttacker());
    EXPECT_EQ(h.GetAttackerInfo(0).kind, ACTOR_ATTACK_ELECTBEE);
    // Hits while it stings go by.
    hit(10);
    levelFrame(b);
    EXPECT_EQ(state(), CElectBeeStateFlyUp::GetSingletonPtr());
    EXPECT_EQ(b.GetHP(), 90);
}

TEST_F(ElectBee, TheClimbEndsFarFromTheHeroAndTheDiveTurnsBackBelowWorldZero)
{
    MechanismHero& h = hero(X, Y + 100.0f);
    CElectBee& b = bee();
    // Climbing up and left from (X, Y): ready over a hero below, not over
    // one far to the right.
    const struct
    {
        float heroDx;
        CState* next;
    } cases[] = {
        {0.0f, CElectBeeStateWait::GetSingletonPtr()},
        {450.0f, CElectBeeStateChase::GetSingletonPtr()},
    };
    for (const auto& c : cases) {
        test::LevelHeroes::Move(h, X + c.heroDx, Y + 100.0f);
        b.SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        b.SetFace2(false);
        b.ChangeState(CElectBeeStateFlyUp::GetSingletonPtr());
        EXPECT_FALSE(b.m_bApproach);
        EXPECT_EQ(b.GetV(), vector2df(-400.0f, -400.0f));
        // The frame's test sees where it stood as the frame began.
        for (int i = 0; i < 100 && state() == CElectBeeStateFlyUp::GetSingletonPtr(); ++i) {
            const float dx = h.m_pos.X - b.m_pos.X, dy = h.m_pos.Y - b.m_pos.Y;
            levelFrame(b);
            const bool climbing = state() == CElectBeeStateFlyUp::GetSingletonPtr();
            EXPECT_EQ(climbing, std::sqrt(dx * dx + dy * dy) < 300.0f) << c.heroDx << ", frame " << i;
        }
        EXPECT_EQ(state(), c.next) << c.heroDx;
    }

    // Kept: the dive point stays (0, 0), so a dive below it is a chase again.
    b.SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    test::LevelHeroes::Move(h, X + 300.0f, Y + 300.0f);
    b.ChangeState(CElectBeeStateFlyDown::GetSingletonPtr());
    levelFrame(b);
    EXPECT_EQ(state(), CElectBeeStateChase::GetSingletonPtr());
}

TEST_F(ElectBee, DeadItSplatsAndLeavesWhenItsSparksFellOutOfSightOrAfter1500Ms)
{
    hero(X + 800.0f, Y);
    const struct
    {
        float cameraY;
        int frames;
    } cases[] = {
        // The camera 700 px above: its sparks are more than 600 px below the
        // camera's centre at once.
        {Y - 700.0f, 1},
        // The camera far below: they stay in sight, and it leaves at 1500 ms.
        {Y + 5000.0f, 75},
    };
    for (const auto& c : cases) {
        Level.Centre = vector2df(static_cast<float>(X), static_cast<float>(Y));
        Played.clear();
        const size_t puffsBefore = puffs();
        CElectBee& b = bee();
        hit(100);
        levelFrame(b);
        ASSERT_EQ(state(), CElectBeeStateDead::GetSingletonPtr());
        EXPECT_EQ(b.m_curAnim, CElectBee::ANIM_DIE);
        EXPECT_EQ(b.GetV(), vector2df(0.0f, 0.0f));
        EXPECT_EQ(played("SFX/SPLOCH"), 1);
        EXPECT_EQ(puffs(), puffsBefore + 1);
        EXPECT_EQ(shownSparks().size(), 8u);
        // Straight frames of the bee: the level would take it out of play
        // under a camera so far away.
        Level.Centre.Y = c.cameraY;
        int frames = 0;
        while (!b.m_bRemoved && frames < 200) {
            ++frames;
            Timer->SetCurrentTime(Timer->GetCurrentTime() + FRAME_MS);
            b.Update();
        }
        EXPECT_EQ(frames, c.frames) << c.cameraY;
        EXPECT_EQ(played("SFX/SPLOCH"), 1);
        if (c.frames > 1) {
            EXPECT_FALSE(b.m_visible) << "its death animation has ended";
        }
    }
}

// How many pooled actors are handed out.
int pooledInUse()
{
    const CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    int n = 0;
    for (unsigned i = 0; i < pool->m_pool.size(); ++i)
        n += pool->m_pool[i]->m_bInUse ? 1 : 0;
    return n;
}

TEST_F(ElectBee, EveryBeeTakesItsSparksOnceAndGivesThemBack)
{
    CElectBee& b = bee();
    EXPECT_EQ(pooledInUse(), CElectBee::SPARK_COUNT);
    EXPECT_TRUE(b.Init(record(CElectBee::CLASS_ID, X, Y).data()));
    EXPECT_EQ(pooledInUse(), CElectBee::SPARK_COUNT) << "a second load takes none";
    Bee.reset();
    EXPECT_EQ(pooledInUse(), 0);
}

TEST_F(ElectBee, ASpriteWithoutTheSparksAnimationsDoesNotLoad)
{
    writeClassSprite(BEE_SPRITE, beeSprite(7));
    std::unique_ptr<CElectBee> lacking(new CElectBee());
    EXPECT_FALSE(lacking->Init(record(CElectBee::CLASS_ID, X, Y).data()) && lacking->LoadRes());
    lacking.reset();
    EXPECT_EQ(pooledInUse(), 0);
}

} // namespace
