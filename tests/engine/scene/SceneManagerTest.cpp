/*
 * Checks who owns what in the scene manager, and the factories it starts with, without a driver.
 * The manager is itself the root node of its tree, so clearing or dropping it releases the nodes
 * attached to the root, and a node survives if someone else holds a reference. Probe nodes set a
 * flag when they are destroyed; that flag and the reference counts show who still holds them. The
 * last two tests build the default factories on their own and compare their type tables with
 * expected indices, codes and names, looking them up in both directions.
 */
#include "SceneTestNodes.h"

#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/CSceneManager.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::scene;
using test::ProbeNode;

namespace {

// A test may drop the manager itself to see what its destruction does. It must then set the member
// to null, or TearDown would drop it a second time.
class SceneManager : public testing::Test
{
protected:
    void TearDown() override
    {
        if (Manager)
            Manager->drop();
    }

    CSceneManager* Manager = new CSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
};

// Counts how often the manager holds it.
class ProbeNodeFactory : public ISceneNodeFactory
{
public:
    // The stubs create nothing and know no types, since the test looks just at the reference count
    // and the place in the manager's list.
    ISceneNode* addSceneNode(ESCENE_NODE_TYPE, ISceneNode*) override { return nullptr; }
    ISceneNode* addSceneNode(const c8*, ISceneNode*) override { return nullptr; }
    u32 getCreatableSceneNodeTypeCount() const override { return 0; }
    ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return ESNT_UNKNOWN; }
    const c8* getCreateableSceneNodeTypeName(u32) const override { return nullptr; }
    const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE) const override { return nullptr; }
};

TEST_F(SceneManager, IsTheRootOfItsOwnTree)
{
    ISceneNode* root = Manager->getRootSceneNode();
    // The node part of the manager may sit at another address than the manager object, so the cast
    // makes this a comparison of two node pointers.
    ASSERT_EQ(root, static_cast<ISceneNode*>(Manager));
    EXPECT_EQ(root->getType(), makeSceneNodeTypeCode('s', 'm', 'g', 'r'));
    // The first character goes into the lowest byte: s is 0x73, m is 0x6D, g is 0x67 and r is
    // 0x72, which reads 0x72676D73 as a number.
    EXPECT_EQ(root->getType(), 0x72676D73u);
    EXPECT_EQ(root->getID(), -1);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(Manager->getActiveCamera(), nullptr);
    EXPECT_FALSE(Manager->postEventFromUser(SEvent()));

    ProbeNode* node = new ProbeNode(root);
    node->drop();
    EXPECT_EQ(static_cast<ProbeNode*>(*root->getChildren().begin())->manager(), Manager)
        << "nodes under the root belong to the manager";
}

TEST_F(SceneManager, ClearRemovesAndDropsEveryNode)
{
    ISceneNode* root = Manager->getRootSceneNode();
    bool keptDestroyed = false;
    bool otherDestroyed = false;
    bool grandChildDestroyed = false;
    // This node is not dropped after creation, unlike the other two, so it has a holder besides
    // the tree and must outlive the clear.
    ProbeNode* kept = new ProbeNode(root, nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &keptDestroyed);
    ProbeNode* other = new ProbeNode(root, nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &otherDestroyed);
    ProbeNode* grandChild = new ProbeNode(other, nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &grandChildDestroyed);
    grandChild->drop();
    other->drop();
    // The creator keeps one reference, as the application does with its text layer.
    EXPECT_EQ(kept->getReferenceCount(), 2);

    Manager->clear();
    EXPECT_TRUE(root->getChildren().empty());
    EXPECT_TRUE(otherDestroyed);
    // The grandchild is held by its parent alone, so it goes when that parent is destroyed.
    EXPECT_TRUE(grandChildDestroyed);
    // Ends the test on failure, because the lines below would otherwise read a destroyed node.
    ASSERT_FALSE(keptDestroyed);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    // The surviving node is cut off from both parent and manager, so it keeps no pointer to a tree
    // it has left.
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->manager(), nullptr);

    kept->drop();
    EXPECT_TRUE(keptDestroyed);
}

TEST_F(SceneManager, DestructionDropsTheNodesItStillHolds)
{
    bool destroyed = false;
    ProbeNode* node = new ProbeNode(Manager->getRootSceneNode(), nullptr, core::vector3df(0.0f, 0.0f, 0.0f),
                                    &destroyed);
    // The tree is now the sole holder, so the flag can be set by nothing but the manager's end.
    node->drop();
    Manager->drop();
    Manager = nullptr;
    EXPECT_TRUE(destroyed);
}

