/*
 * Checks the electric fan and its button against sprite sheets the fixtures write themselves. A
 * test builds a record of shorts, takes it through Init and LoadRes and into play, then drives the
 * actor with frames, triggers, contacts or attacks. Heroes placed around the fan collect its
 * messages, which show whether the wind reached them. Fans, heroes, effects and shapes belong to
 * the fixture and outlast a single case, so a test with several cases has to drop or discount what
 * an earlier one left. The button's tests need no frames: its trigger shows its effect at once.
 */
#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/fan/CElectSwitch.h"
#include "ai/elect/fan/CElectSwitchInit.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/draw2d/ASpriteManager.h"

#include "game/ai/elect/ShapeActors.h"
#include "game/ai/elect/fan/ElectFanSprites.h"
#include "game/ai/framework/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace elect_fan_test {

using test::MechanismHero;

// The case tables below write 1000 out in their coordinates, so moving the fan means changing them
// as well.
const int X = 1000;
const int Y = 1000;
// The expected streak distances rest on this step: 6 px in one frame, 60 px in ten.
const unsigned FRAME_MS = 20;
const float PI = 3.14159265f;

// Blowing 300 px up from a 120 x 40 box: the area runs from 45 px left to
// 45 px right of the fan and from 340 to 40 px above it.
struct FanFields
{
    // The angle is in degrees. The defaults make a running fan of the normal set that blows
    // straight up, and a test changes just the fields it is about.
    int angle = 0, speed = 2000, range = 300, run = 1, small = 0, flags = 0;
};

// Lends the fixture's effect manager to the fan, so that the puff of a destroyed fan lands where a
// test can count it.
class FanLevel : public test::MechanismLevel
{
public:
    CEffectManager* GetEffectManager() override { return Effects; }
    // Not owned; null until SetUp points it at the fixture's manager.
    CEffectManager* Effects = nullptr;
};

// Holds what a fan meets in play. loaded() stops before activation, for tests of loading and of
// the activation checks, while fan() goes on into play. frame() updates one given fan, so those
// left over from earlier cases send nothing.
class ElectFan : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        // Comes before Effects.Push, because it deletes the sprite manager and the effects should
        // not have loaded anything from the old one.
        writeSprites(6, 2);
        writeClassSprite(test::FAN_BUTTON_SPRITE, test::fanButtonSprite());
        writeClassSprite("data/2d/lv_common/effect_die.bsprite", test::effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        step(FRAME_MS);
    }

    void TearDown() override
    {
        // Without these resets the members would live until the fixture object is destroyed, after
        // MechanismTest::TearDown has run. The shapes' world goes before the fans, so a test that
        // gives a fan physics has to take it away itself.
        Shapes.reset();
        Fans.clear();
        Effects.Release();
        MechanismTest::TearDown();
    }

    void writeSprites(int fanAnims, int streakAnims)
    {
        // Drops the sheets loaded so far, so that the next LoadRes reads the files written here
        // and not an earlier sheet of the same path.
        SAFE_DELETE(ASpriteManager::Instance());
        writeClassSprite(test::ELECT_FAN_SPRITE, test::electFanSprite(fanAnims));
        writeClassSprite(test::FAN_STREAK_SPRITE, test::fanStreakSprite(streakAnims));
    }

    static std::vector<short> fieldsOf(const FanFields& f)
    {
        // Starts from a record holding the class and position and fills in the fan's own fields.
        // Each int is narrowed to a short, so a value has to lie between -32768 and 32767.
        std::vector<short> fields = record(CElectFan::CLASS_ID, X, Y);
        fields[CElectFan::RECORD_FLAGS] = static_cast<short>(f.flags);
        fields[CElectFan::RECORD_ANGLE] = static_cast<short>(f.angle);
        fields[CElectFan::RECORD_SPEED] = static_cast<short>(f.speed);
        fields[CElectFan::RECORD_RANGE] = static_cast<short>(f.range);
        fields[CElectFan::RECORD_RUN] = static_cast<short>(f.run);
        fields[CElectFan::RECORD_SMALL] = static_cast<short>(f.small);
        return fields;
    }

    // Loaded as the level loads it, not yet in play.
    CElectFan& loaded(const FanFields& f = FanFields())
    {
        // The fan lives on the heap and the vector holds just its pointer, so the reference
        // returned stays valid when later fans make the vector grow.
        Fans.emplace_back(new CElectFan());
        CElectFan& fan = *Fans.back();
        const std::vector<short> fields = fieldsOf(f);
        EXPECT_TRUE(fan.Init(fields.data()));
        EXPECT_TRUE(fan.LoadRes());
        return fan;
    }

    // Brought into play as the level does.
    CElectFan& fan(const FanFields& f = FanFields())
    {
        CElectFan& made = loaded(f);
        made.InitActorColBox();
        made.Activate();
        return made;
    }

    void frame(CElectFan& fan)
    {
        // Old messages go first, so that blown() judges this frame alone.
        for (auto& hero : Heroes.List)
            hero->Messages.clear();
        step(FRAME_MS);
        fan.Update();
    }

    // A hero whose box centre lies at (x, y).
    MechanismHero& heroAt(float x, float y) { return Heroes.Add(Level, x, y + 20.0f); }

    static bool blown(const MechanismHero& hero, const CElectFan& fan)
    {
        // Exactly one message is asked for: a fan that blew a hero twice in a frame fails here
        // just as one that missed him.
        if (hero.Messages.size() != 1)
            return false;
        const TQ_MESSAGE_PACK& m = hero.Messages[0];
        return m.tag == TQ_MESSAGE_TAG_ELECT_FAN && m.sub == -1 && m.param1 == -1 && m.param2 == -1 &&
               m.sender == static_cast<const CActor*>(&fan);
    }

    FanLevel Level;
    CEffectManager Effects;
    test::LevelHeroes Heroes;
    std::vector<std::unique_ptr<CElectFan>> Fans;
    std::unique_ptr<test::ShapeWorld> Shapes{new test::ShapeWorld()};
};

