#include "ai/hero/states/CWormStateSlide.h"

#include "ai/framework/CEffectManager.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateRun.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "contentgen/PhysicsMap.h"

#include "game/ai/framework/triggers/TriggerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

// Negative: the hero works up at most this fast, and slides no faster upwards.
const int UP_MAX = -200;
const int UP_A = -3000;
const int X_SPEED = 120;
const int HIT_DOWN_SPEED = 400;
const int HIT_DOWN_TIME = 100;
// One 20 ms frame, in seconds.
const float T = 0.02f;

// A hero in a level whose physics map holds one Slide box, met through
// contacts made here: one a frame, as the physics step would report them.
class HeroSlide : public test::TriggerTest
{
protected:
    void SetUp() override
    {
        test::TriggerTest::SetUp();
        WORM_SLIDE_UP_MAX_SPEED = UP_MAX;
        WORM_SLIDE_UP_A = UP_A;
        WORM_SLIDE_X_SPEED = X_SPEED;
        WORM_SLIDE_HIT_DOWN_SPEED = HIT_DOWN_SPEED;
        WORM_SLIDE_HIT_DOWN_TIME = HIT_DOWN_TIME;
        WORM_RUN_SPEED = 300;
        WORM_SLIDE_GROUND_RUN_ACCELERATE = 500.0f;

        contentgen::PhysicsMapData map;
        map.Records = {contentgen::physicsRect(PHY_BOX_TYPE_SLIDE, 64, 0, 0, 500, 1000, 520)};
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        const std::string path = Dir.write("level/map.bin", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(Physics::GetSingleton()->Create(path.c_str()));
        Physics::GetSingleton()->AddActor(Hero.get());
        ASSERT_NE(Hero->m_shape, nullptr);

        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        Hero->SetV(0.0f, 0.0f);
        slideFrame(0.0f, -1.0f);
        ASSERT_EQ(state(), CWormStateSlide::GetSingletonPtr());
        Hero->SetV(0.0f, 100.0f);
    }

    void TearDown() override
    {
        for (int key : {GAME_KEY_LEFT, GAME_KEY_RIGHT, GAME_KEY_UP})
            release(key);
        Physics::GetSingleton()->RemoveActor(Hero.get());
        SAFE_DELETE(Physics::Instance());
        test::TriggerTest::TearDown();
    }

    // This frame's contact of the hero's body with the Slide box, its normal
    // pointing at the hero.
    void touch(float nx, float ny, float separation = -2.0f)
    {
        b2ContactPoint point;
        point.shape1 = Physics::GetSingleton()->GetGroundBox(0);
        point.shape2 = Hero->m_shape;
        point.normal = b2Vec2(nx, ny);
        point.separation = separation;
        Hero->CheckCollision(point.shape1, &point);
    }

    // One frame on the Slide box: its contact, then the hero's run.
    void slideFrame(float nx, float ny)
    {
        Hero->m_groundFlags = 0;
        touch(nx, ny);
        step();
    }

    // Something on a belt hitting the hero, its box centred at (x, y).
    test::BoxTarget& conveyed(float x, float y)
    {
        test::BoxTarget& stuff = target(rect<int>(static_cast<int>(x) - 20, static_cast<int>(y) - 20,
                                                  static_cast<int>(x) + 20, static_cast<int>(y) + 20));
        stuff.SetPosition(x, y, 0.0f);
        return stuff;
    }
};

TEST_F(HeroSlide, TheStateKeepsItsTransitionsAndGravityOnItsWayOut)
{
    CWormStateSlide* slide = CWormStateSlide::GetSingletonPtr();
    const std::vector<StateCheckFunc> expected = {CWormStaticFunc::IsDead, CWormStaticFunc::IsFallWaitWhenSlide,
                                                  CWormStateSlide::IsFall, CWormStateSlide::IsShoot,
                                                  CWormStaticFunc::IsExitLevel};
    EXPECT_EQ(slide->m_checkFuncs, expected);
    EXPECT_EQ(slide->m_stateId, 11);
    EXPECT_TRUE(slide->Release());
    EXPECT_EQ(slide->m_checkFuncs, expected);
    EXPECT_FALSE(slide->CanCreateCheckPoint(Hero.get()));

    press(GAME_KEY_UP);
    slideFrame(0.0f, -1.0f);
    EXPECT_FLOAT_EQ(Hero->GetA().Y, static_cast<float>(UP_A));
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->GetA(), vector2df(0.0f, static_cast<float>(WORM_G)));
}

