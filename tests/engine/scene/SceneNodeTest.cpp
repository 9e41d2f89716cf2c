/*
 * Checks how a scene node keeps its matrices, its place in the tree and its references to other
 * objects. Setters record a change in flag bits, the relative matrix is built from position,
 * rotation and scale when it is asked for, and an update combines it with the parent's world
 * matrix and clears the bits. To see whether a recomputation ran, several tests first overwrite
 * the world matrix with a marker translation. The remaining tests follow reference counts and
 * destruction through adding, moving and removing children, selectors, animators and timeline
 * controllers.
 */
#include "SceneTestNodes.h"

#include "scene/collision/ITriangleSelector.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;
using test::ProbeAnimator;
using test::ProbeNode;

namespace {

// The half angle of 90 degrees is 45, whose sine and cosine are both the root of one half; they go
// into Z and W.
core::quaternion quarterTurnAboutZ()
{
    const f32 half = std::sqrt(0.5f);
    return core::quaternion(0.0f, 0.0f, half, half);
}

// The translation sits in elements 12 to 14, the start of the fourth row.
void expectTranslation(const core::matrix4& m, f32 x, f32 y, f32 z)
{
    EXPECT_NEAR(m[12], x, 1e-5f);
    EXPECT_NEAR(m[13], y, 1e-5f);
    EXPECT_NEAR(m[14], z, 1e-5f);
}

} // namespace

