/*
 * Checks how the game's scene node factory joins the engine's scene manager and which nodes it
 * makes. The fixture builds a bare manager for each test, and registered() installs the factory
 * and hands it back from slot 1, behind the one in slot 0. Nodes made through it hang under the
 * root or a given parent, which holds their only reference, so dropping the manager in TearDown
 * ends them. The two tests that ask about names and types use a factory on the stack instead.
 */
#include "nodes/BC2DSceneNode.h"
#include "nodes/BCSceneNodeFactory.h"
#include "nodes/BCTextSceneNode.h"
#include "scene/CSceneManager.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::scene;

namespace {

// Spelled out from its four characters instead of being read from BC2DSceneNode, so a changed
// SCENE_NODE_ID fails in ListsOnlyTheQuadNode, where the two are compared.
const ESCENE_NODE_TYPE BC2D = static_cast<ESCENE_NODE_TYPE>(makeSceneNodeTypeCode('b', 'c', '2', 'd'));

class GameSceneNodeFactory : public testing::Test
{
protected:
    void TearDown() override { Manager->drop(); }

    // Call it at most once in a test: a second InitSceneNodeFactory on the same manager stops on
    // the assertion that IsRegisteredOnlyOnce expects. The pointer belongs to the manager.
    ISceneNodeFactory* registered()
    {
        InitSceneNodeFactory(Manager);
        return Manager->getSceneNodeFactory(1);
    }

    CSceneManager* Manager = new CSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
};

} // namespace

TEST_F(GameSceneNodeFactory, IsRegisteredSecondAndOwnedByTheManager)
{
    ISceneNodeFactory* factory = registered();
    ASSERT_EQ(Manager->getRegisteredSceneNodeFactoryCount(), 2u);
    EXPECT_NE(dynamic_cast<BCSceneNodeFactory*>(factory), nullptr);
    EXPECT_EQ(factory->getReferenceCount(), 1) << "the creation reference was given up";
    EXPECT_EQ(Manager->getSceneNodeFactory(2), nullptr);
}

TEST_F(GameSceneNodeFactory, MakesATextNodeUnderTheRootThatTheRootOwns)
{
    ISceneNode* node = registered()->addSceneNode("BCTextSceneNode", nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), makeSceneNodeTypeCode('b', 'c', 't', 'x'));
    EXPECT_NE(dynamic_cast<BCTextSceneNode*>(node), nullptr);
    EXPECT_EQ(node->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(node->getReferenceCount(), 1);
    EXPECT_EQ(node->getID(), -1);
    const core::vector3df position = node->getPosition();
    EXPECT_EQ(position, core::vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(node->getScale(), core::vector3df(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(node->getRotation(), core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));

    // The application's way: an extra reference keeps its layer past clear().
    node->grab();
    // The root lets go of the node here: the count of 2 after the grab falls to 1, and the drop
    // below gives up that last reference.
    Manager->clear();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getReferenceCount(), 1);
    node->drop();
}

TEST_F(GameSceneNodeFactory, MakesAQuadNodeOfAHundredPixels)
{
    ISceneNodeFactory* factory = registered();
    // Both ways in, by name and by type code, must give the same kind of node. The two calls run
    // before the loop's first pass, so the root ends up with two children.
    for (ISceneNode* node : {factory->addSceneNode("BC2DSceneNode", nullptr), factory->addSceneNode(BC2D, nullptr)}) {
        BC2DSceneNode* quad = dynamic_cast<BC2DSceneNode*>(node);
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(node->getParent(), Manager->getRootSceneNode());
        EXPECT_EQ(node->getReferenceCount(), 1) << "the parent holds the only reference";
        EXPECT_EQ(node->getID(), -1);
        EXPECT_EQ(quad->GetWidth(), 100);
        EXPECT_EQ(quad->GetHeight(), 100);
        // Half of 100 to each side of the origin, and flat in z.
        EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-50.0f, -50.0f, 0.0f, 50.0f, 50.0f, 0.0f));
        EXPECT_EQ(node->getPosition(), core::vector3df(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(node->getRotation(), core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));
    }
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), 2u);
}

TEST_F(GameSceneNodeFactory, PutsTheNodeUnderAGivenParent)
{
    ISceneNodeFactory* factory = registered();
    ISceneNode* parent = factory->addSceneNode(BCTextSceneNode::SCENE_NODE_ID, nullptr);
    ISceneNode* child = factory->addSceneNode(BCTextSceneNode::SCENE_NODE_ID, parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getParent(), parent);
    ISceneNode* quad = factory->addSceneNode(BC2D, parent);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->getParent(), parent);
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), 1u);
}

TEST_F(GameSceneNodeFactory, ListsOnlyTheQuadNode)
{
    BCSceneNodeFactory factory(Manager);
    factory.grab(); // lives on the stack: never let a drop delete it
    EXPECT_EQ(factory.getCreatableSceneNodeTypeCount(), 1u);
    EXPECT_EQ(factory.getCreateableSceneNodeType(0), BC2D);
    EXPECT_EQ(BC2D, BC2DSceneNode::SCENE_NODE_ID);
    EXPECT_EQ(factory.getCreateableSceneNodeType(1), ESNT_UNKNOWN);
    // The argument's type picks the overload: 0u asks by index, BC2D by type.
    EXPECT_STREQ(factory.getCreateableSceneNodeTypeName(0u), "BC2DSceneNode");
    EXPECT_EQ(factory.getCreateableSceneNodeTypeName(1u), nullptr);
    EXPECT_STREQ(factory.getCreateableSceneNodeTypeName(BC2D), "BC2DSceneNode");
    // The text node can be made by name and by type, yet it is not among the listed types, so its
    // type yields no name.
    EXPECT_EQ(factory.getCreateableSceneNodeTypeName(BCTextSceneNode::SCENE_NODE_ID), nullptr);
}

TEST_F(GameSceneNodeFactory, KnowsNamesExactly)
{
    BCSceneNodeFactory factory(Manager);
    factory.grab();
    struct Row
    {
        const char* name;
        ESCENE_NODE_TYPE type;
    };
    // Beside the two known names come a wrong case, a name one letter short, one with a letter too
    // many, and null; a prefix or case-blind comparison would fail here.
    const Row rows[] = {
        {"BC2DSceneNode", BC2D},           {"BCTextSceneNode", BCTextSceneNode::SCENE_NODE_ID},
        {"bc2dSceneNode", ESNT_UNKNOWN},   {"BCTextSceneNod", ESNT_UNKNOWN},
        {"BCTextSceneNodeX", ESNT_UNKNOWN}, {nullptr, ESNT_UNKNOWN},
    };
    for (const Row& row : rows)
        EXPECT_EQ(factory.getTypeFromName(row.name), row.type) << (row.name ? row.name : "(null)");

    EXPECT_EQ(factory.addSceneNode("bcTextSceneNode", nullptr), nullptr);
    EXPECT_EQ(factory.addSceneNode(ESNT_MESH, nullptr), nullptr);
    EXPECT_TRUE(Manager->getRootSceneNode()->getChildren().empty());
}

TEST_F(GameSceneNodeFactory, IsRegisteredOnlyOnce)
{
    InitSceneNodeFactory(Manager);
    // A death test runs its statement in a child process, so this process's manager stays as the
    // first registration left it.
    EXPECT_DEATH(InitSceneNodeFactory(Manager), "mgr->getRegisteredSceneNodeFactoryCount\\(\\) < 2");
    EXPECT_DEATH(InitSceneNodeFactory(nullptr), "Assertion `0' failed");
}