// Degrees become radians, 90 giving PI / 2, while speed and range keep their numbers as floats.
// Both ranges start equal; a wall later shortens m_fRange, which has to find its way back to 300.
TEST_F(ElectFan, ReadsItsFields)
{
    FanFields f;
    f.angle = 90;
    f.small = 1;
    f.flags = 1;
    CElectFan& made = loaded(f);
    EXPECT_FLOAT_EQ(made.GetWindAngle(), PI / 2.0f);
    EXPECT_EQ(made.GetWindStrength(), 2000.0f);
    EXPECT_EQ(made.m_fRange, 300.0f);
    EXPECT_EQ(made.m_fOrgRange, 300.0f);
    EXPECT_TRUE(made.m_bRunning);
    EXPECT_TRUE(made.m_bSmall);
    EXPECT_TRUE(made.m_spawnFaceRight);
    EXPECT_EQ(made.m_autoAimMask, 0);
    EXPECT_EQ(made.GetType(), TQ_MESSAGE_TAG_ELECT_FAN);
}

// A normal fan needs three animations, a small one more than three, and the streaks need two.
// Three fan animations therefore load with small 0 and fail with small 1.
TEST_F(ElectFan, SpritesLackingAnAnimationTheFanPlaysFailToLoad)
{
    const struct
    {
        int fanAnims, streakAnims, small;
        bool loads;
    } cases[] = {{6, 2, 1, true}, {3, 2, 0, true}, {3, 2, 1, false}, {2, 2, 0, false}, {6, 1, 0, false}};
    for (const auto& c : cases) {
        writeSprites(c.fanAnims, c.streakAnims);
        FanFields f;
        f.small = c.small;
        // Made here and not through loaded(), which expects success. It is gone at the end of each
        // pass, before writeSprites deletes the sprite manager again.
        CElectFan made;
        const std::vector<short> fields = fieldsOf(f);
        EXPECT_EQ(made.Init(fields.data()) && made.LoadRes(), c.loads) << c.fanAnims << " " << c.streakAnims;
    }
}

