/*
 * Checks how the scene manager sorts nodes into pass lists and draws them, using a null driver so
 * that no graphics device is needed. Test nodes write their label to a shared log when they are
 * rendered, so comparing the log with an expected list checks both which nodes were drawn and in
 * what order. A typical test builds a tree under the root, calls drawAll, then reads the log and
 * the manager's counters. Later tests change the tree or the lists while a pass is running. The
 * nodes point to the log, so it has to outlive their drawing.
 */
#include "SceneTestNodes.h"

#include "core/os.h"
#include "io/IAttributes.h"
#include "scene/CSceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "video/CNullDriver.h"
#include "video/IMaterialRenderer.h"

#include "DrivenClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

typedef test::EventLog DrawLog;

// A null driver that can use some dynamic lights and knows one blending
// material type.
class LightingDriver : public video::CNullDriver
{
public:
    LightingDriver() : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)) {}
    u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
    // A test can lower this before drawAll to make the light pass leave nodes out.
    u32 MaxLights = 8;
};

using test::PassNode;

// Gives each test a new driver, a new manager and an empty log. The log is a member, so it still
// exists while TearDown releases the tree whose nodes point to it.
class SceneDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        Driver = new LightingDriver();
        Manager = new CSceneManager(Driver, nullptr, nullptr);
        // The counters are program-wide: other tests may have left some.
        CSceneManager::Stats = CSceneManager::SStats{0, 0};
    }
    void TearDown() override
    {
        // The manager goes first, so its tree is released while the driver is still there.
        Manager->drop();
        Driver->drop();
    }

    // Dropping the creator's reference leaves the node to the tree, so the returned pointer is
    // borrowed and holds good while the node stays in the tree. Clearing the manager or removing a
    // parent can end that. Without a parent argument the node hangs under the root.
    PassNode* add(const std::string& label, E_SCENE_NODE_RENDER_PASS pass, ISceneNode* parent = nullptr)
    {
        PassNode* node = new PassNode(parent ? parent : Manager->getRootSceneNode(), label, &Log, pass);
        node->drop();
        return node;
    }
    s32 parameter(const char* name) { return Manager->getParameters()->getAttributeAsInt(name); }

    LightingDriver* Driver = nullptr;
    ISceneManager* Manager = nullptr;
    DrawLog Log;
};

TEST_F(SceneDrawing, DrawsThePassesInOrderAndCountsTheRegistrations)
{
    ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    // These nodes are added in exactly the reverse of the expected drawing order, so the order of
    // adding cannot produce the expected log.
    add("transparent", RENDER_PASS_TRANSPARENT);
    add("shadow", RENDER_PASS_SHADOW);
    add("solid", RENDER_PASS_SOLID);
    add("sky", RENDER_PASS_SKY_BOX);
    add("light", RENDER_PASS_LIGHT);
    add("own camera", RENDER_PASS_CAMERA);
    PassNode* none = add("none", RENDER_PASS_NONE);

    Manager->drawAll();
    EXPECT_EQ(Log, (DrawLog{"own camera", "light", "sky", "solid", "shadow", "transparent"}));
    EXPECT_FALSE(none->Registered);
    // Nine registrations: the active camera twice (once from drawAll, once
    // from the tree, refused as a duplicate) and one per node; the second
    // camera registration and the none pass are refused.
    EXPECT_EQ(parameter("calls"), 9);
    EXPECT_EQ(parameter("culled"), 2);
    // The current pass is reset after drawing, so a question asked between frames does not get the
    // last pass as its answer.
    EXPECT_EQ(Manager->getSceneNodeRenderPass(), RENDER_PASS_NONE);
    // A reference left behind in a pass list would raise this count above two.
    EXPECT_EQ(camera->getReferenceCount(), 2) << "the lists let go of their nodes";

    // Each pass is told to its nodes; the counters start again.
    Log.clear();
    Manager->drawAll();
    EXPECT_EQ(Log.size(), 6u);
    EXPECT_EQ(parameter("calls"), 9);
}

TEST_F(SceneDrawing, NodesSeeTheirPassAndUserData)
{
    int data = 0;
    PassNode* solid = add("solid", RENDER_PASS_SOLID);
    solid->UserData = &data;
    PassNode* automatic = add("automatic", RENDER_PASS_AUTOMATIC);
    Manager->drawAll();
    EXPECT_EQ(solid->SeenPass, RENDER_PASS_SOLID);
    EXPECT_EQ(solid->SeenUserData, &data);
    EXPECT_EQ(automatic->SeenPass, RENDER_PASS_SOLID) << "no material: the automatic pass picks the solid list";
}

