/*
 * Checks the text node that gathers quads into batches by material and draws them as a whole or as
 * the material changes. The first fixture hangs a node under a manager whose driver records its
 * calls, so tests read the batches from the node and the draws from Driver->Calls. Quads enter
 * through AppendQuad(); in keeping mode they wait for render(), while in batching mode a new
 * material draws the waiting batch and renderIMM() followed by ClearMeshBuffers() flushes the
 * rest. The second fixture draws for real and reads pixels back.
 */
#include "GameNodesDrawing.h"

#include "nodes/BCTextSceneNode.h"

#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/QuadMeshBuffer.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::DriverCall;
using test::QUAD_INDICES;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;
using video::S3DVertex;
using video::SMaterial;

namespace {

typedef std::array<S3DVertex, 4> Quad;

// A unit quad at the given x, depth z.
Quad quadAt(f32 x, f32 z = 0.0f)
{
    // The corners run top left, top right, bottom right, bottom left, the order that QUAD_INDICES
    // joins into the triangles 0 1 2 and 0 2 3.
    const video::SColor white(0xFFFFFFFF);
    return {S3DVertex(x, 1, z, 0, 0, -1, white, 0, 0), S3DVertex(x + 1, 1, z, 0, 0, -1, white, 1, 0),
            S3DVertex(x + 1, 0, z, 0, 0, -1, white, 1, 1), S3DVertex(x, 0, z, 0, 0, -1, white, 0, 1)};
}

// The GMT_ values are not of the engine's material enum, so they come in as plain numbers and are
// cast here.
SMaterial materialOfType(s32 type)
{
    SMaterial m;
    m.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
    return m;
}

class TextSceneNode : public testing::Test
{
protected:
    void SetUp() override
    {
        Node = new BCTextSceneNode(Manager->getRootSceneNode(), Manager, 7, core::vector3df(1.0f, 2.0f, 3.0f),
                                   core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f));
        // The root holds a reference of its own by now, so the creation reference can go at once.
        // Node stays valid for as long as the root keeps it.
        Node->drop();
        // The tests call render() directly, without a frame that would place the node, so its
        // absolute position is worked out here. DrawsEveryBatchWithItsAlphaAndDepthWrites finds it
        // as the translation (1, 2, 3).
        Node->updateAbsolutePosition(false);
    }
    void TearDown() override
    {
        // The manager was built on the driver, so it goes first and the test's own reference to
        // the driver last.
        Manager->drop();
        Driver->drop();
    }

    // The material goes in by reference because its sort key is worked out during the append,
    // which the test of changed materials relies on. The quad is a fresh local each time, so the
    // lowering of z that AppendQuad does to its input does not add up from call to call.
    void append(SMaterial& material, f32 x = 0.0f)
    {
        Quad quad = quadAt(x);
        Node->AppendQuad(material, quad.data(), 4, QUAD_INDICES, 6);
    }

    std::vector<u16> indicesOf(u32 batch) const
    {
        const core::array<u16>& indices = Node->GetBatchIndices(batch);
        return std::vector<u16>(indices.const_pointer(), indices.const_pointer() + indices.size());
    }

    SMaterial A = materialOfType(GMT_VERTEX_ALPHA_TRANS);
    SMaterial B = materialOfType(GMT_FONT);
    SMaterial C = materialOfType(GMT_SHOOT);
    // Members are initialized from top to bottom: the driver has to stand before the manager that
    // is built from it.
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
    BCTextSceneNode* Node = nullptr;
};

} // namespace