// The animation shown is three times small plus run, so a small running fan shows 3 + 1 = 4. The
// fan works without a state object, hence the null state.
TEST_F(ElectFan, ShowsTheAnimationsOfItsSet)
{
    const struct
    {
        int run, small, shown;
    } cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 4}, {0, 1, 3}};
    for (const auto& c : cases) {
        FanFields f;
        f.run = c.run;
        f.small = c.small;
        EXPECT_EQ(fan(f).m_curAnim, c.shown) << c.run << " " << c.small;
        // The fan made by the call above is the last one in the list.
        EXPECT_EQ(Fans.back()->GetCurrentState(), nullptr);
    }
}

// A running fan stays in play wherever the camera is; a stopped one uses
// its own boxes around the camera (740 x 460 to come in, 820 x 540 to go).
TEST_F(ElectFan, ARunningFanIsActiveFarFromTheCamera)
{
    // The distance counts from the fan's right edge at 1000 + 60 = 1060. A stopped fan comes in
    // with the camera at 1800 but not at 1801, and goes at 1881 but not at 1880. Between the two
    // limits neither check holds, which keeps a fan near the edge from flipping in and out.
    const struct
    {
        int run;
        float cameraX;
        bool activates, deactivates;
    } cases[] = {
        {1, 50000.0f, true, false},
        {0, 50000.0f, false, true},
        {0, 1000.0f + 60.0f + 740.0f, true, false},
        {0, 1000.0f + 60.0f + 741.0f, false, false},
        {0, 1000.0f + 60.0f + 820.0f, false, false},
        {0, 1000.0f + 60.0f + 821.0f, false, true},
    };
    for (const auto& c : cases) {
        FanFields f;
        f.run = c.run;
        CElectFan& made = loaded(f);
        made.InitActorColBox();
        EXPECT_EQ(made.CheckActivate(c.cameraX, static_cast<float>(Y)), c.activates) << c.run << " " << c.cameraX;
        made.Activate();
        EXPECT_EQ(made.CheckInActivate(c.cameraX, static_cast<float>(Y)), c.deactivates)
            << c.run << " " << c.cameraX;
    }
}

// The area is widened by 50 px on every side: a hero 40 px outside the
// wind's box is blown, one 60 px outside is not.
TEST_F(ElectFan, BlowsEveryHeroWithinFiftyPixelsOfTheWind)
{
    // The wind's box spans x 955 to 1045 and y 660 to 960, and each side is probed 40 and 60 px
    // out. On the left the widened edge is 905: a hero at 915 is blown, one at 895 is not. All
    // heroes are placed first and judged by the same frame.
    const struct
    {
        float x, y;
        bool blown;
    } cases[] = {
        {1000.0f, 800.0f, true},  {955.0f - 40.0f, 800.0f, true},  {955.0f - 60.0f, 800.0f, false},
        {1045.0f + 40.0f, 800.0f, true}, {1045.0f + 60.0f, 800.0f, false}, {1000.0f, 660.0f - 40.0f, true},
        {1000.0f, 660.0f - 60.0f, false}, {1000.0f, 960.0f + 40.0f, true}, {1000.0f, 960.0f + 60.0f, false},
    };
    CElectFan& made = fan();
    for (const auto& c : cases)
        heroAt(c.x, c.y);
    frame(made);
    for (size_t i = 0; i < Heroes.List.size(); ++i)
        EXPECT_EQ(blown(*Heroes.List[i], made), cases[i].blown) << cases[i].x << " " << cases[i].y;
    // frame() has emptied the messages, so a hero who stays in the wind must get a new one.
    frame(made);
    EXPECT_TRUE(blown(*Heroes.List[0], made)) << "again the next frame";
}