// Sliding down: gravity alone drives the fall; left and right steer.
TEST_F(HeroSlide, SlidingDownTheKeysOnlySteer)
{
    struct Case
    {
        int key;
        float vx;
        bool faceRight;
    } cases[] = {{0, 0.0f, true}, {GAME_KEY_LEFT, -X_SPEED, false}, {GAME_KEY_RIGHT, X_SPEED, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
        Hero->SetV(0.0f, 100.0f);
        Hero->SetFace2(true);
        if (c.key)
            press(c.key);
        slideFrame(-0.6f, -0.8f);
        ASSERT_EQ(state(), CWormStateSlide::GetSingletonPtr());
        const float vy = 100.0f + static_cast<float>(WORM_G) * T;
        EXPECT_FLOAT_EQ(Hero->GetV().X, c.vx);
        EXPECT_FLOAT_EQ(Hero->GetV().Y, vy);
        EXPECT_EQ(Hero->GetV(), vector2df(Hero->m_body->GetLinearVelocity().x, Hero->m_body->GetLinearVelocity().y));
        EXPECT_FLOAT_EQ(Hero->m_pos.X, 500.0f + T * c.vx);
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, 500.0f + T * (100.0f + vy) / 2.0f) << "at the mean of both speeds";
        EXPECT_EQ(Hero->m_curAnim, 64);
        EXPECT_EQ(Hero->IsFace2Right(), c.faceRight);
        EXPECT_EQ(Hero->m_slideSlope, 0.0f) << "the contact is used up";
        if (c.key)
            release(c.key);
    }
}

// Working up a steep contact (nx, ny): along it at -UP_MAX x ny / nx, rising
// no faster than -UP_MAX; a flat contact lets him rise not at all.
TEST_F(HeroSlide, WorkingUpFollowsTheContactsSlope)
{
    struct Case
    {
        float nx, ny;
        int key;
        float vx, vy;
    } cases[] = {
        {-0.6f, -0.8f, 0, -UP_MAX * -0.8f / -0.6f, UP_MAX},
        {0.5f, -0.8f, 0, -UP_MAX * -0.8f / 0.5f, UP_MAX},
        {-0.6f, -0.8f, GAME_KEY_LEFT, -X_SPEED, UP_MAX},
        {-0.6f, -0.8f, GAME_KEY_RIGHT, -UP_MAX * -0.8f / -0.6f, UP_MAX},
        {0.0f, -1.0f, 0, 0.0f, 0.0f},
    };
    press(GAME_KEY_UP);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nx << " " << c.ny << " key " << c.key);
        Hero->SetV(0.0f, 0.0f);
        if (c.key)
            press(c.key);
        for (int frame = 0; frame < 6; ++frame)
            slideFrame(c.nx, c.ny);
        ASSERT_EQ(state(), CWormStateSlide::GetSingletonPtr());
        EXPECT_NEAR(Hero->GetV().X, c.vx, 1e-3f);
        EXPECT_FLOAT_EQ(Hero->GetV().Y, c.vy);
        EXPECT_EQ(Hero->m_curAnim, 63);
        if (c.key)
            release(c.key);
    }

    // A hero rising onto a flat contact does not rise a pixel further.
    Hero->SetV(0.0f, -100.0f);
    const float y = Hero->m_pos.Y;
    slideFrame(0.0f, -1.0f);
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, y);
    EXPECT_FLOAT_EQ(Hero->GetV().Y, 0.0f);
}

// Stuff coming down the belt knocks the hero down the slope for a while,
// hurting him unless he is invincible.
TEST_F(HeroSlide, ConveyedStuffFromAboveKnocksTheHeroDown)
{
    test::BoxTarget& stuff = conveyed(500.0f, 400.0f);
    Hero->SetV(0.0f, 0.0f);
    Hero->AddAttacker(&stuff, 30, ACTOR_ATTACK_CONVEY_BELT_STUFF);
    slideFrame(0.0f, -1.0f);
    EXPECT_EQ(Hero->m_pendingDamage, 30);
    EXPECT_FLOAT_EQ(Hero->m_invincibleTime, static_cast<float>(WORM_INVINCIBLE_TIME));
    EXPECT_GE(Hero->GetV().Y, static_cast<float>(HIT_DOWN_SPEED));
    // 100 ms of it: this frame and four more.
    for (int frame = 0; frame < 4; ++frame) {
        Hero->SetV(0.0f, -50.0f);
        slideFrame(0.0f, -1.0f);
        EXPECT_GE(Hero->GetV().Y, static_cast<float>(HIT_DOWN_SPEED)) << frame;
    }
    Hero->SetV(0.0f, -50.0f);
    slideFrame(0.0f, -1.0f);
    EXPECT_LT(Hero->GetV().Y, 0.0f) << "over";

    // While invincible: knocked down again, not hurt.
    Hero->m_pendingDamage = 0;
    Hero->SetV(0.0f, -50.0f);
    Hero->AddAttacker(&stuff, 30, ACTOR_ATTACK_CONVEY_BELT_STUFF);
    slideFrame(0.0f, -1.0f);
    EXPECT_EQ(Hero->m_pendingDamage, 0);
    EXPECT_GE(Hero->GetV().Y, static_cast<float>(HIT_DOWN_SPEED));
    EXPECT_EQ(state(), CWormStateSlide::GetSingletonPtr()) << "no hurt state on a slide";
}

