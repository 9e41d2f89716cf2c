/*
 * Drives the first-person camera animator with made-up key and mouse events on hand-set times and
 * compares where the camera stands and looks. A test gives an animator from newWalker to a
 * SteeredCamera, which takes over the reference. A step at time 0 usually comes first, then events
 * are posted, and later steps turn held keys and the cursor offset into movement.
 */
#include "CameraInput.h"
#include "engine/gui/FakeCursorControl.h"

#include "scene/ESceneNodeTypes.h"
#include "scene/cameras/CCameraTargetTrackerSceneNode.h"
#include "scene/cameras/CSceneNodeAnimatorCameraFPS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vuz;
using namespace vuz::scene;

namespace {

constexpr s32 WALK_KEY_UP = 38;
constexpr s32 WALK_KEY_LEFT = 37;
constexpr s32 WALK_KEY_J = 74;
constexpr f32 WALK_DEG = 0.017453292f;

const core::vector3df WALK_ORIGIN(0.0f, 0.0f, 0.0f);
const core::vector3df WALK_AHEAD(0.0f, 0.0f, 100.0f);

// A plain camera that reports itself as a tracking one.
// The tracking camera, aiming at its start target until it has a node to track.
CCameraSceneNode* newTrackingCamera()
{
    CCameraTargetTrackerSceneNode* camera = new CCameraTargetTrackerSceneNode(-1, WALK_ORIGIN, nullptr);
    camera->setTarget(WALK_AHEAD);
    return camera;
}

// The rotation speed is fixed at 100, so a cursor offset of 0.1 turns the camera 10 degrees. The
// jump speed comes last here but before the key map in the constructor, and the cursor may be
// null.
CSceneNodeAnimatorCameraFPS* newWalker(gui::ICursorControl* cursor, f32 moveSpeed = 500.0f, SKeyMap* keys = nullptr,
                                       s32 keyCount = 0, bool noVertical = false, f32 jumpSpeed = 0.0f)
{
    return new CSceneNodeAnimatorCameraFPS(cursor, 100.0f, moveSpeed, jumpSpeed, keys, keyCount, noVertical);
}

// Holds a key from 0 to 1000 ms.
void holdForOneSecond(test::SteeredCamera& cam, s32 key)
{
    // Gives the movement a starting time, so the held key counts for exactly 1000 ms. The key is
    // not released, so a further step would move the camera again.
    cam.step(0);
    EXPECT_TRUE(cam.post(test::keyEvent(key, true)));
    cam.step(1000);
}

// The look direction's yaw in degrees.
f32 yawOf(const core::vector3df& look)
{
    return static_cast<f32>(std::atan2(look.X, look.Z) / WALK_DEG);
}

TEST(CameraFPSAnimator, WalksAtItsMoveSpeedWhileAKeyIsHeld)
{
    struct Case
    {
        const char* name;
        f32 constructorSpeed;
        f32 setSpeed; // per millisecond; 0 keeps the constructor's
    };
    // The constructor takes units per second and setMoveSpeed units per millisecond, so 500 and
    // 0.5 are the same speed. The second row is built with 1 so that the setter has something to
    // change.
    const Case cases[] = {{"constructor", 500.0f, 0.0f}, {"setMoveSpeed", 1.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeCursorControl cursor;
        cursor.setMouseRelative(0.5f, 0.5f);
        CSceneNodeAnimatorCameraFPS* walker = newWalker(&cursor, c.constructorSpeed);
        if (c.setSpeed > 0.0f)
            walker->setMoveSpeed(c.setSpeed);
        EXPECT_FLOAT_EQ(walker->getMoveSpeed(), 0.5f);
        test::SteeredCamera cam(walker, WALK_ORIGIN, WALK_AHEAD);

        cam.step(0);
        test::expectVectorNear(cam.Camera->getPosition(), WALK_ORIGIN);
        test::expectVectorNear(cam.Camera->getTarget(), WALK_AHEAD);

        EXPECT_TRUE(cam.post(test::keyEvent(WALK_KEY_UP, true)));
        cam.step(1000);
        test::expectVectorNear(cam.Camera->getPosition(), core::vector3df(0.0f, 0.0f, 500.0f));
        // The target moves along with the camera and stays 100 ahead, so walking does not change
        // the look.
        test::expectVectorNear(cam.Camera->getTarget(), core::vector3df(0.0f, 0.0f, 600.0f));

        EXPECT_TRUE(cam.post(test::keyEvent(WALK_KEY_UP, false)));
        cam.step(2000);
        test::expectVectorNear(cam.Camera->getPosition(), core::vector3df(0.0f, 0.0f, 500.0f));
    }
}

TEST(CameraFPSAnimator, CursorOffsetTurnsOnceWithACursorControlAndEveryStepWithout)
{
    test::FakeCursorControl cursor;
    cursor.setMouseRelative(0.5f, 0.5f);
    test::SteeredCamera withCursor(newWalker(&cursor), WALK_ORIGIN, WALK_AHEAD);
    withCursor.step(0);
    // 0.1 right of the centre times 100 is a turn of 10 degrees. The animator then puts the cursor
    // back to the centre, so the step at 20 finds no offset.
    cursor.setMouseRelative(0.6f, 0.5f);
    EXPECT_TRUE(withCursor.post(test::mouseEvent(EMIE_MOUSE_MOVED)));
    withCursor.step(10);
    EXPECT_NEAR(yawOf(withCursor.look()), 10.0f, 1e-3f);
    ASSERT_FALSE(cursor.SetPositionCalls.empty());
    EXPECT_TRUE(cursor.SetPositionCalls.back().relative);
    EXPECT_FLOAT_EQ(cursor.SetPositionCalls.back().x, 0.5f);
    EXPECT_FLOAT_EQ(cursor.SetPositionCalls.back().y, 0.5f);
    withCursor.step(20);
    EXPECT_NEAR(yawOf(withCursor.look()), 10.0f, 1e-3f) << "re-centred: the same offset does not turn again";

    // Without a cursor control the offset comes from the event's pixels
    // (0.1 right of a 640-pixel centre) and stays until the next move.
    test::SteeredCamera noCursor(newWalker(nullptr), WALK_ORIGIN, WALK_AHEAD);
    noCursor.step(0);
    // A fresh animator starts with the cursor centred.
    test::expectVectorNear(noCursor.look(), WALK_AHEAD);
    // (384 - 320) / 640 is 0.1, or 10 degrees a step. With no cursor to put back the offset
    // stands, and three steps give 10, 20 and 30.
    EXPECT_TRUE(noCursor.post(test::mouseEvent(EMIE_MOUSE_MOVED, 384, 240)));
    for (u32 i = 1; i <= 3; ++i) {
        noCursor.step(10 * i);
        EXPECT_NEAR(yawOf(noCursor.look()), 10.0f * i, 1e-3f) << "step " << i;
    }
}

// Row 432 is 192 below the centre of 480, an offset of 0.4 or 40 degrees a step, so ten steps ask
// for far more than 88. The target is 100 away, which makes look.Y about -99.94 at the lower
// limit.
TEST(CameraFPSAnimator, PitchStopsShortOfStraightDownAndUp)
{
    struct Case
    {
        const char* name;
        s32 mouseY; // pixels of a 480-pixel height
        f32 pitch;  // degrees, positive looking down
    };
    const Case cases[] = {{"down", 432, 88.0f}, {"up", 48, -88.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SteeredCamera cam(newWalker(nullptr), WALK_ORIGIN, WALK_AHEAD);
        cam.step(0);
        cam.post(test::mouseEvent(EMIE_MOUSE_MOVED, 320, c.mouseY));
        for (u32 i = 1; i <= 10; ++i)
            cam.step(i);
        const core::vector3df look = cam.look();
        EXPECT_NEAR(look.Y, -100.0f * std::sin(c.pitch * WALK_DEG), 1e-2f);
        EXPECT_NEAR(look.X, 0.0f, 1e-2f);
    }
}

// Looking 45 degrees down, a free walk splits 500 into 353.55 down and 353.55 ahead. With
// noVertical the height is taken out and the camera still covers the full 500 on the level. The up
// vector (1, 1, 0) tilts the strafe in the same way.
TEST(CameraFPSAnimator, WithoutVerticalMovementWalkingAndStrafingStayLevel)
{
    struct Case
    {
        const char* name;
        s32 key;
        core::vector3df lookat;
        core::vector3df up;
        bool noVertical;
        core::vector3df reached;
    };
    const f32 diagonal = 500.0f * std::sqrt(0.5f);
    const core::vector3df down(0.0f, -100.0f, 100.0f);
    const core::vector3df upright(0.0f, 1.0f, 0.0f);
    const core::vector3df tilted(1.0f, 1.0f, 0.0f);
    const Case cases[] = {
        {"walk down", WALK_KEY_UP, down, upright, false, {0.0f, -diagonal, diagonal}},
        {"walk level", WALK_KEY_UP, down, upright, true, {0.0f, 0.0f, 500.0f}},
        {"strafe tilted", WALK_KEY_LEFT, WALK_AHEAD, tilted, false, {-diagonal, diagonal, 0.0f}},
        {"strafe level", WALK_KEY_LEFT, WALK_AHEAD, tilted, true, {-500.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SteeredCamera cam(newWalker(nullptr, 500.0f, nullptr, 0, c.noVertical), WALK_ORIGIN, c.lookat);
        cam.Camera->setUpVector(c.up);
        holdForOneSecond(cam, c.key);
        test::expectVectorNear(cam.Camera->getPosition(), c.reached, 1e-2f);
    }
}

// The up vector is not normalised: 0.25 a millisecond for 1000 ms is 250, times its length 2 gives
// 500. Unlike the move speed, the jump speed is already per millisecond in the constructor.
TEST(CameraFPSAnimator, JumpMovesAlongTheUpVectorAsHeld)
{
    test::SteeredCamera cam(newWalker(nullptr, 500.0f, nullptr, 0, false, 0.25f), WALK_ORIGIN, WALK_AHEAD);
    cam.Camera->setUpVector(core::vector3df(0.0f, 2.0f, 0.0f));
    holdForOneSecond(cam, WALK_KEY_J);
    test::expectVectorNear(cam.Camera->getPosition(), core::vector3df(0.0f, 500.0f, 0.0f));
}

// The return value of post tells whether the event was absorbed. Key 66 is mapped twice and takes
// the camera to z = -500, backward, as its first entry says.
TEST(CameraFPSAnimator, KeyMapKeepsKnownActionsAndAbsorbsOnlyMappedKeys)
{
    SKeyMap keys[] = {
        {static_cast<EKEY_ACTION>(7), 65},
        {EKA_MOVE_BACKWARD, 66},
        {EKA_MOVE_FORWARD, 66}, // a duplicate: the first entry wins
    };
    test::SteeredCamera cam(newWalker(nullptr, 500.0f, keys, 3), WALK_ORIGIN, WALK_AHEAD);
    cam.step(0);
    EXPECT_FALSE(cam.post(test::keyEvent(65, true))) << "action 7 is dropped";
    EXPECT_FALSE(cam.post(test::keyEvent(WALK_KEY_UP, true))) << "the default map is replaced";
    EXPECT_TRUE(cam.post(test::keyEvent(66, true)));
    cam.step(1000);
    test::expectVectorNear(cam.Camera->getPosition(), core::vector3df(0.0f, 0.0f, -500.0f));

    const SEvent others[] = {test::mouseEvent(EMIE_LMOUSE_PRESSED_DOWN), test::mouseEvent(EMIE_MOUSE_WHEEL)};
    for (const SEvent& event : others)
        EXPECT_FALSE(cam.post(event));

    test::SteeredCamera defaults(newWalker(nullptr), WALK_ORIGIN, WALK_AHEAD);
    for (s32 key : {37, 38, 39, 40, 74})
        EXPECT_TRUE(defaults.post(test::keyEvent(key, true))) << key;
    EXPECT_FALSE(defaults.post(test::keyEvent(65, true)));
}

// The key is still absorbed, as holdForOneSecond checks, but neither it nor the mouse offset may
// move or turn a camera of another type.
TEST(CameraFPSAnimator, SteersOnlyPlainCameras)
{
    test::SteeredCamera tracker(newWalker(nullptr), WALK_ORIGIN, WALK_AHEAD, newTrackingCamera());
    tracker.post(test::mouseEvent(EMIE_MOUSE_MOVED, 384, 240));
    holdForOneSecond(tracker, WALK_KEY_UP);
    test::expectVectorNear(tracker.Camera->getPosition(), WALK_ORIGIN);
    test::expectVectorNear(tracker.Camera->getTarget(), WALK_AHEAD);
}

TEST(CameraFPSAnimator, CloneWalksWithItsOwnCopyOfTheConstructionKeyMap)
{
    std::unique_ptr<SKeyMap[]> keys(new SKeyMap[1]{{EKA_MOVE_FORWARD, 87}});
    CSceneNodeAnimatorCameraFPS* source = newWalker(nullptr, 500.0f, keys.get(), 1);
    // Changes the source's current map but not what the clone gets: that is the map passed at
    // construction, of which the source must hold its own copy.
    source->setKeyMap(nullptr, 0);
    // The caller's array is gone before the clone is made.
    keys.reset();
    ISceneNodeAnimator* clone = source->createClone();
    source->drop();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getType(), ESNAT_CAMERA_FPS);

    test::SteeredCamera cam(clone, WALK_ORIGIN, WALK_AHEAD);
    // The default map would absorb this key, so a clone that fell back to it would fail here.
    EXPECT_FALSE(cam.post(test::keyEvent(WALK_KEY_UP, true)));
    holdForOneSecond(cam, 87);
    test::expectVectorNear(cam.Camera->getPosition(), core::vector3df(0.0f, 0.0f, 500.0f));
}

} // namespace