TEST_F(ElectFan, OnlyLivingHeroesAreBlown)
{
    CElectFan& made = fan();
    MechanismHero& dead = heroAt(1000.0f, 800.0f);
    // Alive follows the order in which heroes were added, so 0 is the first. Both stand on the
    // same point, which leaves this flag as the only difference between them.
    Level.Alive[0] = false;
    MechanismHero& alive = heroAt(1000.0f, 800.0f);
    frame(made);
    EXPECT_TRUE(dead.Messages.empty());
    EXPECT_TRUE(blown(alive, made));
}

// Turned by 90 degrees the wind blows right: the area and the test turn
// with the fan, and the streaks rise to its right.
TEST_F(ElectFan, AnAngleTurnsTheWindItsTestAndItsStreaks)
{
    // The case 90, 380, 80 tests a corner of the turned area: along the wind 380 is within 340 +
    // 50 = 390, and across it 80 is within 45 + 50 = 95. An unturned test would miss that hero.
    const struct
    {
        int angle;
        float dx, dy;
        bool blown;
    } cases[] = {
        {0, 0.0f, -200.0f, true},  {0, 200.0f, 0.0f, false},   {90, 200.0f, 0.0f, true},
        {90, 0.0f, -200.0f, false}, {90, 380.0f, 80.0f, true}, {-90, -200.0f, 0.0f, true},
    };
    for (const auto& c : cases) {
        FanFields f;
        f.angle = c.angle;
        // The three lists are emptied together, so that the level keeps no hero of the case before
        // and the indices start at 0 again.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        CElectFan& made = fan(f);
        MechanismHero& hero = heroAt(1000.0f + c.dx, 1000.0f + c.dy);
        frame(made);
        EXPECT_EQ(blown(hero, made), c.blown) << c.angle << " " << c.dx << " " << c.dy;
        EXPECT_FLOAT_EQ(made.m_angle, static_cast<float>(c.angle) * PI / 180.0f);
        // Streak 0 has travelled 6 px of its 200 + travel from the fan.
        const vuz::core::vector3df& at = made.m_windParticles[0]->m_pos;
        // With y growing downwards, "up" turned by a is (sin a, -cos a). At 90 degrees the streak
        // is expected at (1206, 1000), at -90 degrees at (794, 1000).
        const float a = static_cast<float>(c.angle) * PI / 180.0f;
        EXPECT_NEAR(at.X, 1000.0f + 206.0f * std::sin(a), 0.01f) << c.angle;
        EXPECT_NEAR(at.Y, 1000.0f - 206.0f * std::cos(a), 0.01f) << c.angle;
    }
}

// The wind's box: an eighth of the fan's width in from its left, as wide as
// three quarters of it, from the fan's top up by the range, or one fan
// height without a range.
TEST_F(ElectFan, TheWindAreaStandsOnTheFansTop)
{
    // Corners are relative to the fan's position, with negative y above it. An eighth of 120 is
    // 15, so the box starts at -60 + 15 = -45 and is 90 wide. A range of 300 puts its top at -40 -
    // 300 = -340; a range of 0 or below takes the fan's 40 px and ends at -80.
    const struct
    {
        int range;
        test::Corners corners;
    } cases[] = {
        {300, {{-45.0f, -340.0f}, {-45.0f, -40.0f}, {45.0f, -340.0f}, {45.0f, -40.0f}}},
        {0, {{-45.0f, -80.0f}, {-45.0f, -40.0f}, {45.0f, -80.0f}, {45.0f, -40.0f}}},
        {-1, {{-45.0f, -80.0f}, {-45.0f, -40.0f}, {45.0f, -80.0f}, {45.0f, -40.0f}}},
    };
    for (const auto& c : cases) {
        FanFields f;
        f.range = c.range;
        CElectFan& made = fan(f);
        made.CreatePhysics(&Shapes->World);
        EXPECT_EQ(test::cornersOf(made.m_shape), c.corners) << c.range;
        // A Box2D sensor reports contacts without pushing bodies, so the wind's shape can meet a
        // wall and leave it where it is.
        EXPECT_TRUE(made.m_shapeDef->isSensor);
        // Has to happen while the world exists, as TearDown resets Shapes before it clears the
        // fans.
        made.DestroyPhysics(&Shapes->World);
    }
}

