// The animated mesh node with keyframe models: animations chosen by type or
// name, and tags carried from parent to child.

#include "FakeKeyframeMeshes.h"
#include "engine/scene/RecordingSceneManager.h"

#include "DrivenClock.h"
#include "engine/core/VectorExpectations.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/EDebugSceneTypes.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;
using test::expectNear;
using test::FakeMD2Mesh;
using test::FakeMD3Mesh;

namespace {

// Clock, timer and the times given to OnAnimate share this base, so what is added to it is the
// time elapsed.
const u32 KEYFRAME_START_MS = 2000;

// The axis must have unit length, as the angle and axis go straight into the quaternion.
core::quaternion quarterTurnAbout(const core::vector3df& axis)
{
    core::quaternion q;
    q.fromAngleAxis(core::PI / 2.0f, axis);
    return q;
}

// 1 when the two rotations are the same.
f32 sameRotation(const core::quaternion& a, const core::quaternion& b) { return std::fabs(a.dotProduct(b)); }

// Holds a scene with a recording driver, and one model of each keyframe kind. Nodes belong to the
// scene, so tests drop only the meshes they make themselves.
class AnimatedMeshNodeKeyframes : public testing::Test
{
protected:
    AnimatedMeshNodeKeyframes() : Clock(KEYFRAME_START_MS) { os::Timer::setTime(KEYFRAME_START_MS); }
    ~AnimatedMeshNodeKeyframes() override
    {
        // The manager goes first, taking the scene's nodes with it, while the driver and the
        // meshes they use are still held here.
        Manager->drop();
        Driver->drop();
        MD2->drop();
        MD3->drop();
        os::Timer::setTime(0);
    }

    CAnimatedMeshSceneNode* addNode(IAnimatedMesh* mesh, ISceneNode* parent, const core::vector3df& position,
                                    const core::quaternion& rotation = core::quaternion())
    {
        CAnimatedMeshSceneNode* node =
            new CAnimatedMeshSceneNode(mesh, -1, position, rotation, core::vector3df(1.0f, 1.0f, 1.0f));
        parent->addChild(node);
        // The parent now holds the node, so the returned pointer is good for as long as the node
        // stays in the scene.
        node->drop();
        return node;
    }

    test::DrivenClock Clock;
    // Members are initialised in the order they are declared, and the manager needs the driver, so
    // the driver must stay above it.
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    FakeMD2Mesh* MD2 = new FakeMD2Mesh(200);
    FakeMD3Mesh* MD3 = new FakeMD3Mesh(10);
};

} // namespace

TEST_F(AnimatedMeshNodeKeyframes, MD2AnimationsSetLoopAndSpeed)
{
    // The numbers are first frame, last frame and frames per second.
    MD2->ByType[EMAT_RUN] = {40, 63, 40};
    MD2->ByName["jump"] = {64, 91, 20};
    CAnimatedMeshSceneNode* node = addNode(MD2, Manager->getRootSceneNode(), core::vector3df());

    EXPECT_TRUE(node->setMD2Animation(EMAT_RUN));
    EXPECT_EQ(node->getStartFrame(), 40);
    EXPECT_EQ(node->getEndFrame(), 63);
    // 100 ms at 40 frames a second is 4 frames, counted from the loop's start: 40 + 4 = 44.
    node->OnAnimate(KEYFRAME_START_MS + 100);
    EXPECT_FLOAT_EQ(node->getFrameNr(), 44.0f) << "40 frames per second";

    EXPECT_TRUE(node->setMD2Animation("jump"));
    EXPECT_EQ(node->getStartFrame(), 64);
    EXPECT_EQ(node->getEndFrame(), 91);

    // Unknown names and types outside the 21 keep the loop.
    const EMD2_ANIMATION_TYPE outside[] = {static_cast<EMD2_ANIMATION_TYPE>(21),
                                           static_cast<EMD2_ANIMATION_TYPE>(-1)};
    // 21 is the first value past the valid types 0 to 20, and -1 lies below them. Neither may be
    // used to look up an animation.
    for (EMD2_ANIMATION_TYPE type : outside)
        EXPECT_FALSE(node->setMD2Animation(type)) << type;
    EXPECT_FALSE(node->setMD2Animation("swim"));
    // A null name is refused like an unknown one.
    EXPECT_FALSE(node->setMD2Animation(static_cast<const c8*>(nullptr)));
    EXPECT_EQ(node->getStartFrame(), 64);
    EXPECT_EQ(node->getEndFrame(), 91);
}

