// The animated mesh node playing, registering and drawing a mesh: frames
// from the driven clock, passes by material, debug data, attributes, copies
// and its shadow.

#include "FakeKeyframeMeshes.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/skinned/SkinnedArm.h"
#include "engine/scene/skinned/SkinnedMeshParts.h"

#include "DrivenClock.h"
#include "RecordingLogger.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/EDebugSceneTypes.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/nodes/IShadowVolumeSceneNode.h"
#include "scene/skinned/IBoneSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::DriverCall;
using test::FakeAnimatedMesh;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;

namespace {

// A start other than zero keeps elapsed time apart from absolute time: at 25 frames per second a
// node that ignored its start would be 25 frames ahead.
const u32 PLAYBACK_START_MS = 1000;
const s32 BLENDING_MATERIAL_TYPE = RecordingVideoDriver::BLENDING_TYPE;

// Counts the calls and keeps the frame the node stood at during the last one. It is reference
// counted: the test drops its own reference, and each node it is set on holds another.
class EndCallbackCounter : public IAnimationEndCallBack
{
public:
    void OnAnimationEnd(IAnimatedMeshSceneNode* node) override
    {
        ++Calls;
        // Read inside the call, because a frame read after OnAnimate could not tell whether the
        // node reached its end before or after calling back.
        FrameSeen = node->getFrameNr();
    }
    int Calls = 0;
    // A frame outside the loops used here, so it still reads as "not called yet".
    f32 FrameSeen = -1.0f;
};

// Nodes under the root of a recording manager; the clock stands at PLAYBACK_START_MS
// from before the first node is made.
class AnimatedMeshNodePlayback : public testing::Test
{
protected:
    // The members, the manager among them, are built before this body runs, so Clock has to hold
    // the start time already.
    AnimatedMeshNodePlayback() : Clock(PLAYBACK_START_MS) { os::Timer::setTime(PLAYBACK_START_MS); }
    ~AnimatedMeshNodePlayback() override
    {
        // The manager goes first and takes the scene with it. The nodes may still use the driver
        // and the meshes until then, so those references are given up afterwards.
        Manager->drop();
        Driver->drop();
        for (FakeAnimatedMesh* mesh : Meshes)
            mesh->drop();
        // The timer is static and outlives the fixture. Without this the next test would begin at
        // 1000 ms.
        os::Timer::setTime(0);
    }

    // Kept until the nodes are gone.
    FakeAnimatedMesh* fake(u32 frames, const std::vector<s32>& materialTypes)
    {
        // The creation reference stays with the fixture and is given back in the destructor, so
        // tests must not drop these meshes.
        Meshes.push_back(new FakeAnimatedMesh(frames, materialTypes));
        return Meshes.back();
    }

    // Makes a node with ID 5 at (1, 2, 3), unturned and unscaled, under the given parent or else
    // the root. The returned pointer is borrowed: after the drop the parent's child list keeps the
    // node alive.
    CAnimatedMeshSceneNode* addNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr)
    {
        CAnimatedMeshSceneNode* node = new CAnimatedMeshSceneNode(mesh, 5, core::vector3df(1.0f, 2.0f, 3.0f),
                                                                  core::quaternion(), core::vector3df(1, 1, 1));
        (parent ? parent : Manager->getRootSceneNode())->addChild(node);
        node->drop();
        // Brings the absolute transformation in line with the position just given, so that a test
        // may draw and compare matrices without animating first.
        node->updateAbsolutePosition(false);
        return node;
    }

    // The frame the node shows ms after the clock's start.
    static f32 frameAfter(CAnimatedMeshSceneNode* node, u32 ms)
    {
        // The time is counted from the fixed start, not from the previous call. The tests leave
        // the clock standing, so a loop or frame set between two calls starts at 1000 ms again and
        // ms is its full playing time.
        node->OnAnimate(PLAYBACK_START_MS + ms);
        return node->getFrameNr();
    }

