/*
 * Covers bone scene nodes alone and then together with the skinned mesh whose joints they mirror.
 * createJoints builds one bone per joint under a parent node, recoverJointsFromMesh copies the
 * animated pose from joints to bones, and transferJointsToMesh copies it back. Bones and joints
 * are paired by index, so the order of the bones array matters. That array holds plain pointers,
 * and the tests stop using it once they drop the parent node.
 */
#include "SkinnedArm.h"
#include "SkinnedMeshParts.h"
#include "engine/scene/SceneTestNodes.h"

#include "engine/core/VectorExpectations.h"

#include "io/CAttributes.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/skinned/CBoneSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::expectNear;
using test::MeshHolder;
using test::SkinnedArm;
using SJoint = ISkinnedMesh::SJoint;

namespace {

// A node that stands in for the animated mesh node the bones hang under.
class BoneParent : public CAnimatedMeshSceneNode
{
public:
    // Sits at the origin, unrotated and at unit scale, so it adds nothing to the transforms of the
    // bones below it.
    BoneParent() : CAnimatedMeshSceneNode(nullptr, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1))
    {
    }
};

// Lists direct children only, in their stored order, so a test can check sibling order as well as
// membership.
std::vector<std::string> childNames(const ISceneNode* node)
{
    std::vector<std::string> names;
    for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
        names.push_back((*it)->getName());
    return names;
}

} // namespace

TEST(BoneSceneNode, StartsUnmovedWithNameIndexAndNoHints)
{
    CBoneSceneNode* bone = new CBoneSceneNode(nullptr, nullptr, 0, 3, "wrist");
    EXPECT_EQ(3u, bone->getBoneIndex());
    EXPECT_STREQ("wrist", bone->getBoneName());
    // A hint is the index of the key found by the last search; -1 means none has been found yet.
    EXPECT_EQ(-1, bone->PositionHint);
    EXPECT_EQ(-1, bone->ScaleHint);
    EXPECT_EQ(-1, bone->RotationHint);
    EXPECT_EQ(EBAM_AUTOMATIC, bone->getAnimationMode());
    EXPECT_EQ(EBSS_LOCAL, bone->getSkinningSpace());
    EXPECT_EQ(core::vector3df(1.0f, 1.0f, 1.0f), bone->getScale());
    EXPECT_TRUE(bone->setAnimationMode(EBAM_ANIMATED));
    EXPECT_EQ(EBAM_ANIMATED, bone->getAnimationMode());
    bone->drop();
}

TEST(BoneSceneNode, AttributesTradeIndexModeAndName)
{
    CBoneSceneNode* bone = new CBoneSceneNode(nullptr, nullptr, 0, 4, "elbow");
    bone->setAnimationMode(EBAM_ANIMATED);
    io::CAttributes* list = new io::CAttributes(nullptr);
    bone->serializeAttributes(list, nullptr);
    EXPECT_EQ(4, list->getAttributeAsInt("BoneIndex"));
    EXPECT_STREQ("animated", list->getAttributeAsEnumeration("AnimationMode"));
    // The bone writes no "BoneName" of its own; the name travels in the base node's "Name", which
    // is why "elbow" is still in the list when it is read back below.
    EXPECT_FALSE(list->existsAttribute("BoneName"));

    // Changes each value to one the writing bone never had, so the reading bone can only have got
    // it from the list.
    list->setAttribute("AnimationMode", "unanimated", BoneAnimationModeNames);
    list->addString("BoneName", "knee", false);
    list->setAttribute("BoneIndex", 9);
    CBoneSceneNode* read = new CBoneSceneNode(nullptr, nullptr);
    read->deserializeAttributes(list, nullptr);
    EXPECT_EQ(EBAM_UNANIMATED, read->getAnimationMode());
    EXPECT_EQ(9u, read->getBoneIndex());
    // The base "Name" comes last and wins over "BoneName".
    EXPECT_STREQ("elbow", read->getBoneName());
    read->drop();
    list->drop();
    bone->drop();
}

