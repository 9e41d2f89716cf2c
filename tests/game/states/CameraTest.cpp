/*
 * Drives a Camera one frame at a time and checks where its centre, m_x and m_y, ends up. The frame
 * tests hand it a fake level, a frame time and key bits, while the later ones call Update()
 * without arguments so that it reads the running level and the application timer. The speeds,
 * offsets and follow ramp are static members shared by all cameras, so the fixtures set them
 * before a test and put them back after it. Tuning has to be in place before a Camera is built,
 * because a new camera takes its vertical target offset from it. Expected positions rest on a view
 * of 1080 x 720 at world scale 1, which reaches 540 and 360 from the centre.
 */
#include "states/Camera.h"

#include "ai/framework/CActor.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/UniqueTimer.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "states/ICameraLevel.h"

#include "game/common/draw2d/GraphicsFixtures.h"
#include "game/common/draw2d/SpriteFiles.h"
#include "game/states/GameDataFixture.h"
#include "lua/LuaTinker.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

// Main players and an area, as a level gives them to its camera.
class FakeCameraLevel : public ICameraLevel
{
public:
    int GetMainPlayerCount() const override { return static_cast<int>(Players.size()); }
    CActor* GetMainPlayer(int i) const override { return Players[i]; }
    bool IsMainPlayerAlive(int i) const override { return !Players[i]->IsDead(); }
    bool IsMainPlayerGameOver(int i) const override { return GameOver.count(i) != 0; }
    CameraRope GetMainPlayerRope(int i) const override
    {
        // Ropes may be shorter than Players. A player past its end gets a default CameraRope, so
        // tests without ropes leave the vector empty.
        return i < static_cast<int>(Ropes.size()) ? Ropes[i] : CameraRope();
    }
    rect<float> GetLevelArea() const override { return Area; }

    // Places a new hero, alive and facing right.
    CActor& addPlayer(float x, float y)
    {
        // Each actor has its own heap block, so the raw pointers in Players and the returned
        // reference stay valid when Actors grows.
        Actors.emplace_back(new CActor());
        CActor& actor = *Actors.back();
        actor.m_pos.X = x;
        actor.m_pos.Y = y;
        actor.m_hp = 100;
        actor.m_bFaceRight = true;
        Players.push_back(&actor);
        return actor;
    }

    std::vector<std::unique_ptr<CActor>> Actors;
    std::vector<CActor*> Players;
    std::set<int> GameOver;
    std::vector<CameraRope> Ropes;
    // Far wider than the distances in these tests, so the clamp to the level area stays out of the
    // results unless a test sets its own area.
    rect<float> Area = rect<float>(-100000.0f, -100000.0f, 100000.0f, 100000.0f);
};

// The tests fill this with brace lists, so the field order is part of its use: interval, offset,
// then pairs of X and Y. An empty list sets all fields to zero.
struct Tuning
{
    float shakeInterval;
    int targetOffsetY;
    float maxX, maxY, minX, minY, coefficientX, coefficientY, followX, followY;
};

// The camera with chosen tuning, no renderer (world scale 1) and the
// shared follow state as a new process has it.
class CameraFrames : public testing::Test
{
protected:
    void SetUp() override
    {
        // Speeds per axis: at most 1000 px/s, 100 px/s as the base, 2 px/s more for each pixel of
        // distance, and 600 px/s for a followed actor. A shake step waits for more than 50 ms.
        setTuning({50.0f, 0, 1000.0f, 1000.0f, 100.0f, 100.0f, 2.0f, 2.0f, 600.0f, 600.0f});
        Camera::ResetFollowState();
    }

    void TearDown() override
    {
        // The statics outlive the fixture, so they go back to zero; CameraTuning's first test
        // expects a maximum speed of 0.
        setTuning({});
        Camera::ResetFollowState();
    }

    // Call it before building the camera under test, since the offset is taken at construction;
    // the speeds are read during Update.
    static void setTuning(const Tuning& t)
    {
        Camera::SHAKE_INTERVAL = t.shakeInterval;
        Camera::CAMERA_TARGET_OFFSET_Y = t.targetOffsetY;
        // RefreshLua fills both offsets from one key, so one field sets both here as well.
        Camera::CAMERA_MIN_TOP_OFFSET_Y = static_cast<float>(t.targetOffsetY);
        Camera::CAMERA_SPEED_MAX_X = t.maxX;
        Camera::CAMERA_SPEED_MAX_Y = t.maxY;
        Camera::CAMERA_SPEED_MIN_X = t.minX;
        Camera::CAMERA_SPEED_MIN_Y = t.minY;
        Camera::CAMERA_SPEED_COEFFICIENT_X = t.coefficientX;
        Camera::CAMERA_SPEED_COEFFICIENT_Y = t.coefficientY;
        Camera::CAMERA_SPEED_FOLLOW_ACTOR_X = t.followX;
        Camera::CAMERA_SPEED_FOLLOW_ACTOR_Y = t.followY;
    }

    // keysDown holds the keys being held and keysPressed those that went down in this frame. They
    // are separate, so a test can hold a key without pressing it anew.
    static CameraInput frame(unsigned ms, int down = 0, int pressed = 0)
    {
        CameraInput input;
        input.intervalMs = ms;
        input.keysDown = down;
        input.keysPressed = pressed;
        return input;
    }

    Camera followingPlayers()
    {
        // A new camera looks 150 px ahead of a single hero. Tests that want the hero's own
        // position as the target set m_sightOffsetX to 0 afterwards.
        Camera camera;
        camera.SetCameraMode(Camera::MODE_FOLLOW_PLAYERS);
        return camera;
    }

    FakeCameraLevel level;
};

// ---- following the players ------------------------------------------------

