/*
 * Each test adds nodes to the recording manager, runs drawFrame and compares what came out with
 * the expected order. Two records are read: Log, which holds the labels of the nodes as they are
 * rendered, and the driver's call sequence, which shows what the frame sends between passes. Nodes
 * stay in the scene from one drawFrame to the next within a test, so a later frame draws the
 * earlier nodes again.
 */
#include "RecordingSceneManager.h"
#include "SceneTestNodes.h"

#include "engine/video/RecordingVideoDriver.h"

#include "video/SLight.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vuz;
using namespace vuz::scene;
using test::EventLog;
using test::PassNode;

// The spy manager stands in for drawAll in node tests: its frame must visit
// the passes in the manager's order and send the same driver calls between them.
class RecordingFrame : public testing::Test
{
protected:
    void TearDown() override
    {
        Manager->drop();
        Driver->drop();
    }

    PassNode* add(const std::string& label, E_SCENE_NODE_RENDER_PASS pass)
    {
        // The node is still used after the drop, so it lives on the reference its parent holds.
        PassNode* node = new PassNode(Manager->getRootSceneNode(), label, &Log, pass);
        node->drop();
        return node;
    }

    // The manager's initialiser reads Driver, so Driver has to be declared before it.
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    EventLog Log;
};

TEST_F(RecordingFrame, DrawsTheLightSkyBoxSolidShadowAndTransparentPassesInTheManagersOrder)
{
    // Added out of drawing order, so registration order alone could not give the expected log.
    for (E_SCENE_NODE_RENDER_PASS pass : {RENDER_PASS_TRANSPARENT, RENDER_PASS_SHADOW, RENDER_PASS_SOLID,
                                          RENDER_PASS_SKY_BOX, RENDER_PASS_LIGHT}) {
        PassNode* node = add(std::to_string(pass), pass);
        // Appends to the node's own log entry, so a wrong pass turns "4" into "4 seen in another
        // pass" and fails the comparison.
        node->OnRender = [this, node] {
            Log.back() += node->SeenPass == node->Pass ? "" : " seen in another pass";
        };
    }
    add("second light", RENDER_PASS_LIGHT);
    // drawFrame runs no pass for this value, so the label must be missing from the log.
    add("none", RENDER_PASS_NONE);

    Manager->setShadowColor(video::SColor(0x96000000));
    Manager->drawFrame();
    // 1 light, 2 sky box, 4 solid, 5 shadow, 6 transparent; lights in registration order.
    EXPECT_EQ(Log, (EventLog{"1", "second light", "2", "4", "5", "6"}));
    EXPECT_EQ(Manager->getSceneNodeRenderPass(), RENDER_PASS_NONE);
    // The stencil shadow follows the shadow pass, cleared, in the shadow colour.
    EXPECT_EQ(Driver->sequence(), "stencilShadow");
    EXPECT_TRUE(Driver->Calls[0].value);
    EXPECT_EQ(Driver->Calls[0].rightDown.color, 0x96000000u);
}

TEST_F(RecordingFrame, DrawsTheStencilShadowOnlyAfterShadowEntries)
{
    PassNode* node = add("solid", RENDER_PASS_SOLID);
    node->OnRender = [this] { Driver->draw3DLine({0, 0, 0}, {1, 1, 1}); };
    Manager->drawFrame();
    EXPECT_EQ(Driver->sequence(), "line3d");

    // The solid node stays in the scene and gives the first line3d of the next sequence.
    Driver->Calls.clear();
    PassNode* shadow = add("shadow", RENDER_PASS_SHADOW);
    shadow->OnRender = [this] {
        const core::vector3df triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        Driver->drawStencilShadowVolume(triangle, 3);
    };
    add("transparent", RENDER_PASS_TRANSPARENT)->OnRender = [this] { Driver->draw3DLine({0, 0, 0}, {2, 2, 2}); };
    Manager->drawFrame();
    EXPECT_EQ(Driver->sequence(), "line3d shadowVolume stencilShadow line3d");
}

TEST_F(RecordingFrame, LightsOfTheLastFrameAreClearedBeforeTheLightPass)
{
    PassNode* light = add("light", RENDER_PASS_LIGHT);
    light->OnRender = [this] { Driver->addDynamicLight(video::SLight()); };
    Manager->drawFrame();
    EXPECT_EQ(Driver->getDynamicLightCount(), 1u);
    Manager->drawFrame();
    EXPECT_EQ(Driver->getDynamicLightCount(), 1u) << "one frame's lights, not two";
    // With no light entry left, a count of 0 shows that the clearing does not depend on the light
    // pass having entries.
    light->setVisible(false);
    Manager->drawFrame();
    EXPECT_EQ(Driver->getDynamicLightCount(), 0u);
}

TEST_F(RecordingFrame, AutomaticEntriesFollowTheirMaterial)
{
    video::SMaterial blending;
    blending.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(test::RecordingVideoDriver::BLENDING_TYPE));
    video::SMaterial solid;
    // Registered first but drawn third: its blending material moves it behind plain and bare, into
    // the transparent pass.
    PassNode* blended = add("blended", RENDER_PASS_AUTOMATIC);
    blended->Material = &blending;
    add("transparent", RENDER_PASS_TRANSPARENT);
    add("plain", RENDER_PASS_AUTOMATIC)->Material = &solid;
    add("bare", RENDER_PASS_AUTOMATIC);

    Manager->drawFrame();
    EXPECT_EQ(Log, (EventLog{"plain", "bare", "blended", "transparent"}));
    EXPECT_EQ(blended->SeenPass, RENDER_PASS_TRANSPARENT);

    Log.clear();
    // The flag sends automatic and explicitly transparent entries alike to the solid pass, so one
    // pass draws all four.
    Manager->setRegisterTransparentPassAsSolid(true);
    Manager->drawFrame();
    EXPECT_EQ(Log, (EventLog{"blended", "transparent", "plain", "bare"})) << "all solid, in registration order";
}

} // namespace