TEST_F(SceneManager, OwnFactoriesComeFirstAndRegistrationKeepsOrder)
{
    ASSERT_EQ(Manager->getRegisteredSceneNodeFactoryCount(), 1u);
    EXPECT_NE(dynamic_cast<CDefaultSceneNodeFactory*>(Manager->getSceneNodeFactory(0)), nullptr);
    EXPECT_EQ(Manager->getDefaultSceneNodeFactory(), Manager->getSceneNodeFactory(0));
    ASSERT_EQ(Manager->getRegisteredSceneNodeAnimatorFactoryCount(), 1u);
    EXPECT_NE(dynamic_cast<CDefaultSceneNodeAnimatorFactory*>(Manager->getSceneNodeAnimatorFactory(0)), nullptr);
    EXPECT_EQ(Manager->getDefaultSceneNodeAnimatorFactory(), Manager->getSceneNodeAnimatorFactory(0));

    ProbeNodeFactory* factory = new ProbeNodeFactory();
    // The null is ignored: after the next call the count is 2, not 3.
    Manager->registerSceneNodeFactory(nullptr);
    Manager->registerSceneNodeFactory(factory);
    EXPECT_EQ(factory->getReferenceCount(), 2);
    ASSERT_EQ(Manager->getRegisteredSceneNodeFactoryCount(), 2u);
    EXPECT_EQ(Manager->getSceneNodeFactory(1), factory);
    // An index past the last factory answers null.
    EXPECT_EQ(Manager->getSceneNodeFactory(2), nullptr);
    EXPECT_EQ(Manager->getSceneNodeAnimatorFactory(1), nullptr);

    Manager->drop();
    Manager = nullptr;
    EXPECT_EQ(factory->getReferenceCount(), 1) << "the manager's reference went with it";
    factory->drop();
}

TEST(DefaultSceneNodeFactory, KnowsTheStandardTypesByCodeAndName)
{
    CDefaultSceneNodeFactory* factory = new CDefaultSceneNodeFactory(nullptr);
    ASSERT_EQ(factory->getCreatableSceneNodeTypeCount(), 23u);

    struct Row
    {
        u32 index;
        u32 code;
        const char* name;
    };
    // Thirteen of the 23 entries are checked. The codes are written as plain numbers, so a changed
    // enum value would show up here.
    const Row rows[] = {
        {0, 0x65627563, "cube"},           {2, 0x74786574, "text"},         {6, 0x77646873, "shadowVolume"},
        {8, 0x6873656d, "mesh"},           {11, 0x796d6d64, "dummyTransformation"},
        {12, 0x5f6d6163, "camera"},        {16, 0x4d6d6163, "cameraOrbit"},  {17, 0x466d6163, "cameraFPS"},
        {18, 0x6c6c6f76, "volumeLight"},   {19, 0x64796b73, "skyDome"},
        {20, 0x546d6163, "cameraTargetTracker"}, {21, 0x74787462, "billboardText"},
        {22, 0x73707362, "bspShader"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(factory->getCreateableSceneNodeType(row.index), row.code) << row.name;
        // Two overloads share this name: an unsigned number is taken as an index, an
        // ESCENE_NODE_TYPE as a code. The cast below picks the second.
        EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(row.index), row.name);
        EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(static_cast<ESCENE_NODE_TYPE>(row.code)), row.name);
        EXPECT_EQ(factory->getTypeFromName(row.name), row.code);
    }

    // The indices run from 0 to 22, so 23 is the first one past the end.
    EXPECT_EQ(factory->getCreateableSceneNodeType(23), ESNT_UNKNOWN);
    EXPECT_EQ(factory->getCreateableSceneNodeTypeName(23u), nullptr);
    EXPECT_EQ(factory->getCreateableSceneNodeTypeName(ESNT_UNKNOWN), nullptr);
    // Names must match in full and in case: neither a capital letter nor a shortened name finds
    // mesh.
    EXPECT_EQ(factory->getTypeFromName("Mesh"), ESNT_UNKNOWN);
    EXPECT_EQ(factory->getTypeFromName("mes"), ESNT_UNKNOWN);
    EXPECT_EQ(factory->getTypeFromName(nullptr), ESNT_UNKNOWN);
    // A known name does not mean the node can be created: shadowVolume stands at index 6 of the
    // table, yet the call yields null.
    EXPECT_EQ(factory->addSceneNode("shadowVolume", nullptr), nullptr);
    factory->drop();
}

TEST(DefaultSceneNodeAnimatorFactory, KnowsTheStandardTypesByNumberAndName)
{
    CDefaultSceneNodeAnimatorFactory* factory = new CDefaultSceneNodeAnimatorFactory(nullptr, nullptr);
    ASSERT_EQ(factory->getCreatableSceneNodeAnimatorTypeCount(), 9u);
    const char* const names[] = {"flyCircle", "flyStraight", "followSpline", "rotation", "texture",
                                 "deletion", "collisionResponse", "cameraFPS", "cameraOrbit"};
    for (u32 i = 0; i < 9; ++i) {
        // For animators the index and the type number are the same, 0 to 8, so the loop variable
        // serves as both.
        EXPECT_EQ(factory->getCreateableSceneNodeAnimatorType(i), static_cast<ESCENE_NODE_ANIMATOR_TYPE>(i));
        EXPECT_STREQ(factory->getCreateableSceneNodeAnimatorTypeName(i), names[i]);
        EXPECT_STREQ(factory->getCreateableSceneNodeAnimatorTypeName(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(i)),
                     names[i]);
        EXPECT_EQ(factory->getTypeFromName(names[i]), static_cast<ESCENE_NODE_ANIMATOR_TYPE>(i));
    }
    // Nine types end at number 8, so 9 is unknown as an index here and yields no animator as a
    // type below.
    EXPECT_EQ(factory->getCreateableSceneNodeAnimatorType(9), ESNAT_UNKNOWN);
    EXPECT_EQ(factory->getCreateableSceneNodeAnimatorTypeName(9u), nullptr);
    EXPECT_EQ(factory->getTypeFromName("Rotation"), ESNAT_UNKNOWN);
    EXPECT_EQ(factory->createSceneNodeAnimator(static_cast<ESCENE_NODE_ANIMATOR_TYPE>(9), nullptr), nullptr);
    factory->drop();
}

} // namespace