TEST_F(AnimatedMeshNodeKeyframes, OnlyKeyframeModelsHaveMD2Animations)
{
    // The mesh claims the MD2 type but is a plain animated mesh without animations, so both
    // overloads have to look beyond the type.
    SMesh* frame = new SMesh();
    SAnimatedMesh* pretender = new SAnimatedMesh(frame, EAMT_MD2);
    frame->drop();
    CAnimatedMeshSceneNode* node = addNode(pretender, Manager->getRootSceneNode(), core::vector3df());
    EXPECT_FALSE(node->setMD2Animation(EMAT_STAND));
    EXPECT_FALSE(node->setMD2Animation("stand"));
    pretender->drop();
}

TEST_F(AnimatedMeshNodeKeyframes, AMissingTagIsMadeFromTheNodesPlace)
{
    const core::quaternion turn = quarterTurnAbout(core::vector3df(0.0f, 1.0f, 0.0f));
    CAnimatedMeshSceneNode* node = addNode(MD2, Manager->getRootSceneNode(), core::vector3df(1, 2, 3), turn);
    // The new tag takes the node's absolute place, which has to be worked out before the lookup.
    node->updateAbsolutePosition(false);
    const SMD3QuaterionTag* tag = node->getMD3TagTransformation("hand");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(std::string(tag->Name.c_str()), "hand");
    expectNear(core::vector3df(1, 2, 3), tag->Position);
    EXPECT_NEAR(sameRotation(tag->Rotation, turn), 1.0f, 0.00001f);
    // The same pointer shows that the made tag was stored, rather than built afresh for each call.
    EXPECT_EQ(node->getMD3TagTransformation("hand"), tag) << "found the second time";
}

// Each tag of a child is its parent's tag, then its own mesh's tag, then the
// child's own placement. A child hangs on its parent's tag of the empty
// name, which the parent's own tags carry (kept: nothing names them).
TEST_F(AnimatedMeshNodeKeyframes, TagsCombineParentTagMeshTagAndPlacement)
{
    // Three different axes are used because turns about them don't commute, so a wrong order of
    // multiplication would show.
    const core::quaternion aboutZ = quarterTurnAbout(core::vector3df(0, 0, 1));
    const core::quaternion aboutX = quarterTurnAbout(core::vector3df(1, 0, 0));
    const core::quaternion aboutY = quarterTurnAbout(core::vector3df(0, 1, 0));
    FakeMD3Mesh* upper = new FakeMD3Mesh(10);
    MD3->addTag("tag_torso", core::vector3df(0, 5, 0), aboutZ);
    upper->addTag("tag_head", core::vector3df(0, 0, 1), aboutX);

    CAnimatedMeshSceneNode* parent = addNode(MD3, Manager->getRootSceneNode(), core::vector3df(1, 2, 3));
    CAnimatedMeshSceneNode* child = addNode(upper, parent, core::vector3df(0, 1, 0), aboutY);
    parent->setCurrentFrame(6.0f);
    // Forgets requests made while the scene was set up, so that the count below covers only the
    // two updates.
    MD3->TagRequests.clear();
    // The parent has to be first: the child reads the parent's finished tag.
    parent->updateAbsolutePosition(false);
    child->updateAbsolutePosition(false);

    ASSERT_EQ(MD3->TagRequests.size(), 1u);
    // The node asks for its current frame, at detail 255, within its loop of 0 to 9 for ten
    // frames.
    EXPECT_EQ(MD3->TagRequests[0].frame, 6);
    EXPECT_EQ(MD3->TagRequests[0].detail, 255);
    EXPECT_EQ(MD3->TagRequests[0].start, 0);
    EXPECT_EQ(MD3->TagRequests[0].end, 9);

    const SMD3QuaterionTag* torso = parent->getMD3TagTransformation("");
    // The parent hangs on the root, which has no tags, so this is its own place plus the mesh's
    // tag: (1, 2, 3) + (0, 5, 0).
    expectNear(core::vector3df(1, 7, 3), torso->Position);
    EXPECT_NEAR(sameRotation(torso->Rotation, aboutZ), 1.0f, 0.00001f);
    // Asking for the mesh's name makes a new tag at the node's place, (1, 2, 3), instead of
    // finding the one at (1, 7, 3).
    EXPECT_EQ(parent->getMD3TagTransformation("tag_torso")->Position, parent->getAbsolutePosition())
        << "the mesh's names are not copied";

    const SMD3QuaterionTag* head = child->getMD3TagTransformation("");
    // Positions are added without being turned: (1, 7, 3) + (0, 0, 1) + (0, 1, 0) = (1, 8, 4).
    // Only the rotations are multiplied, in the order parent, mesh, placement.
    expectNear(core::vector3df(1, 8, 4), head->Position);
    EXPECT_NEAR(sameRotation(head->Rotation, aboutZ * aboutX * aboutY), 1.0f, 0.00001f);
    upper->drop();
}

