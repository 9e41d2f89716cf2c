/*
 * Runs a laser camera in frames of 20 ms and checks its sweep, its beam and what the beam burns. A
 * Sweep becomes a level record, camera() loads a CLaserCamera from it and leaves it idle, and
 * firing() goes on until the beam is lit, adding a hero if there is none. A frame forgets old
 * attacks, moves the clock, updates the camera and then reports contacts, so tests read the beam's
 * end and the burns right after it. The hero lists outlast a case, which is why loops that add
 * heroes empty them first.
 */
#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/roller/CRoller.h"
#include "ai/elect/lasercamera/CLaserCameraStateAttack.h"
#include "ai/elect/lasercamera/CLaserCameraStateIdle.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/framework/LuaTuning.h"
#include "common/draw2d/ASpriteManager.h"
#include "lua/LuaTinker.h"
#include "common/sound/CSoundManager.h"
#include "core/matrix4.h"
#include "core/quaternion.h"
#include "utility/Math.h"

#include "game/ai/elect/ShapeActors.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace laser_camera_test {

using test::MechanismHero;

const char* const CAMERA_SPRITE = "data/2d/lv_elect/elect_cam.bsprite";
const char* const LASER_SPRITE = "data/2d/lv_elect/laser.bsprite";
const char* const BUZZ = "SFX/ELECTRICBUZZ";
const float PI = 3.14159265f;

const int X = 1000;
const int Y = 500;
const unsigned FRAME_MS = 20;

// The camera's sweep in round numbers: from -30 to 30 degrees in 600 ms
// (2 degrees a frame), waiting 100 ms at an end, seeing heroes from 200 px
// left to 200 px right of it.
struct Sweep
{
    // The defaults give (30 - -30) / 600 = 0.1 degrees per ms, so a sweep takes 30 frames.
    // Orientation 2 sweeps back and forth; 0 and 1 sweep one way and jump back.
    int idle = 100, maxAngle = 30, minAngle = -30, scanTime = 600;
    int left = -200, right = 200, intermit = 0, orientation = 2;
};

