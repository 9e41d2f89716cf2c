/*
 * Checks how an animated mesh node plays a skinned mesh and exchanges poses with its bone nodes.
 * Meshes are built in memory, and makeNode gives them to a node that the fixture owns.
 * setCurrentFrame or OnAnimate picks the frame, and a following animateJoints writes that frame's
 * pose into the bones, so the calls must come in that order. Where drawing matters, a recording
 * scene manager and driver keep the vertices that were drawn. Time comes from the global timer,
 * which the fixture sets to 1000 ms and puts back to 0.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/skinned/SkinnedArm.h"
#include "engine/scene/skinned/SkinnedMeshParts.h"

#include "DrivenClock.h"
#include "RecordingLogger.h"
#include "engine/core/VectorExpectations.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/skinned/IBoneSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;
using test::expectNear;
using test::MeshHolder;
using test::SkinnedArm;

namespace {

// A skinned mesh whose last key sits at the given frame.
CSkinnedMesh* meshWithFrames(f32 lastFrame)
{
    CSkinnedMesh* mesh = new CSkinnedMesh();
    test::addPoints(mesh, {{0.0f, 0.0f, 0.0f}});
    // The one key's frame sets the length: a key at 100 gives a hundred frames, numbered 0 to 99.
    // It has to be added before finalize.
    test::addPositionKey(mesh, mesh->createJoint(), lastFrame, core::vector3df());
    mesh->finalize();
    return mesh;
}

// Does nothing when called: the tests look at its reference count to see whether the node holds
// it.
class CountingEndCallback : public IAnimationEndCallBack
{
public:
    void OnAnimationEnd(IAnimatedMeshSceneNode*) override {}
};

// A node made for a mesh, dropped at the end; the clock stands at 1000 ms.
class AnimatedMeshNodeJoints : public testing::Test
{
protected:
    AnimatedMeshNodeJoints() : clock(1000) { os::Timer::setTime(1000); }
    ~AnimatedMeshNodeJoints() override
    {
        // A test that has to release the node early sets the pointer to null, so that it isn't
        // dropped a second time here.
        if (node)
            node->drop();
        // The timer is global, so a time left standing would carry over into the next test.
        os::Timer::setTime(0);
    }

    // The node has no parent and the fixture keeps the only reference. A second call in one test
    // would overwrite the pointer without dropping the first node.
    CAnimatedMeshSceneNode* makeNode(IAnimatedMesh* mesh)
    {
        node = new CAnimatedMeshSceneNode(mesh, 7, core::vector3df(), core::quaternion(),
                                          core::vector3df(1.0f, 1.0f, 1.0f));
        return node;
    }

    test::DrivenClock clock;
    CAnimatedMeshSceneNode* node = nullptr;
};

} // namespace

TEST_F(AnimatedMeshNodeJoints, FrameLoopIsClampedToTheMesh)
{
    MeshHolder mesh(meshWithFrames(100.0f));
    makeNode(mesh.get());
    EXPECT_EQ(0, node->getStartFrame());
    EXPECT_EQ(99, node->getEndFrame());
    // The three cases are a loop given backwards, which is swapped; one reaching out on both
    // sides, cut to 0 and 99; and one wholly past the end, which shrinks to the last frame.
    const struct
    {
        s32 begin, end, start, stop;
    } cases[] = {{90, 10, 10, 90}, {-5, 500, 0, 99}, {120, 130, 99, 99}};
    for (const auto& c : cases) {
        EXPECT_TRUE(node->setFrameLoop(c.begin, c.end));
        EXPECT_EQ(c.start, node->getStartFrame());
        EXPECT_EQ(c.stop, node->getEndFrame());
        // Setting a loop also moves the current frame to the loop's start.
        EXPECT_EQ(static_cast<f32>(c.start), node->getFrameNr());
    }
    node->setFrameLoop(10, 20);
    // The current frame is held to the loop 10 to 20, not to the mesh's 0 to 99: 500 becomes 20,
    // and a NaN, which compares false with both ends, has to come out as 10.
    node->setCurrentFrame(500.0f);
    EXPECT_EQ(20.0f, node->getFrameNr());
    node->setCurrentFrame(std::nanf(""));
    EXPECT_EQ(10.0f, node->getFrameNr());
    // At speed zero the node stands still, but a frame set by hand must still be taken.
    node->setAnimationSpeed(0.0f);
    node->setCurrentFrame(15.0f);
    EXPECT_EQ(15.0f, node->getFrameNr());
}

TEST_F(AnimatedMeshNodeJoints, MeshWithoutFramesOrNoMeshAtAll)
{
    makeNode(nullptr);
    EXPECT_FALSE(node->setFrameLoop(0, 10));
    EXPECT_EQ(0u, node->getMaterialCount());
    EXPECT_EQ(nullptr, node->getJointNode("arm"));
    EXPECT_EQ(0u, node->getJointCount());
    // Must return quietly, as there is neither a mesh nor a bone to pose.
    node->animateJoints();

    MeshHolder still;
    test::addPoints(still.get(), {{0.0f, 0.0f, 0.0f}});
    still->finalize();
    node->setMesh(still.get());
    // Without keys the mesh has no frames, so the last frame is 0 - 1 = -1 and the start is
    // clamped down to it as well.
    EXPECT_EQ(-1, node->getStartFrame());
    EXPECT_EQ(-1, node->getEndFrame());
    EXPECT_EQ(1u, node->getMaterialCount());
}

TEST_F(AnimatedMeshNodeJoints, MeshIsHeldAndItsMaterialsCopied)
{
    MeshHolder mesh(SkinnedArm::create());
    mesh->getMeshBuffers()[0]->Material.setMaterialType(video::EMT_TRANS_ADD);
    makeNode(mesh.get());
    // One reference is the holder's and one the node's. Setting the same mesh again must leave the
    // count at 2, and setting null keeps the old mesh.
    EXPECT_EQ(2, mesh->getReferenceCount());
    node->setMesh(mesh.get());
    EXPECT_EQ(2, mesh->getReferenceCount());
    node->setMesh(nullptr);
    EXPECT_EQ(mesh.get(), node->getMesh());

    ASSERT_EQ(1u, node->getMaterialCount());
    EXPECT_EQ(video::EMT_TRANS_ADD, node->getMaterial(0).getMaterialType());
    // The node changes its own copy, so the mesh's material must still be the additive one
    // afterwards.
    node->getMaterial(0).setMaterialType(video::EMT_SOLID);
    EXPECT_EQ(video::EMT_TRANS_ADD, mesh->getMeshBuffers()[0]->Material.getMaterialType());
    // Index 5 is past the single material, yet a usable solid one comes back.
    EXPECT_EQ(video::EMT_SOLID, node->getMaterial(5).getMaterialType());
    EXPECT_EQ(9, node->getEndFrame());

    node->setReadOnlyMaterials(true);
    EXPECT_TRUE(node->isReadOnlyMaterials());
    // The cast picks the overload taking a type, since a plain 0 could also be read as a null
    // name. Both overloads refuse a mesh that isn't a keyframe model.
    EXPECT_FALSE(node->setMD2Animation(static_cast<EMD2_ANIMATION_TYPE>(0)));
    EXPECT_FALSE(node->setMD2Animation("run"));
}

TEST_F(AnimatedMeshNodeJoints, EndCallbackIsHeldOnce)
{
    makeNode(nullptr);
    CountingEndCallback* callback = new CountingEndCallback();
    node->setAnimationEndCallback(callback);
    node->setAnimationEndCallback(callback);
    // The test's own reference and one of the node's: setting the callback twice must not add a
    // third.
    EXPECT_EQ(2, callback->getReferenceCount());
    node->setAnimationEndCallback(nullptr);
    EXPECT_EQ(1, callback->getReferenceCount());
    node->setAnimationEndCallback(callback);
    // Dropping the node here, ahead of the fixture, shows that its destruction gives the callback
    // back.
    node->drop();
    node = nullptr;
    EXPECT_EQ(1, callback->getReferenceCount());
    callback->drop();
}

TEST_F(AnimatedMeshNodeJoints, JointLookupsCreateBonesOnce)
{
    MeshHolder arm(SkinnedArm::create());
    makeNode(arm.get());
    EXPECT_EQ(2u, node->getJointCount());

    test::AttachedLogger log;
    IBoneSceneNode* bone = node->getJointNode("arm");
    ASSERT_NE(nullptr, bone);
    EXPECT_STREQ("arm", bone->getBoneName());
    // The index is written 0u because a plain 0 would fit the name overload equally well. The
    // arm's bone hangs on the first bone, and just that first bone hangs directly on the node.
    EXPECT_EQ(node->getJointNode(0u), bone->getParent());
    EXPECT_EQ(node, node->getJointNode(0u)->getParent());
    EXPECT_EQ(bone, node->getXJointNode("arm"));
    EXPECT_EQ(bone, node->getMS3DJointNode("arm"));
    // Read from the mesh at creation: the arm's bind pose.
    expectNear(core::vector3df(1.0f, 0.0f, 0.0f), bone->getPosition());
    EXPECT_TRUE(log.lines().empty());

    // Names are compared with their case, and index 2 is one past the two joints. Each failed
    // lookup returns null and logs one line.
    EXPECT_EQ(nullptr, node->getJointNode("Arm"));
    EXPECT_EQ(nullptr, node->getJointNode(2u));
    ASSERT_EQ(2u, log.lines().size());
    EXPECT_EQ("Joint with specified name not found in skinned mesh.", log.lines()[0].text);
    EXPECT_EQ("Arm", log.lines()[0].hint);
    EXPECT_EQ("Joint not loaded into node", log.lines()[1].text);
    EXPECT_EQ(ELL_WARNING, log.lines()[1].level);
}

// A mesh may call itself skinned without being one.
TEST_F(AnimatedMeshNodeJoints, SkinnedTypeAloneMakesNoJoints)
{
    // A plain animated mesh that only carries the skinned type, so a node trusting the type and
    // casting on it would read joints that don't exist.
    SMesh* frame = new SMesh();
    SAnimatedMesh* pretender = new SAnimatedMesh(frame, EAMT_SKINNED);
    frame->drop();
    makeNode(pretender);
    EXPECT_EQ(0u, node->getJointCount());
    EXPECT_EQ(nullptr, node->getJointNode("arm"));
    node->setJointMode(EJUOR_CONTROL);
    node->animateJoints();
    // The node still holds the mesh, which therefore lives until the fixture drops the node.
    pretender->drop();
}

TEST_F(AnimatedMeshNodeJoints, RemovedBonesLeaveEmptyEntries)
{
    MeshHolder arm(SkinnedArm::create());
    makeNode(arm.get());
    IBoneSceneNode* bone = node->getJointNode("arm");
    IBoneSceneNode* root = node->getJointNode(0u);
    // Taken out of its bone parent, not this node: the entry stays usable.
    bone->remove();
    node->setCurrentFrame(10.0f);
    node->animateJoints();
    EXPECT_EQ(bone, node->getJointNode(1u));
    // A hint of 1 shows that animateJoints still reached the bone after it was detached.
    EXPECT_EQ(1, bone->RotationHint);

    // The root bone is a direct child, so removeChild finds it and also empties its entry. The
    // second call finds no such child, and animateJoints must then step over the empty entry.
    EXPECT_TRUE(node->removeChild(root));
    EXPECT_EQ(nullptr, node->getJointNode(0u));
    EXPECT_FALSE(node->removeChild(root));
    node->animateJoints();
}

TEST_F(AnimatedMeshNodeJoints, AnimateJointsPosesBonesForTheFrame)
{
    MeshHolder arm(SkinnedArm::create());
    makeNode(arm.get());
    node->setPosition(0.0f, 5.0f, 0.0f);
    // The bones' absolute places build on the node's, so it has to be brought up to date before
    // animateJoints: (0, 5, 0) plus the arm's (1, 0, 0) gives (1, 5, 0).
    node->updateAbsolutePosition(false);
    // Ten frames are 0 to 9: at 9 the arm has turned nine tenths of its quarter turn.
    node->setCurrentFrame(10.0f);
    EXPECT_EQ(9.0f, node->getFrameNr());
    node->animateJoints();
    IBoneSceneNode* bone = node->getJointNode("arm");
    // Nine tenths of 90 degrees is 81 degrees, or 0.45 PI. The absolute value is taken because a
    // quaternion and its negative are the same rotation.
    EXPECT_NEAR(1.0f, std::fabs(bone->getRotation().dotProduct(test::turnAboutZ(core::PI * 0.45f))), 0.00001f);
    expectNear(core::vector3df(1.0f, 5.0f, 0.0f), bone->getAbsolutePosition());
}

// A transition starts from the pose the bones had: at blend 0 they keep it.
TEST_F(AnimatedMeshNodeJoints, TransitionBeginsFromThePreviousPose)
{
    MeshHolder arm(SkinnedArm::create());
    makeNode(arm.get());
    node->setTransitionTime(0.0f);
    node->animateJoints();
    IBoneSceneNode* bone = node->getJointNode("arm");

    // The time has to be set before setCurrentFrame, which starts the transition. The clock
    // doesn't move, so the blend stays at 0.
    node->setTransitionTime(0.5f);
    node->setCurrentFrame(10.0f);
    node->animateJoints();
    // |W| is 1 for no turn at all; the unblended pose of frame 9, 81 degrees, would give about
    // 0.76.
    EXPECT_NEAR(1.0f, std::fabs(bone->getRotation().W), 0.00001f);
    expectNear(core::vector3df(1.0f, 0.0f, 0.0f), bone->getPosition());
}

TEST_F(AnimatedMeshNodeJoints, SceneManagerAddsThePlayingNode)
{
    MeshHolder arm(SkinnedArm::create());
    test::RecordingVideoDriver* driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* manager = new test::RecordingSceneManager(driver);
    ISceneManager* scene = manager;
    ISceneNode* added = scene->addAnimatedMeshSceneNode(arm.get());
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(ESNT_ANIMATED_MESH, added->getType());
    IAnimatedMeshSceneNode* playing = static_cast<CAnimatedMeshSceneNode*>(added);
    EXPECT_EQ(arm.get(), playing->getMesh());
    EXPECT_EQ(9, playing->getEndFrame());
    // A missing mesh makes no node by default.
    EXPECT_EQ(nullptr, scene->addAnimatedMeshSceneNode(nullptr));
    manager->drop();
    driver->drop();
}

namespace {

// Three joints in a chain, one unit apart along +X; the last turns a quarter
// turn about +Z from frame 0 to frame 100, taking the point at (3, 0, 0).
CSkinnedMesh* threeJointChain()
{
    CSkinnedMesh* mesh = new CSkinnedMesh();
    test::addPoints(mesh, {{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}});
    ISkinnedMesh::SJoint* root = mesh->createJoint();
    ISkinnedMesh::SJoint* middle = mesh->createJoint(root);
    ISkinnedMesh::SJoint* tip = mesh->createJoint(middle);
    // Each offset is relative to the parent joint, so the tip's pivot lies at (2, 0, 0) in the
    // model.
    middle->LocalMatrix.setTranslation(core::vector3df(1.0f, 0.0f, 0.0f));
    tip->LocalMatrix.setTranslation(core::vector3df(1.0f, 0.0f, 0.0f));
    test::addPositionKey(mesh, tip, 0.0f, core::vector3df(1.0f, 0.0f, 0.0f));
    test::addRotationKey(mesh, tip, 0.0f, core::quaternion());
    test::addRotationKey(mesh, tip, 100.0f, test::turnAboutZ(core::PI / 2.0f));
    // Point 1 follows the tip alone. It lies one unit past the pivot, so a full quarter turn takes
    // it from (3, 0, 0) to (2, 1, 0).
    test::addWeight(mesh, tip, 0, 1, 1.0f);
    mesh->finalize();
    return mesh;
}

// How far the rotation is from a turn about +Z by the angle: 1 when equal.
f32 likeness(const core::quaternion& rotation, f32 radians)
{
    // The value is the cosine of half the angle between the two rotations: a difference of 90
    // degrees gives about 0.71.
    return std::fabs(rotation.dotProduct(test::turnAboutZ(radians)));
}

} // namespace

TEST_F(AnimatedMeshNodeJoints, IndicesPastTheBonesGiveNull)
{
    MeshHolder chain(threeJointChain());
    makeNode(chain.get());
    EXPECT_EQ(3u, node->getJointCount());
    node->setJointMode(EJUOR_READ);
    test::AttachedLogger log;
    EXPECT_NE(nullptr, node->getJointNode(2u));
    EXPECT_EQ(nullptr, node->getJointNode(5u));
    // The one line belongs to index 5; the lookup of the last bone logged nothing.
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_EQ("Joint not loaded into node", log.lines()[0].text);
}

// A transition lasts its own time from setCurrentFrame, wherever in the
// loop the new frame lies; the frame itself moves on meanwhile.
TEST_F(AnimatedMeshNodeJoints, TransitionBlendsTheBonesOverItsTime)
{
    MeshHolder chain(threeJointChain());
    makeNode(chain.get());
    node->setTransitionTime(0.5f);
    node->animateJoints();
    IBoneSceneNode* tip = node->getJointNode(2u);
    ASSERT_NE(nullptr, tip);
    EXPECT_NEAR(1.0f, likeness(tip->getRotation(), 0.0f), 0.00001f);

    node->setCurrentFrame(20.0f);
    const f32 quarter = core::PI / 2.0f;
    const struct
    {
        u32 ms;
        f32 frame;
        f32 blend;
    } steps[] = {{0, 20.0f, 0.0f}, {250, 26.25f, 0.5f}, {500, 32.5f, 1.0f}, {600, 35.0f, 1.0f}};
    // The frame advances 25 a second while the blend is the elapsed time over 500 ms, held at 1.
    // After 250 ms the frame is 20 + 6.25 = 26.25 and the blend 0.5.
    for (const auto& step : steps) {
        node->OnAnimate(1000 + step.ms);
        EXPECT_FLOAT_EQ(step.frame, node->getFrameNr()) << step.ms << " ms";
        node->animateJoints();
        // The old pose has no turn, so the blend simply scales the angle: frame 26.25 stands for
        // 23.6 degrees, and half of that is 11.8.
        const f32 target = quarter * step.frame / 100.0f;
        EXPECT_NEAR(1.0f, likeness(tip->getRotation(), target * step.blend), 0.00001f) << step.ms << " ms";
        expectNear(core::vector3df(1.0f, 0.0f, 0.0f), tip->getPosition());
    }
}

// Joint mode 1 reads the posed joints back into the bones when drawn; mode
// 2 draws the mesh in the pose of the bones.
TEST_F(AnimatedMeshNodeJoints, DrawingExchangesPosesWithTheBonesByJointMode)
{
    MeshHolder chain(threeJointChain());
    test::RecordingVideoDriver* driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* manager = new test::RecordingSceneManager(driver);
    makeNode(chain.get());
    manager->getRootSceneNode()->addChild(node);
    node->setJointMode(EJUOR_READ);
    IBoneSceneNode* tip = node->getJointNode(2u);
    ASSERT_NE(nullptr, tip);

    // Stops the playback so that drawing can't move the frame on from 50.
    node->setAnimationSpeed(0.0f);
    node->setCurrentFrame(50.0f);
    manager->drawFrame();
    EXPECT_NEAR(1.0f, likeness(tip->getRotation(), core::PI / 4.0f), 0.00001f) << "read back";
    ASSERT_EQ(1u, driver->callsOf("buffer").size());
    // Halfway through, the tip has turned 45 degrees about (2, 0, 0), which puts the point's X at
    // 2 + 0.707.
    EXPECT_NEAR(2.0f + std::sqrt(0.5f), driver->callsOf("buffer")[0].vertices[1].Pos.X, 0.0001f);

    node->setJointMode(EJUOR_CONTROL);
    // The frame still says 45 degrees, so a point drawn at (2, 1, 0) can only come from the bone's
    // 90.
    tip->setRotation(test::turnAboutZ(core::PI / 2.0f));
    manager->drawFrame();
    ASSERT_EQ(2u, driver->callsOf("buffer").size());
    const core::vector3df drawn = driver->callsOf("buffer")[1].vertices[1].Pos;
    expectNear(core::vector3df(2.0f, 1.0f, 0.0f), drawn);
    EXPECT_NEAR(1.0f, likeness(tip->getRotation(), core::PI / 2.0f), 0.00001f) << "left as set";

    // The node leaves the scene and is released while the manager and driver still exist; the
    // fixture would do it only after both were dropped.
    node->remove();
    node->drop();
    node = nullptr;
    manager->drop();
    driver->drop();
}