TEST_F(SceneDrawing, AFullSolidListStillAcceptsButDrawsNoMore)
{
    const s32 capacity = CSceneManager::SOLID_LIST_CAPACITY;
    std::vector<PassNode*> nodes;
    // The loop runs one past the capacity: labels 0 to 1023 fill the list of 1024, and label 1024
    // is the one too many.
    for (s32 i = 0; i <= capacity; ++i)
        nodes.push_back(add(std::to_string(i), RENDER_PASS_SOLID));

    Manager->drawAll();
    EXPECT_TRUE(nodes.back()->Registered) << "the 1025th registration answers true";
    EXPECT_EQ(Log.size(), static_cast<size_t>(capacity));
    EXPECT_EQ(std::count(Log.begin(), Log.end(), std::to_string(capacity)), 0) << "and is not drawn";
    // The surplus node adds to calls but not to culled, which gives 1025 and 0.
    EXPECT_EQ(parameter("calls"), capacity + 1);
    EXPECT_EQ(parameter("culled"), 0);
}

TEST_F(SceneDrawing, HigherLayersDrawFirstInTheSolidAndTransparentPasses)
{
    for (E_SCENE_NODE_RENDER_PASS pass : {RENDER_PASS_SOLID, RENDER_PASS_TRANSPARENT}) {
        Log.clear();
        // Removes the nodes of the previous round, which would otherwise register again and appear
        // in the log of this one.
        Manager->clear();
        add("two", pass)->setRenderingLayer(2);
        add("five", pass)->setRenderingLayer(5);
        PassNode* given = add("seven by argument", pass);
        // The layer is set in the test node's own field here, not through setRenderingLayer, and 7
        // must still come before 5 and 2.
        given->Layer = 7;
        Manager->drawAll();
        EXPECT_EQ(Log, (DrawLog{"seven by argument", "five", "two"})) << "pass " << pass;
    }
}

TEST_F(SceneDrawing, TransparentEntriesGoFarToNearAndTiesInReverse)
{
    const core::vector3df near(0.0f, 0.0f, 10.0f);
    const core::vector3df far(0.0f, 0.0f, 50.0f);
    video::SMaterial material;
    // Three of the four nodes share the far point, so just the order of adding tells them apart:
    // far, tie 1, tie 2 come out reversed.
    for (const char* label : {"near", "far", "tie 1", "tie 2"}) {
        PassNode* node = add(label, RENDER_PASS_TRANSPARENT);
        // One material for all four keeps it from deciding the order. The nodes keep pointers to
        // these locals, which must last until drawAll returns.
        node->Material = &material;
        node->SortPosition = std::string(label) == "near" ? &near : &far;
    }
    Manager->drawAll();
    // Equal layer, distance, material and vertex count: the later first.
    EXPECT_EQ(Log, (DrawLog{"tie 2", "tie 1", "far", "near"}));
}

TEST_F(SceneDrawing, OnlyTheNearestLightsTheDriverCanUseAreDrawn)
{
    Driver->MaxLights = 2;
    add("far", RENDER_PASS_LIGHT)->setPosition(core::vector3df(0.0f, 0.0f, 300.0f));
    add("near", RENDER_PASS_LIGHT)->setPosition(core::vector3df(0.0f, 0.0f, 10.0f));
    // Its squared distance is 100 x 100 = 10000 and its box takes off 21600, so big ranks at
    // -11600, ahead of near. The far light, at 300 x 300 = 90000, is the one left out when two may
    // be drawn.
    PassNode* big = add("big", RENDER_PASS_LIGHT);
    big->setPosition(core::vector3df(0.0f, 0.0f, 100.0f));
    // Half its squared diagonal, 0.5 x 3 x 120^2, outweighs its distance.
    big->Box = core::aabbox3df(-60.0f, -60.0f, -60.0f, 60.0f, 60.0f, 60.0f);
    // setPosition changes the relative position; animating the tree works out the absolute
    // positions before the lights are compared.
    Manager->getRootSceneNode()->OnAnimate(0);

    Manager->drawAll();
    EXPECT_EQ(Log, (DrawLog{"big", "near"}));
    // The driver's limit applies when drawing, not when registering, so all three lights count.
    EXPECT_EQ(parameter("calls"), 3);
}

