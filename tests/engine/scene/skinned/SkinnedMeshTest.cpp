/*
 * Checks a skinned mesh from its empty records through finalize to posing with getMesh, using tiny
 * meshes whose results can be worked out by hand. The usual order is to add buffers, joints,
 * weights and keys, finalize, and then read the results back from the joints and buffers. Finalize
 * is the centre of it: there keys are tidied, strengths normalised, bad weights redirected, bind
 * matrices worked out, and the box and length settled. Several tests feed damaged input, such as
 * missing vertices or cyclic joints, and expect it to be survived. No mesh is shared between
 * tests, so they can run in any order.
 */
#include "SkinnedArm.h"
#include "SkinnedMeshParts.h"

#include "RecordingLogger.h"
#include "engine/core/VectorExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::addPoints;
using test::addPositionKey;
using test::addWeight;
using test::expectNear;
using test::MeshHolder;
using SJoint = ISkinnedMesh::SJoint;

namespace {

// Copies the frames into a standard vector, so that a whole key list compares, and prints on
// failure, in one expectation.
std::vector<f32> framesOf(const core::array<ISkinnedMesh::SPositionKey>& keys)
{
    std::vector<f32> frames;
    for (u32 i = 0; i < keys.size(); ++i)
        frames.push_back(keys[i].Frame);
    return frames;
}

} // namespace

TEST(SkinnedMesh, NewRecordsHaveTheirDefaults)
{
    MeshHolder mesh;
    SJoint* joint = mesh->createJoint();
    EXPECT_TRUE(joint->Name.empty());
    EXPECT_TRUE(joint->LocalMatrix.isIdentity());
    EXPECT_EQ(core::vector3df(0.0f, 0.0f, 0.0f), joint->AnimatedScale);
    EXPECT_EQ(nullptr, joint->AnimationSource);
    EXPECT_EQ(-1, joint->PositionHint);
    EXPECT_EQ(-1, joint->ScaleHint);
    EXPECT_EQ(-1, joint->RotationHint);

    const ISkinnedMesh::SRotationKey* rotation = mesh->createRotationKey(joint);
    EXPECT_EQ(0.0f, rotation->Frame);
    EXPECT_EQ(1.0f, rotation->Rotation.W);
    const SVertexWeight* weight = mesh->createWeight(joint);
    EXPECT_EQ(0u, weight->BufferIndex);
    EXPECT_EQ(0.0f, weight->Strength);
    EXPECT_EQ(nullptr, weight->MovedFlag);

    SSkinMeshBuffer* buffer = mesh->createBuffer();
    EXPECT_EQ(1u, buffer->getChangedID_Vertex());
    EXPECT_EQ(video::EVT_STANDARD, buffer->getVertexType());
    EXPECT_EQ(video::EPT_TRIANGLES, buffer->getPrimitiveType());
    EXPECT_EQ(core::aabbox3df(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f).MinEdge, buffer->getBoundingBox().MinEdge);
    EXPECT_EQ(buffer, mesh->getMeshBuffer(0u));
    EXPECT_EQ(EAMT_SKINNED, mesh->getMeshType());
}

TEST(SkinnedMesh, CreatorsRefuseNullJoint)
{
    MeshHolder mesh;
    EXPECT_EQ(nullptr, mesh->createWeight(nullptr));
    EXPECT_EQ(nullptr, mesh->createPositionKey(nullptr));
    EXPECT_EQ(nullptr, mesh->createScaleKey(nullptr));
    EXPECT_EQ(nullptr, mesh->createRotationKey(nullptr));
    // This mesh has neither buffers nor joints, so number 0 is already past the end of both lists.
    EXPECT_EQ(nullptr, mesh->getMeshBuffer(0u));
    EXPECT_EQ(nullptr, mesh->getJointName(0));
}

