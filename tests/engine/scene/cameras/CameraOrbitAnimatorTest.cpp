/*
 * Drives an orbit animator with a fake cursor and posted mouse events, then checks the position,
 * target and up vector the camera ends up with. Events only change the animator's idea of buttons
 * and mouse; the camera moves on the next step, so a drag here is press, step, move, step, and a
 * release needs one more step to commit. The fixture supplies one camera already stepped once,
 * while the table tests build a fresh camera per case so that no turn or zoom carries over.
 * Expected values are worked out by hand from the mouse offset times the matching speed.
 */
#include "CameraInput.h"
#include "engine/gui/FakeCursorControl.h"
#include "engine/scene/SceneTestNodes.h"

#include "scene/cameras/CCameraTargetTrackerSceneNode.h"
#include "scene/cameras/CSceneNodeAnimatorCameraOrbit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;

namespace {

const core::vector3df ORBIT_CENTRE(0.0f, 0.0f, 0.0f);
const core::vector3df ORBIT_UP(0.0f, 1.0f, 0.0f);

// An orbit camera around the origin driven by a fake mouse, at the default
// factory's speeds, after its first step.
class OrbitCamera : public testing::Test
{
protected:
    // The starting distance of 50 is not kept: the first step puts the camera at the animator's
    // own distance of 70. That step runs in the constructor body, when Now has been initialised,
    // so tests begin from (70, 0, 0).
    OrbitCamera() : Cam(newOrbiter(&Cursor), core::vector3df(0.0f, 0.0f, -50.0f), ORBIT_CENTRE) { step(); }

    // The mouse starts centred: the animator reads it when built.
    CSceneNodeAnimatorCameraOrbit* newOrbiter(gui::ICursorControl* cursor)
    {
        Cursor.setMouseRelative(0.5f, 0.5f);
        // The speeds are rotation, zoom and pan in that order. Animator is overwritten on each
        // call, so after a test builds a second camera it refers to that camera's animator and no
        // longer to the fixture's.
        Animator = new CSceneNodeAnimatorCameraOrbit(cursor, -1500.0f, 200.0f, 1500.0f);
        return Animator;
    }

    void step() { Cam.step(++Now); }
    // Also posts releases: releaseAndStep passes it the matching button-up kind.
    void press(s32 kind) { EXPECT_TRUE(Cam.post(test::mouseEvent(kind))); }
    void moveTo(f32 x, f32 y)
    {
        // The cursor is set before the event is posted because the animator takes the position
        // from the cursor control, not from the event's coordinates.
        Cursor.setMouseRelative(x, y);
        EXPECT_TRUE(Cam.post(test::mouseEvent(EMIE_MOUSE_MOVED)));
    }
    // Presses the buttons, steps, moves the mouse and steps again.
    void dragTo(std::initializer_list<s32> buttons, f32 x, f32 y)
    {
        // The first step sees the buttons down with the mouse still at its old place, and the
        // second sees it moved. Joining them would leave no step at which the drag could begin.
        for (s32 kind : buttons)
            press(kind);
        step();
        moveTo(x, y);
        step();
    }
    void releaseAndStep(std::initializer_list<s32> buttons)
    {
        // The three release kinds follow the three press kinds in the same button order, so adding
        // the first release kind turns a press into its release.
        for (s32 kind : buttons)
            press(kind + EMIE_LMOUSE_LEFT_UP);
        step();
    }
    // Where the camera sits for a rotation about Y (degrees) and a distance.
    static core::vector3df onCircle(f32 degrees, f32 distance)
    {
        // Zero degrees lies on +X and positive angles turn towards -Z. For 150 degrees at distance
        // 70 this gives about (-60.6, 0, -35).
        const f64 r = degrees * 0.017453292519943295;
        return core::vector3df(static_cast<f32>(distance * std::cos(r)), 0.0f,
                               static_cast<f32>(-distance * std::sin(r)));
    }