// Stuff the hero lands on from above throws him up at the slope's bound.
TEST_F(HeroSlide, StuffUnderTheHerosCentreHurtsAndHoldsHimAtTheBound)
{
    test::BoxTarget& stuff = conveyed(500.0f, 510.0f);
    Hero->SetV(0.0f, 300.0f);
    Hero->AddAttacker(&stuff, 30, ACTOR_ATTACK_CONVEY_BELT_STUFF);
    slideFrame(0.0f, -1.0f);
    EXPECT_EQ(Hero->m_pendingDamage, 30);
    EXPECT_FLOAT_EQ(Hero->GetV().Y, UP_MAX + static_cast<float>(WORM_G) * T);
    EXPECT_FLOAT_EQ(Hero->m_stateCounter, 0.0f) << "not knocked down: he is not below it";
}

TEST_F(HeroSlide, LeavingTheSlideBoxGoesWhereTheHeroIs)
{
    struct Case
    {
        const char* what;
        int anim;
        bool standing;
        float vy;
        int key;
        CState* next;
        bool fall;
    } cases[] = {
        {"running off, falling", 1, false, 50.0f, 0, CWormStateJump::GetSingletonPtr(), true},
        {"running on", 1, true, 0.0f, GAME_KEY_LEFT, CWormStateRun::GetSingletonPtr(), false},
        {"running, no key", 1, false, -50.0f, 0, nullptr, false},
        {"slid onto ground", 64, true, 0.0f, GAME_KEY_UP, CWormStateWait::GetSingletonPtr(), false},
        {"slid off", 64, false, 0.0f, GAME_KEY_UP, CWormStateJump::GetSingletonPtr(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hero->ChangeState(CWormStateSlide::GetSingletonPtr());
        Hero->SetAnimation(c.anim, -1, true);
        Hero->m_bCanStand = c.standing;
        Hero->m_bPreCanStand = false;
        Hero->m_groundFlags = c.standing ? PHY_BOX_TYPE_GROUND : 0;
        Hero->SetV(0.0f, c.vy);
        Hero->CleanAllFlag();
        if (c.key)
            press(c.key);
        snapshotKeys();
        EXPECT_EQ(CWormStateSlide::GetSingletonPtr()->GeneralCheck(machine()), c.next);
        EXPECT_EQ(Hero->IsFlagSet(HERO_FLAG_FALL), c.fall);
        if (c.key)
            release(c.key);
    }
    // On the box the hero stays, whatever he does.
    Hero->m_groundFlags = PHY_BOX_TYPE_SLIDE;
    Hero->m_bCanStand = false;
    Hero->SetV(0.0f, 500.0f);
    EXPECT_EQ(CWormStateSlide::IsFall(machine()), nullptr);
}

TEST_F(HeroSlide, OnlyAStandingHeroShootsFromTheSlide)
{
    Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 10;
    press(GAME_KEY_SHOOT);
    snapshotKeys();
    Hero->m_bCanStand = false;
    EXPECT_EQ(CWormStateSlide::IsShoot(machine()), nullptr);
    Hero->m_bCanStand = true;
    EXPECT_NE(CWormStateSlide::IsShoot(machine()), nullptr);
    release(GAME_KEY_SHOOT);
}

// On Slide Down ground under the box the hero runs as on that ground; up
// takes him off it to work up the slide.
TEST_F(HeroSlide, OnSlideDownGroundTheHeroRunsUnlessUpIsHeld)
{
    press(GAME_KEY_LEFT);
    Hero->SetV(0.0f, 0.0f);
    Hero->m_bOnSlideGround = true;
    slideFrame(0.0f, -1.0f);
    EXPECT_EQ(Hero->m_curAnim, 1);
    EXPECT_FALSE(Hero->IsFace2Right());
    EXPECT_LT(Hero->GetV().X, 0.0f);
    EXPECT_TRUE(Hero->m_bOnSlideGround);
    EXPECT_FLOAT_EQ(Hero->GetA().Y, static_cast<float>(WORM_G));

    press(GAME_KEY_UP);
    slideFrame(0.0f, -1.0f);
    EXPECT_FALSE(Hero->m_bOnSlideGround);
    EXPECT_EQ(Hero->m_curAnim, 63);
}

// Sliding in the two stony levels shakes stones loose at the hero.
TEST_F(HeroSlide, StonesFallOnlyInTheStonyLevels)
{
    World.WithEffects = true;
    ASSERT_TRUE(World.Effects.Push(CEffect::TQ_EFFECT_STONE));
    World.LevelNames = {L"menu", L"fyrn_1", L"fyrn_2", L"newScrapvale"};
    struct Case
    {
        int level;
        bool stones;
    } cases[] = {{1, true}, {2, true}, {3, false}, {-1, false}};
    size_t played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        World.CurLevelId = c.level;
        if (c.level < 0)
            World.LevelNames = {L"menu"};
        slideFrame(0.0f, -1.0f);
        const std::vector<CEffect::PlayRequest> plays = World.plays(CEffect::TQ_EFFECT_STONE);
        ASSERT_EQ(plays.size(), played + (c.stones ? 1 : 0));
        played = plays.size();
        if (c.stones) {
            EXPECT_FLOAT_EQ(plays.back().x, Hero->m_pos.X);
            EXPECT_FLOAT_EQ(plays.back().y, Hero->m_pos.Y);
            EXPECT_EQ(plays.back().flags, 0);
        }
    }
}

} // namespace
