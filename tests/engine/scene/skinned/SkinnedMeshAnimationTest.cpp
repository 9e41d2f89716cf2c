/*
 * Follows a skinned mesh from keys to moved vertices. animateMesh takes a frame and a blend factor
 * and sets each joint's animated values from its keys; skinMesh turns those into joint matrices
 * and moves the weighted vertices; getMesh leads from a frame straight to the result. Joints and
 * mesh remember the last hint, value and frame between calls, so the order of calls within a test
 * is part of what it checks. finalize comes before any animating.
 */
#include "SkinnedArm.h"
#include "SkinnedMeshParts.h"

#include "engine/core/VectorExpectations.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::scene;
using test::addPoints;
using test::addPositionKey;
using test::addRotationKey;
using test::addWeight;
using test::expectNear;
using test::MeshHolder;
using test::SkinnedArm;
using test::turnAboutZ;
using SJoint = ISkinnedMesh::SJoint;

namespace {

// One joint with position keys (0, (0,0,0)) and (10, (10,0,0)).
class SkinnedMeshKeys : public testing::Test
{
protected:
    SkinnedMeshKeys() : joint(mesh->createJoint())
    {
        addPositionKey(mesh.get(), joint, 0.0f, core::vector3df(0.0f, 0.0f, 0.0f));
        addPositionKey(mesh.get(), joint, 10.0f, core::vector3df(10.0f, 0.0f, 0.0f));
        mesh->finalize();
    }

    core::vector3df positionAt(f32 frame)
    {
        // A blend of 1 replaces the old value completely. Where no key applies, the value of the
        // previous call remains and is what gets returned.
        mesh->animateMesh(frame, 1.0f);
        return joint->AnimatedPosition;
    }

    // Must stay above joint, because the constructor's initialiser creates the joint from the
    // mesh.
    MeshHolder mesh;
    SJoint* joint;
};

} // namespace

TEST_F(SkinnedMeshKeys, LinearInterpolatesAndKeepsValuePastTheEnd)
{
    const struct
    {
        f32 frame;
        f32 x;
    } steps[] = {{5.0f, 5.0f}, {0.0f, 0.0f}, {7.5f, 7.5f}, {12.0f, 7.5f}, {-3.0f, 0.0f}, {10.0f, 10.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.frame);
        expectNear(core::vector3df(s.x, 0.0f, 0.0f), positionAt(s.frame));
    }
}

TEST_F(SkinnedMeshKeys, ConstantTakesTheKeyAtOrAfterTheFrame)
{
    mesh->setInterpolationMode(EIM_CONSTANT);
    // No blending between keys: frame 5 takes the key at 10 in full, while frame 0 hits the key at
    // 0 exactly.
    expectNear(core::vector3df(10.0f, 0.0f, 0.0f), positionAt(5.0f));
    expectNear(core::vector3df(0.0f, 0.0f, 0.0f), positionAt(0.0f));
}

TEST_F(SkinnedMeshKeys, UnknownModeFreezesTheValues)
{
    positionAt(4.0f);
    // 7 stands for no known mode. The value from frame 4 must then survive the call for frame 8.
    mesh->setInterpolationMode(static_cast<E_INTERPOLATION_MODE>(7));
    expectNear(core::vector3df(4.0f, 0.0f, 0.0f), positionAt(8.0f));
}

TEST_F(SkinnedMeshKeys, HintsFollowTheSearchAndAnyHintIsAccepted)
{
    positionAt(5.0f);
    EXPECT_EQ(1, joint->PositionHint);
    // The low two bits of each hint give the frame: -7 gives 1, 0 gives 0, 1 gives 1 and 99 gives
    // 3. Each frame differs from the one before, so no call is skipped as a repeat. The hints -7
    // and 99 lie outside the two keys and still must not change the result.
    for (s32 hint : {-7, 0, 1, 99}) {
        joint->PositionHint = hint;
        expectNear(core::vector3df(static_cast<f32>(hint & 3), 0.0f, 0.0f), positionAt(static_cast<f32>(hint & 3)));
    }
}