// Streaks wrap at the range, fading as they go; without a range they never
// wrap and stay opaque.
TEST_F(ElectFan, StreaksWrapAtTheRangeAndFadeOverIt)
{
    // Ten frames move streak 0 by 60 px. At range 300 its alpha is 1 - 60 / 300 = 0.8; at range 50
    // it has wrapped to 10 px, and 1 - 10 / 50 is 0.8 again.
    const struct
    {
        int range;
        float travel0, alpha0;
    } cases[] = {{300, 60.0f, 0.8f}, {0, 60.0f, 1.0f}, {-1, 60.0f, 1.0f}, {50, 10.0f, 0.8f}};
    for (const auto& c : cases) {
        FanFields f;
        f.range = c.range;
        CElectFan& made = fan(f);
        for (int i = 0; i < 10; ++i)
            frame(made);
        EXPECT_NEAR(made.m_windTravel[0], c.travel0, 0.01f) << c.range;
        EXPECT_NEAR(made.GetStreakAlpha(0), c.alpha0, 0.001f) << c.range;
        // Dividing a travel by a range of 0 would give an infinity or a NaN, which this would
        // catch on every streak.
        for (int i = 0; i < CElectFan::STREAK_COUNT; ++i)
            EXPECT_TRUE(std::isfinite(made.GetStreakAlpha(i))) << c.range << " " << i;
    }
}

TEST_F(ElectFan, OnlyTheFirstTriggerSwitchesTheFan)
{
    // Both starting states are tried: the running fan ends up stopped and the stopped one running.
    for (int run : {1, 0}) {
        FanFields f;
        f.run = run;
        CElectFan& made = fan(f);
        made.ActivateByTrigger();
        EXPECT_EQ(made.m_bRunning, run == 0) << run;
        EXPECT_EQ(made.m_curAnim, run == 0 ? CElectFan::ANIM_RUNNING : CElectFan::ANIM_STOPPED) << run;
        made.ActivateByTrigger();
        EXPECT_EQ(made.m_bRunning, run == 0) << "a second trigger changes nothing";
    }
}

// A wall the wind reaches shortens it to where the wall stands and stops
// the blowing; its death gives the whole wind back. A contact nearer than
// half the wind's width leaves no length, never a root of a negative.
TEST_F(ElectFan, ALivingWallCutsTheWind)
{
    const struct
    {
        // A contact at 860 is 140 px from the fan, and half the wind's width is 45: the root of
        // 19600 - 2025 is about 132.57, less the fan's height of 40 leaves 92.57. At 970 the
        // distance is 30, less than 45, so the root counts as 0 and the range becomes -40. A
        // blocked fan's range can thus be negative.
        float contactY, range;
    } cases[] = {{860.0f, std::sqrt(140.0f * 140.0f - 45.0f * 45.0f) - 40.0f}, {970.0f, -40.0f}};
    for (const auto& c : cases) {
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        CElectFan& made = fan();
        MechanismHero& hero = heroAt(1000.0f, 800.0f);
        test::TaggedActor& wall = Shapes->box(1000.0f, 850.0f, -50.0f, -10.0f, 50.0f, 10.0f, TQ_MESSAGE_TAG_WALL);
        wall.m_maxHP = 100;
        wall.SetHP(100);
        // The contact point is handed over directly, so 970 need not lie on the wall, whose lower
        // face stays at 860.
        test::ShapeWorld::touch(made, wall.m_shape, 1000.0f, c.contactY);
        EXPECT_TRUE(made.m_bBlocked);
        EXPECT_EQ(made.m_pBlockWall, &wall);
        EXPECT_NEAR(made.m_fRange, c.range, 0.01f) << c.contactY;
        frame(made);
        EXPECT_TRUE(hero.Messages.empty()) << c.contactY;
        wall.SetHP(0);
        // One frame has to do both: notice the dead wall and restore the range, then blow the hero
        // with it.
        frame(made);
        EXPECT_FALSE(made.m_bBlocked);
        EXPECT_EQ(made.m_fRange, 300.0f);
        EXPECT_TRUE(blown(hero, made)) << c.contactY;
    }
}

