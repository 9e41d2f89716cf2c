/*
 * Checks how a container node passes its settings to its children, hands them out by index, and
 * registers and draws. The first fixture reads node state and recorded registrations and has no
 * driver; the second draws two quads and samples pixels. addQuad() appends to the container's
 * child list, and GetElem() counts along that order. SetAlpha() and setScale() write to the
 * children and leave the container's own material and scale as they were.
 */
#include "GameNodesDrawing.h"

#include "nodes/BC2DSceneNode.h"
#include "nodes/BCContainerSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"

#include "engine/scene/RecordingSceneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vuz;
using core::vector3df;

namespace {

const vector3df ONE(1.0f, 1.0f, 1.0f);

BCContainerSceneNode* addContainer(scene::ISceneManager* manager, const vector3df& scale = ONE)
{
    BCContainerSceneNode* container = new BCContainerSceneNode(manager->getRootSceneNode(), manager, -1,
                                                               vector3df(), core::quaternion(), scale);
    // The root took its own reference in the constructor, so after this drop the scene owns the
    // container.
    container->drop();
    return container;
}

// A rectangle of 2 x 2 units under the parent.
BC2DSceneNode* addQuad(scene::ISceneNode* parent, scene::ISceneManager* manager, const vector3df& position)
{
    BC2DSceneNode* quad = new BC2DSceneNode(parent, manager, -1, 2, 2, position, core::quaternion(), ONE);
    quad->drop();
    return quad;
}

class ContainerSceneNode : public testing::Test
{
protected:
    // The threadsafe style runs the test binary anew for each death check instead of going on from
    // a bare fork, so the body up to that check is run again in the child.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { Manager->drop(); }

    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(nullptr);
};

} // namespace