TEST_F(TextSceneNode, StartsKeepingItsQuadsWithAFixedBox)
{
    EXPECT_EQ(Node->GetCacheMode(), BCTextSceneNode::CACHE_MODE_KEEP);
    // Read from the lowest byte up: 0x62 is b, 0x63 c, 0x74 t and 0x78 x.
    EXPECT_EQ(Node->getType(), 0x78746362u) << "\"bctx\"";
    EXPECT_STREQ(BCTextSceneNode::SceneNodeTypeName, "BCTextSceneNode");
    EXPECT_EQ(Node->getBoundingBox(), core::aabbox3df(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Node->getID(), 7);
    EXPECT_EQ(Node->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(Node->getMaterialCount(), 0u);
}

TEST_F(TextSceneNode, KeepsItsCacheModeThroughDrawingAndClearing)
{
    // The node starts in keeping mode, so this list takes it into batching, back, and into
    // batching again. The second clear in each round meets a node that has just been cleared.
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

TEST_F(TextSceneNode, KeepingModeGathersEachMaterialInOneBatch)
{
    append(A, 0.0f);
    append(B, 1.0f);
    append(A, 2.0f);
    ASSERT_EQ(Node->getMaterialCount(), 2u);
    EXPECT_EQ(Node->getMaterial(0), A);
    EXPECT_EQ(Node->getMaterial(1), B);
    EXPECT_EQ(Node->GetBatchVertices(0).size(), 8u);
    // The second A quad's indices are raised by the 4 vertices already in the batch, so 0 1 2 0 2
    // 3 becomes 4 5 6 4 6 7.
    EXPECT_EQ(indicesOf(0), std::vector<u16>({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(Node->GetBatchVertices(1).size(), 4u);
    EXPECT_EQ(indicesOf(1), std::vector<u16>({0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(Node->GetBatchVertices(0)[4].Pos.X, 2.0f) << "the third quad follows the first";

    append(C);
    EXPECT_EQ(Node->getMaterialCount(), 3u);
    EXPECT_TRUE(Driver->Calls.empty()) << "nothing is drawn while quads arrive";

    Node->render(nullptr);
    const std::vector<DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 3u) << "one draw per material";
    EXPECT_EQ(lists[0].vertices.size(), 8u);
    // Two quads of two triangles each: 12 indices divided by 3.
    EXPECT_EQ(lists[0].primitiveCount, 4u);
    EXPECT_EQ(lists[0].primitiveType, video::EPT_TRIANGLES);
    EXPECT_EQ(lists[1].primitiveCount, 2u);
}

TEST_F(TextSceneNode, BatchingModeDrawsTheBatchWhenTheMaterialChanges)
{
    Node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCH);
    append(A, 0.0f);
    append(A, 1.0f);
    EXPECT_TRUE(Driver->Calls.empty());
    // B does not match the waiting A batch, so that batch goes to the driver before this quad is
    // stored.
    append(B, 2.0f);

    const std::vector<DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].vertices.size(), 8u) << "both A quads, drawn at once";
    for (const DriverCall& call : Driver->callsOf("option")) {
        EXPECT_EQ(call.option, video::OPTION_ZWRITE_ON_TRANSPARENT);
        EXPECT_FALSE(call.value) << "drawn without depth writes";
    }
    EXPECT_EQ(Driver->callsOf("material")[0].material.getMaterialType(), GMT_VERTEX_ALPHA_TRANS);

    // After the draw the node is down to one batch, whose material is B and whose indices count
    // from 0 again.
    ASSERT_EQ(Node->getMaterialCount(), 1u);
    EXPECT_EQ(Node->getMaterial(0), B);
    EXPECT_EQ(Node->GetBatchVertices(0).size(), 4u);
    EXPECT_FLOAT_EQ(Node->GetBatchVertices(0)[0].Pos.X, 2.0f);
    EXPECT_EQ(indicesOf(0), std::vector<u16>({0, 1, 2, 0, 2, 3}));
}

TEST_F(TextSceneNode, AMaterialChangedAfterItsKeyWasWorkedOutIsNotBatchedWithItsOldSelf)
{
    // The batch's copy and the caller's material both had their keys worked
    // out by the comparison of the first append; the caller's then changes.
    test::TestTexture first("first");
    test::TestTexture second("second");
    // Each entry alters one property that must keep the third quad out of the old batch. Those
    // with refreshSortKey() come with a renewed key, the others with whatever key the setter
    // leaves, so a match cannot rest on a stale key.
    const std::vector<std::pair<const char*, std::function<void(SMaterial&)>>> changes = {
        {"texture", [&second](SMaterial& m) { m.setTexture(0, &second); }},
        {"texture, key refreshed", [&second](SMaterial& m) { m.setTexture(0, &second), m.refreshSortKey(); }},
        {"parameter", [](SMaterial& m) { m.setParam2(0.5f); }},
        {"type", [](SMaterial& m) { m.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(GMT_FONT)); }},
        {"diffuse", [](SMaterial& m) { m.setDiffuseColor(video::SColor(0x80FFFFFF)); }},
        {"flag", [](SMaterial& m) { m.setFlag(video::EMF_ZBUFFER, false), m.refreshSortKey(); }},
    };
    for (BCTextSceneNode::CACHE_MODE mode : {BCTextSceneNode::CACHE_MODE_KEEP, BCTextSceneNode::CACHE_MODE_BATCH}) {
        for (const auto& change : changes) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << change.first);
            // Cleared in keeping mode because the round before may have left two batches, and
            // clearing in batching mode asserts that there is at most one.
            Node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_KEEP);
            Node->ClearMeshBuffers();
            Node->ChangeCacheMode(mode);
            Driver->Calls.clear();
            SMaterial material = A;
            material.setTexture(0, &first);
            append(material, 0.0f);
            append(material, 1.0f);
            // Copied before the change, to be compared with what the driver was given.
            const SMaterial old = material;
            change.second(material);
            append(material, 2.0f);

            const u32 last = Node->getMaterialCount() - 1;
            // Keeping mode holds the old batch and the new one. Batching mode has drawn the old
            // one, so only the new one is left.
            EXPECT_EQ(Node->getMaterialCount(), mode == BCTextSceneNode::CACHE_MODE_KEEP ? 2u : 1u);
            EXPECT_TRUE(Node->getMaterial(last) == material);
            EXPECT_EQ(Node->GetBatchVertices(last).size(), 4u) << "the changed material opens its own batch";
            if (mode == BCTextSceneNode::CACHE_MODE_BATCH) {
                const std::vector<DriverCall> lists = Driver->callsOf("list");
                ASSERT_EQ(lists.size(), 1u);
                EXPECT_EQ(lists[0].vertices.size(), 8u);
                SMaterial drawn = Driver->callsOf("material")[0].material;
                // Drawing writes the node's alpha into the material it sends, so this field is
                // made equal before the two are compared.
                drawn.setConstantAlpha(old.getConstantAlpha());
                EXPECT_TRUE(drawn == old) << "the old batch is drawn with the old material";
            }
        }
    }
    // Nothing may hold the textures past this test.
    Node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_KEEP);
    Node->ClearMeshBuffers();
    // The recorded calls carry copies of the materials, which point to the two textures on this
    // function's stack, so they have to go as well.
    Driver->Calls.clear();
}