TEST_F(ElectFan, ADeadWallOrAStoppedFanCutsNothing)
{
    for (bool wallAlive : {false, true}) {
        FanFields f;
        // Each pass takes away one condition only: first a running fan meets a dead wall, then a
        // stopped fan meets a living one.
        f.run = wallAlive ? 0 : 1;
        CElectFan& made = fan(f);
        test::TaggedActor& wall = Shapes->box(1000.0f, 850.0f, -50.0f, -10.0f, 50.0f, 10.0f, TQ_MESSAGE_TAG_WALL);
        wall.m_maxHP = 100;
        wall.SetHP(wallAlive ? 100 : 0);
        test::ShapeWorld::touch(made, wall.m_shape, 1000.0f, 860.0f);
        EXPECT_FALSE(made.m_bBlocked) << wallAlive;
        EXPECT_EQ(made.m_fRange, 300.0f) << wallAlive;
    }
}

// Once a wall has cut the wind, a blast from beyond it on the same side is
// shielded; one from the other side destroys the fan.
TEST_F(ElectFan, ABombCapacitorsBlastDestroysAnUnshieldedFan)
{
    // The fan stands at x 1000 and the wall at 1100. A blast at 1200 has the wall in between and
    // spares the fan; one at 1050 is on the wall's side but nearer than it, so it still destroys.
    const struct
    {
        bool wall;
        float blastX;
        bool destroyed;
    } cases[] = {
        {false, 1200.0f, true}, {true, 1200.0f, false}, {true, 800.0f, true}, {true, 1050.0f, true},
    };
    for (const auto& c : cases) {
        CElectFan& made = fan();
        if (c.wall) {
            test::TaggedActor& wall = Shapes->box(1100.0f, 900.0f, -10.0f, -50.0f, 10.0f, 50.0f, TQ_MESSAGE_TAG_WALL);
            wall.m_maxHP = 100;
            wall.SetHP(100);
            test::ShapeWorld::touch(made, wall.m_shape, 1000.0f, 860.0f);
        }
        test::TaggedActor& bomb = Shapes->box(c.blastX, 900.0f, -10.0f, -10.0f, 10.0f, 10.0f,
                                               TQ_MESSAGE_TAG_BOMB_CAPACITOR);
        // The effect manager serves all the cases and its requests add up, so only the difference
        // belongs to this one.
        const size_t puffs = Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().size();
        made.AddAttacker(&bomb, 100, ACTOR_ATTACK_GENERAL);
        frame(made);
        EXPECT_EQ(made.GetHP() == 0, c.destroyed) << c.wall << " " << c.blastX;
        EXPECT_EQ(Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests().size() - puffs, c.destroyed ? 1u : 0u);
        if (!c.destroyed)
            continue;
        EXPECT_EQ(made.m_curAnim, CElectFan::ANIM_DESTROYED);
        // Removal may take some frames. The limit of 20, or 400 ms, makes a fan that is never
        // removed fail the test instead of hanging it.
        for (int i = 0; i < 20 && !made.m_bRemoved; ++i)
            frame(made);
        EXPECT_TRUE(made.m_bRemoved);
    }
}

// A reset brings a fan back to a new round's motion and activation, but a
// destroyed fan stays destroyed: its HP, flag word and removal are kept.
TEST_F(ElectFan, AResetKeepsADestroyedFanOutOfPlay)
{
    CElectFan& made = fan();
    test::TaggedActor& bomb = Shapes->box(1200.0f, 900.0f, -10.0f, -10.0f, 10.0f, 10.0f,
                                           TQ_MESSAGE_TAG_BOMB_CAPACITOR);
    made.AddAttacker(&bomb, 100, ACTOR_ATTACK_GENERAL);
    for (int i = 0; i < 20 && !made.m_bRemoved; ++i)
        frame(made);
    ASSERT_TRUE(made.m_bRemoved);
    // These values differ from those of a fresh round, so the checks can tell what Reset restores
    // (arming and velocity) from what it leaves alone (the flag).
    made.SetFlag(4);
    made.m_bActivateArmed = false;
    made.SetV(10.0f, 20.0f);
    made.Reset();
    EXPECT_TRUE(made.m_bRemoved);
    EXPECT_EQ(made.GetHP(), 0);
    EXPECT_TRUE(made.IsFlagSet(4));
    EXPECT_TRUE(made.m_bActivateArmed);
    EXPECT_EQ(made.GetV(), vuz::core::vector2df(0.0f, 0.0f));
}