class LaserCamera : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new test::NamedSoundBank(Dir, {BUZZ}));
        // The observer captures this fixture, so TearDown must clear it before the fixture dies.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        // Four and three are the smallest animation counts that load: with one fewer of either,
        // loading fails.
        writeSprites(4, 3);
        Math::SetRandomSeed(0);
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Shapes.reset();
        Cameras.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // The camera's sheet with `cameraAnims` animations, the laser's with
    // `laserAnims`, whose frame is a beam 100 px long.
    void writeSprites(int cameraAnims, int laserAnims)
    {
        // With the sprite manager gone, the next load starts from a fresh one and reads the files
        // written here instead of sheets kept from an earlier call.
        SAFE_DELETE(ASpriteManager::Instance());
        writeClassSprite(CAMERA_SPRITE, test::boxSprite("cam.bmp", 64, 64, {-16, -32, 16, 0}, cameraAnims));
        writeClassSprite(LASER_SPRITE, test::boxSprite("laser.bmp", 64, 128, {-1, 0, 1, 100}, laserAnims));
    }

    static std::vector<short> fieldsOf(const Sweep& sweep)
    {
        std::vector<short> fields = record(CLaserCamera::CLASS_ID, X, Y);
        // The order is that of the record: eight consecutive fields from RECORD_IDLE_TIME on. A
        // value moved here would land in another field without an error.
        const int values[] = {sweep.idle, sweep.maxAngle, sweep.minAngle, sweep.scanTime,
                              sweep.left, sweep.right, sweep.intermit, sweep.orientation};
        for (int i = 0; i < 8; ++i)
            fields[CLaserCamera::RECORD_IDLE_TIME + i] = static_cast<short>(values[i]);
        return fields;
    }

    // Loaded as the level loads it and brought into play: in Idle.
    CLaserCamera& camera(const Sweep& sweep = Sweep())
    {
        // Each camera has its own heap object, so the references handed out stay valid when the
        // vector grows, up to TearDown.
        Cameras.emplace_back(new CLaserCamera());
        CLaserCamera& cam = *Cameras.back();
        const std::vector<short> fields = fieldsOf(sweep);
        EXPECT_TRUE(cam.Init(fields.data()));
        EXPECT_TRUE(cam.LoadRes());
        cam.InitActorColBox();
        cam.Activate();
        frame(cam);
        EXPECT_EQ(cam.GetCurrentState(), CLaserCameraStateIdle::GetSingletonPtr());
        return cam;
    }

    // One frame of the level: the heroes' attacks forgotten, the camera's
    // update; then the physics contacts of the beam with `touching`.
    void frame(CLaserCamera& cam, const std::vector<b2Shape*>& touching = {})
    {
        // Clearing first means that HasAttacker after a frame tells of that frame alone. The
        // contacts come after Update, so they are made with the beam where this frame's sweep left
        // it.
        Heroes.ForgetAttacks();
        step(FRAME_MS);
        cam.Update();
        for (b2Shape* shape : touching)
            test::ShapeWorld::touch(cam, shape);
    }

    // Attacking with the beam lit, the wind-up over.
    CLaserCamera& firing(const Sweep& sweep = Sweep())
    {
        CLaserCamera& cam = camera(sweep);
        if (Heroes.List.empty())
            hero(static_cast<float>(X), 900.0f);
        // Fifty frames bound the wait; the wind-up takes eleven, so a camera that stays dark fails
        // the check below instead of hanging the test.
        for (int i = 0; i < 50 && cam.m_curAnim != CLaserCamera::ANIM_FIRE; ++i)
            frame(cam);
        EXPECT_EQ(cam.m_curAnim, CLaserCamera::ANIM_FIRE);
        return cam;
    }

    MechanismHero& hero(float x, float y) { return Heroes.Add(Level, x, y); }

    // Counts the starts the observer saw in the whole test, while buzzing() asks the bank what
    // sounds at this moment. One start and still buzzing therefore means a single sound that goes
    // on.
    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    bool buzzing() const
    {
        const std::vector<std::string> now = Sound->playing();
        return std::find(now.begin(), now.end(), BUZZ) != now.end();
    }

    static bool sparksShown(CLaserCamera& cam)
    {
        for (auto& spark : cam.m_fireEffects)
            if (!spark->m_visible)
                return false;
        return true;
    }

    std::unique_ptr<test::NamedSoundBank> Sound;
    std::vector<std::string> Played;
    test::MechanismLevel Level;
    test::LevelHeroes Heroes;
    std::vector<std::unique_ptr<CLaserCamera>> Cameras;
    std::unique_ptr<test::ShapeWorld> Shapes{new test::ShapeWorld()};
};

TEST_F(LaserCamera, SpritesLackingAnAnimationTheCameraPlaysFailToLoad)
{
    const struct
    {
        int cameraAnims, laserAnims;
        bool loads;
    } cases[] = {{4, 3, true}, {3, 3, false}, {4, 2, false}};
    for (const auto& c : cases) {
        writeSprites(c.cameraAnims, c.laserAnims);
        CLaserCamera cam;
        const std::vector<short> fields = fieldsOf(Sweep());
        EXPECT_EQ(cam.Init(fields.data()) && cam.LoadRes(), c.loads) << c.cameraAnims << " " << c.laserAnims;
    }
}

TEST_F(LaserCamera, ReadsItsFieldsAndStartsAtTheEndItsOrientationNames)
{
    const struct
    {
        int orientation;
        float start;
    } cases[] = {{0, -30.0f}, {1, 30.0f}, {2, -30.0f}};
    for (const auto& c : cases) {
        Sweep sweep;
        sweep.orientation = c.orientation;
        CLaserCamera& cam = camera(sweep);
        EXPECT_EQ(cam.m_fStartAngle, c.start) << c.orientation;
        EXPECT_EQ(cam.GetCurAngle(), c.start) << c.orientation;
        EXPECT_FLOAT_EQ(cam.GetScanSpeed(), 0.1f);
        EXPECT_EQ(cam.GetCurIdleTime(), 100.0f);
        EXPECT_EQ(cam.m_nLeftRange, -200);
        EXPECT_EQ(cam.m_nRightRange, 200);
        EXPECT_FALSE(cam.m_bIntermit);
        EXPECT_EQ(cam.m_curAnim, CLaserCamera::ANIM_WAIT);
        EXPECT_FALSE(cam.m_pLaser->m_visible);
    }
}