TEST_F(TextSceneNode, EachAppendLowersTheCallersVertices)
{
    // AppendQuad lowers z by 0.01 in the caller's own array and stores the result: 5 becomes 4.99
    // on the first call and 4.98 on the second. The same array handed in twice therefore lands at
    // two depths.
    Quad quad = quadAt(0.0f, 5.0f);
    Node->AppendQuad(A, quad.data(), 4, QUAD_INDICES, 6);
    Node->AppendQuad(A, quad.data(), 4, QUAD_INDICES, 6);
    for (const S3DVertex& v : quad)
        EXPECT_NEAR(v.Pos.Z, 4.98f, 1e-5f);
    EXPECT_NEAR(Node->GetBatchVertices(0)[0].Pos.Z, 4.99f, 1e-5f);
    EXPECT_NEAR(Node->GetBatchVertices(0)[4].Pos.Z, 4.98f, 1e-5f);
}

TEST_F(TextSceneNode, ClearingKeepsOneDefaultBatchOnlyInBatchingMode)
{
    Node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCH);
    Node->ClearMeshBuffers();
    EXPECT_EQ(Node->getMaterialCount(), 0u) << "nothing to clear";
    append(A);
    Node->ClearMeshBuffers();
    ASSERT_EQ(Node->getMaterialCount(), 1u);
    // The emptied batch is back to the default material, so nothing of A is left in it although
    // the batch itself stays.
    EXPECT_EQ(Node->getMaterial(0), SMaterial());
    EXPECT_TRUE(Node->GetBatchVertices(0).empty());
    EXPECT_GE(Node->GetBatchVertices(0).allocated_size(), 4u) << "the storage stays for the next quads";
    Node->render(nullptr);
    EXPECT_TRUE(Driver->callsOf("list").empty()) << "an emptied batch draws nothing";

    Node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_KEEP);
    append(A);
    append(B);
    Node->ClearMeshBuffers();
    EXPECT_EQ(Node->getMaterialCount(), 0u);
    append(C);
    EXPECT_EQ(Node->getMaterialCount(), 1u) << "a cleared node batches anew";
}

