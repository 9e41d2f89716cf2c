#include "nodes/BCTextSceneNode.h"
#include "scene/CSceneManager.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::scene;

namespace {

class TextSceneNode : public testing::Test
{
protected:
    void SetUp() override
    {
        Node = new BCTextSceneNode(Manager->getRootSceneNode(), Manager, 7, core::vector3df(1.0f, 2.0f, 3.0f),
                                   core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f));
        Node->drop();
    }
    void TearDown() override { Manager->drop(); }

    CSceneManager* Manager = new CSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
    BCTextSceneNode* Node = nullptr;
};

} // namespace

TEST_F(TextSceneNode, StartsKeepingItsQuadsWithAFixedBox)
{
    EXPECT_EQ(Node->GetCacheMode(), BCTextSceneNode::CACHE_MODE_KEEP);
    EXPECT_EQ(Node->getType(), 0x78746362u) << "\"bctx\"";
    EXPECT_STREQ(BCTextSceneNode::SceneNodeTypeName, "BCTextSceneNode");
    EXPECT_EQ(Node->getBoundingBox(), core::aabbox3df(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Node->getID(), 7);
    EXPECT_EQ(Node->getParent(), Manager->getRootSceneNode());
}

TEST_F(TextSceneNode, KeepsItsCacheModeThroughDrawingAndClearing)
{
    const BCTextSceneNode::CACHE_MODE modes[] = {BCTextSceneNode::CACHE_MODE_BATCH, BCTextSceneNode::CACHE_MODE_KEEP,
                                                 BCTextSceneNode::CACHE_MODE_BATCH};
    for (BCTextSceneNode::CACHE_MODE mode : modes) {
        Node->ChangeCacheMode(mode);
        Node->renderIMM();
        Node->ClearMeshBuffers();
        Node->ClearMeshBuffers();
        Node->render(nullptr);
        EXPECT_EQ(Node->GetCacheMode(), mode);
    }
}

TEST_F(TextSceneNode, TakesTheApplicationsNameAndPlace)
{
    Node->setName("TEXT_NODE_LAYER_00");
    Node->setPosition(core::vector3df(0.0f, 0.0f, 330.0f));
    Node->updateAbsolutePosition(false);
    EXPECT_STREQ(Node->getName(), "TEXT_NODE_LAYER_00");
    EXPECT_EQ(Node->getAbsolutePosition(), core::vector3df(0.0f, 0.0f, 330.0f));
}