    // Declaration order matters: building Cam calls newOrbiter, which uses Cursor and assigns
    // Animator. Were Animator declared after Cam, its nullptr initialiser would wipe out that
    // pointer.
    test::FakeCursorControl Cursor;
    CSceneNodeAnimatorCameraOrbit* Animator = nullptr;
    test::SteeredCamera Cam;
    u32 Now = 0;
};

TEST_F(OrbitCamera, FirstStepPlacesTheCameraOnTheCircleAroundItsTarget)
{
    test::expectVectorNear(Cam.Camera->getPosition(), core::vector3df(70.0f, 0.0f, 0.0f));
    test::expectVectorNear(Cam.Camera->getTarget(), ORBIT_CENTRE);
    test::expectVectorNear(Cam.Camera->getUpVector(), ORBIT_UP);
}

TEST_F(OrbitCamera, RotationFollowsTheDragAndIsKeptAfterRelease)
{
    // The mouse goes 0.1 to the right: (0.5 - 0.6) * -1500 = 150 degrees. The height stays at 0.5,
    // so there is no tilt.
    dragTo({EMIE_LMOUSE_PRESSED_DOWN}, 0.6f, 0.5f);
    test::expectVectorNear(Cam.Camera->getPosition(), onCircle(150.0f, 70.0f));
    releaseAndStep({EMIE_LMOUSE_PRESSED_DOWN});
    test::expectVectorNear(Cam.Camera->getPosition(), onCircle(150.0f, 70.0f));
    moveTo(0.5f, 0.5f);
    step();
    // A free mouse turns nothing.
    test::expectVectorNear(Cam.Camera->getPosition(), onCircle(150.0f, 70.0f));
    test::expectVectorNear(Cam.Camera->getTarget(), ORBIT_CENTRE);
    test::expectVectorNear(Cam.Camera->getUpVector(), ORBIT_UP);
}

TEST_F(OrbitCamera, RightButtonAlonePansTheCentre)
{
    // The offset of 0.1 times the pan speed of 1500 moves the centre 150 units. The camera must
    // shift by the same amount, keeping its distance of 70 and its angle.
    dragTo({EMIE_RMOUSE_PRESSED_DOWN}, 0.6f, 0.5f);
    // The pan axis is the view direction crossed with up: -Z seen from +X.
    const core::vector3df centre(0.0f, 0.0f, -150.0f);
    test::expectVectorNear(Cam.Camera->getTarget(), centre);
    test::expectVectorNear(Cam.Camera->getPosition(), centre + core::vector3df(70.0f, 0.0f, 0.0f));
    releaseAndStep({EMIE_RMOUSE_PRESSED_DOWN});
    moveTo(0.5f, 0.5f);
    step();
    // Committed on release.
    test::expectVectorNear(Cam.Camera->getTarget(), centre);
}

TEST_F(OrbitCamera, BothOuterButtonsOrTheMiddleOneZoom)
{
    struct Case
    {
        const char* name;
        std::initializer_list<s32> buttons;
    };
    const Case cases[] = {
        {"left and right", {EMIE_LMOUSE_PRESSED_DOWN, EMIE_RMOUSE_PRESSED_DOWN}},
        {"middle", {EMIE_MMOUSE_PRESSED_DOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again at distance 70, and newOrbiter recentres the shared cursor that
        // the previous case left elsewhere.
        test::SteeredCamera cam(newOrbiter(&Cursor), core::vector3df(0.0f, 0.0f, -50.0f), ORBIT_CENTRE);
        cam.step(1);
        for (s32 kind : c.buttons)
            cam.post(test::mouseEvent(kind));
        cam.step(2);
        // Horizontally (0.5 - 0.4) * 200 = 20, so 70 becomes 90. The vertical offset of 0.2 is
        // there to show that it has no effect.
        Cursor.setMouseRelative(0.4f, 0.7f);
        cam.post(test::mouseEvent(EMIE_MOUSE_MOVED));
        cam.step(3);
        // Only the horizontal offset zooms; nothing turns or pans.
        test::expectVectorNear(cam.Camera->getPosition(), core::vector3df(90.0f, 0.0f, 0.0f));
        test::expectVectorNear(cam.Camera->getTarget(), ORBIT_CENTRE);
        for (s32 kind : c.buttons)
            cam.post(test::mouseEvent(kind + EMIE_LMOUSE_LEFT_UP));
        cam.step(4);
        test::expectVectorNear(cam.Camera->getPosition(), core::vector3df(90.0f, 0.0f, 0.0f));
    }
}

// While the button is held, the distance shown has a floor of 0.1; on release the unclamped value
// is what counts. It is kept if positive, otherwise the distance from before the drag returns.
TEST_F(OrbitCamera, ZoomShowsAtLeastATenthAndDiscardsANegativeCommit)
{
    struct Case
    {
        const char* name;
        f32 mouseX;
        f32 shown;
        f32 kept;
    };
    const Case cases[] = {
        {"through the centre", 0.9f, 0.1f, 70.0f}, // 70 - 80: discarded
        {"just short of it", 0.84975f, 0.1f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SteeredCamera cam(newOrbiter(&Cursor), core::vector3df(0.0f, 0.0f, -50.0f), ORBIT_CENTRE);
        cam.step(1);
        cam.post(test::mouseEvent(EMIE_MMOUSE_PRESSED_DOWN));
        cam.step(2);
        Cursor.setMouseRelative(c.mouseX, 0.5f);
        cam.post(test::mouseEvent(EMIE_MOUSE_MOVED));
        cam.step(3);
        EXPECT_NEAR(cam.Camera->getPosition().X, c.shown, 1e-4f);
        cam.post(test::mouseEvent(EMIE_MMOUSE_LEFT_UP));
        cam.step(4);
        EXPECT_NEAR(cam.Camera->getPosition().X, c.kept, 1e-3f);
    }
}

TEST_F(OrbitCamera, EventsAbsorbedByKind)
{
    // One row per event kind. The button numbers differ from the order of the press kinds: left is
    // 0, middle is 1 and right is 2.
    struct Case
    {
        s32 kind;
        bool absorbed;
        s32 downButton; // -1: none
    };
    const Case cases[] = {
        {0, true, 0}, {1, true, 2}, {2, true, 1}, {3, true, -1}, {4, true, -1},
        {5, true, -1}, {6, true, -1}, {7, false, -1}, {8, false, -1}, {9, true, -1},
    };
    for (const Case& c : cases) {
        Animator->allKeysUp();
        // A release is tested with its own button held down first; otherwise the check that no
        // button stays down would pass even if the release did nothing.
        if (c.kind >= EMIE_LMOUSE_LEFT_UP && c.kind <= EMIE_MMOUSE_LEFT_UP)
            Cam.post(test::mouseEvent(c.kind - EMIE_LMOUSE_LEFT_UP));
        EXPECT_EQ(Cam.post(test::mouseEvent(c.kind)), c.absorbed) << "kind " << c.kind;
        for (s32 button = 0; button < 3; ++button)
            EXPECT_EQ(Animator->isMouseKeyDown(button), button == c.downButton) << "kind " << c.kind;
    }
    EXPECT_FALSE(Cam.post(test::keyEvent(38, true)));
}

TEST_F(OrbitCamera, MovesWithoutACursorControlAreIgnored)
{
    test::SteeredCamera cam(newOrbiter(nullptr), core::vector3df(0.0f, 0.0f, -50.0f), ORBIT_CENTRE);
    cam.step(1);
    cam.post(test::mouseEvent(EMIE_LMOUSE_PRESSED_DOWN));
    cam.step(2);
    // The event carries coordinates far from the centre, but without a cursor control they are not
    // used. The move is still absorbed, and the held left button turns nothing.
    EXPECT_TRUE(cam.post(test::mouseEvent(EMIE_MOUSE_MOVED, 300, 10)));
    cam.step(3);
    test::expectVectorNear(cam.Camera->getPosition(), core::vector3df(70.0f, 0.0f, 0.0f));
}

TEST_F(OrbitCamera, OtherNodesAreNotMovedAndANewCameraBringsItsCentre)
{
    test::ProbeNode* probe = new test::ProbeNode(nullptr, nullptr);
    probe->setPosition(core::vector3df(1.0f, 2.0f, 3.0f));
    Animator->animateNode(probe, 10);
    test::expectVectorNear(probe->getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
    probe->drop();

    // The tracking camera is a camera of another type: left alone too.
    CCameraTargetTrackerSceneNode* tracker =
        new CCameraTargetTrackerSceneNode(-1, core::vector3df(1.0f, 2.0f, 3.0f), nullptr);
    Animator->animateNode(tracker, 10);
    test::expectVectorNear(tracker->getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
    tracker->drop();

    // The animator takes (10, 0, 0) as its new centre and keeps its distance of 70 at angle zero,
    // hence x = 80. The camera's own starting position plays no part.
    CCameraSceneNode* other = new CCameraSceneNode(-1, ORBIT_CENTRE, core::vector3df(10.0f, 0.0f, 0.0f));
    Animator->animateNode(other, 11);
    test::expectVectorNear(other->getTarget(), core::vector3df(10.0f, 0.0f, 0.0f));
    test::expectVectorNear(other->getPosition(), core::vector3df(80.0f, 0.0f, 0.0f));
    other->drop();
}

TEST_F(OrbitCamera, StateTakenFromTheCameraKeepsItWhereItIs)
{
    struct Case
    {
        f32 mouseX;
        f32 mouseY;
        f32 zoomX; // middle-button drag after the turn
    };
    // Turns of (150, 30), (-75, -75) and (75, -45) degrees; zooms to 90
    // and 40.
    const Case cases[] = {{0.6f, 0.52f, 0.4f}, {0.45f, 0.45f, 0.5f}, {0.55f, 0.47f, 0.65f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseX);
        Cursor.setMouseRelative(0.5f, 0.5f);
        test::SteeredCamera cam(newOrbiter(&Cursor), core::vector3df(0.0f, 0.0f, -50.0f), ORBIT_CENTRE);
        u32 now = 0;
        cam.step(++now);
        cam.post(test::mouseEvent(EMIE_LMOUSE_PRESSED_DOWN));
        cam.step(++now);
        Cursor.setMouseRelative(c.mouseX, c.mouseY);
        cam.post(test::mouseEvent(EMIE_MOUSE_MOVED));
        cam.step(++now);
        cam.post(test::mouseEvent(EMIE_LMOUSE_LEFT_UP));
        cam.step(++now);
        cam.post(test::mouseEvent(EMIE_MMOUSE_PRESSED_DOWN));
        cam.step(++now);
        Cursor.setMouseRelative(c.zoomX, c.mouseY);
        cam.post(test::mouseEvent(EMIE_MOUSE_MOVED));
        cam.step(++now);
        cam.post(test::mouseEvent(EMIE_MMOUSE_LEFT_UP));
        cam.step(++now);
        const core::vector3df position = cam.Camera->getPosition();
        const core::vector3df up = cam.Camera->getUpVector();

        // Animator is the one built for this case's camera. It has to recover rotation and
        // distance from the camera alone, and the next step shows whether they lead back to the
        // same place.
        Animator->updateAnimationState();
        cam.step(++now);
        // The position is allowed more error than the up vector because angle errors grow with the
        // distance, while the up vector has length one.
        test::expectVectorNear(cam.Camera->getPosition(), position, 1e-3f);
        test::expectVectorNear(cam.Camera->getUpVector(), up, 1e-5f);
    }
}

TEST_F(OrbitCamera, CloneKeepsTheCurrentSpeeds)
{
    // Three different values, none of them a constructor argument, so a clone that copied the
    // original speeds or swapped two of them would fail.
    Animator->setRotateSpeed(3.0f);
    Animator->setZoomSpeed(4.0f);
    Animator->setMoveSpeed(5.0f);
    ISceneNodeAnimator* clone = Animator->createClone();
    ASSERT_NE(clone, nullptr);
    // Checked with an assertion that stops the test, because the cast below is valid only for this
    // type.
    ASSERT_EQ(clone->getType(), ESNAT_CAMERA_ORBIT);
    CSceneNodeAnimatorCameraOrbit* orbit = static_cast<CSceneNodeAnimatorCameraOrbit*>(clone);
    EXPECT_FLOAT_EQ(orbit->getRotateSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(orbit->getZoomSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(orbit->getMoveSpeed(), 5.0f);
    clone->drop();
}

} // namespace