// The kind of attacker decides, not the damage: 1000 from this actor does nothing, where 100 from
// a bomb capacitor destroys the fan.
TEST_F(ElectFan, AnotherAttackerLeavesTheFanWhole)
{
    CElectFan& made = fan();
    test::TaggedActor& dog = Shapes->box(1100.0f, 900.0f, -10.0f, -10.0f, 10.0f, 10.0f);
    made.AddAttacker(&dog, 1000, ACTOR_ATTACK_GENERAL);
    frame(made);
    EXPECT_GT(made.GetHP(), 0);
    EXPECT_EQ(made.m_curAnim, CElectFan::ANIM_RUNNING);
}

// The button needs nothing beyond its own sheet, with no heroes, effects or shapes.
class ElectSwitch : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite(test::FAN_BUTTON_SPRITE, test::fanButtonSprite());
    }

    static std::vector<short> fieldsOf(int open, int flags)
    {
        std::vector<short> fields = record(CElectSwitch::CLASS_ID, X, Y);
        fields[CElectSwitch::RECORD_FLAGS] = static_cast<short>(flags);
        fields[CElectSwitch::RECORD_OPEN] = static_cast<short>(open);
        return fields;
    }
};

// A closed button shows animation 0 and an open one 2, and the trigger moves each on to the next,
// 1 or 3. Only a field of 1 means open, so -1 starts closed. A flag word of 1 turns the button to
// the left.
TEST_F(ElectSwitch, ShowsItsStateAndFlipsOnceOnTheTrigger)
{
    const struct
    {
        int open, flags;
        bool faceRight;
        int shown, switching;
    } cases[] = {{0, 0, true, 0, 1}, {1, 1, false, 2, 3}, {-1, 0, true, 0, 1}};
    for (const auto& c : cases) {
        CElectSwitch button;
        const std::vector<short> fields = fieldsOf(c.open, c.flags);
        ASSERT_TRUE(button.Init(fields.data()) && button.LoadRes());
        button.Activate();
        EXPECT_EQ(button.GetCurrentState(), CElectSwitchInit::GetSingletonPtr());
        EXPECT_EQ(button.IsFace2Right(), c.faceRight) << c.flags;
        EXPECT_EQ(button.m_curAnim, c.shown) << c.open;
        EXPECT_EQ(button.m_autoAimMask, 1);
        button.ActivateByTrigger();
        // The state flips within the trigger call itself, with no frame run in between.
        EXPECT_EQ(button.m_bOpen, c.open != 1) << c.open;
        EXPECT_EQ(button.m_curAnim, c.switching) << c.open;
        button.ActivateByTrigger();
        EXPECT_EQ(button.m_bOpen, c.open != 1) << "a second trigger changes nothing";
        EXPECT_EQ(button.m_curAnim, c.switching);
    }
}

TEST_F(ElectSwitch, ASpriteWithoutItsFourAnimationsFailsToLoad)
{
    // SetUp has already written the full sheet, so the manager is dropped before the shorter one
    // replaces it.
    SAFE_DELETE(ASpriteManager::Instance());
    writeClassSprite(test::FAN_BUTTON_SPRITE, test::fanButtonSprite(3));
    CElectSwitch button;
    const std::vector<short> fields = fieldsOf(0, 0);
    EXPECT_FALSE(button.Init(fields.data()) && button.LoadRes());
}

} // namespace elect_fan_test