// The range is tested on the hero's x truncated, its bounds included.
TEST_F(LaserCamera, AHeroWithinRangeStartsTheAttack)
{
    // The bounds are 1000 - 200 = 800 and 1000 + 200 = 1200. 1200.9 truncates to 1200 and counts,
    // 1201 does not; at the low end 799 is one short.
    const struct
    {
        float heroX;
        bool attacks;
    } cases[] = {{799.0f, false}, {800.0f, true}, {1000.0f, true}, {1200.9f, true}, {1201.0f, false}};
    for (const auto& c : cases) {
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        CLaserCamera& cam = camera();
        hero(c.heroX, 700.0f);
        frame(cam);
        EXPECT_EQ(cam.GetCurrentState() == CLaserCameraStateAttack::GetSingletonPtr(), c.attacks) << c.heroX;
        EXPECT_FALSE(cam.m_pLaser->m_visible) << c.heroX;
    }
}

TEST_F(LaserCamera, WindsUpWithOneBuzzThenLightsTheBeam)
{
    CLaserCamera& cam = camera();
    hero(900.0f, 700.0f);
    frame(cam);
    EXPECT_EQ(cam.m_curAnim, CLaserCamera::ANIM_WIND_UP);
    EXPECT_EQ(played(BUZZ), 1);
    // Starts at 1 because the frame above, which began the wind-up, is part of the count.
    int windUp = 1;
    while (cam.m_curAnim == CLaserCamera::ANIM_WIND_UP && windUp < 50) {
        EXPECT_FALSE(cam.m_pLaser->m_visible);
        frame(cam);
        ++windUp;
    }
    // Two steps of two ticks at 21.3 ticks a second: 188 ms wound up over
    // ten frames, lit in the eleventh.
    EXPECT_EQ(windUp, 11);
    EXPECT_EQ(cam.m_curAnim, CLaserCamera::ANIM_FIRE);
    EXPECT_TRUE(cam.m_pLaser->m_visible);
    EXPECT_EQ(cam.m_fireEffects[0]->m_curAnim, CLaserCamera::ANIM_SPARK_FIRE);
    for (int i = 0; i < 30; ++i)
        frame(cam);
    EXPECT_EQ(played(BUZZ), 1);
    EXPECT_TRUE(buzzing());
}

// Each pattern over 3 s of sweeping: which angle steps it takes (degrees
// per frame, rounded to halves) and the ends it reaches.
TEST_F(LaserCamera, SweepsInThePatternOfItsOrientation)
{
    // A sweep moves 2 degrees a frame, and the one-way patterns then jump the whole 60 degrees
    // back to their start: from 30 to -30 for orientation 0, from -30 to 30 for 1. Orientation 2
    // turns round at its ends and has no jump. A step of 0 is a frame of waiting.
    const struct
    {
        int orientation;
        std::set<float> steps;
    } cases[] = {
        {0, {0.0f, 2.0f, -60.0f}},
        {1, {0.0f, -2.0f, 60.0f}},
        {2, {0.0f, 2.0f, -2.0f}},
    };
    for (const auto& c : cases) {
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        Sweep sweep;
        sweep.orientation = c.orientation;
        CLaserCamera& cam = firing(sweep);
        std::vector<float> angles{cam.GetCurAngle()};
        // 150 frames are 3 s, enough for three full waits of five frames, the 15 asked for below.
        for (int i = 0; i < 150; ++i) {
            frame(cam);
            angles.push_back(cam.GetCurAngle());
        }
        std::set<float> steps;
        int waits = 0;
        for (size_t i = 1; i < angles.size(); ++i) {
            // Doubling, rounding and halving removes float noise, so 1.9999 becomes 2 and the set
            // can be compared exactly. A tiny negative step rounds to -0, which equals 0 both in
            // the set and in the wait count.
            const float d = std::round((angles[i] - angles[i - 1]) * 2.0f) / 2.0f;
            steps.insert(d);
            waits += d == 0.0f ? 1 : 0;
        }
        EXPECT_EQ(steps, c.steps) << c.orientation;
        EXPECT_FLOAT_EQ(*std::max_element(angles.begin(), angles.end()), 30.0f) << c.orientation;
        EXPECT_FLOAT_EQ(*std::min_element(angles.begin(), angles.end()), -30.0f) << c.orientation;
        // 100 ms (5 frames) of waiting at every end it waits at: one way
        // 36 frames a round, both ways 35 a sweep.
        EXPECT_GE(waits, 15) << c.orientation;
        EXPECT_TRUE(cam.m_pLaser->m_visible) << "not intermittent";
    }
}