TEST(BoneSceneNode, InvisibleBoneRunsNoAnimatorsAndStopsTheWalk)
{
    test::EventLog log;
    CBoneSceneNode* bone = new CBoneSceneNode(nullptr, nullptr);
    CBoneSceneNode* child = new CBoneSceneNode(bone, nullptr);
    test::ProbeAnimator* own = new test::ProbeAnimator(&log, "bone");
    test::ProbeAnimator* childs = new test::ProbeAnimator(&log, "child");
    // Adding an animator already logs its bind, which is why both binds come before the first
    // animate in the expected log.
    bone->addAnimator(own);
    child->addAnimator(childs);
    bone->setPosition(5.0f, 0.0f, 0.0f);

    bone->OnAnimate(100);
    bone->setVisible(false);
    // Adds nothing to the log: hiding the bone silences its own animator and also the one on its
    // child, although the child itself is still visible.
    bone->OnAnimate(200);
    EXPECT_EQ((test::EventLog{"bone:bind", "child:bind", "bone:animate", "child:animate"}), log);
    // The animated mesh node places its bones, not OnAnimate.
    expectNear(core::vector3df(0.0f, 0.0f, 0.0f), bone->getAbsolutePosition());

    // These drops give back the references from new; the nodes hold their own to their animators
    // and children.
    own->drop();
    childs->drop();
    child->drop();
    bone->drop();
}

TEST(BoneSceneNode, UpdateOfAllChildrenPlacesTheSubtreeParentsFirst)
{
    CBoneSceneNode* top = new CBoneSceneNode(nullptr, nullptr);
    CBoneSceneNode* middle = new CBoneSceneNode(top, nullptr);
    CBoneSceneNode* leaf = new CBoneSceneNode(middle, nullptr);
    for (CBoneSceneNode* bone : {top, middle, leaf})
        bone->setPosition(1.0f, 0.0f, 0.0f);
    // One call has to carry the shift down the chain: 1, then 1 + 1, then 2 + 1 = 3. If a child
    // were placed before its parent it would add to an outdated position, and the leaf would end
    // short of 3.
    top->updateAbsolutePositionOfAllChildren();
    expectNear(core::vector3df(3.0f, 0.0f, 0.0f), leaf->getAbsolutePosition());
    leaf->drop();
    middle->drop();
    top->drop();
}

TEST(BoneSceneNode, CreateJointsMirrorsTheJointTree)
{
    MeshHolder mesh;
    const char* names[] = {"hip", "spine", "leg", "head"};
    // Joints are numbered in order of creation, so hip, spine, leg and head become 0 to 3 whatever
    // their depth. The names array relies on that order.
    SJoint* hip = mesh->createJoint();
    SJoint* spine = mesh->createJoint(hip);
    mesh->createJoint(hip);
    mesh->createJoint(spine);
    for (u32 i = 0; i < 4; ++i)
        mesh->getAllJoints()[i]->Name = names[i];
    mesh->finalize();

    BoneParent* node = new BoneParent();
    core::array<IBoneSceneNode*> bones;
    mesh->createJoints(bones, node, nullptr);

    ASSERT_EQ(4u, bones.size());
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_STREQ(names[i], bones[i]->getBoneName());
        EXPECT_EQ(i, bones[i]->getBoneIndex());
        EXPECT_EQ(-1, bones[i]->RotationHint);
    }
    // The bones repeat the joint tree: hip under the node, spine and leg under hip in creation
    // order, head under spine.
    EXPECT_EQ(std::vector<std::string>{"hip"}, childNames(node));
    EXPECT_EQ((std::vector<std::string>{"spine", "leg"}), childNames(bones[0]));
    EXPECT_EQ(std::vector<std::string>{"head"}, childNames(bones[1]));
    node->drop();
}

// A joint its own ancestor would make the bone nodes a cycle of scene nodes.
TEST(BoneSceneNode, CreateJointsBreaksJointCycles)
{
    MeshHolder mesh;
    SJoint* a = mesh->createJoint();
    SJoint* b = mesh->createJoint(a);
    // Closes the loop a to b to a; the third joint below is its own child. In both cases the link
    // back to an ancestor must be ignored, so a and the third joint hang under the node and b
    // under a.
    b->Children.push_back(a);
    SJoint* self = mesh->createJoint();
    self->Children.push_back(self);
    mesh->finalize();

    BoneParent* node = new BoneParent();
    core::array<IBoneSceneNode*> bones;
    mesh->createJoints(bones, node, nullptr);
    ASSERT_EQ(3u, bones.size());
    EXPECT_EQ(node, bones[0]->getParent());
    EXPECT_EQ(bones[0], bones[1]->getParent());
    EXPECT_EQ(node, bones[2]->getParent());
    // Walks the whole subtree, which would never end if the bones still formed a loop.
    bones[0]->updateAbsolutePositionOfAllChildren();
    node->drop();
}