TEST_F(SkinnedMeshKeys, SameFrameTwiceBlendsOnce)
{
    positionAt(0.0f);
    // Half of the way from 0 to 10 gives 5. A second blend at the same frame would give 7.5, so
    // the repeated call has to be skipped.
    mesh->animateMesh(10.0f, 0.5f);
    expectNear(core::vector3df(5.0f, 0.0f, 0.0f), joint->AnimatedPosition);
    mesh->animateMesh(10.0f, 0.5f);
    expectNear(core::vector3df(5.0f, 0.0f, 0.0f), joint->AnimatedPosition);
}

TEST(SkinnedMeshAnimation, RotationKeysQuarterTurnApartGiveUnitEighthTurnHalfway)
{
    MeshHolder mesh;
    SJoint* joint = mesh->createJoint();
    addRotationKey(mesh.get(), joint, 0.0f, core::quaternion());
    addRotationKey(mesh.get(), joint, 10.0f, turnAboutZ(core::PI / 2.0f));
    mesh->finalize();
    mesh->animateMesh(5.0f, 1.0f);
    const core::quaternion expected = turnAboutZ(core::PI / 4.0f);
    EXPECT_NEAR(1.0f, std::fabs(expected.dotProduct(joint->AnimatedRotation)), 0.00001f);
    // Averaging the two keys without normalising would leave a squared length of about 0.85 and so
    // distort the joint's matrix.
    EXPECT_NEAR(1.0f, joint->AnimatedRotation.dotProduct(joint->AnimatedRotation), 0.00001f);
}

TEST(SkinnedMeshAnimation, GetMeshMinusOneTouchesNothing)
{
    MeshHolder arm(SkinnedArm::create());
    SSkinMeshBuffer* quad = arm->getMeshBuffers()[0];
    const u32 changes = quad->getChangedID_Vertex();
    SJoint* joint = arm->getAllJoints()[SkinnedArm::ARM];
    EXPECT_EQ(arm.get(), arm->getMesh(-1));
    EXPECT_EQ(changes, quad->getChangedID_Vertex());
    // Had the animation run, the hint would be a key index and the position would be the key's (1,
    // 0, 0).
    EXPECT_EQ(-1, joint->RotationHint);
    EXPECT_EQ(core::vector3df(0.0f, 0.0f, 0.0f), joint->AnimatedPosition);
}

TEST(SkinnedMeshAnimation, ArmIsStraightAtZeroAndBentAtTen)
{
    MeshHolder arm(SkinnedArm::create());
    SSkinMeshBuffer* quad = arm->getMeshBuffers()[0];
    arm->getMesh(0);
    expectNear(core::vector3df(2.0f, -0.5f, 0.0f), quad->VerticesStandard[SkinnedArm::FAR_BOTTOM].Pos);
    expectNear(core::vector3df(2.0f, 0.5f, 0.0f), quad->VerticesStandard[SkinnedArm::FAR_TOP].Pos);

    const u32 changes = quad->getChangedID_Vertex();
    arm->getMesh(SkinnedArm::LAST_FRAME);
    // The joint sits at (1, 0, 0), and a quarter turn sends (x, y) to (-y, x). Seen from the
    // joint, the bottom corner (1, -0.5) becomes (0.5, 1) and lands at (1.5, 1); the top corner
    // (1, 0.5) becomes (-0.5, 1) and lands at (0.5, 1). The near corners carry no weight and stay.
    expectNear(core::vector3df(1.5f, 1.0f, 0.0f), quad->VerticesStandard[SkinnedArm::FAR_BOTTOM].Pos);
    expectNear(core::vector3df(0.5f, 1.0f, 0.0f), quad->VerticesStandard[SkinnedArm::FAR_TOP].Pos);
    expectNear(core::vector3df(0.0f, -0.5f, 0.0f), quad->VerticesStandard[SkinnedArm::NEAR_BOTTOM].Pos);
    // One skinning pass marks the buffer as changed once, however many of its vertices moved.
    EXPECT_EQ(changes + 1, quad->getChangedID_Vertex());
}