TEST_F(TextSceneNode, OtherModesOnlyAddToTheBatchesTheyHold)
{
    append(A);
    // The value 2 is neither keeping nor batching mode. B then finds no batch of its material and
    // is left out, while the later A quad joins the batch it matches.
    Node->ChangeCacheMode(static_cast<BCTextSceneNode::CACHE_MODE>(2));
    append(B);
    append(A, 3.0f);
    EXPECT_EQ(Node->getMaterialCount(), 1u);
    EXPECT_EQ(Node->GetBatchVertices(0).size(), 8u);
    // Unlike in keeping mode, renderIMM() does draw here.
    Node->renderIMM();
    EXPECT_EQ(Driver->callsOf("list").size(), 1u);
}

TEST_F(TextSceneNode, ABatchNeverOutgrowsItsSixteenBitIndices)
{
    // Sixteen-bit indices end at 65535, so a full batch holds 65536 vertices, which is 16384
    // quads.
    const u32 fullBatchQuads = BCTextSceneNode::MAX_BATCH_VERTICES / 4;
    for (BCTextSceneNode::CACHE_MODE mode : {BCTextSceneNode::CACHE_MODE_KEEP, BCTextSceneNode::CACHE_MODE_BATCH}) {
        SCOPED_TRACE(mode == BCTextSceneNode::CACHE_MODE_KEEP ? "keeping" : "batching");
        Node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_KEEP);
        Node->ClearMeshBuffers();
        Node->ChangeCacheMode(mode);
        Driver->Calls.clear();
        // The condition runs one quad past the full batch; that last quad is the one that needs a
        // new batch.
        for (u32 i = 0; i <= fullBatchQuads; ++i)
            append(A);

        u32 last = Node->getMaterialCount() - 1;
        if (mode == BCTextSceneNode::CACHE_MODE_KEEP) {
            // A second batch of the same material.
            ASSERT_EQ(Node->getMaterialCount(), 2u);
            EXPECT_EQ(Node->GetBatchVertices(0).size(), BCTextSceneNode::MAX_BATCH_VERTICES);
            // The last quad starts at vertex 65532, and its closing index 3 makes 65535, the
            // greatest value a u16 can hold.
            EXPECT_EQ(Node->GetBatchIndices(0)[Node->GetBatchIndices(0).size() - 1], 65535);
            EXPECT_EQ(Node->getMaterial(1), A);
        } else {
            // The full batch was drawn and emptied first.
            const std::vector<DriverCall> lists = Driver->callsOf("list");
            ASSERT_EQ(lists.size(), 1u);
            EXPECT_EQ(lists[0].vertices.size(), BCTextSceneNode::MAX_BATCH_VERTICES);
            EXPECT_EQ(lists[0].indices.back(), 65535);
            ASSERT_EQ(Node->getMaterialCount(), 1u);
        }
        EXPECT_EQ(Node->GetBatchVertices(last).size(), 4u);
        EXPECT_EQ(indicesOf(last), std::vector<u16>({0, 1, 2, 0, 2, 3}));

        // In keeping mode both batches now match A, so the full one has to be passed over in
        // favour of the one with room.
        append(A);
        EXPECT_EQ(Node->GetBatchVertices(last).size(), 8u) << "later quads go where there is room";
    }
}

TEST_F(TextSceneNode, RefusesQuadsItCouldNotDrawSafely)
{
    Quad quad = quadAt(0.0f);
    // Four vertices allow the indices 0 to 3, so the closing 4 is one too many.
    const u16 pastTheEnd[6] = {0, 1, 2, 0, 2, 4};
    Node->AppendQuad(A, quad.data(), 4, pastTheEnd, 6);
    Node->AppendQuad(A, nullptr, 4, QUAD_INDICES, 6);
    Node->AppendQuad(A, quad.data(), 4, nullptr, 6);
    std::vector<S3DVertex> tooMany(BCTextSceneNode::MAX_BATCH_VERTICES + 1);
    Node->AppendQuad(A, tooMany.data(), static_cast<u32>(tooMany.size()), QUAD_INDICES, 6);
    // The refusal has to come before AppendQuad opens a batch or lowers a vertex, hence both
    // checks.
    EXPECT_EQ(Node->getMaterialCount(), 0u);
    EXPECT_FLOAT_EQ(quad[0].Pos.Z, 0.0f) << "a refused quad is left as it was";

    // Null indices are accepted with a count of 0. The quad opens a batch for A, but one without
    // vertices, which render() passes over.
    Node->AppendQuad(A, quad.data(), 0, nullptr, 0);
    EXPECT_EQ(Node->getMaterialCount(), 1u) << "an empty quad is harmless";
    Node->render(nullptr);
    EXPECT_TRUE(Driver->callsOf("list").empty());
}