TEST_F(LaserCamera, AnIntermittentBeamGoesDarkWhileWaiting)
{
    Sweep sweep;
    sweep.intermit = 1;
    CLaserCamera& cam = firing(sweep);
    bool dark = false, litAgain = false;
    // A sweep of 30 frames and its wait of 5 fit twice into 80, so the beam has time to come back
    // after going dark.
    for (int i = 0; i < 80; ++i) {
        frame(cam);
        if (!cam.m_pLaser->m_visible) {
            dark = true;
            EXPECT_GT(cam.GetCurIdleTime(), 0.0f) << "dark only while waiting, frame " << i;
        } else if (dark) {
            litAgain = true;
        }
    }
    EXPECT_TRUE(dark);
    EXPECT_TRUE(litAgain);
}

// Without a speed a sweep ends by its scan clock; a SCAN_TIME of 0 (or an
// unset one) gives no speed rather than a division by it.
TEST_F(LaserCamera, ASweepWithoutSpeedEndsByTheScanClock)
{
    // In the first row both ends are 0, so the speed is 0 / 100 and the scan clock of 100 ms
    // decides: five steps of 20 ms pass between the six calls. A scan time of 0 or -1 ends the
    // sweep at the first call.
    const struct
    {
        int maxAngle, scanTime, framesToEnd;
    } cases[] = {{0, 100, 6}, {30, 0, 1}, {30, -1, 1}};
    for (const auto& c : cases) {
        Sweep sweep;
        sweep.maxAngle = c.maxAngle;
        sweep.minAngle = 0;
        sweep.scanTime = c.scanTime;
        sweep.orientation = 0;
        CLaserCamera& cam = camera(sweep);
        EXPECT_EQ(cam.GetScanSpeed(), 0.0f) << c.scanTime;
        // IncreaseAngle is called directly here, with its direction flag set by hand, so the
        // camera's states take no part and step() merely moves the clock between calls.
        cam.m_bIncrease = true;
        int frames = 1;
        while (!cam.IncreaseAngle() && frames < 100) {
            step(FRAME_MS);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToEnd) << c.maxAngle << " " << c.scanTime;
        EXPECT_TRUE(std::isfinite(cam.GetCurAngle()));
    }
}

TEST_F(LaserCamera, GroundCutsTheBeamAndShieldsAHeroBeyondIt)
{
    Sweep flat;
    flat.maxAngle = flat.minAngle = 0;
    CLaserCamera& cam = firing(flat);
    b2Shape* ground = Shapes->ground(static_cast<float>(X), static_cast<float>(Y + 300));
    // The hero firing() put at y = 900; his box spans 860 to 900, below the ground at 800.
    MechanismHero& beyond = *Heroes.List.front();
    Shapes->give(beyond, -10.0f, -40.0f, 10.0f, 0.0f);
    frame(cam, {ground});
    frame(cam, {ground, beyond.m_shape});
    EXPECT_NEAR(cam.m_laserEnd.X, 1000.0f, 0.01f);
    EXPECT_NEAR(cam.m_laserEnd.Y, 800.0f, 0.01f);
    EXPECT_TRUE(sparksShown(cam));
    EXPECT_EQ(cam.m_fireEffects[2]->m_pos.Y, cam.m_laserEnd.Y);
    // The beam's 100 px frame stretched to 300 px.
    EXPECT_NEAR(cam.m_pLaser->GetRenderFX()->GetScaleY(), 3.0f, 0.001f);
    EXPECT_FALSE(beyond.HasAttacker());

    MechanismHero& before = hero(static_cast<float>(X), 700.0f);
    Shapes->give(before, -10.0f, -40.0f, 10.0f, 0.0f);
    // The near hero's box, 660 to 700, lies above the ground. He is reported last, after the
    // ground and the sheltered hero, so the place along the beam decides who is burnt and not the
    // order of the contacts.
    frame(cam, {ground, beyond.m_shape, before.m_shape});
    EXPECT_FALSE(beyond.HasAttacker());
    ASSERT_TRUE(before.HasAttacker());
    const AttackerInfo& burn = before.GetAttackerInfo(0);
    EXPECT_EQ(burn.attacker, &cam);
    EXPECT_EQ(burn.kind, ACTOR_ATTACK_GENERAL);
    EXPECT_EQ(burn.damage, 101);
    EXPECT_EQ(before.DamageKinds, std::vector<int>{ACTOR_ATTACK_GENERAL});
}