// A vertex 0.25 on A and 0.75 on B ends at the weighted sum of their moves;
// a weight under 0.01 moves nothing.
TEST(SkinnedMeshAnimation, SkinningSumsWeightedJointTransforms)
{
    MeshHolder mesh;
    SSkinMeshBuffer* buffer = addPoints(mesh.get(), {{1.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}});
    SJoint* a = mesh->createJoint();
    SJoint* b = mesh->createJoint();
    SJoint* faint = mesh->createJoint();
    addWeight(mesh.get(), a, 0, 0, 0.25f);
    addWeight(mesh.get(), b, 0, 0, 0.75f);
    addWeight(mesh.get(), a, 0, 1, 0.995f);
    addWeight(mesh.get(), faint, 0, 1, 0.005f);
    addPositionKey(mesh.get(), a, 0.0f, core::vector3df(4.0f, 0.0f, 0.0f));
    addPositionKey(mesh.get(), b, 0.0f, core::vector3df(0.0f, 8.0f, 0.0f));
    // The huge offset exposes a weight that is not skipped: 0.005 of 1000 would push the second
    // point 5 units along Z.
    addPositionKey(mesh.get(), faint, 0.0f, core::vector3df(0.0f, 0.0f, 1000.0f));
    mesh->finalize();
    mesh->getMesh(0);

    // A moves by (4,0,0), B by (0,8,0).
    expectNear(core::vector3df(0.25f * 5.0f + 0.75f * 1.0f, 0.75f * 8.0f, 0.0f), buffer->VerticesStandard[0].Pos);
    // The skipped weight is not handed to the other joint: the result is 0.995 of (4, 3, 0), not
    // the full point.
    expectNear(core::vector3df(0.995f * 4.0f, 0.995f * 3.0f, 0.0f), buffer->VerticesStandard[1].Pos);
}

TEST(SkinnedMeshAnimation, NormalsFollowOnlyWhenAsked)
{
    MeshHolder arm(SkinnedArm::create());
    SSkinMeshBuffer* quad = arm->getMeshBuffers()[0];
    // Turned about Z, the +Z normal stays: tilt it so that the turn shows.
    arm->getAllJoints()[SkinnedArm::ARM]->Weights[0].StaticNormal.set(1.0f, 0.0f, 0.0f);
    arm->getMesh(SkinnedArm::LAST_FRAME);
    expectNear(core::vector3df(0.0f, 0.0f, 1.0f), quad->VerticesStandard[SkinnedArm::FAR_BOTTOM].Normal);
    arm->updateNormalsWhenAnimating(true);
    // Leaves the last frame first, since asking for that frame twice in a row would be skipped and
    // the normal never updated.
    arm->getMesh(0);
    arm->getMesh(SkinnedArm::LAST_FRAME);
    expectNear(core::vector3df(0.0f, 1.0f, 0.0f), quad->VerticesStandard[SkinnedArm::FAR_BOTTOM].Normal);
}

TEST(SkinnedMeshAnimation, GlobalSkinningSpaceJointIgnoresItsParent)
{
    MeshHolder mesh;
    SJoint* parent = mesh->createJoint();
    parent->LocalMatrix.setTranslation(core::vector3df(100.0f, 0.0f, 0.0f));
    SJoint* child = mesh->createJoint(parent);
    child->LocalMatrix.setTranslation(core::vector3df(0.0f, 1.0f, 0.0f));
    // Gives the mesh an animation through an unrelated joint, while parent and child have no keys
    // and keep their local matrices.
    addPositionKey(mesh.get(), mesh->createJoint(), 1.0f, core::vector3df());
    mesh->finalize();

    mesh->skinMesh();
    // The child's (0, 1, 0) is added to the parent's (100, 0, 0). With the flag set below, the
    // child's local matrix is taken as its global one and the 100 disappears.
    expectNear(core::vector3df(100.0f, 1.0f, 0.0f), child->GlobalAnimatedMatrix.getTranslation());
    child->GlobalSkinningSpace = true;
    mesh->skinMesh();
    expectNear(core::vector3df(0.0f, 1.0f, 0.0f), child->GlobalAnimatedMatrix.getTranslation());
}