TEST_F(TextSceneNode, DrawsEveryBatchWithItsAlphaAndDepthWrites)
{
    append(A);
    append(B);
    // Out of 255, 51 is 0.2, the constant alpha expected below.
    Node->setAlpha(51);
    Node->render(nullptr);

    // The transform is set once for the node, then material, option and list repeat for each of
    // the two batches.
    EXPECT_EQ(Driver->sequence(), "option transform material option list material option list");
    for (const DriverCall& call : Driver->callsOf("option")) {
        EXPECT_EQ(call.option, video::OPTION_ZWRITE_ON_TRANSPARENT);
        EXPECT_TRUE(call.value);
    }
    const DriverCall world = Driver->callsOf("transform")[0];
    EXPECT_EQ(world.state, video::ETS_WORLD);
    EXPECT_EQ(world.matrix.getTranslation(), core::vector3df(1.0f, 2.0f, 3.0f));
    for (const DriverCall& call : Driver->callsOf("material"))
        EXPECT_FLOAT_EQ(call.material.getConstantAlpha(), 0.2f);
    // The alpha is written into the batch's stored material, not only into what the driver
    // receives.
    EXPECT_FLOAT_EQ(Node->getMaterial(0).getConstantAlpha(), 0.2f);

    Driver->Calls.clear();
    Node->renderIMM();
    EXPECT_TRUE(Driver->Calls.empty()) << "keeping mode draws only as a whole";
}

TEST_F(TextSceneNode, ClearingInBatchingModeStopsOnSeveralBatches)
{
    append(A);
    append(B);
    Node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCH);
    // The two batches gathered in keeping mode outlive the change of mode and then break batching
    // mode's limit of one. Code that may hold several batches has to clear them before it switches
    // to batching mode.
    EXPECT_DEATH(Node->ClearMeshBuffers(), "m_MeshMatBufs.size\\(\\) <= 1");
    EXPECT_DEATH(Node->getMaterial(2), "i < getMaterialCount\\(\\)");
}