TEST_F(CameraFrames, TheCatchUpSpeedGrowsWithTheDistanceWithinItsLimits)
{
    const struct
    {
        float dx;
        unsigned ms;
        float moved;
    } cases[] = {
        {600.0f, 50, 50.0f},   // 2 x 600 + 100 = 1300 px/s, held at 1000
        {-600.0f, 50, -50.0f}, // the same to the left
        {100.0f, 50, 15.0f},   // 2 x 100 + 100 = 300 px/s
        {-100.0f, 50, -15.0f},
        {10.0f, 1000, 10.0f}, // never past the target
        {-10.0f, 1000, -10.0f},
    };
    for (const auto& c : cases) {
        // The follow state is shared between cameras, so without this reset a case would start
        // from the direction left by the one before it.
        Camera::ResetFollowState();
        FakeCameraLevel one;
        CActor& hero = one.addPlayer(c.dx, 0.0f);
        hero.m_bFaceRight = c.dx > 0.0f;
        Camera camera = followingPlayers();
        // Without look-ahead the target is the hero's x, so dx is the whole distance, and the ramp
        // does not scale the speed. For 10 px the speed is 2 x 10 + 100 = 120 px/s; a full second
        // would carry the camera 120 px, so it is stopped at 10.
        camera.m_sightOffsetX = 0.0f;
        camera.Update(&one, frame(c.ms));
        EXPECT_FLOAT_EQ(camera.m_x, c.moved) << "dx " << c.dx;
        EXPECT_FLOAT_EQ(camera.m_y, 0.0f) << "dx " << c.dx;
    }
}

TEST_F(CameraFrames, ANearTargetStopsTheRampSoTheNextCatchUpStartsSlowly)
{
    // With the look-ahead of 150 the target is 4 px away on both axes.
    CActor& hero = level.addPlayer(4.0f, 4.0f);
    Camera camera = followingPlayers();
    // The target is 4 + 150 = 154, which leaves 4 px to go. That counts as near, so the camera
    // stands still and the ramp drops to 0.
    camera.m_x = 150.0f;
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 150.0f);
    EXPECT_FLOAT_EQ(camera.m_y, 0.0f);
    EXPECT_FLOAT_EQ(Camera::GetFollowRamp(), 0.0f);

    // 600 px ahead: the ramp is 0.01, so 600 x 2 x 0.01 + 0.01 x 100 = 13 px/s.
    hero.m_pos.X = 600.0f;
    // A frame of one second makes the distance moved equal to the speed: the target is 600 + 150 =
    // 750, and 13 px/s takes the camera from 150 to 163.
    camera.Update(&level, frame(1000));
    EXPECT_FLOAT_EQ(Camera::GetFollowRamp(), 0.01f);
    EXPECT_NEAR(camera.m_x, 163.0f, 1e-3f);
}

TEST_F(CameraFrames, TurningTheHeroRestartsTheRampUnlessThereIsNoLookAhead)
{
    CActor& hero = level.addPlayer(1000.0f, 0.0f);
    Camera camera = followingPlayers();
    // The first frame after a reset follows at full ramp; it does not count as a turn.
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(Camera::GetFollowRamp(), 1.0f);

    // Running left turns the follow around even while the sprite faces right.
    hero.m_v.X = -50.0f;
    hero.m_pos.X = -1000.0f;
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(Camera::GetFollowRamp(), 0.01f) << "reset to 0, then one ramp step";
    // Very slow motion keeps the sprite's facing: left again, no reset.
    hero.m_v.X = 0.005f;
    hero.m_bFaceRight = false;
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(Camera::GetFollowRamp(), 0.02f);

    // This is a turn to the right, which would restart the ramp if there were a look-ahead.
    hero.m_v.X = 50.0f;
    camera.m_sightOffsetX = 0.0f;
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(Camera::GetFollowRamp(), 1.0f) << "without look-ahead the ramp is skipped";
}

TEST_F(CameraFrames, TheLookAheadAndTargetOffsetsPlaceTheTarget)
{
    // At 1e6 px/s a 50 ms frame can cover 50000 px, so the camera lands on its target at once and
    // m_x and m_y show the target itself.
    setTuning({50.0f, 100, 1e6f, 1e6f, 1e6f, 1e6f, 2.0f, 2.0f, 600.0f, 600.0f});
    CActor& hero = level.addPlayer(500.0f, 300.0f);
    Camera camera = followingPlayers();
    camera.m_targetOffsetX = 7.0f;
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 657.0f) << "150 ahead, 7 aside";
    EXPECT_FLOAT_EQ(camera.m_y, 200.0f) << "100 above";
    EXPECT_FALSE(camera.m_bZoomState);

    hero.m_bFaceRight = false;
    // The turn restarts the ramp at 0.01, yet the base speed alone still gives 1e6 x 0.01 x 0.05 s
    // = 500 px, enough for the 300 px from 657 to 357.
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 357.0f) << "150 behind when facing left";
}

TEST_F(CameraFrames, SeveralPlayersAreFollowedByTheMiddleOfTheAliveOnes)
{
    setTuning({50.0f, 100, 1e6f, 1e6f, 1e6f, 1e6f, 2.0f, 2.0f, 600.0f, 600.0f});
    level.addPlayer(100.0f, 400.0f);
    level.addPlayer(300.0f, 600.0f);
    CActor& dead = level.addPlayer(5000.0f, 5000.0f);
    dead.m_hp = 0;
    Camera camera = followingPlayers();
    // The two living heroes give (100 + 300) / 2 = 200 and (400 + 600) / 2 = 500. Both face right,
    // yet the 150 px look-ahead of a single hero is not added. Counting the dead one would pull
    // the middle far away.
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 200.0f);
    EXPECT_FLOAT_EQ(camera.m_y, 400.0f) << "middle 500, 100 above";

    // Spread higher than the view: the top hero stays 100 below the view's top.
    level.Players[1]->m_pos.Y = 1100.0f;
    // The middle alone would give (400 + 1100) / 2 - 100 = 650, with the view's top at 290. The
    // expected 660 puts the top at 300, exactly 100 above the hero at 400.
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_y, 400.0f - 100.0f + 360.0f);

    // None alive: the camera stays where it is.
    for (CActor* player : level.Players)
        player->m_hp = 0;
    // Values unlike any target, so a camera that jumped to the origin or to a dead hero would
    // show.
    camera.m_x = 1234.0f;
    camera.m_y = 567.0f;
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 1234.0f);
    EXPECT_FLOAT_EQ(camera.m_y, 567.0f);
}