    // The material types the buffer draws were made with, in order.
    std::vector<s32> drawnTypes() const
    {
        // Walks the recorded calls in order and pairs each buffer draw with the material set last
        // before it. A draw with no material before it is left out, so a missing entry shows up as
        // a shorter list.
        std::vector<s32> types;
        // Points into Driver->Calls, which holds still during the loop; a draw made in between
        // could move the entries.
        const video::SMaterial* current = nullptr;
        for (const DriverCall& call : Driver->Calls) {
            if (call.what == "material")
                current = &call.material;
            else if (call.what == "buffer" && current)
                types.push_back(current->getMaterialType());
        }
        return types;
    }

    // Members are built in the order declared: the clock before anything that may read the time,
    // and the driver before the manager that is given it.
    test::DrivenClock Clock;
    std::vector<FakeAnimatedMesh*> Meshes;
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
};

} // namespace

// The frame is the starting frame plus milliseconds times speed / 1000, wrapped into the loop.
// Frames 0 to 10 at 25 per second take 400 ms, so 1000 ms leaves 200 ms over and shows frame 5.
// Backwards the count runs down from 10, and after a full 400 ms it is at 10 again.
TEST_F(AnimatedMeshNodePlayback, LoopsTurnTimeIntoFramesBothWays)
{
    FakeAnimatedMesh& mesh = *fake(100, {0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    const struct
    {
        const char* what;
        f32 framesPerSecond;
        f32 setFrame;
        u32 ms;
        f32 frame;
    } cases[] = {
        {"start", 25.0f, 0.0f, 0, 0.0f},
        {"1000 ms into 400 ms loops", 25.0f, 0.0f, 1000, 5.0f},
        {"just before the loop's end", 25.0f, 0.0f, 399, 9.975f},
        {"from a frame set", 25.0f, 4.0f, 40, 5.0f},
        {"backwards from the end", -25.0f, 10.0f, 0, 10.0f},
        {"backwards a quarter frame", -25.0f, 10.0f, 10, 9.75f},
        {"backwards, looped", -25.0f, 10.0f, 400, 10.0f},
        {"backwards from a frame set", -25.0f, 6.0f, 80, 4.0f},
        {"stopped", 0.0f, 0.0f, 700, 0.0f},
        {"a loop within a millisecond shows its start", 1000000.0f, 0.0f, 7, 0.0f},
    };
    // One node serves all the cases, so each sets speed, loop and frame anew and nothing carries
    // over from the case before.
    for (const auto& c : cases) {
        node->setAnimationSpeed(c.framesPerSecond);
        // The order matters. A new loop picks its first frame by the sign of the speed, so the
        // speed comes first, and it resets the current frame, so setCurrentFrame comes last.
        node->setFrameLoop(0, 10);
        node->setCurrentFrame(c.setFrame);
        // At a million frames per second the ten frames last 0.01 ms, which is no whole
        // millisecond. The node has to show the loop's start there instead of wrapping by a length
        // of zero.
        EXPECT_NEAR(frameAfter(node, c.ms), c.frame, 0.0001f) << c.what;
    }

    // Start and end are equal, so the loop has no length to wrap by, and the frame stays 7
    // whatever the time.
    node->setFrameLoop(7, 7);
    node->setAnimationSpeed(25.0f);
    EXPECT_EQ(frameAfter(node, 123), 7.0f) << "a loop of one frame";
}

// Without looping the frame is clamped at the end instead of wrapped, and every OnAnimate that
// finds the node there calls back again, not just the first one.
TEST_F(AnimatedMeshNodePlayback, OneShotStopsAtItsEndAndCallsBackEveryStepThere)
{
    FakeAnimatedMesh& mesh = *fake(100, {0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    EndCallbackCounter* callback = new EndCallbackCounter();
    node->setAnimationEndCallback(callback);
    node->setLoopMode(false);
    node->setFrameLoop(0, 10);

    EXPECT_EQ(frameAfter(node, 200), 5.0f);
    EXPECT_EQ(callback->Calls, 0);
    // 500 ms at 25 frames per second would be frame 12.5; it is held at 10.
    EXPECT_EQ(frameAfter(node, 500), 10.0f);
    EXPECT_EQ(callback->Calls, 1);
    EXPECT_EQ(callback->FrameSeen, 10.0f) << "the node stands at its end when it calls";
    EXPECT_EQ(frameAfter(node, 600), 10.0f);
    EXPECT_EQ(callback->Calls, 2);

    // Backwards the end is the loop's start; a new loop starts at its end,
    // a frame set plays on from itself.
    node->setAnimationSpeed(-25.0f);
    // Starts the playing time again from the standing clock, so the 200 ms below count from here
    // although the node was last animated at 600 ms.
    node->setFrameLoop(0, 10);
    EXPECT_EQ(node->getFrameNr(), 10.0f);
    EXPECT_EQ(frameAfter(node, 200), 5.0f);
    // 10 - 12.5 would be below the loop, so the frame is held at 0 and the callback comes once
    // more.
    EXPECT_EQ(frameAfter(node, 500), 0.0f);
    EXPECT_EQ(callback->Calls, 3);
    // 80 ms are two frames, so 6 runs down to 4. That is short of the end, and the count stays at
    // 3.
    node->setCurrentFrame(6.0f);
    EXPECT_EQ(frameAfter(node, 80), 4.0f);
    EXPECT_EQ(callback->Calls, 3);
    // Gives back the test's own reference; the node keeps its own until the manager goes.
    callback->drop();
}

// A keyframe mesh is asked for the current frame on each step, and the node takes over that
// frame's box. A skinned mesh's box is left alone however far the animation has run.
TEST_F(AnimatedMeshNodePlayback, AnimatingFollowsTheFrameBoxOfKeyframeMeshesOnly)
{
    FakeAnimatedMesh& mesh = *fake(100, {0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    EXPECT_EQ(node->getBoundingBox(), mesh.Box) << "the mesh's box";
    node->setFrameLoop(20, 40);
    // Setting up the node may already have asked for frames; only the request made by OnAnimate is
    // to be counted.
    mesh.Requests.clear();
    node->OnAnimate(PLAYBACK_START_MS + 400);
    // No speed was set, so the default of 25 frames per second applies: 20 + 400 x 0.025 = 30. The
    // loop's bounds are handed on with the frame.
    ASSERT_EQ(mesh.Requests.size(), 1u);
    EXPECT_EQ(mesh.Requests[0].frame, 30);
    EXPECT_EQ(mesh.Requests[0].detail, 255);
    EXPECT_EQ(mesh.Requests[0].start, 20);
    EXPECT_EQ(mesh.Requests[0].end, 40);
    // The debug box goes through the driver, which makes the box the node holds after animating
    // visible in the recorded calls.
    node->setDebugDataVisible(EDS_BBOX);
    Manager->drawFrame();
    ASSERT_EQ(Driver->callsOf("box").size(), 1u);
    EXPECT_EQ(Driver->callsOf("box")[0].box, FakeAnimatedMesh::boxOf(30));

    // A skinned mesh keeps the box it had when set.
    test::MeshHolder arm(test::SkinnedArm::create());
    CAnimatedMeshSceneNode* skinned = addNode(arm.get());
    // A copy taken before animating, so a later change of the mesh's box could not slip into the
    // expected value.
    const core::aabbox3df box = arm->getBoundingBox();
    skinned->OnAnimate(PLAYBACK_START_MS + 200);
    skinned->setDebugDataVisible(EDS_BBOX);
    Driver->Calls.clear();
    Manager->drawFrame();
    // The first node still shows its box too. The skinned node was added after it and draws later,
    // so the last box is the one to compare.
    EXPECT_EQ(Driver->callsOf("box").back().box, box);
}

// A null mesh is allowed: the box collapses to the origin, setting a loop reports failure, and
// animating and drawing must not touch the missing mesh.
TEST_F(AnimatedMeshNodePlayback, WithoutAMeshTheBoxIsEmptyAndNothingHappens)
{
    CAnimatedMeshSceneNode* node = addNode(nullptr);
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(node->setFrameLoop(0, 10));
    node->OnAnimate(PLAYBACK_START_MS + 100);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(node).empty()) << "no materials, no pass";
    // Called directly because a node that registered for no pass is not reached by drawFrame.
    node->render(nullptr);
    EXPECT_TRUE(Driver->Calls.empty());
}

// The node registers once per kind of material and not once per buffer: two solid buffers give one
// solid entry, a mixed mesh gives one entry for each of the two passes.
TEST_F(AnimatedMeshNodePlayback, RegistersForThePassesItsMaterialsNeed)
{
    const struct
    {
        std::vector<s32> types;
        std::vector<E_SCENE_NODE_RENDER_PASS> passes;
    } cases[] = {
        {{0, 0}, {RENDER_PASS_SOLID}},
        {{BLENDING_MATERIAL_TYPE, BLENDING_MATERIAL_TYPE}, {RENDER_PASS_TRANSPARENT}},
        {{BLENDING_MATERIAL_TYPE, 0}, {RENDER_PASS_SOLID, RENDER_PASS_TRANSPARENT}},
    };
    for (const auto& c : cases) {
        FakeAnimatedMesh& mesh = *fake(10, c.types);
        CAnimatedMeshSceneNode* node = addNode(&mesh);
        Manager->drawFrame();
        std::vector<E_SCENE_NODE_RENDER_PASS> passes;
        for (const test::Registration& r : Manager->registrationsOf(node)) {
            passes.push_back(r.pass);
            // The largest signed 32-bit layer, with neither material nor user data: the node
            // registers as a whole and looks up its materials itself while rendering.
            EXPECT_EQ(r.layer, 0x7FFFFFFF);
            EXPECT_EQ(r.material, nullptr);
            EXPECT_EQ(r.userData, nullptr);
        }
        EXPECT_EQ(passes, c.passes);
        // Takes the node out of the root, which held its last reference; the pointer must not be
        // used after this.
        node->remove();
    }
}

TEST_F(AnimatedMeshNodePlayback, InvisibleNodesRegisterNeitherThemselvesNorTheirChildren)
{
    FakeAnimatedMesh& mesh = *fake(10, {0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    // The child's own visible flag stays true throughout. It drops out only because the hidden
    // parent does not pass the registration on.
    CAnimatedMeshSceneNode* child = addNode(&mesh, node);
    node->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->Registrations.empty());
    node->setVisible(true);
    Manager->drawFrame();
    EXPECT_EQ(Manager->registrationsOf(child).size(), 1u);
}

// The blending buffer comes first in the mesh but is drawn second, since each pass picks just the
// buffers that belong to it. The frame mesh is fetched anew in each pass.
TEST_F(AnimatedMeshNodePlayback, EachPassDrawsItsBuffersOfTheFrameWithTheNodesMaterials)
{
    FakeAnimatedMesh& mesh = *fake(100, {BLENDING_MATERIAL_TYPE, 0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    // Changed on the node and not on the mesh, so a draw with EMT_LIGHTMAP proves that the node's
    // own copy of the materials is used.
    node->getMaterial(1).setMaterialType(video::EMT_LIGHTMAP);
    node->setCurrentFrame(42.0f);
    mesh.Requests.clear();
    Manager->drawFrame();

    EXPECT_EQ(drawnTypes(), std::vector<s32>({video::EMT_LIGHTMAP, BLENDING_MATERIAL_TYPE})) << "solid pass first";
    ASSERT_EQ(mesh.Requests.size(), 2u) << "a frame mesh per pass";
    EXPECT_EQ(mesh.Requests[0].frame, 42);
    for (const DriverCall& call : Driver->callsOf("transform"))
        EXPECT_EQ(call.matrix, node->getAbsoluteTransformation());

    // Now each pass sets the node's transformation, identity for its one buffer, and the node's
    // transformation again. Two passes with three calls each make six, and entries 1 and 2 are the
    // buffer's identity and the return from it.
    node->setRenderFromIdentity(true);
    Driver->Calls.clear();
    Manager->drawFrame();
    const std::vector<DriverCall> transforms = Driver->callsOf("transform");
    ASSERT_EQ(transforms.size(), 6u) << "node, buffer, node again in each pass";
    EXPECT_TRUE(transforms[1].matrix.isIdentity());
    EXPECT_EQ(transforms[2].matrix, node->getAbsoluteTransformation());

    // From here the fake hands out no mesh for a frame. The node is still registered, so render
    // itself has to cope with the null.
    mesh.NoFrames = true;
    Driver->Calls.clear();
    Manager->drawFrame();
    EXPECT_TRUE(Driver->callsOf("buffer").empty()) << "no frame mesh, nothing drawn";
}

// Buffer 0 is drawn twice, additively in the solid pass and with its own type in the transparent
// one, so two buffers give three draws.
TEST_F(AnimatedMeshNodePlayback, HalfTransparencyDrawsEveryBufferAdditivelyInTheFirstPass)
{
    FakeAnimatedMesh& mesh = *fake(10, {BLENDING_MATERIAL_TYPE, 0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    node->setDebugDataVisible(EDS_HALF_TRANSPARENCY);
    Manager->drawFrame();
    // First pass: both additive; the transparent pass then draws as usual.
    EXPECT_EQ(drawnTypes(), std::vector<s32>({video::EMT_TRANS_ADD, video::EMT_TRANS_ADD, BLENDING_MATERIAL_TYPE}));
    // The additive type must be set on a temporary copy; written into the node's material it would
    // change the pass the node registers for in the next frame.
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), BLENDING_MATERIAL_TYPE) << "the node's own material is kept";
}

// The node registers for both passes here, so debug data drawn in each of them would double every
// count below.
TEST_F(AnimatedMeshNodePlayback, DebugDataIsDrawnOnceAFrameInOrder)
{
    FakeAnimatedMesh& mesh = *fake(10, {BLENDING_MATERIAL_TYPE, 0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    SAnimatedMesh* arrow = new SAnimatedMesh(fake(1, {0})->Frame);
    // The name has to be the one the node asks for when it draws normals. The cache takes its own
    // reference, so the test's can be dropped at once.
    Manager->Cache->addMesh("__debugnormal", arrow);
    arrow->drop();
    node->setDebugDataVisible(EDS_NORMALS | EDS_BBOX | EDS_BBOX_BUFFERS | EDS_MESH_WIRE_OVERLAY);
    Manager->drawFrame();

    EXPECT_EQ(Manager->ArrowRequest.name, "__debugnormal");
    EXPECT_EQ(Manager->ArrowRequest.colour0, 0xFF00ECECu);
    // Each of the 2 x 4 vertices gets the arrow's one buffer.
    const std::vector<DriverCall> buffers = Driver->callsOf("buffer");
    // The wire overlay draws both mesh buffers again, which gives the 2; the sum is 12 draws.
    ASSERT_EQ(buffers.size(), 1u + 8u + 2u + 1u) << "solid buffer, arrows, wire overlay, transparent buffer";
    const std::vector<DriverCall> boxes = Driver->callsOf("box");
    // The node's own box comes first in white, followed by one box in another colour for each of
    // the two buffers.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].color.color, 0xFFFFFFFFu);
    EXPECT_EQ(boxes[1].color.color, 0xFF8080BEu);

    std::vector<u32> debugMaterialFlags;
    // Debug materials are told from the mesh's by lighting being off. Bit 1 stands for the depth
    // test and bit 2 for wireframe, so 3 means both. The overlay sets its material once for its
    // two buffers, hence one entry.
    for (const DriverCall& call : Driver->callsOf("material"))
        if (!call.material.getFlag(video::EMF_LIGHTING))
            debugMaterialFlags.push_back((call.material.getFlag(video::EMF_ZBUFFER) ? 1 : 0)
                                         | (call.material.getFlag(video::EMF_WIREFRAME) ? 2 : 0));
    EXPECT_EQ(debugMaterialFlags, std::vector<u32>({1, 0, 3})) << "normals, boxes, wire overlay";
}

// The node looks the arrow up by name, and an answer of null skips the normals without disturbing
// the normal draw.
TEST_F(AnimatedMeshNodePlayback, WithoutAnArrowMeshNoNormalsAreDrawn)
{
    FakeAnimatedMesh& mesh = *fake(10, {0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    node->setDebugDataVisible(EDS_NORMALS);
    Manager->drawFrame();
    EXPECT_EQ(Manager->MeshRequests, std::vector<std::string>({"__debugnormal"}));
    EXPECT_EQ(Driver->callsOf("buffer").size(), 1u) << "only the mesh itself";
}

TEST_F(AnimatedMeshNodePlayback, TheSkeletonIsALinePerJointAndChild)
{
    test::MeshHolder arm(test::SkinnedArm::create());
    CAnimatedMeshSceneNode* node = addNode(arm.get());
    // With no speed the frame set next stays put, so the pose does not depend on the time.
    node->setAnimationSpeed(0.0f);
    node->setCurrentFrame(5.0f);
    node->setDebugDataVisible(EDS_SKELETON);
    Manager->drawFrame();
    const std::vector<DriverCall> lines = Driver->callsOf("line3d");
    ASSERT_EQ(lines.size(), 1u);
    // The node stands at (1, 2, 3), yet the line begins at the origin: joints are given in the
    // node's own space and the world transformation places them.
    EXPECT_EQ(lines[0].from, core::vector3df(0, 0, 0));
    EXPECT_EQ(lines[0].to, core::vector3df(1, 0, 0));
    EXPECT_EQ(lines[0].color.color, video::SColor(255, 51, 66, 255).color);
    // The arm is posed for frame 5: its far edge turned an eighth of a turn.
    const DriverCall buffer = Driver->callsOf("buffer")[0];
    // An offset of (1, 0.5) from the joint at (1, 0), turned by 45 degrees, is ((1 - 0.5) x
    // 0.7071, (1 + 0.5) x 0.7071) = (0.3536, 1.0607). The joint's x of 1 is added to the first.
    EXPECT_NEAR(buffer.vertices[test::SkinnedArm::FAR_TOP].Pos.X, 1.0f + 0.3536f, 0.001f);
    EXPECT_NEAR(buffer.vertices[test::SkinnedArm::FAR_TOP].Pos.Y, 1.0607f, 0.001f);
}

// setAnimationSpeed takes frames per second, but the attribute holds the value divided by 1000 in
// spite of its key, and reading it back must not divide again.
TEST_F(AnimatedMeshNodePlayback, AttributesHoldTheSpeedPerMillisecondAndTheCachedMesh)
{
    // Not made through fake(), so this reference belongs to the test and is dropped at its end.
    FakeAnimatedMesh* cached = new FakeAnimatedMesh(10, {0});
    Manager->Cache->addMesh("models/cached.mesh", cached);
    FakeAnimatedMesh& loose = *fake(10, {0});
    CAnimatedMeshSceneNode* node = addNode(&loose);
    node->setAnimationSpeed(30.0f);
    node->setLoopMode(false);
    node->setReadOnlyMaterials(true);

    io::CAttributes* attributes = new io::CAttributes(nullptr);
    node->serializeAttributes(attributes, nullptr);
    EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("FramesPerSecond"), 0.03f);
    EXPECT_FALSE(attributes->getAttributeAsBool("Looping"));
    EXPECT_TRUE(attributes->getAttributeAsBool("ReadOnlyMaterials"));
    EXPECT_EQ(std::string(attributes->getAttributeAsString("Mesh").c_str()), "") << "not in the cache";
    EXPECT_EQ(attributes->findAttribute("Mesh"), attributes->findAttribute("IsDebugObject") + 1);

    attributes->setAttribute("Mesh", "models/cached.mesh");
    // Taken as it stands, this equals setAnimationSpeed(50).
    attributes->setAttribute("FramesPerSecond", 0.05f);
    attributes->setAttribute("Looping", true);
    node->deserializeAttributes(attributes, nullptr);
    EXPECT_EQ(node->getMesh(), cached);
    // Restarts playback at frame 0, so the result rests on the speed and loop mode just read: 100
    // x 0.05 = 5.
    node->setFrameLoop(0, 10);
    EXPECT_EQ(frameAfter(node, 100), 5.0f) << "0.05 frames per millisecond, looping";

    // A name that finds no mesh leaves the current one in place instead of clearing it.
    attributes->setAttribute("Mesh", "not/there.mesh");
    node->deserializeAttributes(attributes, nullptr);
    EXPECT_EQ(node->getMesh(), cached);
    attributes->drop();
    cached->drop();
}

TEST_F(AnimatedMeshNodePlayback, ACopyHoldsItsOwnCallbackAndNoShadowOrBones)
{
    // Without a stencil buffer addShadowVolumeSceneNode returns null, and there would be no shadow
    // for the copy to leave out.
    Driver->setStencilBuffer(true);
    test::MeshHolder arm(test::SkinnedArm::create());
    CAnimatedMeshSceneNode* node = addNode(arm.get());
    EndCallbackCounter* callback = new EndCallbackCounter();
    node->setAnimationEndCallback(callback);
    node->setAnimationSpeed(50.0f);
    node->setFrameLoop(2, 6);
    node->setLoopMode(false);
    node->getMaterial(0).setFlag(video::EMF_WIREFRAME, true);
    // Asking for a joint makes the bone nodes under this node, so it has both bones and a shadow
    // among its children when it is cloned.
    IBoneSceneNode* bone = node->getJointNode("arm");
    ASSERT_NE(node->addShadowVolumeSceneNode(nullptr, -1, false, 100.0f), nullptr);

    ISceneNode* copy = node->clone();
    CAnimatedMeshSceneNode* twin = dynamic_cast<CAnimatedMeshSceneNode*>(copy);
    ASSERT_NE(twin, nullptr);
    // The copy comes back with one reference and no parent: the caller owns it and has to add it
    // to a scene or drop it.
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getID(), 5);
    EXPECT_EQ(twin->getMesh(), arm.get());
    EXPECT_EQ(twin->getStartFrame(), 2);
    EXPECT_EQ(twin->getEndFrame(), 6);
    EXPECT_TRUE(twin->getMaterial(0).getFlag(video::EMF_WIREFRAME));
    // One reference each for the test, the node and the copy.
    EXPECT_EQ(callback->getReferenceCount(), 3);
    EXPECT_TRUE(copy->getChildren().empty()) << "neither bones nor shadow are copied";

    Manager->getRootSceneNode()->addChild(copy);
    copy->drop();
    EXPECT_NE(twin->addShadowVolumeSceneNode(nullptr, -1, false, 100.0f), nullptr) << "the copy has no shadow yet";
    IBoneSceneNode* twinBone = twin->getJointNode("arm");
    ASSERT_NE(twinBone, nullptr);
    EXPECT_NE(twinBone, bone);
    // The bone called "arm" sits below another bone, and that one is the copy's child, so the copy
    // is two steps up.
    EXPECT_EQ(twinBone->getParent()->getParent(), copy);

    // Not looping at 0.05 frames per ms: the copy ends its loop on its own.
    twin->setCurrentFrame(2.0f);
    // 2 + 100 x 0.05 would be 7; the copied loop ends at 6, so the frame is held there and the
    // shared callback is called.
    EXPECT_EQ(frameAfter(twin, 100), 6.0f);
    EXPECT_EQ(callback->Calls, 1);
    // The root held the copy's last reference, so this destroys it and releases its hold on the
    // callback. Both copy and twin are dangling from here on.
    copy->remove();
    EXPECT_EQ(callback->getReferenceCount(), 2);
    callback->drop();
}

TEST_F(AnimatedMeshNodePlayback, AShadowNeedsAStencilBufferAndComesOnce)
{
    FakeAnimatedMesh& mesh = *fake(10, {0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    EXPECT_EQ(node->addShadowVolumeSceneNode(nullptr, -1, true, 100.0f), nullptr) << "GL ES has no stencil";

    Driver->setStencilBuffer(true);
    test::AttachedLogger log;
    IShadowVolumeSceneNode* shadow = node->addShadowVolumeSceneNode(nullptr, 12, true, 100.0f);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), node);
    EXPECT_EQ(shadow->getID(), 12);
    EXPECT_EQ(shadow->getReferenceCount(), 2) << "the node's and its child list's";
    // The second request is refused and leaves the first shadow in place. The single log line also
    // shows that making the first one logged nothing.
    EXPECT_EQ(node->addShadowVolumeSceneNode(nullptr, -1, true, 100.0f), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "This node already has a shadow.");
    EXPECT_EQ(log.lines()[0].level, ELL_WARNING);

    // Removed, it is gone from the children too, and a new one may come.
    shadow->remove();
    // The node's own reference must be cleared along with the child entry, otherwise the next
    // request would still be refused as a second shadow.
    EXPECT_TRUE(node->getChildren().empty());
    EXPECT_NE(node->addShadowVolumeSceneNode(nullptr, -1, true, 100.0f), nullptr);
}

// A light above the node: its render updates the shadow in the first pass,
// the shadow pass draws the volume with the node's transformation.
TEST_F(AnimatedMeshNodePlayback, TheShadowIsDrawnInTheShadowPassWithTheNodesTransformation)
{
    Driver->setStencilBuffer(true);
    FakeAnimatedMesh& mesh = *fake(10, {0});
    CAnimatedMeshSceneNode* node = addNode(&mesh);
    node->addShadowVolumeSceneNode(nullptr, -1, false, 100.0f);
    CLightSceneNode* light = new CLightSceneNode(-1, core::vector3df(1.0f, 2.0f, 8.0f), video::SColorf(1, 1, 1), 10);
    Manager->getRootSceneNode()->addChild(light);
    light->drop();
    // Animating from the root brings the light's absolute position up to date; unlike the node it
    // was not updated when it was added.
    Manager->getRootSceneNode()->OnAnimate(PLAYBACK_START_MS);
    Manager->drawFrame();

    const std::string sequence = Driver->sequence();
    const size_t volume = sequence.find("shadowVolume");
    ASSERT_NE(volume, std::string::npos);
    // The sequence holds the call names in order, so comparing positions in the string compares
    // the times of the calls.
    EXPECT_LT(sequence.find("buffer"), volume) << "drawn after the solid pass";
    EXPECT_NE(sequence.find("stencilShadow", volume), std::string::npos);
    const std::vector<DriverCall> volumes = Driver->callsOf("shadowVolume");
    ASSERT_EQ(volumes.size(), 1u);
    // Two triangles turned away from the light: room for 30 vertices, five quads.
    EXPECT_EQ(volumes[0].count, 30);
    // The transform set just before the volume.
    core::matrix4 world;
    // Stops at the volume and keeps the last transformation before it. If none were set, world
    // would stay identity and fail the comparison, because the node stands at (1, 2, 3).
    for (const DriverCall& call : Driver->Calls) {
        if (call.what == "shadowVolume")
            break;
        if (call.what == "transform")
            world = call.matrix;
    }
    EXPECT_EQ(world, node->getAbsoluteTransformation());
}