TEST_F(LaserCamera, WithNothingInTheWayTheBeamReachesFarAndShowsNoSparks)
{
    CLaserCamera& cam = firing();
    test::TaggedActor& dog = Shapes->box(static_cast<float>(X), 700.0f, -500.0f, 0.0f, 500.0f, 50.0f);
    frame(cam, {dog.m_shape});
    // This end lies outside the sweep: seen from (1000, 500) it is about 33.7 degrees off the
    // vertical, more than the 30 the beam can turn. It therefore means that nothing stopped the
    // beam, although the dog's box touched it.
    EXPECT_EQ(cam.m_laserEnd, vuz::core::vector2df(2000.0f, 2000.0f));
    for (auto& spark : cam.m_fireEffects)
        EXPECT_FALSE(spark->m_visible);
}

// The beam stops 30 px higher than where it meets a roller, at any angle;
// a horizontal beam has no "higher" and stops where it meets it.
TEST_F(LaserCamera, ARollerStopsTheBeamThirtyPixelsAboveTheHit)
{
    // The camera stands 200 px above the drum's top, so the beam ends 170 px down. At 30 degrees
    // it swings left and meets the top at 1000 - 200 * tan 30 = 884.5; 30 px higher the same line
    // is at 1000 - 170 * tan 30 = 901.9. The stop thus moves back along the beam instead of
    // straight up.
    const struct
    {
        int angle;
        float hitX, hitY, endX, endY;
    } cases[] = {
        {0, 1000.0f, 700.0f, 1000.0f, 670.0f},
        {30, 1000.0f - 200.0f * std::tan(PI / 6.0f), 700.0f, 1000.0f - 170.0f * std::tan(PI / 6.0f), 670.0f},
        {-45, 1200.0f, 700.0f, 1170.0f, 670.0f},
        {90, 800.0f, 500.0f, 800.0f, 500.0f},
    };
    for (const auto& c : cases) {
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        Sweep fixed;
        fixed.maxAngle = fixed.minAngle = c.angle;
        CLaserCamera& cam = firing(fixed);
        // A drum under the camera, or left of it for the level beam.
        test::TaggedActor& roller = c.angle == 90
            ? Shapes->box(800.0f, 500.0f, -100.0f, -100.0f, 0.0f, 100.0f, TQ_MESSAGE_TAG_ROLLER)
            : Shapes->box(static_cast<float>(X), 700.0f, -500.0f, 0.0f, 500.0f, 100.0f, TQ_MESSAGE_TAG_ROLLER);
        frame(cam, {roller.m_shape});
        EXPECT_NEAR(cam.m_laserEnd.X, c.endX, 0.05f) << c.angle;
        EXPECT_NEAR(cam.m_laserEnd.Y, c.endY, 0.05f) << c.angle;
        EXPECT_TRUE(sparksShown(cam)) << c.angle;
    }
}