TEST_F(SceneDrawing, TransparentEntriesJoinTheSolidOnesWhenAsked)
{
    Manager->setRegisterTransparentPassAsSolid(true);
    PassNode* transparent = add("transparent", RENDER_PASS_TRANSPARENT);
    // Layer 1 puts this node ahead of the other one within the shared solid list. In its own pass
    // it would be drawn after the solid node.
    transparent->setRenderingLayer(1);
    add("solid", RENDER_PASS_SOLID);
    Manager->drawAll();
    EXPECT_EQ(Log, (DrawLog{"transparent", "solid"}));
    EXPECT_EQ(transparent->SeenPass, RENDER_PASS_SOLID);
}

TEST_F(SceneDrawing, CullsBoxesOutsideTheActiveCamerasView)
{
    ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    // No drawAll runs in this test, so these two calls bring the camera's position and view up to
    // date before boxes are tested against it.
    camera->updateAbsolutePosition(false);
    camera->OnRegisterSceneNode();

    // The camera looks from the origin along positive z. This box begins at 3500, past the far end
    // of the view, while the next one spans 50 to 60.
    const core::aabbox3df behindFar(-1.0f, -1.0f, 3500.0f, 1.0f, 1.0f, 3600.0f);
    const core::aabbox3df ahead(-1.0f, -1.0f, 50.0f, 1.0f, 1.0f, 60.0f);
    EXPECT_TRUE(Manager->isCulled(behindFar, EAC_FRUSTUM_BOX));
    EXPECT_FALSE(Manager->isCulled(ahead, EAC_FRUSTUM_BOX));
    EXPECT_FALSE(Manager->isCulled(behindFar, EAC_FRUSTUM_BOX_3)) << "the box form knows only types 1 and 2";

    PassNode* node = add("far away", RENDER_PASS_SOLID);
    node->Box = behindFar;
    node->setAutomaticCulling(EAC_FRUSTUM_BOX);
    node->updateAbsolutePosition(false);
    EXPECT_FALSE(Manager->registerNodeForRendering(node, nullptr, nullptr, RENDER_PASS_SOLID));
    EXPECT_FALSE(Manager->registerNodeForRendering(node, nullptr, nullptr, RENDER_PASS_NONE));
    // Node and box stay the same, so the registration accepted below shows that it was culling
    // that refused the solid pass above.
    Manager->disableCulling();
    EXPECT_TRUE(Manager->registerNodeForRendering(node, nullptr, nullptr, RENDER_PASS_SOLID));
    EXPECT_FALSE(Manager->isCullingEnabled());

    // Without an active camera nothing is culled.
    Manager->enableCulling();
    Manager->setActiveCamera(nullptr);
    EXPECT_TRUE(Manager->registerNodeForRendering(node, nullptr, nullptr, RENDER_PASS_SOLID));
    EXPECT_FALSE(Manager->isCulled(behindFar, EAC_BOX));
}

TEST_F(SceneDrawing, UpdateFollowsTheStepOrTheDeviceClock)
{
    test::EventLog events;
    test::ProbeAnimator* animator = new test::ProbeAnimator(&events, "a");
    Manager->getRootSceneNode()->addAnimator(animator);
    // The root now keeps the animator alive, so the pointer can be read until removeAnimators
    // runs.
    animator->drop();

    test::DrivenClock clock(0);
    os::Timer::setTime(5000);
    // The special step value takes the time from the device clock, 5000. An ordinary step adds to
    // the time reached so far: 5000 + 16 + 16 = 5032.
    Manager->update(TIME_STEP_DEVICE_CLOCK, true);
    EXPECT_EQ(animator->LastTime, 5000u);
    Manager->update(16.0f, true);
    Manager->update(16.0f, true);
    EXPECT_EQ(animator->LastTime, 5032u);
    Manager->update(1.0f, false);
    EXPECT_EQ(events.back(), "a:animate");
    // It logs its end while the log exists.
    Manager->getRootSceneNode()->removeAnimators();
}

// Bad input and changes during a pass.