TEST(SceneNode, FreshNodeHasItsPositionAsWorldTransformation)
{
    // No update is called, so the constructor itself has to place the position in the world
    // matrix.
    ProbeNode* node = new ProbeNode(nullptr, nullptr, core::vector3df(1.0f, 2.0f, 3.0f));
    const core::matrix4& m = node->getAbsoluteTransformation();
    // Covers the first three rows. Indices 0, 5 and 10 are divisible by 5 and form the diagonal of
    // ones; the rest, including the fourth column, must be zero.
    for (u32 i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    expectTranslation(m, 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    // The resting value of the flags: a node returns to it once an update has handled its changes,
    // as the next test shows.
    EXPECT_EQ(node->flags(), 0x240);
    EXPECT_EQ(node->getID(), -1);
    EXPECT_STREQ(node->getName(), "");
    EXPECT_EQ(node->getType(), ESNT_UNKNOWN);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getVisibility(), 1u);
    EXPECT_EQ(node->getAutomaticCulling(), EAC_BOX);
    EXPECT_EQ(node->isDebugDataVisible(), 0);
    EXPECT_FALSE(node->isDebugObject());
    EXPECT_FALSE(node->GetOption(ESNO_NOT_ANIMATED));
    EXPECT_EQ(node->getGameData(), nullptr);
    EXPECT_EQ(node->getCameraOffset(), 0.0f);
    EXPECT_EQ(node->getRenderingLayer(), 0);
    EXPECT_EQ(node->getTriangleSelector(), nullptr);
    EXPECT_EQ(node->getRenderVertexCount(nullptr), -1);
    node->drop();
}

TEST(SceneNode, SecondUpdateWithNothingChangedRecomputesNothing)
{
    ProbeNode* node = new ProbeNode(nullptr, nullptr, core::vector3df(1.0f, 2.0f, 3.0f));
    node->setPosition(4.0f, 5.0f, 6.0f);
    // The setter only notes the change; the world matrix follows at the update, which takes the
    // bit away again.
    EXPECT_EQ(node->flags(), 0x240 | ESNF_POSITION_CHANGED);
    node->updateAbsolutePosition(false);
    expectTranslation(node->getAbsoluteTransformation(), 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(node->flags(), 0x240);

    // A recomputation would overwrite this matrix and ask for the relative one.
    core::matrix4 marker;
    marker.setTranslation(core::vector3df(7.0f, 7.0f, 7.0f));
    node->setAbsoluteTransformation(marker);
    // Set back to zero so that only requests made by the update below are counted.
    node->RelativeRequests = 0;
    node->updateAbsolutePosition(false);
    expectTranslation(node->getAbsoluteTransformation(), 7.0f, 7.0f, 7.0f);
    EXPECT_EQ(node->RelativeRequests, 0);
    node->drop();
}

TEST(SceneNode, AnimationBitsForceARecomputationAtEveryUpdate)
{
    ProbeNode* node = new ProbeNode();
    // No setter is called, so the animation bit alone has to bring about the rebuild.
    node->setIsAnimated(ESNAF_TRANSLATION, true);
    EXPECT_TRUE(node->isAnimated(ESNAF_TRANSLATION));
    EXPECT_FALSE(node->isAnimated(ESNAF_ROTATION));

    core::matrix4 marker;
    marker.setTranslation(core::vector3df(7.0f, 7.0f, 7.0f));
    node->setAbsoluteTransformation(marker);
    node->updateAbsolutePosition(false);
    // The node sits at the origin, so a rebuilt matrix has translation 0 where a skipped one would
    // still show the marker's 7.
    expectTranslation(node->getAbsoluteTransformation(), 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(node->isAnimated(ESNAF_TRANSLATION)) << "animation bits survive a rebuild";

    node->setIsAnimated(ESNAF_TRANSLATION, false);
    // The rebuild above has overwritten the marker, so it is set again before the opposite case is
    // tried.
    node->setAbsoluteTransformation(marker);
    node->updateAbsolutePosition(false);
    expectTranslation(node->getAbsoluteTransformation(), 7.0f, 7.0f, 7.0f);
    node->drop();
}

TEST(SceneNode, RotationIsUsedAsStoredWithoutNormalising)
{
    ProbeNode* node = new ProbeNode();
    // Its length is the root of 2. Element 5 becomes 1 - 2 = -1 and element 6 becomes 2; a
    // normalised quaternion would give 0 and 1 instead.
    node->setRotation(core::quaternion(1.0f, 0.0f, 0.0f, 1.0f));
    const core::matrix4& m = node->getRelativeTransformation();
    EXPECT_EQ(m[5], -1.0f) << "1 - 2X^2";
    EXPECT_EQ(m[6], 2.0f) << "2YZ + 2XW";
    EXPECT_EQ(m[9], -2.0f) << "2YZ - 2XW";
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    node->drop();
}

TEST(SceneNode, ChildFollowsItsParentsRotationAndPosition)
{
    ProbeNode* parent = new ProbeNode(nullptr, nullptr, core::vector3df(10.0f, 0.0f, 0.0f));
    parent->setRotation(quarterTurnAboutZ());
    ProbeNode* child = new ProbeNode(parent, nullptr, core::vector3df(1.0f, 0.0f, 0.0f));
    // The parent keeps the child alive from here on, so the pointer is good until the parent is
    // dropped.
    child->drop();

    parent->updateAbsolutePosition(true);
    // The quarter turn takes the child's offset (1, 0, 0) to (0, 1, 0), and the parent's position
    // adds (10, 0, 0).
    expectTranslation(child->getAbsoluteTransformation(), 10.0f, 1.0f, 0.0f);
    core::vector3df absolute = child->getAbsolutePosition();
    EXPECT_NEAR(absolute.X, 10.0f, 1e-5f);
    EXPECT_NEAR(absolute.Y, 1.0f, 1e-5f);

    // A parent that moved in this frame makes an unchanged child recompute.
    child->setFlags(0);
    parent->setPosition(0.0f, 0.0f, 0.0f);
    parent->updateAbsolutePosition(true);
    // Only the parent's position was reset. Its rotation still turns the offset, so the child lies
    // at (0, 1, 0).
    expectTranslation(child->getAbsoluteTransformation(), 0.0f, 1.0f, 0.0f);
    parent->drop();
}

TEST(SceneNode, ScaleWithinTheToleranceCountsAsUnit)
{
    ProbeNode* node = new ProbeNode();
    node->setRotation(quarterTurnAboutZ());
    // Off by 0.0000005, little enough to be treated as 1, so the scaling is skipped.
    node->setScale(core::vector3df(1.0000005f, 1.0f, 1.0f));
    const core::matrix4& unit = node->getRelativeTransformation();
    EXPECT_NEAR(unit[1], 1.0f, 1e-6f);
    // Compared exactly, because the tolerance of the line before would also accept a scaled value.
    // The product is 2ZW in the order of the node's own arithmetic.
    EXPECT_EQ(unit[1], std::sqrt(0.5f) * std::sqrt(0.5f) * 2.0f) << "the pure rotation, not scaled";

    node->setScale(core::vector3df(2.0f, 3.0f, 4.0f));
    const core::matrix4& scaled = node->getRelativeTransformation();
    // The quarter turn has 1 in element 1, -1 in element 4 and 1 in element 10, so scaling the
    // rows by 2, 3 and 4 gives 2, -3 and 4.
    EXPECT_NEAR(scaled[1], 2.0f, 1e-5f) << "first row scaled by X";
    EXPECT_NEAR(scaled[4], -3.0f, 1e-5f) << "second row scaled by Y";
    EXPECT_NEAR(scaled[10], 4.0f, 1e-5f);
    node->drop();
}

TEST(SceneNode, RelativeMatrixIsSplitAndKeptUntilASetterChangesAComponent)
{
    ProbeNode* node = new ProbeNode();
    // A copy, so that it can be compared after the node has been changed.
    const core::matrix4 before = node->getAbsoluteTransformation();

    // Constructed without setting its elements, so getMatrix has to fill in all of them.
    core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
    quarterTurnAboutZ().getMatrix(m);
    // The nine elements of rotation and scale; doubling them amounts to a uniform scale of 2.
    for (u32 i : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u})
        m[i] *= 2.0f;
    m.setTranslation(core::vector3df(3.0f, -4.0f, 5.0f));
    node->setRelativeTransformation(m);

    EXPECT_NEAR(node->getScale().X, 2.0f, 1e-6f);
    EXPECT_NEAR(node->getScale().Y, 2.0f, 1e-6f);
    EXPECT_NEAR(node->getScale().Z, 2.0f, 1e-6f);
    EXPECT_EQ(node->getPosition(), core::vector3df(3.0f, -4.0f, 5.0f));
    // Kept: the rotation is read from the scaled elements as they are.
    const core::quaternion& q = node->getRotation();
    // The diagonal of the scaled matrix is 0, 0, 2. The usual trace formula then gives Z to W as 4
    // to 3, or 0.8 to 0.6 at unit length, while the unscaled turn would have given 0.7071 for
    // both. Dividing the scale out first would change what callers read here.
    EXPECT_NEAR(q.X, 0.0f, 1e-6f);
    EXPECT_NEAR(q.Y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.Z, 0.8f, 1e-6f);
    EXPECT_NEAR(q.W, 0.6f, 1e-6f);

    // The given matrix is kept and not rebuilt from the parts, which would not reproduce it
    // because the rotation above differs from the one it was made of.
    const core::matrix4& cached = node->getRelativeTransformation();
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(cached[i], m[i]) << "exactly the given matrix, element " << i;
    EXPECT_EQ(node->getAbsoluteTransformation(), before) << "not recomputed by this call";

    node->setPosition(0.0f, 0.0f, 0.0f);
    const core::matrix4& moved = node->getRelativeTransformation();
    EXPECT_EQ(moved[12], 0.0f);
    // Tells a refreshed translation from a full rebuild: the kept element is about 0, whereas the
    // stored rotation and scale would give (1 - 2 * 0.64) * 2 = -0.56.
    EXPECT_EQ(moved[0], m[0]) << "only the translation is refreshed";
    node->drop();
}

// Rotations whose trace is not positive take the other branches of the split.
TEST(SceneNode, RelativeMatrixSplitRecoversEveryHalfTurn)
{
    // The diagonal of a half turn has 1 for its own axis and -1 for the other two, so the sum is
    // -1 and the largest element lies on a different axis in each case.
    const core::quaternion turns[] = {
        core::quaternion(1.0f, 0.0f, 0.0f, 0.0f),
        core::quaternion(0.0f, 1.0f, 0.0f, 0.0f),
        core::quaternion(0.0f, 0.0f, 1.0f, 0.0f),
    };
    for (const core::quaternion& turn : turns) {
        ProbeNode* node = new ProbeNode();
        node->setRelativeTransformation(turn.getMatrix());
        // The check goes through matrices because a quaternion and its negative describe the same
        // rotation, and the split may return either.
        core::matrix4 rebuilt(core::matrix4::EM4CONST_NOTHING);
        node->getRotation().getMatrix(rebuilt);
        const core::matrix4 expected = turn.getMatrix();
        for (u32 i = 0; i < 16; ++i)
            EXPECT_NEAR(rebuilt[i], expected[i], 1e-6f) << "turn " << turn.X << turn.Y << turn.Z << ", element " << i;
        node->drop();
    }
}

TEST(SceneNode, SetAbsoluteTransformationMovesChildrenButNotItsOwnWorldBox)
{
    ProbeNode* parent = new ProbeNode();
    ProbeNode* child = new ProbeNode(parent, nullptr, core::vector3df(1.0f, 0.0f, 0.0f));
    child->drop();
    // Computes and stores the world box now and clears its stale bit, so the checks below see only
    // what the setter does.
    parent->getTransformedBoundingBox();
    // With no changes of its own, the child can only be recomputed because of its parent.
    child->setFlags(0);

    core::matrix4 m;
    m.setTranslation(core::vector3df(10.0f, 0.0f, 0.0f));
    parent->setAbsoluteTransformation(m);
    // Masks out the two bits of interest: the matrix must be marked as changed for the children,
    // while the box is not marked stale.
    EXPECT_EQ(parent->flags() & (ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE), ESNF_ABSOLUTE_CHANGED);
    // The box still lies around the origin although the parent now stands at X = 10.
    EXPECT_EQ(parent->getTransformedBoundingBox(), core::aabbox3df(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f));

    child->updateAbsolutePosition(false);
    // The parent's new 10 plus the child's own offset of 1.
    expectTranslation(child->getAbsoluteTransformation(), 11.0f, 0.0f, 0.0f);
    parent->drop();
}

TEST(SceneNode, WorldBoxFollowsOnlyAnAbsoluteRecomputation)
{
    ProbeNode* node = new ProbeNode(nullptr, nullptr, core::vector3df(10.0f, 20.0f, 30.0f));
    node->Box = core::aabbox3df(0.0f, 0.0f, 0.0f, 2.0f, 1.0f, 1.0f);
    node->setRotation(quarterTurnAboutZ());
    node->updateAbsolutePosition(false);

    // A quarter turn about Z takes x to y and y to -x.
    const core::aabbox3df& box = node->getTransformedBoundingBox();
    // X takes the negated Y range of the box, so 0 to 1 becomes 10 - 1 = 9 to 10. Y takes the X
    // range, so 0 to 2 becomes 20 to 22. Z is merely moved by 30.
    EXPECT_NEAR(box.MinEdge.X, 9.0f, 1e-5f);
    EXPECT_NEAR(box.MaxEdge.X, 10.0f, 1e-5f);
    EXPECT_NEAR(box.MinEdge.Y, 20.0f, 1e-5f);
    EXPECT_NEAR(box.MaxEdge.Y, 22.0f, 1e-5f);
    EXPECT_NEAR(box.MinEdge.Z, 30.0f, 1e-5f);
    EXPECT_NEAR(box.MaxEdge.Z, 31.0f, 1e-5f);
    // Asking for the box computes it and clears the mark, so further requests return the stored
    // one.
    EXPECT_EQ(node->flags() & ESNF_BOX_STALE, 0);

    node->Box = core::aabbox3df(0.0f, 0.0f, 0.0f, 5.0f, 5.0f, 5.0f);
    EXPECT_NEAR(node->getTransformedBoundingBox().MaxEdge.Y, 22.0f, 1e-5f) << "a new own box alone changes nothing";
    node->setPosition(0.0f, 0.0f, 0.0f);
    node->updateAbsolutePosition(false);
    // Now the new box is used: its X range of 0 to 5 turns into the Y range, and the node lies at
    // the origin.
    EXPECT_NEAR(node->getTransformedBoundingBox().MaxEdge.Y, 5.0f, 1e-5f);
    node->drop();
}

namespace {
// Has no triangles and exists only to have its references counted. The getters still set the
// count, as that is an output the caller reads.
class ProbeSelector : public ITriangleSelector
{
public:
    s32 getTriangleCount() const override { return 0; }
    void getTriangles(core::triangle3df*, s32, s32& count, const core::matrix4*) const override { count = 0; }
    void getTriangles(core::triangle3df*, s32, s32& count, const core::aabbox3df&,
                      const core::matrix4*) const override
    {
        count = 0;
    }
    void getTriangles(core::triangle3df*, s32, s32& count, const core::line3df&,
                      const core::matrix4*) const override
    {
        count = 0;
    }
};
} // namespace

TEST(SceneNode, HoldsItsTriangleSelectorUntilReplacedOrDestroyed)
{
    ProbeNode* node = new ProbeNode();
    ProbeSelector* first = new ProbeSelector();
    ProbeSelector* second = new ProbeSelector();

    node->setTriangleSelector(first);
    node->setTriangleSelector(first);
    // One reference from the creation and one from the node. Setting the held selector again must
    // neither add a reference nor lose one.
    EXPECT_EQ(first->getReferenceCount(), 2) << "setting the held selector again keeps one reference";
    node->setTriangleSelector(second);
    // Replacing gives up the node's reference to the old selector, which leaves the test's own.
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(node->getTriangleSelector(), second);

    node->drop();
    EXPECT_EQ(second->getReferenceCount(), 1);
    first->drop();
    second->drop();
}

TEST(SceneNode, ParentHoldsOneReferencePerChild)
{
    bool destroyed = false;
    ProbeNode* parent = new ProbeNode();
    ProbeNode* child = new ProbeNode(parent, nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &destroyed);
    // One reference for the creator and one taken by the parent during construction.
    EXPECT_EQ(child->getReferenceCount(), 2);
    EXPECT_EQ(child->getParent(), parent);
    child->drop();
    EXPECT_EQ(child->getReferenceCount(), 1);

    EXPECT_FALSE(parent->removeChild(parent)) << "not a child";
    // After this call the child pointer must not be used, as the parent's reference was the last
    // one.
    EXPECT_TRUE(parent->removeChild(child));
    EXPECT_TRUE(destroyed) << "the parent held the last reference";
    EXPECT_TRUE(parent->getChildren().empty());
    parent->drop();
}

TEST(SceneNode, AddChildIgnoresNullAndItselfAndMovesAnExistingChildToTheEnd)
{
    ProbeNode* parent = new ProbeNode();
    ProbeNode* a = new ProbeNode(parent);
    ProbeNode* b = new ProbeNode(parent);

    parent->addChild(nullptr);
    // Accepting itself would make the node its own parent and a walk through the tree endless.
    parent->addChild(parent);
    EXPECT_EQ(parent->getChildren().size(), 2u);
    EXPECT_EQ(parent->getParent(), nullptr);

    // The child leaves its old place and goes to the end. The count must come out even, so the
    // reference given up on removal is taken again on adding.
    parent->addChild(a);
    ASSERT_EQ(parent->getChildren().size(), 2u);
    EXPECT_EQ(*parent->getChildren().begin(), b);
    EXPECT_EQ(*parent->getChildren().getLast(), a);
    EXPECT_EQ(a->getReferenceCount(), 2) << "still one reference held by the parent";

    a->drop();
    b->drop();
    parent->drop();
}

TEST(SceneNode, RemovedNodeLosesParentAndManagerButAnExtraReferenceKeepsIt)
{
    // A made-up address that is only compared and must not be read through.
    ISceneManager* manager = reinterpret_cast<ISceneManager*>(0x1000);
    bool destroyed = false;
    ProbeNode* parent = new ProbeNode(nullptr, manager);
    // Passes no manager of its own, so the one found below can only come from the parent.
    ProbeNode* kept = new ProbeNode(parent, nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &destroyed);
    EXPECT_EQ(kept->manager(), manager) << "a child takes its parent's manager";

    // The removal takes away the parent's reference, but the one from the creation remains, so the
    // node lives on detached.
    parent->removeAll();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->manager(), nullptr);
    EXPECT_TRUE(parent->getChildren().empty());

    kept->remove(); // without a parent: nothing
    kept->drop();
    EXPECT_TRUE(destroyed);
    parent->drop();
}

TEST(SceneNode, MovingToAnotherManagerHandsItDownTheSubtree)
{
    ISceneManager* first = reinterpret_cast<ISceneManager*>(0x1000);
    ISceneManager* second = reinterpret_cast<ISceneManager*>(0x2000);
    ProbeNode* rootA = new ProbeNode(nullptr, first);
    ProbeNode* rootB = new ProbeNode(nullptr, second);
    ProbeNode* node = new ProbeNode(rootA);
    // Gets the first manager from its parent, which in turn had it from rootA.
    ProbeNode* grandChild = new ProbeNode(node);

    // Adding to a new parent also takes the node out of the old one; the caller need not remove it
    // first.
    rootB->addChild(node);
    EXPECT_EQ(node->getParent(), rootB);
    EXPECT_TRUE(rootA->getChildren().empty());
    EXPECT_EQ(node->manager(), second);
    EXPECT_EQ(grandChild->manager(), second);
    // A single change for the whole move, even though the node leaves one parent and joins
    // another.
    EXPECT_EQ(node->ManagerChanges, 1);
    EXPECT_EQ(grandChild->ManagerChanges, 1);
    EXPECT_EQ(node->flags() & ESNF_PARENT_CHANGED, ESNF_PARENT_CHANGED);
    // The creator's reference and rootB's; rootA has given up the one it held.
    EXPECT_EQ(node->getReferenceCount(), 2);

    grandChild->drop();
    node->drop();
    rootA->drop();
    rootB->drop();
}

TEST(SceneNode, DestroyedNodeDropsItsChildren)
{
    bool childDestroyed = false;
    ProbeNode* parent = new ProbeNode();
    ProbeNode* child = new ProbeNode(parent, nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &childDestroyed);
    // Leaves the parent as the only holder, so the parent's end must also be the child's.
    child->drop();
    parent->drop();
    EXPECT_TRUE(childDestroyed);
}

TEST(SceneNode, AnimatorsAreBoundHeldAndReleasedBeforeTheNodeGoes)
{
    std::vector<std::string> log;
    ProbeNode* node = new ProbeNode();
    ProbeAnimator* animator = new ProbeAnimator(&log);
    node->addAnimator(animator);
    node->addAnimator(animator);
    node->addAnimator(nullptr);
    EXPECT_EQ(node->getAnimators().size(), 2u) << "the same animator may be added twice";
    // One reference from the creation and one for each of the two entries.
    EXPECT_EQ(animator->getReferenceCount(), 3);

    node->removeAnimator(animator);
    EXPECT_EQ(node->getAnimators().size(), 1u) << "one entry per call";

    ProbeAnimator* binded = new ProbeAnimator(&log);
    // Unlike the ordinary list, this one takes an animator once: the second call adds neither an
    // entry nor a reference.
    node->addBindedAnimator(binded);
    node->addBindedAnimator(binded);
    EXPECT_EQ(node->getBindedAnimators().size(), 1u);
    EXPECT_EQ(binded->getReferenceCount(), 2);

    // With the test's own references gone, the node holds the last one to both animators, and
    // dropping it has to destroy them.
    animator->drop();
    binded->drop();
    // Discards what the earlier calls recorded, so the log shows only the end of the node. An
    // animator is told of the unbinding before its reference goes, while it still exists.
    log.clear();
    node->drop();
    // Binded animators go first, and neither gets a bind call when added.
    EXPECT_EQ(log, (std::vector<std::string>{"unbind", "destroyed", "unbind", "destroyed"}));
}

TEST(SceneNode, NamesAreCopied)
{
    ProbeNode* node = new ProbeNode();
    char name[] = "TEXT_NODE_LAYER_00";
    node->setName(name);
    // Changes the caller's buffer after the call; a node that kept the pointer would now show the
    // changed name.
    name[0] = 'X';
    EXPECT_STREQ(node->getName(), "TEXT_NODE_LAYER_00");
    // A null name is allowed and leaves the node with an empty one.
    node->setName(static_cast<const c8*>(nullptr));
    EXPECT_STREQ(node->getName(), "");
    node->drop();
}

namespace {
// The answers depend on the argument: only index 2 and names that begin with w are accepted. This
// shows that the animator passes its arguments through and hands the answer back.
class ProbeTimeline : public ITimelineController
{
public:
    bool setAnimationClip(s32 index) override { return index == 2; }
    bool setAnimationClip(const c8* name) override { return name && name[0] == 'w'; }
    s32 getAnimationClipIndex(const c8*) override { return 2; }
};
} // namespace

TEST(SceneNodeAnimator, ForwardsClipsToItsTimelineAndHasNoneWithoutOne)
{
    std::vector<std::string> log;
    ProbeAnimator* animator = new ProbeAnimator(&log);
    EXPECT_EQ(animator->getType(), ESNAT_UNKNOWN);
    // Without a controller there are no clips: selecting fails by index and by name, and the index
    // lookup answers -1.
    EXPECT_FALSE(animator->setAnimationClip(2));
    EXPECT_FALSE(animator->setAnimationClip("walk"));
    EXPECT_EQ(animator->getAnimationClipIndex("walk"), -1);

    ProbeTimeline* timeline = new ProbeTimeline();
    animator->setTimelineCtrl(timeline);
    animator->setTimelineCtrl(timeline);
    EXPECT_EQ(timeline->getReferenceCount(), 2) << "setting the held controller again keeps one reference";
    // The same calls as before now succeed, so the controller is what makes the difference.
    EXPECT_TRUE(animator->setAnimationClip(2));
    EXPECT_TRUE(animator->setAnimationClip("walk"));
    EXPECT_EQ(animator->getAnimationClipIndex("walk"), 2);

    // The animator's only reference goes here, and it has to give back the one it held on the
    // controller.
    animator->drop();
    EXPECT_EQ(timeline->getReferenceCount(), 1) << "released with the animator";
    timeline->drop();
}