// The electric world's own drum: its box, 34 px below its spawn point and
// 170 px on to its right, stops the beam as any roller's.
TEST_F(LaserCamera, ARealRollersBoxStopsTheBeamAboveIt)
{
    writeClassSprite("data/2d/lv_elect/transistor.bsprite",
                     test::boxSprite("transistor.bmp", 64, 64, {-300, -200, 300, 200}, 1));
    lua_tinker::dostring(L, "function roller_params() return { ROLLER_FALL_SPEED = 400, ROLLER_PHYSICS_TOP = 34, "
                            "ROLLER_PHYSICS_HEIGHT = 200 } end");
    // 666 + 34 puts the top of the box at 700. The sprite ends at 600 + 300 = 900, so the beam at
    // x = 1000 meets the drum through the part of the box that reaches farther right.
    std::vector<short> fields = record(CRoller::CLASS_ID, 600, 666);
    g_bForceRefreshLua = true;
    CRoller roller;
    // The result is kept and checked after the flag is off again, so a failed load cannot leave it
    // set for later tests.
    const bool loaded = roller.Init(fields.data()) && roller.LoadRes();
    g_bForceRefreshLua = false;
    ASSERT_TRUE(loaded);
    roller.InitActorColBox();
    roller.Activate();
    roller.CreatePhysics(&Shapes->World);
    ASSERT_NE(roller.m_shape, nullptr);
    // Where the physics step puts the box.
    const vuz::core::vector2df centre = roller.GetPhysicsPos();
    // No physics step runs here, so the body is moved by hand to where the roller says it belongs.
    roller.m_body->SetXForm(b2Vec2(centre.X, centre.Y), 0.0f);

    Sweep flat;
    flat.maxAngle = flat.minAngle = 0;
    CLaserCamera& cam = firing(flat);
    frame(cam, {roller.m_shape});
    EXPECT_NEAR(cam.m_laserEnd.X, 1000.0f, 0.01f);
    EXPECT_NEAR(cam.m_laserEnd.Y, 700.0f - 30.0f, 0.01f);
    EXPECT_TRUE(sparksShown(cam));
    // The body must leave the world while the roller and Shapes both still live; the roller dies
    // with this test and TearDown destroys Shapes.
    roller.DestroyPhysics(&Shapes->World);
}

TEST_F(LaserCamera, LeavingTheRangeMidSweepTurnsEverythingOff)
{
    CLaserCamera& cam = firing();
    for (int i = 0; i < 10; ++i)
        frame(cam);
    ASSERT_GT(cam.GetCurAngle(), -30.0f);
    ASSERT_TRUE(buzzing());
    // 1300 lies past the right bound of 1200. One frame must undo the whole attack, the angle
    // included: it is back at its start of -30 at once and does not sweep there.
    test::LevelHeroes::Move(*Heroes.List.front(), 1300.0f, 700.0f);
    frame(cam);
    EXPECT_EQ(cam.GetCurrentState(), CLaserCameraStateIdle::GetSingletonPtr());
    EXPECT_EQ(cam.GetCurAngle(), -30.0f);
    // m_angle is in radians and GetCurAngle in degrees; the factor is pi / 180.
    EXPECT_EQ(cam.m_angle, -30.0f * 0.017453292f);
    EXPECT_FALSE(cam.m_pLaser->m_visible);
    for (auto& spark : cam.m_fireEffects)
        EXPECT_FALSE(spark->m_visible || spark->m_playing);
    EXPECT_FALSE(buzzing());
    EXPECT_EQ(cam.m_curAnim, CLaserCamera::ANIM_WAIT);
}

// The camera, its beam and the beam's body all turn the same way: a
// positive angle swings the beam's lower end to the left.
TEST_F(LaserCamera, TheSpritesTurnWithTheBeamsBody)
{
    Sweep fixed;
    fixed.maxAngle = fixed.minAngle = 90;
    CLaserCamera& cam = firing(fixed);
    EXPECT_FLOAT_EQ(cam.m_angle, 90.0f * 0.017453292f);
    // The beam's body is 1000 px long: turned by 90 degrees it runs from (1000, 500) to (0, 500).
    const b2Vec2 end = cam.BeamEnd();
    EXPECT_NEAR(end.x, 0.0f, 0.01f);
    EXPECT_NEAR(end.y, 500.0f, 0.01f);
    for (AnimObject2D* sprite : {static_cast<AnimObject2D*>(&cam), cam.m_pLaser.get()}) {
        RenderFX* fx = sprite->GetRenderFX();
        ASSERT_TRUE(fx->IsRotated());
        EXPECT_EQ(fx->m_pivotX, 1000.0f);
        EXPECT_EQ(fx->m_pivotY, 500.0f);
        vuz::core::matrix4 turn;
        fx->m_rotation.getMatrix(turn);
        // With y growing downwards, (0, 100) points down; a quarter turn the beam's way must make
        // it (-100, 0), to the left.
        vuz::core::vector3df down(0.0f, 100.0f, 0.0f);
        turn.rotateVect(down);
        EXPECT_NEAR(down.X, -100.0f, 0.01f);
        EXPECT_NEAR(down.Y, 0.0f, 0.01f);
    }
}

} // namespace laser_camera_test