TEST_F(SceneDrawing, NodesRemovedDuringAPassAreNotDrawn)
{
    bool destroyed = false;
    PassNode* first = add("first", RENDER_PASS_SOLID);
    // The higher layer draws first, so the callback runs while second is already registered in the
    // same solid list and still waits for its turn.
    first->setRenderingLayer(1);
    // Held only by the tree: removing it would destroy it.
    test::ProbeNode* holder =
        new test::ProbeNode(Manager->getRootSceneNode(), nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &destroyed);
    holder->drop();
    add("second", RENDER_PASS_SOLID, holder);
    // Removing the holder takes second out of the tree with it. The holder is gone after the pass,
    // so the captured pointer serves for a single drawAll.
    first->OnRender = [holder]() { holder->remove(); };

    Manager->drawAll();
    EXPECT_EQ(Log, (DrawLog{"first"}));
    EXPECT_TRUE(destroyed) << "released once the pass let go of it";
}

TEST_F(SceneDrawing, NodesAddedOrRegisteredDuringAPassDoNoHarm)
{
    PassNode* first = add("first", RENDER_PASS_CAMERA);
    PassNode* latecomer = nullptr;
    // Runs inside the camera pass, when the tree has already registered its nodes, so the new node
    // has to be registered by hand to be drawn in this frame.
    first->OnRender = [&]() {
        latecomer = add("latecomer", RENDER_PASS_CAMERA);
        Manager->registerNodeForRendering(latecomer, nullptr, nullptr, RENDER_PASS_CAMERA);
        Manager->registerNodeForRendering(latecomer, nullptr, nullptr, RENDER_PASS_SOLID);
    };
    Manager->drawAll();
    // The camera list was being drawn: the latecomer waits; the solid list
    // came later and draws it.
    EXPECT_EQ(Log, (DrawLog{"first", "latecomer"}));

    Log.clear();
    // Keeps the second drawAll from adding another latecomer. This time the node registers from
    // the tree before the camera pass starts, and it appears once.
    first->OnRender = nullptr;
    Manager->drawAll();
    EXPECT_EQ(Log, (DrawLog{"first", "latecomer"}));
}

TEST_F(SceneDrawing, NullNodesAndCamerasDrawNothing)
{
    EXPECT_FALSE(Manager->registerNodeForRendering(nullptr, nullptr, nullptr, RENDER_PASS_SOLID));
    Manager->setActiveCamera(nullptr);
    Manager->drawAll();
    EXPECT_TRUE(Log.empty());
    // A null registration is counted and then refused, hence one call and one culled.
    EXPECT_EQ(parameter("calls"), 1);
    EXPECT_EQ(parameter("culled"), 1);
    EXPECT_EQ(Manager->getCurrentRenderedNode(), nullptr);
    EXPECT_EQ(Manager->getNextRenderedNode(), nullptr);

    // A camera outside the tree has no scene to register with.
    ICameraSceneNode* loose =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    // The extra reference keeps the camera alive when remove gives up the tree's hold on it.
    loose->grab();
    loose->remove();
    Manager->setActiveCamera(loose);
    Manager->drawAll();
    EXPECT_TRUE(Log.empty());
    loose->drop();
}

// Stands outside the fixture because the fixture's manager has a driver. The node is in the tree,
// yet it is not drawn and the pass stays at none.
TEST(SceneWithoutDriver, DrawAllDoesNothing)
{
    ISceneManager* manager = new CSceneManager(nullptr, nullptr, nullptr);
    DrawLog log;
    PassNode* node = new PassNode(manager->getRootSceneNode(), "node", &log, RENDER_PASS_SOLID);
    node->drop();
    manager->drawAll();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->getSceneNodeRenderPass(), RENDER_PASS_NONE);
    manager->drop();
}

TEST_F(SceneDrawing, QueuedNodesGoAfterThePassesOnceEach)
{
    bool destroyed = false;
    test::ProbeNode* node =
        new test::ProbeNode(Manager->getRootSceneNode(), nullptr, core::vector3df(0.0f, 0.0f, 0.0f), &destroyed);
    node->drop();
    Manager->addToDeletionQueue(node);
    Manager->addToDeletionQueue(node);
    Manager->addToDeletionQueue(nullptr);
    // The tree holds one reference and both queue calls add one, the duplicate included, which
    // makes three.
    EXPECT_EQ(node->getReferenceCount(), 3);
    Manager->drawAll();
    // Destruction shows that drawAll took the node out of the tree and gave back both queue
    // references.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(Manager->getRootSceneNode()->getChildren().empty());
}

} // namespace