TEST_F(TextSceneNode, ACopyIsEmptyAndHangsUnderTheSameParent)
{
    append(A);
    Node->setName("layer");
    // The returned pointer carries a reference for the caller, which has to be dropped even though
    // the parent holds the copy too.
    ISceneNode* copy = Node->clone();
    ASSERT_NE(copy, nullptr);
    BCTextSceneNode* text = dynamic_cast<BCTextSceneNode*>(copy);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(copy->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(copy->getReferenceCount(), 2) << "the parent's and the caller's";
    EXPECT_EQ(text->getMaterialCount(), 0u);
    EXPECT_EQ(copy->getID(), 7);
    EXPECT_STREQ(copy->getName(), "layer");
    EXPECT_EQ(copy->getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
    Manager->drawFrame();
    EXPECT_EQ(Manager->registrationsOf(copy).size(), 1u) << "the copy belongs to the manager's tree";
    copy->drop();
}

TEST_F(TextSceneNode, ANodeCopiedWithItsParentSurvives)
{
    // The engine copies children through clone and gives back its reference.
    test::ProbeNode* holder = new test::ProbeNode(Manager->getRootSceneNode(), Manager);
    holder->drop();
    BCTextSceneNode* child = new BCTextSceneNode(holder, Manager, 9, core::vector3df(), core::quaternion(),
                                                 core::vector3df(1, 1, 1));
    child->drop();

    ISceneNode* copy = holder->clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getChildren().size(), 1u);
    ISceneNode* copiedChild = *copy->getChildren().begin();
    // A count of 2 would mean that the reference from the child's own clone() was not given back,
    // and the child would outlive its copied parent.
    EXPECT_EQ(copiedChild->getReferenceCount(), 1) << "held by the copied parent only";
    EXPECT_EQ(copiedChild->getID(), 9);
    EXPECT_EQ(holder->getChildren().size(), 1u);
    copy->drop();
}

namespace {

// A text node under the root, drawing clip-space quads.
class TextSceneNodeDrawing : public test::GameNodesDrawingTest
{
protected:
    void SetUp() override
    {
        test::GameNodesDrawingTest::SetUp();
        // The base fixture can leave Manager null, and then there is no root to hang a node on.
        if (!Manager)
            return;
        // Origin, no rotation and scale 1: the node's own transform leaves the quads' clip-space
        // corners as they are.
        Node = new BCTextSceneNode(Manager->getRootSceneNode(), Manager, -1, core::vector3df(), core::quaternion(),
                                   core::vector3df(1, 1, 1));
        Node->drop();
    }

    SMaterial textured(u32 rgba)
    {
        SMaterial m = materialOfType(GMT_VERTEX_ALPHA_TRANS);
        // With lighting off and white vertices, the pixels read back show the texture's colour.
        m.setFlag(video::EMF_LIGHTING, false);
        m.setTexture(0, solidTexture(rgba));
        return m;
    }

    // A clip-space quad over [x0, x0 + 0.5] x [-0.5, 0.5].
    void appendAt(SMaterial& m, f32 x0)
    {
        const video::SColor white(0xFFFFFFFF);
        S3DVertex quad[4] = {S3DVertex(x0, 0.5f, 0, 0, 0, -1, white, 0, 0),
                             S3DVertex(x0 + 0.5f, 0.5f, 0, 0, 0, -1, white, 1, 0),
                             S3DVertex(x0 + 0.5f, -0.5f, 0, 0, 0, -1, white, 1, 1),
                             S3DVertex(x0, -0.5f, 0, 0, 0, -1, white, 0, 1)};
        Node->AppendQuad(m, quad, 4, QUAD_INDICES, 6);
    }

    static void clear() { clearTo(0, 0, 0); }

    BCTextSceneNode* Node = nullptr;
};

} // namespace

TEST_F(TextSceneNodeDrawing, KeptQuadsOfTwoMaterialsAppearWhenTheNodeIsDrawn)
{
    // Red sits in the lowest byte of the colour: 0xFF0000FF is opaque red and 0xFF00FF00 opaque
    // green.
    SMaterial red = textured(0xFF0000FF);
    SMaterial green = textured(0xFF00FF00);
    appendAt(red, -0.75f);
    appendAt(green, 0.25f);
    clear();
    // Column 80 lies inside the left quad, 240 inside the right one and 160 in the gap between
    // them.
    EXPECT_EQ(test::readPixel(80, 240).r, 0) << "kept, not drawn yet";
    Node->render(nullptr);
    EXPECT_TRUE(test::isRed(test::readPixel(80, 240)));
    const test::Pixel right = test::readPixel(240, 240);
    EXPECT_EQ(right.g, 255);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(test::readPixel(160, 240).g, 0) << "nothing between the quads";
}

TEST_F(TextSceneNodeDrawing, BatchedQuadsAppearAsTheMaterialChangesAndAtTheFlush)
{
    Node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCH);
    SMaterial red = textured(0xFF0000FF);
    SMaterial green = textured(0xFF00FF00);
    clear();
    appendAt(red, -0.75f);
    EXPECT_EQ(test::readPixel(80, 240).r, 0);
    appendAt(green, 0.25f);
    EXPECT_TRUE(test::isRed(test::readPixel(80, 240))) << "the red batch was drawn when green arrived";
    EXPECT_EQ(test::readPixel(240, 240).g, 0);
    // The order matters: ClearMeshBuffers() throws the waiting quads away without drawing them, so
    // clearing first would lose the green one.
    Node->renderIMM();
    Node->ClearMeshBuffers();
    EXPECT_EQ(test::readPixel(240, 240).g, 255);

    clear();
    Node->renderIMM();
    EXPECT_EQ(test::readPixel(240, 240).g, 0) << "a flushed layer draws nothing again";
}

TEST_F(TextSceneNodeDrawing, TheNodesAlphaFadesItsQuads)
{
    SMaterial red = textured(0xFF0000FF);
    appendAt(red, -0.25f);
    Node->setAlpha(0);
    clear();
    Node->render(nullptr);
    EXPECT_EQ(test::readPixel(160, 240).r, 0);
    Node->setAlpha(255);
    // render() leaves kept quads in their batches, so the same quad is drawn again, now opaque,
    // without a second append.
    Node->render(nullptr);
    EXPECT_EQ(test::readPixel(160, 240).r, 255);
}