TEST(BoneSceneNode, PosesTravelBetweenJointsAndBones)
{
    MeshHolder arm(SkinnedArm::create());
    BoneParent* node = new BoneParent();
    core::array<IBoneSceneNode*> bones;
    arm->createJoints(bones, node, nullptr);

    arm->animateMesh(static_cast<f32>(SkinnedArm::LAST_FRAME), 1.0f);
    arm->recoverJointsFromMesh(bones);
    IBoneSceneNode* bone = bones[SkinnedArm::ARM];
    expectNear(core::vector3df(1.0f, 0.0f, 0.0f), bone->getPosition());
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(1.0f, std::fabs(bone->getRotation().dotProduct(test::turnAboutZ(core::PI / 2.0f))), 0.00001f);
    // The arm has rotation keys at frames 0 and 10; frame 10 is found at index 1.
    EXPECT_EQ(1, bone->RotationHint);

    // Differs from the animated pose in position, rotation, hint and skinning space, so each value
    // found on the joint afterwards must have come through the transfer.
    bone->setPosition(0.0f, 3.0f, 0.0f);
    bone->setRotation(core::quaternion());
    bone->RotationHint = 0;
    bone->setSkinningSpace(EBSS_GLOBAL);
    arm->transferJointsToMesh(bones);
    SJoint* joint = arm->getAllJoints()[SkinnedArm::ARM];
    expectNear(core::vector3df(0.0f, 3.0f, 0.0f), joint->LocalAnimatedMatrix.getTranslation());
    EXPECT_EQ(0, joint->RotationHint);
    EXPECT_TRUE(joint->GlobalSkinningSpace);
    // The transfer forces the next animation of the same frame.
    arm->animateMesh(static_cast<f32>(SkinnedArm::LAST_FRAME), 1.0f);
    expectNear(core::vector3df(1.0f, 0.0f, 0.0f), joint->LocalAnimatedMatrix.getTranslation());

    bone->PositionHint = 1;
    // Only the hints travel here, so a bone can pass on its search position without overwriting
    // the joint's pose.
    arm->transferOnlyJointsHintsToMesh(bones);
    EXPECT_EQ(1, joint->PositionHint);
    node->drop();
}

TEST(BoneSceneNode, ExchangeSkipsMissingBones)
{
    MeshHolder arm(SkinnedArm::create());
    core::array<IBoneSceneNode*> bones;
    // The array is wrong in two ways: its one entry is null, and it is shorter than the mesh's two
    // joints. Each of the three exchanges has to cope with both, and the arm joint's hint stays at
    // -1.
    bones.push_back(nullptr);
    arm->recoverJointsFromMesh(bones);
    arm->transferJointsToMesh(bones);
    arm->transferOnlyJointsHintsToMesh(bones);
    EXPECT_EQ(-1, arm->getAllJoints()[SkinnedArm::ARM]->PositionHint);
}

TEST(BoneSceneNode, UseAnimationFromMatchesNamesExactly)
{
    MeshHolder arm(SkinnedArm::create());
    MeshHolder other;
    for (const char* name : {"root", "arm", "extra"})
        other->createJoint()->Name = name;
    // Now differs from the arm's joint name in one capital letter only, so a match that ignored
    // case would be noticed.
    other->getAllJoints()[1]->Name = "Arm";
    other->finalize();

    // "arm" has no match: it stays in its bind pose.
    EXPECT_FALSE(arm->useAnimationFrom(other.get()));
    SJoint* joint = arm->getAllJoints()[SkinnedArm::ARM];
    EXPECT_EQ(nullptr, joint->AnimationSource);
    // At this frame the arm's own keys would bend it; the far top corner staying at (2, 0.5, 0)
    // shows that they are no longer used.
    arm->getMesh(SkinnedArm::LAST_FRAME);
    expectNear(core::vector3df(2.0f, 0.5f, 0.0f),
               arm->getMeshBuffers()[0]->VerticesStandard[SkinnedArm::FAR_TOP].Pos);

    MeshHolder same(SkinnedArm::create());
    EXPECT_TRUE(arm->useAnimationFrom(same.get()));
    // The joint points at the other mesh's joint and reads its keys from there, rather than
    // holding copies.
    EXPECT_EQ(same->getAllJoints()[SkinnedArm::ARM], joint->AnimationSource);
    EXPECT_EQ(10u, arm->getFrameCount());
    EXPECT_FALSE(arm->useAnimationFrom(nullptr));
}