// ---- following one actor -----------------------------------------------------

TEST_F(CameraFrames, AFollowedActorIsApproachedAtItsOwnSpeedWithoutPassingIt)
{
    CActor target;
    // Nearness is judged on both axes together: 3 px on y is still closed while x is 20 px off,
    // but 4 px on both leaves the camera where it is.
    const struct
    {
        float tx, ty;
        float x, y;
    } cases[] = {
        {1000.0f, -1000.0f, 30.0f, -30.0f}, // 600 px/s x 50 ms on each axis
        {10.0f, 0.0f, 10.0f, 0.0f},         // reached, and no difference stays put
        {-20.0f, 3.0f, -20.0f, 3.0f},
        {4.0f, -4.0f, 0.0f, 0.0f}, // near on both axes: no movement
    };
    for (const auto& c : cases) {
        target.m_pos.X = c.tx;
        target.m_pos.Y = c.ty;
        // A new camera per case starts at the origin, so the target's position is also the
        // distance to cover.
        Camera camera;
        camera.SetCameraMode(Camera::MODE_FOLLOW_ACTOR);
        camera.m_followActor = &target;
        camera.Update(&level, frame(50));
        EXPECT_FLOAT_EQ(camera.m_x, c.x) << c.tx << "," << c.ty;
        EXPECT_FLOAT_EQ(camera.m_y, c.y) << c.tx << "," << c.ty;
        EXPECT_FALSE(camera.m_bZoomState);
    }
}

// ---- bungee ---------------------------------------------------------------------

TEST_F(CameraFrames, TheBungeeCameraSitsOnTheHeroesAndTheirRopes)
{
    level.addPlayer(100.0f, 200.0f);
    CameraRope rope;
    rope.ropeIndex = 2;
    rope.ropeOffset = 35.0f;
    level.Ropes = {rope};
    Camera camera;
    camera.SetCameraMode(Camera::MODE_BUNGEE);
    // One frame is enough: this mode sets the position directly. The follow speed limit would
    // allow 1000 px/s x 0.05 s = 50 px, not 100 and 235.
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 100.0f);
    EXPECT_FLOAT_EQ(camera.m_y, 235.0f) << "plus the rope's offset";

    // Two: the middle, at most 400 from the first hero still in the game.
    level.addPlayer(300.0f, 2000.0f);
    // Drops the 35 px rope offset, so that both heroes count with their plain positions.
    level.Ropes.clear();
    // The middle is (200 + 2000) / 2 = 1100, but the first hero stands at 200, so y stops at 200 +
    // 400 = 600.
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 200.0f);
    EXPECT_FLOAT_EQ(camera.m_y, 600.0f);
    // With the first hero out, the limit is measured from the second at 2000. The middle of 1100
    // is 900 above him, so it comes down to 2000 - 400 = 1600. A middle without the first hero
    // would have given 2000.
    level.GameOver = {0};
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_y, 1600.0f) << "the middle, raised to 400 above the second";

    // A hero holding the rope with its counter running takes the view.
    CameraRope holding;
    holding.stateNumber = 9;
    holding.ropeCounter = 1;
    // Ropes are looked up by player index, so a default one fills the first hero's place and the
    // held rope belongs to the second.
    level.Ropes = {CameraRope(), holding};
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_y, 2000.0f);
}

// ---- locks and the level area ----------------------------------------------

TEST_F(CameraFrames, ALockHoldsItsEdgeForOneFrameOnly)
{
    const struct
    {
        int bit;
        float x, y;
    } cases[] = {
        {Camera::FIXED_LEFT, 1540.0f, 0.0f},  // 1000 + 1080 / 2
        {Camera::FIXED_RIGHT, -540.0f, 0.0f}, // 0 - 540
        {Camera::FIXED_TOP, 0.0f, 1360.0f},   // 1000 + 720 / 2
        {Camera::FIXED_BOTTOM, 0.0f, -360.0f},
    };
    // The order is left, top, right, bottom. A left or top edge at 1000 and a right or bottom edge
    // at 0 each exclude a view centred on the origin, so each lock has to move the camera.
    const rect<float> edges(1000.0f, 1000.0f, 0.0f, 0.0f);
    for (const auto& c : cases) {
        Camera camera;
        // The cast selects the overload that takes a single FIXED_MODE; a plain int would select
        // the replacing one.
        camera.SetCameraLockMode(static_cast<Camera::FIXED_MODE>(c.bit), edges);
        camera.Update(nullptr, frame(50));
        EXPECT_FLOAT_EQ(camera.m_x, c.x) << c.bit;
        EXPECT_FLOAT_EQ(camera.m_y, c.y) << c.bit;
        // Back to a place the lock would push away from again. Staying here shows that the lock
        // was used up, so a caller has to set it anew for each frame it should hold.
        camera.m_x = 0.0f;
        camera.m_y = 0.0f;
        camera.Update(nullptr, frame(50));
        EXPECT_FLOAT_EQ(camera.m_x, 0.0f) << "a second frame is free: " << c.bit;
        EXPECT_FLOAT_EQ(camera.m_y, 0.0f) << c.bit;
    }
}