TEST_F(AnimatedMeshNodeKeyframes, TheSkeletonBitShowsAnArrowOnEveryTag)
{
    MD3->addTag("tag_a", core::vector3df(4, 5, 6), quarterTurnAbout(core::vector3df(0, 0, 1)));
    MD3->addTag("tag_b", core::vector3df(0, 0, 0), core::quaternion());
    SMesh* arrowFrame = new SMesh();
    test::QuadMeshBuffer* arrowBuffer = new test::QuadMeshBuffer();
    arrowFrame->addMeshBuffer(arrowBuffer);
    arrowBuffer->drop();
    SAnimatedMesh* arrow = new SAnimatedMesh(arrowFrame);
    arrowFrame->drop();
    // Put in the cache under the name the node asks for, so that draws of this arrow's buffer can
    // be told from the model's.
    Manager->Cache->addMesh("__tag_show", arrow);
    arrow->drop();

    CAnimatedMeshSceneNode* node = addNode(MD3, Manager->getRootSceneNode(), core::vector3df(7, 0, 0));
    node->updateAbsolutePosition(false);
    // The bit has to be set before the frame is drawn, as the arrows come with the node's own
    // drawing.
    node->setDebugDataVisible(EDS_SKELETON);
    Manager->drawFrame();

    EXPECT_EQ(Manager->ArrowRequest.name, "__tag_show");
    EXPECT_EQ(Manager->ArrowRequest.colour0, 0xFFFF0000u) << "blue";
    EXPECT_EQ(Manager->ArrowRequest.colour1, 0xFF880000u);
    EXPECT_FLOAT_EQ(Manager->ArrowRequest.height, 5.0f);
    const std::vector<test::DriverCall> calls = Driver->Calls;
    std::vector<core::matrix4> arrowWorlds;
    core::matrix4 world;
    for (const test::DriverCall& call : calls) {
        // The calls are in the order they were made, so the last transform before a buffer is the
        // one it was drawn with.
        if (call.what == "transform")
            world = call.matrix;
        else if (call.what == "buffer" && call.buffer == arrowBuffer)
            arrowWorlds.push_back(world);
    }
    ASSERT_EQ(arrowWorlds.size(), 2u);
    // Placed by the tag alone, not by the node.
    core::matrix4 tagA = MD3->Tags[0].Rotation.getMatrix();
    // The rotation's matrix carries no translation, so the tag's position is put in afterwards.
    tagA.setTranslation(core::vector3df(4, 5, 6));
    EXPECT_EQ(arrowWorlds[0], tagA);
    // The second tag sits unturned at the origin; had the node's place been mixed in, a shift of 7
    // along X would show.
    EXPECT_TRUE(arrowWorlds[1].isIdentity());
}