TEST_F(ContainerSceneNode, IsABoxWithOneMaterialOfItsOwnType)
{
    BCContainerSceneNode* container = addContainer(Manager);
    EXPECT_EQ(container->getType(), scene::makeSceneNodeTypeCode('b', 'c', 'c', 't'));
    EXPECT_EQ(container->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(container->getMaterialCount(), 1u);
    // The index is ignored: 5 gives the same material object as 0.
    EXPECT_EQ(&container->getMaterial(0), &container->getMaterial(5));
    EXPECT_EQ(container->clone(), nullptr);
}

TEST_F(ContainerSceneNode, SetAlphaGivesEveryChildTheVertexAlphaMaterialWithTheClampedAlpha)
{
    BCContainerSceneNode* container = addContainer(Manager);
    BC2DSceneNode* children[2] = {addQuad(container, Manager, {}), addQuad(container, Manager, {})};
    // Holds no material: what it hands out is a scratch copy.
    scene::CEmptySceneNode* empty = new scene::CEmptySceneNode(-1);
    // Gets no check of its own; it is here so that SetAlpha() meets a child whose material writes
    // have no lasting effect.
    container->addChild(empty);
    empty->drop();

    const struct
    {
        float alpha, expected;
    } cases[] = {
        {1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    // All cases go through one container, so an alpha must replace the one before it. 1.5 and
    // infinity end at 1, -1 and not-a-number at 0.
    for (const auto& c : cases) {
        container->SetAlpha(c.alpha);
        for (BC2DSceneNode* child : children) {
            const video::SMaterial& material = child->getMaterial(0);
            EXPECT_EQ(material.getMaterialType(), GMT_VERTEX_ALPHA_TRANS) << c.alpha;
            EXPECT_EQ(material.getConstantAlpha(), c.expected) << c.alpha;
        }
    }
    EXPECT_EQ(container->getMaterial(0).getMaterialType(), video::EMT_SOLID) << "its own material is not touched";
}

TEST_F(ContainerSceneNode, SetScaleScalesTheChildrenNotTheContainer)
{
    BCContainerSceneNode* container = addContainer(Manager, vector3df(2.0f, 2.0f, 2.0f));
    BC2DSceneNode* a = addQuad(container, Manager, {});
    BC2DSceneNode* b = addQuad(container, Manager, {});
    container->setScale(vector3df(0.5f, 3.0f, 1.0f));
    EXPECT_EQ(a->getScale(), vector3df(0.5f, 3.0f, 1.0f));
    EXPECT_EQ(b->getScale(), vector3df(0.5f, 3.0f, 1.0f));
    // The children got the given scale as it is, not multiplied by the container's 2.
    EXPECT_EQ(container->getScale(), vector3df(2.0f, 2.0f, 2.0f));
}

TEST_F(ContainerSceneNode, GetElemCountsInListOrderAndStopsPastTheEnd)
{
    BCContainerSceneNode* container = addContainer(Manager);
    BC2DSceneNode* a = addQuad(container, Manager, {});
    BC2DSceneNode* b = addQuad(container, Manager, {});
    EXPECT_EQ(container->GetElem(0), a);
    EXPECT_EQ(container->GetElem(1), b);
    // Past the end, below zero and on an empty container GetElem() asserts instead of returning
    // null, so callers must know the count; the checks need a build with assertions on.
    EXPECT_DEATH(container->GetElem(2), "Assertion `0' failed");
    EXPECT_DEATH(container->GetElem(-1), "Assertion `0' failed");
    EXPECT_DEATH(addContainer(Manager)->GetElem(0), "Assertion `0' failed");
}

TEST_F(ContainerSceneNode, RegistersForTheAutomaticPassInItsOwnLayerWhileVisible)
{
    BCContainerSceneNode* container = addContainer(Manager);
    BC2DSceneNode* child = addQuad(container, Manager, {});
    Manager->drawFrame();
    const std::vector<test::Registration> entries = Manager->registrationsOf(container);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pass, scene::RENDER_PASS_AUTOMATIC);
    EXPECT_EQ(entries[0].material, nullptr);
    EXPECT_EQ(entries[0].userData, nullptr);
    EXPECT_EQ(entries[0].layer, 0x7FFFFFFF);
    EXPECT_EQ(Manager->registrationsOf(child).size(), 1u) << "the child registers itself too";

    container->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(container).empty());
    // The child is still marked visible itself; hiding the parent is enough to keep it out.
    EXPECT_TRUE(Manager->registrationsOf(child).empty());
}

namespace {

const u32 WHITE = 0xFFFFFFFF;

class ContainerDrawing : public test::GameNodesDrawingTest
{
protected:
    // Two textured quads a third of the view wide, left and right of the middle.
    void SetUp() override
    {
        test::GameNodesDrawingTest::SetUp();
        if (!Driver)
            return;
        Container = addContainer(Manager, ONE);
        for (float x : {-0.5f, 0.5f}) {
            BC2DSceneNode* quad = addQuad(Container, Manager, vector3df(x, 0.0f, 0.0f));
            // A 2-unit quad at scale 0.3 spans 0.6 of the view's 2 units: the left one covers -0.8
            // to -0.2, about pixels 32 to 128 of 320, leaving the middle bare.
            quad->setScale(vector3df(0.3f, 0.3f, 1.0f));
            quad->getMaterial(0).setTexture(0, solidTexture(WHITE));
            quad->updateAbsolutePosition(false);
        }
    }

    // Only the container's own draw, as in its pass.
    void renderContainer()
    {
        clearTo(0, 0, 0);
        Container->render(nullptr);
    }

    // Asks for full red, so a quad drawn half faded counts as not lit.
    static bool lit(int x) { return test::readPixel(x, 240).r == 255; }

    BCContainerSceneNode* Container = nullptr;
};

} // namespace

TEST_F(ContainerDrawing, DrawsItsVisibleChildrenItself)
{
    renderContainer();
    EXPECT_TRUE(lit(80));
    EXPECT_TRUE(lit(240));
    EXPECT_FALSE(lit(160)) << "between the children";

    // Index 0 is the quad at X -0.5, added first, whose middle falls on pixel 80.
    Container->GetElem(0)->setVisible(false);
    renderContainer();
    EXPECT_FALSE(lit(80));
    EXPECT_TRUE(lit(240));
}

TEST_F(ContainerDrawing, SetAlphaFadesEveryChild)
{
    Container->SetAlpha(0.0f);
    renderContainer();
    EXPECT_FALSE(lit(80));
    EXPECT_FALSE(lit(240));

    Container->SetAlpha(1.0f);
    renderContainer();
    EXPECT_TRUE(lit(80));
    EXPECT_TRUE(lit(240));
}