TEST(SkinnedMesh, WithoutJointsIsStaticAndBoxIsBuffersGrownFivePercent)
{
    MeshHolder mesh;
    addPoints(mesh.get(), {{0.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 40.0f}});
    SSkinMeshBuffer* moved = addPoints(mesh.get(), {{0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f}});
    // Moves this buffer's x range from 0..10 to -10..0. A box that ignored the transformation
    // would start at x -0.5 instead of -11, since the union would then be only 10 wide.
    moved->Transformation.setTranslation(core::vector3df(-10.0f, 0.0f, 0.0f));
    mesh->finalize();

    EXPECT_TRUE(mesh->isStatic());
    EXPECT_EQ(0u, mesh->getFrameCount());
    // Union (-10,0,0)-(10,20,40), grown by 1, 1 and 2 on each side.
    expectNear(core::vector3df(-11.0f, -1.0f, -2.0f), mesh->getBoundingBox().MinEdge);
    expectNear(core::vector3df(11.0f, 21.0f, 42.0f), mesh->getBoundingBox().MaxEdge);
}

TEST(SkinnedMesh, WithoutBuffersBoxIsThePointAtOrigin)
{
    MeshHolder mesh;
    mesh->finalize();
    expectNear(core::vector3df(0.0f, 0.0f, 0.0f), mesh->getBoundingBox().MinEdge);
    expectNear(core::vector3df(0.0f, 0.0f, 0.0f), mesh->getBoundingBox().MaxEdge);
}

TEST(SkinnedMesh, WeightsWithoutKeysAnimateWithLengthZero)
{
    MeshHolder mesh;
    addPoints(mesh.get(), {{0.0f, 0.0f, 0.0f}});
    // A weight alone makes the mesh count as animated, even with no key anywhere. Being static and
    // having length zero are therefore separate answers, and both are checked.
    addWeight(mesh.get(), mesh->createJoint(), 0, 0, 1.0f);
    mesh->finalize();
    EXPECT_FALSE(mesh->isStatic());
    EXPECT_EQ(0u, mesh->getFrameCount());
}

