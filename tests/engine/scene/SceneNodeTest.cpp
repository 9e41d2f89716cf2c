#include "SceneTestNodes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;
using test::ProbeAnimator;
using test::ProbeNode;

namespace {

core::quaternion quarterTurnAboutZ()
{
    const f32 half = std::sqrt(0.5f);
    return core::quaternion(0.0f, 0.0f, half, half);
}

void expectTranslation(const core::matrix4& m, f32 x, f32 y, f32 z)
{
    EXPECT_NEAR(m[12], x, 1e-5f);
    EXPECT_NEAR(m[13], y, 1e-5f);
    EXPECT_NEAR(m[14], z, 1e-5f);
}

} // namespace

TEST(SceneNode, FreshNodeHasItsPositionAsWorldTransformation)
{
    ProbeNode* node = new ProbeNode(nullptr, nullptr, core::vector3df(1.0f, 2.0f, 3.0f));
    const core::matrix4& m = node->getAbsoluteTransformation();
    for (u32 i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    expectTranslation(m, 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    EXPECT_EQ(node->flags(), ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE);
    EXPECT_EQ(node->getID(), -1);
    EXPECT_STREQ(node->getName(), "");
    EXPECT_EQ(node->getType(), ESNT_UNKNOWN);
    node->drop();
}

TEST(SceneNode, RecomputesOnlyWhatASetterMarked)
{
    ProbeNode* node = new ProbeNode();
    node->setFlags(0);
    node->updateAbsolutePosition(false);
    EXPECT_EQ(node->flags(), 0) << "nothing changed, nothing recomputed";

    node->setPosition(4.0f, 5.0f, 6.0f);
    EXPECT_EQ(node->flags(), ESNF_POSITION_CHANGED);
    node->updateAbsolutePosition(false);
    expectTranslation(node->getAbsoluteTransformation(), 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(node->flags(), ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE);
    node->drop();
}

TEST(SceneNode, ChildFollowsItsParentsRotationAndPosition)
{
    ProbeNode* parent = new ProbeNode(nullptr, nullptr, core::vector3df(10.0f, 0.0f, 0.0f));
    parent->setRotation(quarterTurnAboutZ());
    ProbeNode* child = new ProbeNode(parent, nullptr, core::vector3df(1.0f, 0.0f, 0.0f));
    child->drop();

    parent->updateAbsolutePosition(true);
    expectTranslation(child->getAbsoluteTransformation(), 10.0f, 1.0f, 0.0f);
    core::vector3df absolute = child->getAbsolutePosition();
    EXPECT_NEAR(absolute.X, 10.0f, 1e-5f);
    EXPECT_NEAR(absolute.Y, 1.0f, 1e-5f);

    // A parent that moved in this frame makes an unchanged child recompute.
    child->setFlags(0);
    parent->setPosition(0.0f, 0.0f, 0.0f);
    parent->updateAbsolutePosition(true);
    expectTranslation(child->getAbsoluteTransformation(), 0.0f, 1.0f, 0.0f);
    parent->drop();
}

TEST(SceneNode, ScaleWithinTheToleranceCountsAsUnit)
{
    ProbeNode* node = new ProbeNode();
    node->setRotation(quarterTurnAboutZ());
    node->setScale(core::vector3df(1.0000005f, 1.0f, 1.0f));
    const core::matrix4& unit = node->getRelativeTransformation();
    EXPECT_NEAR(unit[1], 1.0f, 1e-6f);
    EXPECT_EQ(unit[1], std::sqrt(0.5f) * std::sqrt(0.5f) * 2.0f) << "the pure rotation, not scaled";

    node->setScale(core::vector3df(2.0f, 3.0f, 4.0f));
    const core::matrix4& scaled = node->getRelativeTransformation();
    EXPECT_NEAR(scaled[1], 2.0f, 1e-5f) << "first row scaled by X";
    EXPECT_NEAR(scaled[4], -3.0f, 1e-5f) << "second row scaled by Y";
    EXPECT_NEAR(scaled[10], 4.0f, 1e-5f);
    node->drop();
}

TEST(SceneNode, ParentHoldsOneReferencePerChild)
{
    bool destroyed = false;
    ProbeNode* parent = new ProbeNode();
    ProbeNode* child = new ProbeNode(parent, nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &destroyed);
    EXPECT_EQ(child->getReferenceCount(), 2);
    EXPECT_EQ(child->getParent(), parent);
    child->drop();
    EXPECT_EQ(child->getReferenceCount(), 1);

    EXPECT_FALSE(parent->removeChild(parent)) << "not a child";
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
    parent->addChild(parent);
    EXPECT_EQ(parent->getChildren().size(), 2u);
    EXPECT_EQ(parent->getParent(), nullptr);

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
    ISceneManager* manager = reinterpret_cast<ISceneManager*>(0x1000);
    bool destroyed = false;
    ProbeNode* parent = new ProbeNode(nullptr, manager);
    ProbeNode* kept = new ProbeNode(parent, nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &destroyed);
    EXPECT_EQ(kept->manager(), manager) << "a child takes its parent's manager";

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
    ProbeNode* grandChild = new ProbeNode(node);

    rootB->addChild(node);
    EXPECT_EQ(node->getParent(), rootB);
    EXPECT_TRUE(rootA->getChildren().empty());
    EXPECT_EQ(node->manager(), second);
    EXPECT_EQ(grandChild->manager(), second);
    EXPECT_EQ(node->ManagerChanges, 1);
    EXPECT_EQ(grandChild->ManagerChanges, 1);
    EXPECT_EQ(node->flags() & ESNF_PARENT_CHANGED, ESNF_PARENT_CHANGED);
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
    EXPECT_EQ(animator->getReferenceCount(), 3);

    node->removeAnimator(animator);
    EXPECT_EQ(node->getAnimators().size(), 1u) << "one entry per call";

    ProbeAnimator* binded = new ProbeAnimator(&log);
    node->addBindedAnimator(binded);
    node->addBindedAnimator(binded);
    EXPECT_EQ(node->getBindedAnimators().size(), 1u);
    EXPECT_EQ(binded->getReferenceCount(), 2);

    animator->drop();
    binded->drop();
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
    name[0] = 'X';
    EXPECT_STREQ(node->getName(), "TEXT_NODE_LAYER_00");
    node->setName(static_cast<const c8*>(nullptr));
    EXPECT_STREQ(node->getName(), "");
    node->drop();
}

namespace {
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
    EXPECT_FALSE(animator->setAnimationClip(2));
    EXPECT_FALSE(animator->setAnimationClip("walk"));
    EXPECT_EQ(animator->getAnimationClipIndex("walk"), -1);

    ProbeTimeline* timeline = new ProbeTimeline();
    animator->setTimelineCtrl(timeline);
    animator->setTimelineCtrl(timeline);
    EXPECT_EQ(timeline->getReferenceCount(), 2) << "setting the held controller again keeps one reference";
    EXPECT_TRUE(animator->setAnimationClip(2));
    EXPECT_TRUE(animator->setAnimationClip("walk"));
    EXPECT_EQ(animator->getAnimationClipIndex("walk"), 2);

    animator->drop();
    EXPECT_EQ(timeline->getReferenceCount(), 1) << "released with the animator";
    timeline->drop();
}