TEST(SkinnedMeshAnimation, OnlyJointsWithTheirOwnScaleKeysAreScaled)
{
    MeshHolder source;
    SJoint* scaled = source->createJoint();
    scaled->Name = "j";
    ISkinnedMesh::SScaleKey* key = source->createScaleKey(scaled);
    key->Scale.set(2.0f, 3.0f, 4.0f);
    source->finalize();

    MeshHolder borrower;
    SJoint* plain = borrower->createJoint();
    plain->Name = "j";
    borrower->finalize();
    // The borrowing joint now uses the other's keys but has no scale keys of its own. That is what
    // decides whether a joint is scaled, so it stays at (1, 1, 1).
    ASSERT_TRUE(borrower->useAnimationFrom(source.get()));

    for (const auto& m : {std::make_pair(source.get(), scaled), std::make_pair(borrower.get(), plain)}) {
        m.first->animateMesh(0.0f, 1.0f);
        m.first->skinMesh();
    }
    expectNear(core::vector3df(2.0f, 3.0f, 4.0f), scaled->LocalAnimatedMatrix.getScale());
    expectNear(core::vector3df(1.0f, 1.0f, 1.0f), plain->LocalAnimatedMatrix.getScale());
}

TEST(SkinnedMeshAnimation, HardwareSkinningRestoresBindPoseAndFreezesVertices)
{
    MeshHolder arm(SkinnedArm::create());
    SSkinMeshBuffer* quad = arm->getMeshBuffers()[0];
    arm->getMesh(SkinnedArm::LAST_FRAME);
    // Makes sure the arm is bent first, with this corner at X = 0.5; otherwise the return to the
    // bind pose would prove nothing.
    ASSERT_NE(2.0f, quad->VerticesStandard[SkinnedArm::FAR_TOP].Pos.X);

    EXPECT_TRUE(arm->setHardwareSkinning(true));
    expectNear(core::vector3df(2.0f, 0.5f, 0.0f), quad->VerticesStandard[SkinnedArm::FAR_TOP].Pos);
    // Switching on what is already on succeeds as well and leaves the mode as it is.
    EXPECT_TRUE(arm->setHardwareSkinning(true));

    const u32 changes = quad->getChangedID_Vertex();
    // From here on only the joint matrices follow the frame; the vertices and their change counter
    // stay untouched.
    arm->animateMesh(5.0f, 1.0f);
    arm->skinMesh();
    expectNear(core::vector3df(2.0f, 0.5f, 0.0f), quad->VerticesStandard[SkinnedArm::FAR_TOP].Pos);
    EXPECT_EQ(changes, quad->getChangedID_Vertex());
    // The joint matrices are still current.
    expectNear(core::vector3df(1.0f, 0.0f, 0.0f),
               arm->getAllJoints()[SkinnedArm::ARM]->GlobalAnimatedMatrix.getTranslation());
}

// Skinning starts from the bind pose each time, so the pose depends on the
// frame only.
TEST(SkinnedMeshAnimation, SkinningDoesNotAccumulate)
{
    MeshHolder arm(SkinnedArm::create());
    SSkinMeshBuffer* quad = arm->getMeshBuffers()[0];
    // Goes to frame 10, back to 3, to 10 again and then repeats it. If each pass started from the
    // last result, the turns would add up and the corner would miss (1.5, 1).
    for (s32 frame : {10, 3, 10, 10})
        arm->getMesh(frame);
    expectNear(core::vector3df(1.5f, 1.0f, 0.0f), quad->VerticesStandard[SkinnedArm::FAR_BOTTOM].Pos);
}

TEST(SkinnedMeshAnimation, RotationKeysWithNegativeDotTakeTheShortArc)
{
    MeshHolder mesh;
    SJoint* joint = mesh->createJoint();
    addRotationKey(mesh.get(), joint, 0.0f, core::quaternion());
    // The negated quaternion is the same quarter turn, but its dot product with the first key is
    // about -0.71. Blending without flipping a sign would go the long way round and reach -135
    // degrees halfway instead of 45, where the dot product checked below would be 0.
    addRotationKey(mesh.get(), joint, 10.0f, turnAboutZ(core::PI / 2.0f) * -1.0f);
    mesh->finalize();
    mesh->animateMesh(5.0f, 1.0f);
    EXPECT_NEAR(1.0f, std::fabs(turnAboutZ(core::PI / 4.0f).dotProduct(joint->AnimatedRotation)), 0.00001f);
}