TEST_F(CameraFrames, LockBitsAddUpReplaceOrClear)
{
    Camera camera;
    camera.SetCameraLockMode(Camera::FIXED_LEFT, rect<float>(10.0f, 20.0f, 30.0f, 40.0f));
    // A single FIXED_MODE adds its bit to the locks already set. It copies the bottom edge alone,
    // so m_lockLeft keeps 10 and m_lockTop stays 0 although both rectangles carry other values.
    camera.SetCameraLockMode(Camera::FIXED_BOTTOM, rect<float>(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(camera.m_lockFlags, Camera::FIXED_LEFT | Camera::FIXED_BOTTOM);
    EXPECT_FLOAT_EQ(camera.m_lockLeft, 10.0f) << "each bit takes only its own edge";
    EXPECT_FLOAT_EQ(camera.m_lockBottom, 4.0f);
    EXPECT_FLOAT_EQ(camera.m_lockTop, 0.0f);

    // Joining two enumerators with | yields an int, which selects the other overload. That one
    // drops the earlier left and bottom bits.
    camera.SetCameraLockMode(Camera::FIXED_TOP | Camera::FIXED_RIGHT, rect<float>(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(camera.m_lockFlags, Camera::FIXED_TOP | Camera::FIXED_RIGHT) << "the int form replaces";
    EXPECT_FLOAT_EQ(camera.m_lockTop, 2.0f);
    EXPECT_FLOAT_EQ(camera.m_lockRight, 3.0f);

    // FIXED_NONE goes through the adding overload, yet it clears all bits instead of adding
    // nothing.
    camera.SetCameraLockMode(Camera::FIXED_NONE, rect<float>(9.0f, 9.0f, 9.0f, 9.0f));
    EXPECT_EQ(camera.m_lockFlags, 0);
}

TEST_F(CameraFrames, FreeModeIgnoresLocks)
{
    Camera camera;
    camera.SetCameraMode(Camera::MODE_FREE);
    // In fixed mode this lock would push the centre to 1000 + 540 = 1540.
    camera.SetCameraLockMode(Camera::FIXED_LEFT, rect<float>(1000.0f, 0.0f, 0.0f, 0.0f));
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 0.0f);
}

TEST_F(CameraFrames, TheViewStaysInsideTheLevelAndANarrowLevelIsCentred)
{
    // The centre keeps half a view from each edge: 540 to 5000 - 540 = 4460 across and 360 to 3000
    // - 360 = 2640 down. Where the area is smaller than the view both limits cannot hold, so its
    // middle is used, as in (100 + 900) / 2 = 500; each axis decides for itself.
    const struct
    {
        rect<float> area;
        float heroX, heroY;
        float x, y;
    } cases[] = {
        {{0.0f, 0.0f, 5000.0f, 3000.0f}, -800.0f, -800.0f, 540.0f, 360.0f},    // left and top edges
        {{0.0f, 0.0f, 5000.0f, 3000.0f}, 9000.0f, 9000.0f, 4460.0f, 2640.0f},  // right and bottom edges
        {{0.0f, 0.0f, 800.0f, 500.0f}, 9000.0f, -900.0f, 400.0f, 250.0f},      // narrower and lower than the view
        {{100.0f, 200.0f, 900.0f, 5000.0f}, -9000.0f, 1000.0f, 500.0f, 1000.0f}, // centred on a narrow area's middle
    };
    // Fast enough to cover 500000 px in one frame, so the clamp alone decides where the camera
    // stops.
    setTuning({50.0f, 0, 1e7f, 1e7f, 1e7f, 1e7f, 2.0f, 2.0f, 1e7f, 1e7f});
    for (const auto& c : cases) {
        FakeCameraLevel one;
        one.Area = c.area;
        one.addPlayer(c.heroX, c.heroY);
        Camera camera = followingPlayers();
        camera.m_sightOffsetX = 0.0f;
        camera.Update(&one, frame(50));
        EXPECT_FLOAT_EQ(camera.m_x, c.x) << c.heroX;
        EXPECT_FLOAT_EQ(camera.m_y, c.y) << c.heroY;
    }
}

// ---- shake ---------------------------------------------------------------------

// The downward moves of a fixed camera over 40 frames of 30 ms.
std::vector<float> shakeMoves(Camera& camera)
{
    std::vector<float> moves;
    // At 30 ms a step falls on every third frame, so 40 frames have room for 13 steps, well beyond
    // the six of the longest shake. The test therefore sees the end of it too.
    for (int i = 0; i < 40; ++i) {
        const float before = camera.m_y;
        // With no level and a camera in its initial fixed mode, nothing but the shake changes m_y.
        camera.Update(nullptr, CameraInput{30, 0, 0});
        if (camera.m_y != before)
            moves.push_back(camera.m_y - before);
    }
    return moves;
}

TEST_F(CameraFrames, AShakeMovesDownStepByStepAndEnds)
{
    // All steps go down and none comes back up, so a long shake leaves a fixed camera 120 px lower
    // and a short one 50 px lower.
    const struct
    {
        Camera::SHAKE_MODE mode;
        std::vector<float> moves;
    } cases[] = {
        {Camera::SHAKE_LONG, {40.0f, 30.0f, 20.0f, 10.0f, 10.0f, 10.0f}},
        {Camera::SHAKE_SHORT, {20.0f, 10.0f, 10.0f, 10.0f}},
        {Camera::SHAKE_NONE, {}},
        {static_cast<Camera::SHAKE_MODE>(3), {}}, // not a shake
    };
    for (const auto& c : cases) {
        Camera camera;
        camera.ShakeMe(c.mode);
        EXPECT_EQ(shakeMoves(camera), c.moves) << c.mode;
        EXPECT_EQ(camera.m_shakeMode, Camera::SHAKE_NONE) << c.mode;
    }
}

TEST_F(CameraFrames, TheSameShakeAgainDoesNotRestartIt)
{
    Camera camera;
    camera.ShakeMe(Camera::SHAKE_SHORT);
    for (int i = 0; i < 3; ++i)
        camera.Update(nullptr, frame(30)); // one step (20 px) taken
    camera.ShakeMe(Camera::SHAKE_SHORT);
    // What remains of the 20, 10, 10, 10 sequence. A restart would have begun with 20 again.
    EXPECT_EQ(shakeMoves(camera), (std::vector<float>{10.0f, 10.0f, 10.0f}));
}

TEST_F(CameraFrames, OneStepPerInterval)
{
    Camera camera;
    camera.ShakeMe(Camera::SHAKE_LONG);
    camera.Update(nullptr, frame(50));
    EXPECT_FLOAT_EQ(camera.m_y, 0.0f) << "50 ms is not above the 50 ms interval";
    // A frame's own time counts from the next frame on. This one still compares 50 with 50, then
    // makes the total 51; the following frame finds 51 above 50 and takes the step.
    camera.Update(nullptr, frame(1));
    EXPECT_FLOAT_EQ(camera.m_y, 0.0f);
    camera.Update(nullptr, frame(1));
    EXPECT_FLOAT_EQ(camera.m_y, 40.0f);
}

// ---- keys ------------------------------------------------------------------------

TEST_F(CameraFrames, TheModeKeyTogglesFreeAndFollow)
{
    // The key does not remember the mode it left: from free mode it leads to following the
    // players, and from the other four modes to free mode.
    const struct
    {
        Camera::MODE from, to;
    } cases[] = {
        {Camera::MODE_FIXED, Camera::MODE_FREE},
        {Camera::MODE_FREE, Camera::MODE_FOLLOW_PLAYERS},
        {Camera::MODE_FOLLOW_PLAYERS, Camera::MODE_FREE},
        {Camera::MODE_FOLLOW_ACTOR, Camera::MODE_FREE},
        {Camera::MODE_BUNGEE, Camera::MODE_FREE},
    };
    for (const auto& c : cases) {
        Camera camera;
        camera.SetCameraMode(c.from);
        camera.Update(&level, frame(50, 0, Camera::KEY_TOGGLE_FREE));
        EXPECT_EQ(camera.GetCameraMode(), c.to) << c.from;
        // The key is now in keysDown alone, so a key kept down for many frames toggles once.
        camera.Update(&level, frame(50, Camera::KEY_TOGGLE_FREE));
        EXPECT_EQ(camera.GetCameraMode(), c.to) << "held is not pressed: " << c.from;
    }
}

TEST_F(CameraFrames, FreeModeMovesAStepPerFrameOneKeyPerAxis)
{
    // Up wins over down and left wins over right when both are held, while the two axes work
    // independently.
    const struct
    {
        int keys;
        float x, y;
    } cases[] = {
        {GAME_KEY_UP | GAME_KEY_LEFT, -100.0f, -100.0f},
        {GAME_KEY_DOWN | GAME_KEY_RIGHT, 100.0f, 100.0f},
        {GAME_KEY_UP | GAME_KEY_DOWN, 0.0f, -100.0f},
        {GAME_KEY_LEFT | GAME_KEY_RIGHT, -100.0f, 0.0f},
        {GAME_KEY_JUMP, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Camera camera;
        camera.SetCameraMode(Camera::MODE_FREE);
        // The step is 100 px per frame whatever the time: a speed would show in this 500 ms frame.
        camera.Update(&level, frame(500, c.keys));
        EXPECT_FLOAT_EQ(camera.m_x, c.x) << c.keys;
        EXPECT_FLOAT_EQ(camera.m_y, c.y) << c.keys;
    }
}

// ---- bad input -----------------------------------------------------------------

TEST_F(CameraFrames, ZeroTuningLeavesTheCameraStill)
{
    // Must come before the cameras are built. Zero speeds then have to hold them in place even
    // with targets thousands of pixels away.
    setTuning({});
    level.addPlayer(3000.0f, 2000.0f);
    CActor target;
    target.m_pos.X = -3000.0f;
    for (Camera::MODE mode : {Camera::MODE_FOLLOW_PLAYERS, Camera::MODE_FOLLOW_ACTOR}) {
        Camera camera;
        camera.SetCameraMode(mode);
        camera.m_followActor = &target;
        camera.ShakeMe(Camera::SHAKE_LONG);
        // With a zero interval the first frame compares 0 with 0 and waits, the second finds 50
        // above 0 and steps. Six frames therefore give three steps, 40 + 30 + 20 = 90.
        for (int i = 0; i < 6; ++i)
            camera.Update(&level, frame(50));
        EXPECT_FLOAT_EQ(camera.m_x, 0.0f) << mode;
        EXPECT_FLOAT_EQ(camera.m_y, 40.0f + 30.0f + 20.0f) << "a zero interval shakes every other frame: " << mode;
    }
}

TEST_F(CameraFrames, WithoutALevelOrAnActorNoModeMoves)
{
    level.addPlayer(3000.0f, 2000.0f);
    for (Camera::MODE mode : {Camera::MODE_FREE, Camera::MODE_FOLLOW_PLAYERS, Camera::MODE_FOLLOW_ACTOR,
                              Camera::MODE_BUNGEE}) {
        Camera camera;
        camera.SetCameraMode(mode);
        // The held keys would move a free camera by 100 px on both axes if there were a level.
        camera.Update(nullptr, frame(50, GAME_KEY_DOWN | GAME_KEY_RIGHT));
        EXPECT_FLOAT_EQ(camera.m_x, 0.0f) << mode;
        EXPECT_FLOAT_EQ(camera.m_y, 0.0f) << mode;
    }
    Camera camera;
    camera.SetCameraMode(Camera::MODE_FOLLOW_ACTOR);
    camera.Update(&level, frame(50));
    EXPECT_FLOAT_EQ(camera.m_x, 0.0f) << "mode 3 without an actor";

    // A level without main players has no position to follow and no middle to compute, so both
    // modes must leave the camera alone.
    FakeCameraLevel empty;
    for (Camera::MODE mode : {Camera::MODE_FOLLOW_PLAYERS, Camera::MODE_BUNGEE}) {
        Camera still;
        still.SetCameraMode(mode);
        still.Update(&empty, frame(50));
        EXPECT_FLOAT_EQ(still.m_x, 0.0f) << "no main player: " << mode;
    }
}

// ---- view geometry ---------------------------------------------------------------

TEST_F(CameraFrames, TheViewRectangleAndScreenPoints)
{
    Camera camera;
    // Fractions on both sides of zero show that the integer getters cut towards zero: -20.4
    // becomes -20, not -21.
    camera.m_x = 1000.7f;
    camera.m_y = -20.4f;
    EXPECT_EQ(camera.GetCameraPosX(), 1000);
    EXPECT_EQ(camera.GetCameraPosY(), -20);
    // The centre minus and plus half the view: 1000.7 - 540 = 460.7 and -20.4 + 360 = 339.6. The
    // rectangle keeps the fractions that the integer getters drop.
    EXPECT_EQ(camera.GetCameraRect(), rect<float>(460.7f, -380.4f, 1540.7f, 339.6f));

    // Points exactly on the border are outside: x = 460.7 is not seen, x = 461 is.
    const struct
    {
        float x, y;
        bool inside;
    } points[] = {
        {1000.0f, 0.0f, true}, {460.7f, 0.0f, false}, {461.0f, 0.0f, true}, {1540.7f, 0.0f, false},
        {1000.0f, 339.6f, false}, {1000.0f, -380.0f, true},
    };
    for (const auto& p : points) {
        EXPECT_EQ(camera.IsInCamera(p.x, p.y), p.inside) << p.x << "," << p.y;
        EXPECT_EQ(camera.IsInCamera(vector2df(p.x, p.y)), p.inside) << p.x << "," << p.y;
    }

    // Screen coordinates start at the view's top left corner, so the camera's own position maps to
    // half the view, 540 and 360.
    const vector2df screen = camera.GetScreenPosition(vector2df(1000.7f, -20.4f));
    EXPECT_FLOAT_EQ(screen.X, 540.0f);
    EXPECT_FLOAT_EQ(screen.Y, 360.0f);
    const vector2df world = camera.GetWorldPosition(vuz::core::position2d<int>(0, 0));
    EXPECT_NEAR(world.X, 460.7f, 1e-3f);
    EXPECT_NEAR(world.Y, -380.4f, 1e-3f);
    EXPECT_EQ(camera.GetScreenPosition(camera.GetWorldPosition(vector2df(12.0f, 34.0f))), vector2df(12.0f, 34.0f));

    // A pointer's logic pixel covers 2.25 camera pixels each way.
    const vector2df corner = camera.GetWorldPositionOfPointer(vuz::core::position2d<int>(0, 0));
    EXPECT_NEAR(corner.X, 460.7f, 1e-3f);
    EXPECT_NEAR(corner.Y, -380.4f, 1e-3f);
    const vector2df centre = camera.GetWorldPositionOfPointer(vuz::core::position2d<int>(240, 160));
    EXPECT_NEAR(centre.X, 1000.7f, 1e-3f);
    EXPECT_NEAR(centre.Y, -20.4f, 1e-3f);
    const vector2df far = camera.GetWorldPositionOfPointer(vuz::core::position2d<int>(480, 320));
    EXPECT_NEAR(far.X, 1540.7f, 1e-3f);
    EXPECT_NEAR(far.Y, 339.6f, 1e-3f);
    // The way back divides by 2.25: 90 / 2.25 = 40 right of the pointer centre at 240 gives 280,
    // and 45 / 2.25 = 20 above 160 gives 140.
    const vector2df pointer = camera.GetPointerPosition(vector2df(1000.7f + 90.0f, -20.4f - 45.0f));
    EXPECT_NEAR(pointer.X, 280.0f, 1e-3f);
    EXPECT_NEAR(pointer.Y, 140.0f, 1e-3f);
}

TEST_F(CameraFrames, AnActorWithoutAFrameIsSeenAsItsPosition)
{
    Camera camera;
    CActor actor;
    actor.m_pos.X = 539.0f;
    EXPECT_TRUE(camera.IsInCamera(&actor));
    actor.m_pos.X = 540.9f;
    EXPECT_FALSE(camera.IsInCamera(&actor)) << "truncated to 540: on the edge";
    // A null actor is reported as not seen.
    EXPECT_FALSE(camera.IsInCamera(static_cast<CActor*>(nullptr)));
}

// An actor showing one 40 x 40 frame standing on its position.
class CameraSeesActors : public test::TexturingSpriteTest
{
protected:
    void SetUp() override
    {
        TexturingSpriteTest::SetUp();
        contentgen::SpriteData sprite;
        sprite.Images = {{"box.bmp", 64, 64}};
        sprite.Modules = {test::spriteModule(0, 40, 40)};
        contentgen::SpriteFrame stand;
        // The offsets put the position at the middle of the frame's bottom edge, so the frame
        // covers x - 20 to x + 20 and y - 40 to y.
        stand.FModules = {{0, -20, -40, 0}};
        sprite.Frames = {stand};
        // Has to precede spriteBytes, as a change to the struct after that would not reach the
        // written file.
        contentgen::fitFrameBox(sprite, 0);
        write("box.bsprite", test::spriteBytes(sprite));
        actor.Load("box.bsprite", false);
        actor.SetCurrentFrameID(0);
    }

    void TearDown() override
    {
        // The actor is a fixture member and outlives this method, so its sprite is released before
        // the base fixture takes down what it set up.
        actor.m_pSprite.reset();
        TexturingSpriteTest::TearDown();
    }

    CActor actor;
};

// At x = 559.9 the position is cut to 559, so the frame starts at 539 and overlaps the right edge
// at 540; at 560 it merely touches that edge and is not seen. Downwards, 399.9 gives a top of 359
// inside 360, while 400 gives 360.
TEST_F(CameraSeesActors, TheShownFrameAtTheTruncatedPositionMustOverlapTheView)
{
    // The view of a camera at the origin spans -540..540 and -360..360.
    const struct
    {
        float x, y;
        bool seen;
    } cases[] = {
        {0.0f, 0.0f, true},     {559.9f, 0.0f, true}, {560.0f, 0.0f, false}, {-559.0f, 0.0f, true},
        {-560.0f, 0.0f, false}, {0.0f, 399.9f, true}, {0.0f, 400.0f, false}, {0.0f, -360.0f, false},
        {0.0f, -359.0f, true},  {2000.0f, 0.0f, false},
    };
    Camera camera;
    for (const auto& c : cases) {
        actor.m_pos.X = c.x;
        actor.m_pos.Y = c.y;
        EXPECT_EQ(camera.IsInCamera(&actor), c.seen) << c.x << "," << c.y;
    }
}

// ---- through the game's root -------------------------------------------------

// The tuning and the application timer the camera reads in the game.
class CameraTuningScope
{
public:
    CameraTuningScope()
    {
        Camera::ResetFollowState();
        Camera::CAMERA_SPEED_MAX_X = 1000.0f;
        Camera::CAMERA_SPEED_COEFFICIENT_X = 2.0f;
        Camera::CAMERA_SPEED_MIN_X = 100.0f;
        // Root has to exist here and in the destructor, so the fixtures create this scope after
        // their base SetUp and drop it before their base TearDown.
        Root::GetSingleton()->m_timer = &Timer;
    }

    ~CameraTuningScope()
    {
        // Runs before the Timer member is destroyed, so Root does not keep a pointer to a dead
        // timer.
        Root::GetSingleton()->m_timer = nullptr;
        Camera::CAMERA_SPEED_MAX_X = 0.0f;
        Camera::CAMERA_SPEED_COEFFICIENT_X = 0.0f;
        Camera::CAMERA_SPEED_MIN_X = 0.0f;
        // The constructor does not set the fringes; a test that runs a level does, and they are
        // cleared here for the next one.
        Game::m_curLevelRightFringe = 0;
        Game::m_curLevelBottomFringe = 0;
        Camera::ResetFollowState();
    }

    UniqueTimer Timer;
};

class CameraInTheGame : public test::GraphicsRecordingTest
{
protected:
    void SetUp() override
    {
        GraphicsRecordingTest::SetUp();
        Tuning = std::make_unique<CameraTuningScope>();
        Timer = &Tuning->Timer;
    }

    void TearDown() override
    {
        Tuning.reset();
        GraphicsRecordingTest::TearDown();
    }

    std::unique_ptr<CameraTuningScope> Tuning;
    // Points into Tuning, so it is valid from the end of SetUp until Tuning is reset.
    UniqueTimer* Timer = nullptr;
};

// A real level state entered in the generated game data (its pad loads its
// sprite there).
class CameraInARunningLevel : public test::GameDataFixture
{
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        Tuning = std::make_unique<CameraTuningScope>();
        Timer = &Tuning->Timer;
    }

    void TearDown() override
    {
        Tuning.reset();
        GameDataFixture::TearDown();
    }

    std::unique_ptr<CameraTuningScope> Tuning;
    UniqueTimer* Timer = nullptr;
};

TEST_F(CameraInARunningLevel, TheRunningLevelsHeroesTimerAndFringesDriveTheCamera)
{
    Game::m_curLevelRightFringe = 5000;
    Game::m_curLevelBottomFringe = 3000;
    GSLevel level;
    level.Enter();
    CActor hero;
    hero.m_hp = 100;
    hero.m_bFaceRight = true;
    hero.m_pos.X = 2000.0f;
    hero.m_pos.Y = 1000.0f;
    level.m_mainPlayers.push_back(&hero);
    Timer->SetIntervalTime(50);

    Camera& camera = level.m_camera;
    camera.m_x = 1000.0f;
    camera.m_y = 1000.0f;
    camera.SetCameraMode(Camera::MODE_FOLLOW_PLAYERS);
    // The target is 2000 + 150 = 2150. From 1000 that asks for 2 x 1150 + 100 = 2400 px/s, which
    // is held at 1000.
    camera.Update();
    EXPECT_FLOAT_EQ(camera.m_x, 1050.0f) << "1000 px/s for 50 ms";

    // The fringes bound the view.
    hero.m_pos.X = 4900.0f;
    // Already beyond the last allowed centre of 4460, and the hero pulls further right, so the
    // clamp has to bring the camera back within the frame.
    camera.m_x = 4800.0f;
    camera.Update();
    EXPECT_FLOAT_EQ(camera.m_x, 5000.0f - 540.0f);
    // The hero is declared after the level and is destroyed before it, so the level must not keep
    // the pointer.
    level.m_mainPlayers.clear();
}

TEST_F(CameraInTheGame, WithoutARunningLevelTheCameraFollowsNothing)
{
    // The test means nothing if an earlier one left a level running, so it stops here in that
    // case.
    ASSERT_EQ(Game::GetCurLevel(), nullptr);
    Camera camera;
    camera.SetCameraMode(Camera::MODE_FOLLOW_PLAYERS);
    // Not the origin, so a camera that fell back to 0 would be noticed.
    camera.m_x = -3000.0f;
    Timer->SetIntervalTime(50);
    camera.Update();
    EXPECT_FLOAT_EQ(camera.m_x, -3000.0f);
}

TEST_F(CameraInTheGame, SeveralPlayersSpreadWideZoomOut)
{
    Graphics* graphics = makeGraphics();
    FakeCameraLevel level;
    level.addPlayer(0.0f, 0.0f);
    level.addPlayer(static_cast<float>(Driver->getScreenSize().Width), 0.0f);
    Camera camera;
    camera.SetCameraMode(Camera::MODE_FOLLOW_PLAYERS);
    const float before = graphics->GetWorldScale();
    camera.Update(&level, CameraInput{50, 0, 0});
    EXPECT_LT(graphics->GetWorldScale(), before);
    EXPECT_TRUE(camera.m_bZoomState);
    EXPECT_GT(camera.GetCameraWidth(), CAMERA_WIDTH) << "a zoomed-out view shows more";

    // Close together again: back in, until the zoom is home.
    level.Players[1]->m_pos.X = 10.0f;
    // The zoom moves home over several frames. The limit of 100 makes a zoom that does not get
    // there fail the checks below instead of looping forever.
    for (int i = 0; i < 100 && camera.m_bZoomState; ++i)
        camera.Update(&level, CameraInput{50, 0, 0});
    EXPECT_FALSE(camera.m_bZoomState);
    EXPECT_FLOAT_EQ(graphics->GetWorldScale(), before);
}

TEST_F(CameraInTheGame, TheVisibleWorldGrowsAsTheZoomGoesOut)
{
    Camera camera;
    EXPECT_EQ(camera.GetCameraWidth(), 1080) << "no renderer yet: scale 1";
    EXPECT_EQ(camera.GetCameraHeight(), 720);

    Graphics* graphics = makeGraphics();
    EXPECT_EQ(camera.GetCameraWidth(), CAMERA_WIDTH);
    // Zoomed out as far as it goes, the world is drawn at 2/3 of its size.
    while (graphics->Zoom(true)) {
    }
    // Drawing at 2/3 of the size shows 3/2 as much world: 1080 x 1.5 = 1620 and 720 x 1.5 = 1080.
    EXPECT_EQ(camera.GetCameraWidth(), 1620);
    EXPECT_EQ(camera.GetCameraHeight(), 1080);
}

// ---- tuning ------------------------------------------------------------------------

class CameraTuning : public testing::Test
{
protected:
    void TearDown() override
    {
        // L is shared and outlives the test. A test may leave it null, so it is closed only if one
        // was created, then nulled so that the next test starts without a state.
        if (L)
            lua_close(L);
        L = nullptr;
        Camera::SHAKE_INTERVAL = 0.0f;
        Camera::CAMERA_TARGET_OFFSET_Y = 0;
        Camera::CAMERA_MIN_TOP_OFFSET_Y = 0.0f;
        Camera::CAMERA_SPEED_MAX_X = Camera::CAMERA_SPEED_MAX_Y = 0.0f;
        Camera::CAMERA_SPEED_MIN_X = Camera::CAMERA_SPEED_MIN_Y = 0.0f;
        Camera::CAMERA_SPEED_COEFFICIENT_X = Camera::CAMERA_SPEED_COEFFICIENT_Y = 0.0f;
        Camera::CAMERA_SPEED_FOLLOW_ACTOR_X = Camera::CAMERA_SPEED_FOLLOW_ACTOR_Y = 0.0f;
    }
};

TEST_F(CameraTuning, WithoutALuaStateNothingIsReadAndTheCameraStandsStill)
{
    ASSERT_EQ(L, nullptr);
    Camera::RefreshLua();
    Camera camera;
    EXPECT_FLOAT_EQ(Camera::CAMERA_SPEED_MAX_X, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_targetOffsetY, 0.0f);
}

TEST_F(CameraTuning, EveryValueComesFromItsKey)
{
    // TearDown closes this state, also when a check fails on the way.
    L = luaL_newstate();
    luaL_openlibs(L);
    // RefreshLua gets its values from the table this global function returns. The eight speeds are
    // all different, so two swapped keys would be caught.
    lua_tinker::dostring(L, R"(
function CameraCfg()
    return { SHAKE_INTERVAL = 45.5, CAMERA_TARGET_OFFSET_Y = 120.75,
             CAMERA_SPEED_MAX_X = 1, CAMERA_SPEED_MAX_Y = 2, CAMERA_SPEED_MIN_X = 3, CAMERA_SPEED_MIN_Y = 4,
             CAMERA_SPEED_COEFFICIENT_X = 5, CAMERA_SPEED_COEFFICIENT_Y = 6,
             CAMERA_SPEED_FOLLOW_ACTOR_X = 7, CAMERA_SPEED_FOLLOW_ACTOR_Y = 8 }
end)");
    Camera::RefreshLua();
    EXPECT_FLOAT_EQ(Camera::SHAKE_INTERVAL, 45.5f);
    // The integer offset drops the fraction of 120.75.
    EXPECT_EQ(Camera::CAMERA_TARGET_OFFSET_Y, 120);
    EXPECT_FLOAT_EQ(Camera::CAMERA_MIN_TOP_OFFSET_Y, 120.75f) << "the same key, as a float";
    // Listed in the order of the values 1 to 8 in the script, so element i must hold i + 1.
    const float read[] = {Camera::CAMERA_SPEED_MAX_X,         Camera::CAMERA_SPEED_MAX_Y,
                          Camera::CAMERA_SPEED_MIN_X,         Camera::CAMERA_SPEED_MIN_Y,
                          Camera::CAMERA_SPEED_COEFFICIENT_X, Camera::CAMERA_SPEED_COEFFICIENT_Y,
                          Camera::CAMERA_SPEED_FOLLOW_ACTOR_X, Camera::CAMERA_SPEED_FOLLOW_ACTOR_Y};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(read[i], static_cast<float>(i + 1)) << i;

    // Built after the refresh, since the constructor takes the integer offset and negates it: 120
    // becomes -120, which puts the target above the hero.
    Camera camera;
    EXPECT_FLOAT_EQ(camera.m_targetOffsetY, -120.0f);
    EXPECT_FLOAT_EQ(camera.m_sightOffsetX, 150.0f);
    EXPECT_EQ(camera.GetCameraMode(), Camera::MODE_FIXED);
    EXPECT_TRUE(camera.m_bZoomState);
}

} // namespace
