/*
 * Checks two kinds of scene node that group others: an empty one, and one that derives its
 * position, rotation and scale from a matrix. The fixture gives each test a fresh recording driver
 * and scene manager. Nodes come from the manager's creators or straight from a constructor, and
 * the tests then look at culling, parents, reference counts, clones and derived transformations.
 * Where drawing matters, a frame is run and the manager is asked which nodes registered. Nodes
 * made by a creator belong to their parent and are not dropped here, while those made with new or
 * cloned without a parent are dropped by the test.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/nodes/CDummyTransformationSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;

namespace {

class GroupingNodes : public testing::Test
{
protected:
    // The manager was built on the driver, so it is released first.
    ~GroupingNodes() override
    {
        Manager->drop();
        Driver->drop();
    }

    // The null parent puts the node under the root, and the id 4 is what later tests expect back,
    // from a clone too.
    IDummyTransformationSceneNode* addDummy()
    {
        return static_cast<IDummyTransformationSceneNode*>(Scene->addDummyTransformationSceneNode(nullptr, 4));
    }

    // Compares component by component, so a quaternion and its negative fail here although they
    // are the same turn. A caller whose sign may differ has to flip it first.
    static void expectQuaternion(const core::quaternion& q, f32 x, f32 y, f32 z, f32 w)
    {
        EXPECT_NEAR(q.X, x, 1e-6f);
        EXPECT_NEAR(q.Y, y, 1e-6f);
        EXPECT_NEAR(q.Z, z, 1e-6f);
        EXPECT_NEAR(q.W, w, 1e-6f);
    }

    // The tolerance is absolute and suits the small coordinates used here; float spacing grows
    // with size, so values in the hundreds would need a wider one.
    static void expectVector(const core::vector3df& v, const core::vector3df& expected)
    {
        EXPECT_NEAR(v.X, expected.X, 1e-5f);
        EXPECT_NEAR(v.Y, expected.Y, 1e-5f);
        EXPECT_NEAR(v.Z, expected.Z, 1e-5f);
    }

    // The box that both kinds of node are expected to report, whatever their children are.
    static const core::aabbox3df& unitBox()
    {
        static const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
        return box;
    }

    // Member initialisers run in declaration order: the manager needs the driver, and Scene copies
    // the manager's pointer, so these three must stay in this order.
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    // The manager's own interface, which the recording one partly hides.
    ISceneManager* Scene = Manager;
};

// Empty node ----------------------------------------------------------------------

TEST_F(GroupingNodes, AnEmptyNodeMadeWithAParentHasCullingOffAndOneWithAnIdKeepsIt)
{
    CEmptySceneNode* withParent = new CEmptySceneNode(Scene->getRootSceneNode(), Scene, 3);
    EXPECT_EQ(withParent->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(withParent->getParent(), Scene->getRootSceneNode());
    EXPECT_EQ(withParent->getReferenceCount(), 2) << "the parent's and the maker's";
    // Gives up the maker's reference only; the root still holds the node.
    withParent->drop();

    CEmptySceneNode* byId = new CEmptySceneNode(3);
    EXPECT_EQ(byId->getAutomaticCulling(), EAC_BOX);
    EXPECT_EQ(byId->getParent(), nullptr);
    byId->drop();

    ISceneNode* created = Scene->addEmptySceneNode(nullptr, 5);
    EXPECT_EQ(created->getAutomaticCulling(), EAC_BOX) << "the creator uses the id constructor";
    EXPECT_EQ(created->getParent(), Scene->getRootSceneNode());
    EXPECT_EQ(created->getReferenceCount(), 1);
    EXPECT_EQ(created->getID(), 5);
    // The four characters are packed with the first in the lowest byte: 0x65 is e, 0x6d is m, 0x74
    // is t and 0x79 is y.
    EXPECT_EQ(created->getType(), 0x79746d65u) << "\"emty\"";
    EXPECT_EQ(created->getBoundingBox(), unitBox());
}

TEST_F(GroupingNodes, GroupingNodesRegisterOnlyTheirChildrenAndDrawNothing)
{
    // The nodes form a chain from empty to dummy to cube, so the cube registers only if both
    // groups pass the call on.
    ISceneNode* empty = Scene->addEmptySceneNode();
    ISceneNode* dummy = Scene->addDummyTransformationSceneNode(empty);
    IMeshSceneNode* cube = Scene->addCubeSceneNode(2.0f, dummy);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(empty).empty());
    EXPECT_TRUE(Manager->registrationsOf(dummy).empty());
    EXPECT_EQ(Manager->registrationsOf(cube).size(), 1u) << "registration is passed down";

    // The frame has already been recorded, so the list is emptied to see just the two direct
    // render calls.
    Driver->Calls.clear();
    empty->render(nullptr);
    dummy->render(nullptr);
    EXPECT_TRUE(Driver->Calls.empty());
}

TEST_F(GroupingNodes, AnEmptyCloneWithoutAParentIsTheCallers)
{
    CEmptySceneNode* original = new CEmptySceneNode(7);
    original->setName("group");
    original->setPosition(core::vector3df(1, 2, 3));

    // The plain clone is the same copy, so a copied tree keeps its groups.
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "clone()" : "clone(null, null)");
        // The cast reaches the clone without arguments on the base interface; the other form is
        // called on the concrete class.
        ISceneNode* copy = plain ? static_cast<ISceneNode*>(original)->clone() : original->clone(nullptr, nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getReferenceCount(), 1);
        EXPECT_EQ(copy->getParent(), nullptr);
        EXPECT_EQ(copy->getType(), ESNT_EMPTY);
        EXPECT_EQ(copy->getID(), 7);
        EXPECT_STREQ(copy->getName(), "group");
        EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
        EXPECT_EQ(copy->getAutomaticCulling(), EAC_BOX) << "the original's culling, copied";
        EXPECT_EQ(copy->getBoundingBox(), unitBox());
        copy->drop();
    }
    original->drop();

    // A plain clone of a node in a tree stays out of it.
    ISceneNode* placed = Scene->addEmptySceneNode(nullptr, 3);
    // Counted after the node was placed, so an unchanged count shows that the copy did not join
    // the root.
    const u32 before = Scene->getRootSceneNode()->getChildren().size();
    ISceneNode* copy = placed->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(Scene->getRootSceneNode()->getChildren().size(), before);
    copy->drop();
}

TEST_F(GroupingNodes, AnEmptyCloneWithAParentBelongsToItAndItsChildrenDraw)
{
    ISceneNode* original = Scene->addEmptySceneNode(nullptr, 2);
    IMeshSceneNode* cube = Scene->addCubeSceneNode(2.0f, original, 9);
    ISceneNode* other = Scene->addEmptySceneNode();

    for (ISceneNode* parent : {static_cast<ISceneNode*>(nullptr), other}) {
        ISceneNode* copy = static_cast<CEmptySceneNode*>(original)->clone(parent, nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getParent(), parent ? parent : Scene->getRootSceneNode())
            << "a null parent means the original's";
        EXPECT_EQ(copy->getReferenceCount(), 1) << "borrowed: the parent holds the only reference";
        EXPECT_EQ(copy->getID(), 2);
        ASSERT_EQ(copy->getChildren().size(), 1u);
        ISceneNode* copiedCube = *copy->getChildren().begin();
        EXPECT_NE(copiedCube, cube);

        Manager->drawFrame();
        // The cube copied in this pass has lived through one frame, so one registration is
        // expected in the second pass as well.
        EXPECT_EQ(Manager->registrationsOf(copiedCube).size(), 1u) << "the copied subtree knows its manager";
    }
}

// Dummy transformation node -------------------------------------------------------

TEST_F(GroupingNodes, ADummyStartsAsTheIdentityWithCullingOff)
{
    IDummyTransformationSceneNode* dummy = addDummy();
    EXPECT_EQ(dummy->getType(), 0x796d6d64u) << "\"dmmy\"";
    EXPECT_EQ(dummy->getAutomaticCulling(), EAC_OFF);
    EXPECT_TRUE(dummy->getRelativeTransformationMatrix().isIdentity());
    EXPECT_EQ(dummy->getBoundingBox(), unitBox());
    EXPECT_EQ(dummy->getID(), 4);
    EXPECT_EQ(dummy->getParent(), Scene->getRootSceneNode());
}

TEST_F(GroupingNodes, ADummyTakesPositionRotationAndScaleFromItsMatrix)
{
    struct Case
    {
        const char* what;
        core::vector3df translation, rotationDegrees, scale;
    };
    // Half turns are the awkward cases: w is the cosine of 90 degrees, which is 0, so a conversion
    // that divides by w cannot handle them.
    const Case cases[] = {
        {"translation", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
        {"uniform scale", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}},
        {"half turn about Y", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}},
        {"half turn about X", {0, 0, 0}, {180, 0, 0}, {1, 1, 1}},
        {"half turn about Z", {0, 0, 0}, {0, 0, 180}, {1, 1, 1}},
        {"scale per axis", {0, 0, 0}, {0, 0, 0}, {1, 3, 0.5f}},
        {"turned and moved", {-4, 5, 0.5f}, {30, -60, 10}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scaled cases carry no rotation: the rotation is read from the raw entries.
        core::matrix4 m;
        m.setRotationDegrees(c.rotationDegrees);
        // Scale and rotation share the diagonal entries, so a unit scale is not written over a
        // rotation.
        if (c.scale != core::vector3df(1, 1, 1))
            m.setScale(c.scale);
        m.setTranslation(c.translation);

        // A new node for each case, so nothing derived from the previous matrix can carry over.
        IDummyTransformationSceneNode* dummy = addDummy();
        dummy->setRelativeTransformationMatrix(m);
        EXPECT_EQ(dummy->getRelativeTransformationMatrix(), m) << "stored as given";
        expectVector(dummy->getPosition(), c.translation);
        expectVector(dummy->getScale(), c.scale);

        // The rotation the node reports turns like the matrix.
        const core::vector3df radians = c.rotationDegrees * static_cast<f32>(M_PI / 180.0);
        core::quaternion expected(radians);
        core::quaternion got = dummy->getRotation();
        // Opposite quaternions describe the same turn. If (0, -1, 0, 0) comes back for (0, 1, 0,
        // 0), the dot product is -1 and the result is negated before the comparison.
        if (got.dotProduct(expected) < 0)
            got = got * -1.0f;
        expectQuaternion(got, expected.X, expected.Y, expected.Z, expected.W);
    }
}

TEST_F(GroupingNodes, APureTranslationOrScaleLeavesTheIdentityRotation)
{
    IDummyTransformationSceneNode* dummy = addDummy();
    core::matrix4 moved;
    moved.setTranslation(core::vector3df(1, 2, 3));
    dummy->setRelativeTransformationMatrix(moved);
    EXPECT_EQ(dummy->getPosition(), core::vector3df(1, 2, 3));
    expectQuaternion(dummy->getRotation(), 0, 0, 0, 1);
    EXPECT_EQ(dummy->getScale(), core::vector3df(1, 1, 1));

    core::matrix4 scaled;
    scaled.setScale(core::vector3df(2, 2, 2));
    // The same node takes a second matrix without a translation, so its position must return to
    // zero and not keep (1, 2, 3).
    dummy->setRelativeTransformationMatrix(scaled);
    EXPECT_EQ(dummy->getScale(), core::vector3df(2, 2, 2));
    EXPECT_EQ(dummy->getPosition(), core::vector3df(0, 0, 0));
    expectQuaternion(dummy->getRotation(), 0, 0, 0, 1);
    EXPECT_EQ(dummy->getRelativeTransformationMatrix()[0], 2.0f) << "the stored matrix keeps the scale";

    // The children follow the derived transformation.
    ISceneNode* child = Scene->addEmptySceneNode(dummy);
    child->setPosition(core::vector3df(1, 1, 1));
    // Walking from the root refreshes the absolute transformations. The child's is its own
    // position times the parent's scale, 1 * 2 + 0 = 2 on each axis.
    Scene->getRootSceneNode()->OnAnimate(0);
    expectVector(child->getAbsolutePosition(), core::vector3df(2, 2, 2));
}

TEST_F(GroupingNodes, TheMatrixCanBeChangedInPlaceWithoutMovingTheNode)
{
    IDummyTransformationSceneNode* dummy = addDummy();
    // Entry 12 is the X of the translation. The getter hands out the stored matrix itself, so this
    // write changes it while the position stays at 0.
    dummy->getRelativeTransformationMatrix()[12] = 9.0f;
    EXPECT_EQ(dummy->getRelativeTransformationMatrix()[12], 9.0f);
    EXPECT_EQ(dummy->getPosition(), core::vector3df(0, 0, 0)) << "only the setter derives the transformation";
}

TEST_F(GroupingNodes, ADummyCloneIsTheCallersWithMatrixAndChildren)
{
    IDummyTransformationSceneNode* dummy = addDummy();
    core::matrix4 m;
    m.setRotationDegrees(core::vector3df(0, 90, 0));
    m.setTranslation(core::vector3df(5, 0, 0));
    dummy->setRelativeTransformationMatrix(m);
    dummy->setName("pivot");
    // The id 12 is how the copied child is recognised below.
    Scene->addCubeSceneNode(1.0f, dummy, 12);

    ISceneNode* copy = dummy->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getType(), ESNT_DUMMY_TRANSFORMATION);
    EXPECT_EQ(copy->getID(), 4);
    EXPECT_STREQ(copy->getName(), "pivot");
    IDummyTransformationSceneNode* copied = static_cast<IDummyTransformationSceneNode*>(copy);
    EXPECT_EQ(copied->getRelativeTransformationMatrix(), m);
    // The identity flag is compared separately from the entries, because a copy with a wrong flag
    // could be treated as the identity.
    EXPECT_EQ(copied->getRelativeTransformationMatrix().getDefinitelyIdentityMatrix(),
              dummy->getRelativeTransformationMatrix().getDefinitelyIdentityMatrix());
    EXPECT_EQ(copied->getPosition(), core::vector3df(5, 0, 0));
    EXPECT_EQ(copied->getRotation(), dummy->getRotation());
    EXPECT_EQ(copied->getBoundingBox(), unitBox());
    ASSERT_EQ(copied->getChildren().size(), 1u);
    EXPECT_EQ((*copied->getChildren().begin())->getID(), 12);
    // Releases the copy's only reference; the original stays in the scene.
    copy->drop();
}

TEST_F(GroupingNodes, TheDefaultFactoryMakesBothByTypeName)
{
    ISceneNode* empty = Scene->addSceneNode("empty");
    ISceneNode* dummy = Scene->addSceneNode("dummyTransformation");
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(empty->getType(), ESNT_EMPTY);
    EXPECT_EQ(dummy->getType(), ESNT_DUMMY_TRANSFORMATION);
    // No id is passed with the type name, so both nodes carry the default of -1.
    EXPECT_EQ(empty->getID(), -1);
    EXPECT_EQ(dummy->getID(), -1);
}

} // namespace