// Runs of equal values lose their middle keys, repeated frames their later
// keys, and every list spans frame 0 to the animation's length.
TEST(SkinnedMesh, FinalizeCleansPositionKeys)
{
    // In the first case the second key at frame 5 goes. In the second the key at 4 goes, because
    // it lies between two keys of the same value. In the third, keys at 3 and 6 gain neighbours at
    // 0 and 10, as the other joint makes the animation 10 frames long.
    const struct
    {
        const char* name;
        std::vector<std::pair<f32, f32>> keys; // frame, x
        f32 length;
        std::vector<f32> kept;
    } cases[] = {
        {"repeated frame", {{0, 0}, {5, 1}, {5, 2}, {9, 3}}, 9, {0, 5, 9}},
        {"equal run", {{0, 4}, {4, 4}, {8, 4}}, 8, {0, 8}},
        {"padded both ends", {{3, 1}, {6, 2}}, 10, {0, 3, 6, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshHolder mesh;
        SJoint* joint = mesh->createJoint();
        for (const auto& k : c.keys)
            addPositionKey(mesh.get(), joint, k.first, core::vector3df(k.second, 0.0f, 0.0f));
        // Another joint sets the length.
        addPositionKey(mesh.get(), mesh->createJoint(), c.length, core::vector3df());
        mesh->finalize();
        EXPECT_EQ(c.kept, framesOf(joint->PositionKeys));
    }
}

TEST(SkinnedMesh, PaddingCopiesTheEndKeys)
{
    MeshHolder mesh;
    SJoint* joint = mesh->createJoint();
    addPositionKey(mesh.get(), joint, 3.0f, core::vector3df(7.0f, 0.0f, 0.0f));
    addPositionKey(mesh.get(), joint, 6.0f, core::vector3df(8.0f, 0.0f, 0.0f));
    addPositionKey(mesh.get(), mesh->createJoint(), 10.0f, core::vector3df());
    mesh->finalize();
    // The list is now 0, 3, 6, 10, so entries 0 and 3 are the added ones. They hold the values of
    // the nearest real keys, 7 and 8, which keeps the joint still outside its own keys.
    ASSERT_EQ(4u, joint->PositionKeys.size());
    EXPECT_EQ(7.0f, joint->PositionKeys[0].Position.X);
    EXPECT_EQ(8.0f, joint->PositionKeys[3].Position.X);
    EXPECT_EQ(10u, mesh->getFrameCount());
}

TEST(SkinnedMesh, WeightsOnAVertexAreNormalisedAcrossJoints)
{
    MeshHolder mesh;
    addPoints(mesh.get(), {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    SJoint* a = mesh->createJoint();
    SJoint* b = mesh->createJoint();
    // Vertex 0 gets 0.5 + 1.5 = 2 in total, so its shares become 0.5 / 2 = 0.25 and 1.5 / 2 =
    // 0.75. The sum runs over both joints; normalising each joint alone would give 1 and 1.
    addWeight(mesh.get(), a, 0, 0, 0.5f);
    addWeight(mesh.get(), b, 0, 0, 1.5f);
    // A weight of no strength is removed by finalize, which leaves the second joint with one
    // weight. Vertex 1 then hangs wholly on the first joint.
    addWeight(mesh.get(), b, 0, 1, 0.0f);
    addWeight(mesh.get(), a, 0, 1, 1.0f);
    mesh->finalize();

    ASSERT_EQ(2u, a->Weights.size());
    EXPECT_FLOAT_EQ(0.25f, a->Weights[0].Strength);
    EXPECT_FLOAT_EQ(1.0f, a->Weights[1].Strength);
    ASSERT_EQ(1u, b->Weights.size());
    EXPECT_FLOAT_EQ(0.75f, b->Weights[0].Strength);
}

TEST(SkinnedMesh, WeightNamingMissingVertexIsLoggedAndRedirected)
{
    // The mesh has one buffer of two vertices, so buffer 1 and vertex 2 are the first numbers out
    // of range. Each case breaks just one of the two, to tell the messages apart.
    const struct
    {
        u16 buffer;
        u32 vertex;
        const char* message;
    } cases[] = {
        {1, 0, "Skinned Mesh: Weight buffer id too large"},
        {0, 2, "Skinned Mesh: Weight vertex id too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Made inside the loop and before finalize, so that it hears this case's warning and holds
        // no lines from the case before.
        test::AttachedLogger log;
        MeshHolder mesh;
        addPoints(mesh.get(), {{3.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
        SJoint* joint = mesh->createJoint();
        addWeight(mesh.get(), joint, c.buffer, c.vertex, 1.0f);
        mesh->finalize();

        ASSERT_EQ(1u, log.lines().size());
        EXPECT_EQ(c.message, log.lines()[0].text);
        EXPECT_EQ(ELL_WARNING, log.lines()[0].level);
        ASSERT_EQ(1u, joint->Weights.size());
        EXPECT_EQ(0u, joint->Weights[0].BufferIndex);
        EXPECT_EQ(0u, joint->Weights[0].VertexIndex);
        // The rest position is that of vertex 0 (x 3), which shows that the redirected weight also
        // took its data from the vertex it now names.
        EXPECT_EQ(3.0f, joint->Weights[0].StaticPosition.X);
    }
}

// With no vertex 0 in buffer 0 there is nowhere to redirect to: the weight goes.
TEST(SkinnedMesh, WeightWithNowhereToGoIsDropped)
{
    MeshHolder mesh;
    // The buffer exists but is empty, so a check on the number of buffers alone would not be
    // enough to drop the weight.
    mesh->createBuffer();
    SJoint* joint = mesh->createJoint();
    addWeight(mesh.get(), joint, 5, 7, 1.0f);
    mesh->finalize();
    EXPECT_TRUE(joint->Weights.empty());
    // Posing must also cope with a joint whose weights are all gone.
    mesh->getMesh(0);
    EXPECT_FALSE(mesh->setHardwareSkinning(false));
}

// A reader that shrinks a buffer after finalize leaves weights naming
// vertices that are gone: skinning must not write where they were.
TEST(SkinnedMesh, VerticesGoneAfterFinalizeAreNotWritten)
{
    MeshHolder mesh;
    SSkinMeshBuffer* buffer = addPoints(mesh.get(), {{0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}});
    SJoint* joint = mesh->createJoint();
    addWeight(mesh.get(), joint, 0, 1, 1.0f);
    addPositionKey(mesh.get(), joint, 0.0f, core::vector3df(10.0f, 0.0f, 0.0f));
    mesh->finalize();
    mesh->getMesh(0);
    // The joint rests at the origin and its key moves it by 10, so the vertex at 5 lands on 15.
    // This proves that the weight does move the vertex before it is taken away.
    EXPECT_EQ(15.0f, buffer->VerticesStandard[1].Pos.X);

    // Puts a known value in the slot and then shrinks the list to one vertex. If getMesh still
    // wrote through the weight, 15 would replace the 5.
    buffer->VerticesStandard[1].Pos.X = 5.0f;
    buffer->VerticesStandard.set_used(1);
    // The check below reads past the used size through the raw pointer, which is only valid while
    // the storage still has room for two vertices.
    ASSERT_GE(buffer->VerticesStandard.allocated_size(), 2u);
    mesh->getMesh(1);
    mesh->setHardwareSkinning(true);
    EXPECT_EQ(5.0f, buffer->VerticesStandard.pointer()[1].Pos.X);
}

TEST(SkinnedMesh, SecondFinalizeChangesNothing)
{
    test::MeshHolder arm(test::SkinnedArm::create());
    const u32 joints = arm->getJointCount();
    const u32 keys = arm->getAllJoints()[test::SkinnedArm::ARM]->RotationKeys.size();
    // A mark set by hand: a finalize that did its work again could rescale the strength, and the
    // value would no longer be 0.5.
    arm->getAllJoints()[test::SkinnedArm::ARM]->Weights[0].Strength = 0.5f;
    arm->finalize();
    EXPECT_EQ(joints, arm->getJointCount());
    EXPECT_EQ(keys, arm->getAllJoints()[test::SkinnedArm::ARM]->RotationKeys.size());
    EXPECT_EQ(0.5f, arm->getAllJoints()[test::SkinnedArm::ARM]->Weights[0].Strength);
}

TEST(SkinnedMesh, FrameCountIsWholeFramesWithinRange)
{
    // Part frames are cut off, so 9.75 gives 9. A negative length and a NaN give 0, and a length
    // too large for a signed 32-bit number stops at the largest one. These need explicit handling,
    // because converting an out-of-range float to an integer is undefined in C++.
    const struct
    {
        f32 lastFrame;
        u32 frames;
    } cases[] = {
        {9.75f, 9u},
        {-4.0f, 0u},
        {1e20f, 0x7FFFFFFFu},
        {std::nanf(""), 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastFrame);
        MeshHolder mesh;
        addPositionKey(mesh.get(), mesh->createJoint(), c.lastFrame, core::vector3df());
        mesh->finalize();
        EXPECT_EQ(c.frames, mesh->getFrameCount());
    }
}

TEST(SkinnedMesh, JointNumberIsCaseSensitiveAndFirstWins)
{
    MeshHolder mesh;
    const char* names[] = {"Hip", "hand", "hand"};
    for (const char* name : names)
        mesh->createJoint()->Name = name;
    // Joints 1 and 2 share this name and the lower number is returned. The later one can still be
    // reached by number, as the getJointName check shows.
    EXPECT_EQ(1, mesh->getJointNumber("hand"));
    EXPECT_EQ(-1, mesh->getJointNumber("HAND"));
    EXPECT_EQ(-1, mesh->getJointNumber("hip"));
    EXPECT_EQ(0, mesh->getJointNumber("Hip"));
    EXPECT_EQ(-1, mesh->getJointNumber(nullptr));
    EXPECT_STREQ("hand", mesh->getJointName(2));
    EXPECT_EQ(nullptr, mesh->getJointName(3));
}

TEST(SkinnedMesh, FinalizeBindsInverseAndAttachedBuffers)
{
    MeshHolder mesh;
    addPoints(mesh.get(), {{0.0f, 0.0f, 0.0f}});
    SJoint* root = mesh->createJoint();
    root->LocalMatrix.setTranslation(core::vector3df(1.0f, 0.0f, 0.0f));
    SJoint* child = mesh->createJoint(root);
    child->LocalMatrix.setTranslation(core::vector3df(0.0f, 2.0f, 0.0f));
    // Attached buffers are listed by number; 0 is the buffer added above. Finalize gives it the
    // joint's global matrix as its transformation, so it ends up at (1, 2, 0) with the child.
    child->AttachedBuffers.push_back(0);
    SJoint* given = mesh->createJoint(root);
    // An inverse that is already set is kept. Worked out from the joint's own place under the
    // root, it would have been (-1, 0, 0) instead.
    given->InverseGlobalMatrix.setTranslation(core::vector3df(5.0f, 5.0f, 5.0f));
    mesh->finalize();

    // The child's place is the root's (1, 0, 0) plus its own (0, 2, 0), and its inverse undoes
    // exactly that.
    expectNear(core::vector3df(1.0f, 2.0f, 0.0f), child->GlobalMatrix.getTranslation());
    expectNear(core::vector3df(-1.0f, -2.0f, 0.0f), child->InverseGlobalMatrix.getTranslation());
    expectNear(core::vector3df(5.0f, 5.0f, 5.0f), given->InverseGlobalMatrix.getTranslation());
    expectNear(core::vector3df(1.0f, 2.0f, 0.0f), mesh->getMeshBuffers()[0]->Transformation.getTranslation());
}

// Damaged trees from a file: a joint its own descendant, and a joint in two
// Children lists. Every walk reaches each joint once and ends.
TEST(SkinnedMesh, CyclesAndSharedChildrenAreWalkedOnce)
{
    MeshHolder mesh;
    addPoints(mesh.get(), {{1.0f, 0.0f, 0.0f}});
    SJoint* root = mesh->createJoint();
    SJoint* a = mesh->createJoint(root);
    SJoint* b = mesh->createJoint(a);
    b->Children.push_back(a); // a -> b -> a
    SJoint* shared = mesh->createJoint(root);
    a->Children.push_back(shared);
    // The shortest cycle: a joint that is its own child.
    SJoint* loner = mesh->createJoint();
    loner->Children.push_back(loner);
    for (SJoint* joint : {root, a, b, shared, loner}) {
        joint->LocalMatrix.setTranslation(core::vector3df(1.0f, 0.0f, 0.0f));
        // The key repeats the local translation, so the animated pose matches the rest pose and
        // shared is expected at x 3 in both.
        addPositionKey(mesh.get(), joint, 4.0f, core::vector3df(1.0f, 0.0f, 0.0f));
        addWeight(mesh.get(), joint, 0, 0, 1.0f);
    }
    mesh->finalize();

    // Depth first from the root: a (under root), b (under a), shared (first under a).
    expectNear(core::vector3df(2.0f, 0.0f, 0.0f), a->GlobalMatrix.getTranslation());
    // The way back from b to a must not place a again: a would move from 2 to 4 and no longer
    // agree with its first visit.
    expectNear(core::vector3df(3.0f, 0.0f, 0.0f), b->GlobalMatrix.getTranslation());
    expectNear(core::vector3df(3.0f, 0.0f, 0.0f), shared->GlobalMatrix.getTranslation());
    for (s32 frame : {0, 2, 4})
        mesh->getMesh(frame);
    expectNear(core::vector3df(3.0f, 0.0f, 0.0f), shared->GlobalAnimatedMatrix.getTranslation());
}

TEST(SkinnedMesh, MoveToOtherVertexLayouts)
{
    MeshHolder mesh;
    SSkinMeshBuffer* buffer = addPoints(mesh.get(), {{1.0f, 2.0f, 3.0f}});
    buffer->VerticesStandard[0].TCoords.set(0.5f, 0.25f);
    buffer->MoveTo_2TCoords();
    ASSERT_EQ(video::EVT_2TCOORDS, buffer->getVertexType());
    EXPECT_TRUE(buffer->VerticesStandard.empty());
    ASSERT_EQ(1u, buffer->getVertexCount());
    // The standard layout has no second texture coordinates to carry over, so they start at zero.
    EXPECT_EQ(core::vector2df(0.0f, 0.0f), buffer->Vertices2TCoords[0].TCoords2);

    buffer->MoveTo_Tangents();
    // The repeated call must change nothing; the vertex count below would show vertices lost or
    // added twice.
    buffer->MoveTo_Tangents();
    ASSERT_EQ(video::EVT_TANGENTS, buffer->getVertexType());
    ASSERT_EQ(1u, buffer->getVertexCount());
    EXPECT_EQ(core::vector3df(1.0f, 2.0f, 3.0f), *buffer->getPosition(0));
    // Tangent vertices carry a single set of texture coordinates, so asking for set 1 yields the
    // first set.
    EXPECT_EQ(core::vector2df(0.5f, 0.25f), *buffer->getTCoords(0, 1));

    // There is no way back from tangents: the call leaves the layout as it is.
    buffer->MoveTo_2TCoords();
    EXPECT_EQ(video::EVT_TANGENTS, buffer->getVertexType());
    buffer->recalculateBoundingBox();
    EXPECT_EQ(core::vector3df(1.0f, 2.0f, 3.0f), buffer->getBoundingBox().MinEdge);
}

TEST(SkinnedMesh, ConvertToTangentsOfUnitTriangle)
{
    MeshHolder mesh;
    SSkinMeshBuffer* buffer = addPoints(mesh.get(), {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    // Texture u grows along x and v along y. The tangent therefore comes out as +X, while the
    // binormal expected below points against growing v, to -Y.
    buffer->VerticesStandard[1].TCoords.set(1.0f, 0.0f);
    buffer->VerticesStandard[2].TCoords.set(0.0f, 1.0f);
    for (u16 i : {0, 1, 2})
        buffer->Indices.push_back(i);
    // A triangle naming a vertex the buffer lacks is left alone.
    for (u16 i : {0, 1, 9})
        buffer->Indices.push_back(i);
    // The second triangle asks for vertex 9 of three, so using it would read past the vertex list.
    mesh->convertMeshToTangents();

    ASSERT_EQ(video::EVT_TANGENTS, buffer->getVertexType());
    const video::S3DVertexTangents& first = buffer->VerticesTangents[0];
    expectNear(core::vector3df(0.0f, 0.0f, 1.0f), first.Normal);
    expectNear(core::vector3df(1.0f, 0.0f, 0.0f), first.Tangent);
    expectNear(core::vector3df(0.0f, -1.0f, 0.0f), first.Binormal);
}

TEST(SkinnedMesh, MaterialQueriesAndFlags)
{
    MeshHolder mesh;
    mesh->createBuffer();
    SSkinMeshBuffer* second = mesh->createBuffer();
    // The material type sets this buffer apart from the first, so the lookup by material below can
    // only match this one. The lightmap type matches neither buffer and gives null.
    second->Material.setMaterialType(video::EMT_TRANS_ADD);
    mesh->setMaterialFlag(video::EMF_WIREFRAME, true);
    EXPECT_TRUE(mesh->getMeshBuffers()[0]->Material.getFlag(video::EMF_WIREFRAME));
    EXPECT_TRUE(second->Material.getFlag(video::EMF_WIREFRAME));
    EXPECT_EQ(second, mesh->getMeshBuffer(second->Material));
    video::SMaterial other;
    other.setMaterialType(video::EMT_LIGHTMAP);
    EXPECT_EQ(nullptr, mesh->getMeshBuffer(other));
}
