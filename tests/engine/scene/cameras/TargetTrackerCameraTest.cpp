/*
 * Checks a camera that follows another node, using a recording manager and driver to see what is
 * registered and what reaches the driver. A frame has two halves: registration builds the view
 * from the current target point, then render passes the matrices to the driver and aims at the
 * target node's absolute place. A moved target therefore shows in the view one frame later. The
 * other tests cover who holds the target, how long it lives, and how it is found again by id after
 * loading.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/cameras/CCameraTargetTrackerSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;

namespace {

class TrackerCamera : public testing::Test
{
protected:
    // The manager is released before the driver it draws with. Scene is the same object as Manager
    // under another type, so it must not be dropped as well.
    ~TrackerCamera() override
    {
        Manager->drop();
        Driver->drop();
    }

    // A node at p under the root, with its absolute place worked out.
    ISceneNode* addTargetAt(const core::vector3df& p)
    {
        ISceneNode* node = Scene->addEmptySceneNode();
        node->setPosition(p);
        // The camera reads the absolute place, which setPosition alone leaves out of date. The
        // returned pointer is borrowed: the scene's root keeps the node.
        node->updateAbsolutePosition(false);
        return node;
    }

    // One frame as the manager draws it: registration (which builds the
    // view), then the camera pass.
    void drawFrame(ICameraSceneNode* camera)
    {
        // Cleared so that callsOf reports this frame alone, even when a test draws several.
        Driver->Calls.clear();
        Manager->drawFrame();
        const std::vector<test::Registration> entries = Manager->registrationsOf(camera);
        // The camera has to be the active one, or it would not be listed. A failed assertion
        // leaves only this helper; the test that called it goes on.
        ASSERT_EQ(entries.size(), 1u);
        ASSERT_EQ(entries[0].pass, RENDER_PASS_CAMERA);
        // render gets the user data recorded at registration, just as the manager would pass it
        // on.
        camera->render(entries[0].userData);
    }

    static void expectVector(const core::vector3df& v, const core::vector3df& expected)
    {
        EXPECT_NEAR(v.X, expected.X, 1e-4f);
        EXPECT_NEAR(v.Y, expected.Y, 1e-4f);
        EXPECT_NEAR(v.Z, expected.Z, 1e-4f);
    }

    // Driver has to be declared before Manager, and Manager before Scene, because each initialiser
    // uses the one above it.
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    // The manager's own interface, which the recording one partly hides.
    ISceneManager* Scene = Manager;
};

TEST_F(TrackerCamera, IsCreatedActiveUnderTheRootLookingAlongZWithItsOwnType)
{
    ISceneNode* target = addTargetAt(core::vector3df(5, 0, 0));
    ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(1, 2, 3), target, 8);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getType(), 0x546d6163u) << "\"camT\"";
    EXPECT_EQ(camera->getType(), ESNT_CAMERA_TARGET_TRACKER);
    EXPECT_EQ(camera->getParent(), Scene->getRootSceneNode());
    EXPECT_EQ(camera->getReferenceCount(), 2) << "held by its parent and as the active camera";
    EXPECT_EQ(Scene->getActiveCamera(), camera);
    EXPECT_EQ(camera->getID(), 8);
    EXPECT_EQ(camera->getPosition(), core::vector3df(1, 2, 3));
    // The constructor stores the target node but does not look at it, so the point is still the
    // default one along +Z.
    EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 100)) << "nothing is aimed before the first render";
    EXPECT_EQ(camera->getTargetNode(), target);
    // The const overload has to return the same node as the other one.
    EXPECT_EQ(static_cast<const ICameraSceneNode*>(camera)->getTargetNode(), target);
    EXPECT_EQ(target->getReferenceCount(), 2) << "the camera holds its target";

    // A given parent is used in place of the root. Having no target does not keep the camera from
    // becoming active.
    ISceneNode* group = Scene->addEmptySceneNode();
    ICameraSceneNode* inGroup = Scene->addCameraSceneNodeTargetTraker(group, core::vector3df(0, 0, 0), nullptr);
    EXPECT_EQ(inGroup->getParent(), group);
    EXPECT_EQ(Scene->getActiveCamera(), inGroup) << "the newest tracker is the active camera";
}

TEST_F(TrackerCamera, TakesTheTargetsAbsolutePlaceAtRenderAndTheViewFromTheNextFrame)
{
    ISceneNode* group = Scene->addEmptySceneNode();
    // The target sits at 40 inside a group at 10, so its absolute place, 50, differs from its own
    // position and a mix-up would show.
    group->setPosition(core::vector3df(0, 0, 10));
    ISceneNode* target = Scene->addEmptySceneNode(group);
    target->setPosition(core::vector3df(0, 0, 40));
    ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), target);
    // Works out the absolute places through the whole tree. Without it, render would aim at
    // outdated ones.
    Scene->getRootSceneNode()->OnAnimate(0);

    drawFrame(camera);
    EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 50)) << "the absolute place, not the relative one";
    const core::matrix4 firstView = camera->getViewMatrix();
    EXPECT_NEAR(firstView[10], 1.0f, 1e-6f) << "this frame's view still looks at (0, 0, 100)";

    // Now at 10 - 60 = -50, behind the camera, so looking at it reverses the view direction.
    // Element 10 of the view matrix shows that as a change from 1 to -1.
    target->setPosition(core::vector3df(0, 0, -60));
    Scene->getRootSceneNode()->OnAnimate(16);
    drawFrame(camera);
    EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, -50)) << "it keeps following";
    EXPECT_NEAR(camera->getViewMatrix()[10], 1.0f, 1e-6f) << "the view was built before this render";

    drawFrame(camera);
    EXPECT_NEAR(camera->getViewMatrix()[10], -1.0f, 1e-6f) << "the next frame looks at the moved target";
}

// Intended: d = target - camera is taken as Euler angles in radians.
TEST_F(TrackerCamera, TurnsByTheDirectionReadAsEulerAngles)
{
    struct Case
    {
        core::vector3df camera, target;
    };
    // One case per axis and one mixed: the differences are (0.5, 0, 0), (0, 0.7, 0), (0, 0, 2) and
    // (0.25, -0.5, 0.75).
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, 0, 0}},
        {{1, 1, 1}, {1, 1.7f, 1}},
        {{0, 0, 0}, {0, 0, 2}},
        {{2, -1, 3}, {2.25f, -1.5f, 3.75f}},
    };
    for (const Case& c : cases) {
        ISceneNode* target = addTargetAt(c.target);
        // The new tracker becomes the active camera, so those left over from earlier cases do not
        // get in the way of drawFrame.
        ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, c.camera, target);
        drawFrame(camera);

        // The difference is not normalised, so distance counts as well as direction: a target 0.5
        // away along X turns the camera by 0.5 radians, and one twice as far would turn it by 1.
        const core::vector3df d = c.target - c.camera;
        const core::quaternion expected(d.X, d.Y, d.Z);
        const core::quaternion& got = camera->getRotation();
        EXPECT_NEAR(got.X, expected.X, 1e-6f) << d.X << " " << d.Y << " " << d.Z;
        EXPECT_NEAR(got.Y, expected.Y, 1e-6f);
        EXPECT_NEAR(got.Z, expected.Z, 1e-6f);
        EXPECT_NEAR(got.W, expected.W, 1e-6f);
        // Turning must not move the camera.
        expectVector(camera->getAbsolutePosition(), c.camera);
    }

    // A quarter turn about X: the angle is d.X itself.
    ISceneNode* target = addTargetAt(core::vector3df(static_cast<f32>(M_PI / 2), 0, 0));
    ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), target);
    drawFrame(camera);
    // A quaternion holds the sine and cosine of half the angle. For a quarter turn both are those
    // of 45 degrees, the square root of 0.5.
    const f32 half = static_cast<f32>(std::sqrt(0.5));
    EXPECT_NEAR(camera->getRotation().X, half, 1e-6f);
    EXPECT_NEAR(camera->getRotation().W, half, 1e-6f);
}

TEST_F(TrackerCamera, HandsProjectionAndViewToTheDriverAtEveryRender)
{
    // The cast gives both list entries the same type, which the loop needs to deduce its list.
    for (ISceneNode* target : {addTargetAt(core::vector3df(3, 0, 0)), static_cast<ISceneNode*>(nullptr)}) {
        ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), target);
        drawFrame(camera);
        const std::vector<test::DriverCall> transforms = Driver->callsOf("transform");
        // Exactly two calls, projection first and then view, whether or not there is a target to
        // aim at.
        ASSERT_EQ(transforms.size(), 2u) << (target ? "with" : "without") << " a target";
        EXPECT_EQ(transforms[0].state, video::ETS_PROJECTION);
        EXPECT_EQ(transforms[0].matrix, camera->getProjectionMatrix());
        EXPECT_EQ(transforms[1].state, video::ETS_VIEW);
        EXPECT_EQ(transforms[1].matrix, camera->getViewMatrix());
    }
}

TEST_F(TrackerCamera, WithoutATargetIsAPlainCameraOfItsOwnType)
{
    ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(4, 5, 6), nullptr);
    // Neither this point nor the rotation below is a default, so three frames that leave both
    // unchanged show that render does no aiming without a target node.
    camera->setTarget(core::vector3df(7, 7, 7));
    const core::quaternion turned(core::vector3df(0.1f, 0.2f, 0.3f));
    camera->setRotation(turned);
    for (int frame = 0; frame < 3; ++frame)
        drawFrame(camera);
    EXPECT_EQ(camera->getTargetNode(), nullptr);
    EXPECT_EQ(camera->getTarget(), core::vector3df(7, 7, 7));
    EXPECT_EQ(camera->getRotation(), turned);
    EXPECT_EQ(camera->getType(), ESNT_CAMERA_TARGET_TRACKER);
}

TEST_F(TrackerCamera, RendersWithoutAManagerOnlyAiming)
{
    ISceneNode* target = addTargetAt(core::vector3df(0, 0, 9));
    // Built directly, so it belongs to no scene and the test holds its only reference, given back
    // by the drop at the end.
    CCameraTargetTrackerSceneNode* camera = new CCameraTargetTrackerSceneNode(-1, core::vector3df(0, 0, 0), target);
    // Aiming needs just the target node, while the transforms need the driver that a manager would
    // supply. Here the first happens and the second is skipped.
    camera->render(nullptr);
    EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 9));
    EXPECT_TRUE(Driver->callsOf("transform").empty()) << "no manager, no driver";
    camera->drop();
}

TEST_F(TrackerCamera, DestroyingItReleasesTheTarget)
{
    // Lives outside the node because it is read after the node has been destroyed.
    bool targetGone = false;
    test::ProbeNode* target = new test::ProbeNode(nullptr, nullptr, core::vector3df(0, 0, 0), &targetGone);
    ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), target);
    EXPECT_EQ(target->getReferenceCount(), 2);
    // Gives up the test's own reference. From here the camera's is the last one, and the frame
    // drawn below still relies on the target.
    target->drop();
    EXPECT_FALSE(targetGone) << "the camera keeps it alive";
    drawFrame(camera);
    // Two references keep the camera alive, the manager's for the active camera and its parent's.
    // Both have to go before its destructor runs and lets go of the target.
    Scene->setActiveCamera(nullptr);
    camera->remove();
    EXPECT_TRUE(targetGone) << "the camera's reference went with it";
}

// The target is shared and not copied along. The clone comes without a parent, so the test owns it
// and has to drop it.
TEST_F(TrackerCamera, ACopyTracksTheSameNodeThroughTheSameLens)
{
    ISceneNode* target = addTargetAt(core::vector3df(5, 0, 0));
    ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, -10), target);
    camera->setFOV(0.5f);
    ISceneNode* copy = camera->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getType(), camera->getType());
    auto* copied = static_cast<ICameraSceneNode*>(copy);
    EXPECT_EQ(copied->getTargetNode(), target);
    EXPECT_EQ(copied->getFOV(), 0.5f);
    EXPECT_EQ(copied->getPosition(), core::vector3df(0, 0, -10));
    copy->drop();
}

// A scene file names the target by its id. A target read before the camera
// is taken at once, one read after it at the camera's first registration;
// the id -1, or the camera's own, names nothing it may hold.
TEST_F(TrackerCamera, FindsTheTargetItsKeysNameByIdBeforeOrAfterIt)
{
    // The target exists before any keys are read, so the camera that loads them can bind to it at
    // once.
    ISceneNode* before = addTargetAt(core::vector3df(1, 0, 0));
    before->setID(41);
    ICameraSceneNode* source = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), before, 5);
    io::CAttributes* keys = new io::CAttributes(nullptr);
    source->serializeAttributes(keys, nullptr);
    EXPECT_EQ(keys->getAttributeAsInt("TargetNodeId"), 41);

    ICameraSceneNode* early = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), nullptr);
    early->deserializeAttributes(keys, nullptr);
    EXPECT_EQ(early->getTargetNode(), before);

    // No node has this id yet, so the camera can only remember the number and wait.
    keys->setAttribute("TargetNodeId", 42);
    // Starts with another target on purpose, to show that reading the keys clears it even though
    // the new one cannot be found yet.
    ICameraSceneNode* late = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), source);
    late->deserializeAttributes(keys, nullptr);
    EXPECT_EQ(late->getTargetNode(), nullptr) << "the file's target replaces the one it had";
    io::CAttributes* again = new io::CAttributes(nullptr);
    late->serializeAttributes(again, nullptr);
    EXPECT_EQ(again->getAttributeAsInt("TargetNodeId"), 42) << "an unbound target is written again";
    ISceneNode* after = addTargetAt(core::vector3df(0, 7, 0));
    after->setID(42);
    // The waiting id is looked up again here, now that a node carries it.
    late->OnRegisterSceneNode();
    EXPECT_EQ(late->getTargetNode(), after);
    EXPECT_EQ(after->getReferenceCount(), 2) << "held by its parent and the camera";

    // This node is given no id, so the -1 case has an unnamed node it could bind to by mistake.
    addTargetAt(core::vector3df(0, 0, 0));
    // 9 is the camera's own id. A camera that held itself would keep a reference nobody gives back
    // and would never be destroyed.
    for (s32 id : {-1, 9}) {
        ICameraSceneNode* camera = Scene->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(0, 0, 0), nullptr, 9);
        io::CAttributes* target = new io::CAttributes(nullptr);
        target->addInt("TargetNodeId", id, false);
        camera->deserializeAttributes(target, nullptr);
        // Binding can happen on reading or on registration, so both are run before the target is
        // checked.
        camera->OnRegisterSceneNode();
        EXPECT_EQ(camera->getTargetNode(), nullptr) << id;
        target->drop();
        camera->remove();
    }
    again->drop();
    keys->drop();
}

} // namespace
