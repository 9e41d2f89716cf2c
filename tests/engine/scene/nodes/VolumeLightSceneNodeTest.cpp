/*
 * Checks the mesh a volume light node generates and the way the node registers, draws, saves,
 * loads and clones itself. The mesh has a ground rectangle in the foot colour and strips rising
 * from it to the tail colour; its size follows from the two subdivision counts. Tests change the
 * settings through the factory, the setters or an attribute list, then read the mesh buffer to see
 * that it was rebuilt. The recurring index count is 12 for each strip, with one strip more than
 * subdivisions on each axis, plus 6 for the ground.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/nodes/CVolumeLightSceneNode.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The two colours differ so that the tests can tell ground vertices from far ends by colour alone.
const video::SColor FOOT(0xFF204060);
const video::SColor TAIL(0x00FFEEDD);

// Holds a manager on a recording driver and an attribute list for the save and load tests. Lights
// added through Scene are owned by the root node, so only the fixture's own objects are dropped.
class VolumeLightNode : public testing::Test
{
protected:
    ~VolumeLightNode() override
    {
        List->drop();
        Manager->drop();
        Driver->drop();
    }

    // Leaves the light point distance and the dimensions at their defaults, 8 and (1, 1.2, 1),
    // which the expected numbers below rely on.
    CVolumeLightSceneNode* addLight(u32 u, u32 v)
    {
        return static_cast<CVolumeLightSceneNode*>(Scene->addVolumeLightSceneNode(
            nullptr, 7, u, v, FOOT, TAIL, core::vector3df(1, 2, 3), core::vector3df(0, 0, 0),
            core::vector3df(1, 1, 1)));
    }

    static u32 vertexCount(const CVolumeLightSceneNode* node) { return node->getMeshBuffer()->getVertexCount(); }
    static u32 indexCount(const CVolumeLightSceneNode* node) { return node->getMeshBuffer()->getIndexCount(); }

    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    ISceneManager* Scene = Manager;
    io::CAttributes* List = new io::CAttributes(nullptr);
};

TEST_F(VolumeLightNode, ReportsItsOwnCodeAndOneTransparentBlendMaterial)
{
    CVolumeLightSceneNode* node = addLight(1, 1);
    EXPECT_EQ(node->getType(), makeSceneNodeTypeCode('v', 'o', 'l', 'l')) << "not the cube's";
    EXPECT_EQ(node->getParent(), Scene->getRootSceneNode());
    EXPECT_EQ(node->getReferenceCount(), 1) << "owned by its parent";
    EXPECT_EQ(node->getID(), 7);
    EXPECT_EQ(node->getMaterialCount(), 1u);
    // There is one material, and an index past it returns that same object instead of failing.
    EXPECT_EQ(&node->getMaterial(5), &node->getMaterial(0));

    const video::SMaterial& material = node->getMaterial(0);
    EXPECT_EQ(material.getMaterialType(), video::EMT_ONETEXTURE_BLEND);
    EXPECT_EQ(material.getParam1(), 66566.0f);
    EXPECT_FALSE(material.getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(material.getFlag(video::EMF_ZWRITE_ENABLE));
    EXPECT_EQ(node->getMeshBuffer()->getHardwareMappingHint_Vertex(), EHM_STATIC);
    EXPECT_EQ(node->getMeshBuffer()->getHardwareMappingHint_Index(), EHM_STATIC);
}

// Zero subdivisions is the smallest mesh: 6 ground indices plus one strip of 12 on each axis make
// 30.
TEST_F(VolumeLightNode, WithoutSubdivisionsTheGroundAndOneStripPairPerAxisCloseTheBox)
{
    CVolumeLightSceneNode* node = addLight(0, 0);
    const CMeshBuffer<video::S3DVertex>* buffer = node->getMeshBuffer();

    // The ground's six corners are stored once each: 4 vertices, 6 indices.
    const u16 ground[] = {0, 1, 2, 2, 3, 0};
    ASSERT_GE(buffer->Indices.size(), 6u);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(buffer->Indices[i], ground[i]) << i;
    // The ground is a unit square centred on the node's origin at height 0, listed round its edge
    // so that the two triangles share the diagonal from corner 0 to corner 2.
    const core::vector3df corners[] = {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(buffer->Vertices[i].Pos, corners[i]) << i;
        EXPECT_EQ(buffer->Vertices[i].Color, FOOT) << i;
        EXPECT_EQ(buffer->Vertices[i].Normal, core::vector3df(0, 0, 0)) << i;
    }
    // Two strips of twelve indices each, sharing what they can with the
    // ground and each other.
    EXPECT_EQ(indexCount(node), 30u);
    EXPECT_EQ(vertexCount(node), 13u);
    for (u32 i = 0; i < buffer->Indices.size(); ++i)
        EXPECT_LT(buffer->Indices[i], vertexCount(node));
}

// The rays start 9.6 below the ground, which is the default distance 8 times the default height
// 1.2. From the corner (0.5, 0, 0.5) the ray leans outwards a little and runs on for 1.2, ending
// near (0.562, 1.197, 0.562).
TEST_F(VolumeLightNode, TailsLieAlongTheRayFromThePointBelowTheGround)
{
    CVolumeLightSceneNode* node = addLight(1, 1);
    const CMeshBuffer<video::S3DVertex>* buffer = node->getMeshBuffer();
    const core::vector3df foot(0.5f, 0, 0.5f);
    const core::vector3df tail = foot + core::vector3df(0.5f, 9.6f, 0.5f).normalize() * 1.2f;

    bool found = false;
    for (u32 i = 0; i < buffer->Vertices.size(); ++i) {
        const video::S3DVertex& vertex = buffer->Vertices[i];
        if (vertex.Color == TAIL && (vertex.Pos - tail).getLength() < 1e-5f)
            found = true;
        // Every vertex is either a tail high up or a foot exactly on the ground. The corner tails
        // lean the most, and even they reach about 1.197, well over the limit of 1.
        EXPECT_TRUE(vertex.Color == TAIL ? vertex.Pos.Y > 1.0f : vertex.Pos.Y == 0.0f) << i;
    }
    EXPECT_TRUE(found);
    // The box must be taken from the tails, as they spread wider than the ground; by symmetry the
    // smallest Z mirrors the largest.
    const core::aabbox3df& box = node->getBoundingBox();
    EXPECT_NEAR(box.MaxEdge.X, tail.X, 1e-5f);
    EXPECT_NEAR(box.MaxEdge.Y, tail.Y, 1e-5f);
    EXPECT_NEAR(box.MinEdge.Z, -tail.Z, 1e-5f);
    EXPECT_EQ(box.MinEdge.Y, 0.0f);
}

TEST_F(VolumeLightNode, SettersStoreAndRebuild)
{
    CVolumeLightSceneNode* node = addLight(0, 0);
    const u32 before = vertexCount(node);
    node->setSubDivideU(4);
    EXPECT_EQ(node->getSubDivideU(), 4u);
    EXPECT_GT(vertexCount(node), before);
    // Four subdivisions give 5 strips on one axis beside the single one on the other: 6 * 12 + 6 =
    // 78 indices. Three on the second axis then make it 9 * 12 + 6 = 114.
    EXPECT_EQ(indexCount(node), (5u + 1u) * 12u + 6u);
    node->setSubDivideV(3);
    EXPECT_EQ(node->getSubDivideV(), 3u);
    EXPECT_EQ(indexCount(node), (5u + 4u) * 12u + 6u);

    const video::SColor foot(0xFF010203), tail(0xFF040506);
    node->setFootColour(foot);
    node->setTailColour(tail);
    EXPECT_EQ(node->getFootColour(), foot);
    EXPECT_EQ(node->getTailColour(), tail);
    // Vertex 0 is a ground corner, so it shows that the colour setter refreshed the mesh and not
    // just the stored value.
    EXPECT_EQ(node->getMeshBuffer()->Vertices[0].Color, foot);
    u32 tails = 0;
    for (u32 i = 0; i < vertexCount(node); ++i)
        tails += node->getMeshBuffer()->Vertices[i].Color == tail;
    EXPECT_GT(tails, 0u);
}

// The cap has to hold in the factory as well as in the setters. With both counts at a cap n the
// mesh has 24 * (n + 1) + 6 indices, which stays within 65536 only up to n = 2729, so raising the
// constant past that breaks this test.
TEST_F(VolumeLightNode, SubdivisionsStayWithinSixteenBitIndices)
{
    CVolumeLightSceneNode* node = addLight(1000000, 70000);
    EXPECT_EQ(node->getSubDivideU(), CVolumeLightSceneNode::MAX_SUBDIVISIONS);
    EXPECT_EQ(node->getSubDivideV(), CVolumeLightSceneNode::MAX_SUBDIVISIONS);
    node->setSubDivideU(0xFFFFFFFFu);
    EXPECT_EQ(node->getSubDivideU(), CVolumeLightSceneNode::MAX_SUBDIVISIONS);
    EXPECT_LE(indexCount(node), 65536u);
    const CMeshBuffer<video::S3DVertex>* buffer = node->getMeshBuffer();
    // Stops at the first bad index, since a mesh this large could otherwise report thousands of
    // failures.
    for (u32 i = 0; i < buffer->Indices.size(); ++i)
        ASSERT_LT(buffer->Indices[i], vertexCount(node)) << i;
}

TEST_F(VolumeLightNode, RegistersForTheTransparentPassAndDrawsItsBuffer)
{
    CVolumeLightSceneNode* node = addLight(1, 1);
    // Needed for the world transform checked further down, which must carry the position (1, 2,
    // 3).
    node->updateAbsolutePosition(false);
    node->OnRegisterSceneNode();
    const std::vector<test::Registration> entries = Manager->registrationsOf(node);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pass, RENDER_PASS_TRANSPARENT);
    EXPECT_EQ(entries[0].material, &node->getMaterial(0));
    EXPECT_EQ(entries[0].userData, nullptr);
    EXPECT_EQ(entries[0].sortPosition, nullptr);
    EXPECT_EQ(entries[0].layer, SCENE_NODE_OWN_LAYER);

    node->setVisible(false);
    Manager->Registrations.clear();
    node->OnRegisterSceneNode();
    EXPECT_TRUE(Manager->registrationsOf(node).empty());

    // The node is still hidden here: visibility decides only whether it registers, and a direct
    // call to render draws regardless. Transform and material must reach the driver before the
    // buffer they apply to.
    node->render(nullptr);
    EXPECT_EQ(Driver->sequence(), "transform material buffer");
    const test::DriverCall transform = Driver->callsOf("transform")[0];
    EXPECT_EQ(transform.state, video::ETS_WORLD);
    EXPECT_EQ(transform.matrix.getTranslation(), core::vector3df(1, 2, 3));
    const test::DriverCall drawn = Driver->callsOf("buffer")[0];
    EXPECT_EQ(drawn.buffer, node->getMeshBuffer());
    EXPECT_EQ(drawn.indices.size(), indexCount(node));
    EXPECT_EQ(Driver->callsOf("material")[0].material.getMaterialType(), video::EMT_ONETEXTURE_BLEND);
}

// Loading applies lower limits that creation doesn't: a node can be made with 0 subdivisions, but
// a stored 0 is read as 1.
TEST_F(VolumeLightNode, WritesItsKeysAndReadsThemBackWithTheirFloors)
{
    CVolumeLightSceneNode* node = addLight(2, 3);
    node->serializeAttributes(List, nullptr);
    EXPECT_EQ(List->getAttributeAsFloat("lpDistance"), 8.0f);
    EXPECT_EQ(List->getAttributeAsInt("subDivideU"), 2);
    EXPECT_EQ(List->getAttributeAsInt("subDivideV"), 3);
    EXPECT_EQ(List->getAttributeAsColor("footColour"), FOOT);
    EXPECT_EQ(List->getAttributeAsColor("tailColour"), TAIL);
    EXPECT_EQ(List->getAttributeAsVector3d("lightDimension"), core::vector3df(1.0f, 1.2f, 1.0f));
    EXPECT_TRUE(List->existsAttribute("Position")) << "the base keys come too";

    struct Case
    {
        const char* what;
        f32 distance;
        s32 u, v;
        f32 expectedDistance;
        u32 expectedU, expectedV;
    };
    // The second case raises a distance of 2 to 8 and both counts to 1. Its -4 must be limited
    // while still signed, as turned into an unsigned number it would be huge and end at the upper
    // cap instead.
    const Case cases[] = {
        {"kept", 20.0f, 5, 6, 20.0f, 5, 6},
        {"floors", 2.0f, 0, -4, 8.0f, 1, 1},
        {"too many", 9.0f, 100000, 3, 9.0f, CVolumeLightSceneNode::MAX_SUBDIVISIONS, 3},
    };
    // One node serves all the cases, so each must overwrite what the last one left. The index
    // counts to expect start with (5 + 6 + 2) * 12 + 6 = 162, then 54 for the floors.
    for (const Case& c : cases) {
        List->setAttribute("lpDistance", c.distance);
        List->setAttribute("subDivideU", c.u);
        List->setAttribute("subDivideV", c.v);
        node->deserializeAttributes(List, nullptr);
        EXPECT_EQ(node->getLightPointDistance(), c.expectedDistance) << c.what;
        EXPECT_EQ(node->getSubDivideU(), c.expectedU) << c.what;
        EXPECT_EQ(node->getSubDivideV(), c.expectedV) << c.what;
        EXPECT_EQ(indexCount(node), (c.expectedU + c.expectedV + 2) * 12 + 6) << c.what << ": rebuilt";
    }
}

// NaN compares false with every number, so a plain less-than test against the floor would let it
// through. One infinite component rejects the whole vector: the valid 2s in X and Z aren't taken
// either.
TEST_F(VolumeLightNode, NonFiniteNumbersAreRefused)
{
    CVolumeLightSceneNode* node = addLight(1, 1);
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    List->addFloat("lpDistance", nan, false);
    List->addVector3d("lightDimension", core::vector3df(2, std::numeric_limits<f32>::infinity(), 2), false);
    node->deserializeAttributes(List, nullptr);
    EXPECT_EQ(node->getLightPointDistance(), 8.0f);
    EXPECT_EQ(node->getLightDimensions(), core::vector3df(1.0f, 1.2f, 1.0f));
    const CMeshBuffer<video::S3DVertex>* buffer = node->getMeshBuffer();
    for (u32 i = 0; i < buffer->Vertices.size(); ++i)
        ASSERT_TRUE(std::isfinite(buffer->Vertices[i].Pos.Y)) << i;
}

TEST_F(VolumeLightNode, ACloneHasTheSettingsMaterialAndShape)
{
    CVolumeLightSceneNode* node = addLight(3, 2);
    node->serializeAttributes(List, nullptr);
    // Moves distance and dimensions away from their defaults, so that a clone which merely built a
    // new light with the same creation arguments would be caught.
    List->setAttribute("lpDistance", 20.0f);
    List->setAttribute("lightDimension", core::vector3df(2, 3, 4));
    node->deserializeAttributes(List, nullptr);
    ASSERT_EQ(node->getLightPointDistance(), 20.0f);
    ASSERT_EQ(node->getLightDimensions(), core::vector3df(2, 3, 4));
    // A new light has another value here, so finding 5 in the copy proves that the material was
    // copied as well.
    node->getMaterial(0).setParam1(5.0f);

    CVolumeLightSceneNode* copy = static_cast<CVolumeLightSceneNode*>(node->clone());
    ASSERT_NE(copy, nullptr);
    // The copy has no parent to own it, so its one reference is the caller's and the test has to
    // drop it.
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getID(), 7);
    EXPECT_EQ(copy->getSubDivideU(), 3u);
    EXPECT_EQ(copy->getSubDivideV(), 2u);
    EXPECT_EQ(copy->getFootColour(), FOOT);
    EXPECT_EQ(copy->getTailColour(), TAIL);
    EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(copy->getLightPointDistance(), 20.0f);
    EXPECT_EQ(copy->getLightDimensions(), core::vector3df(2, 3, 4));
    EXPECT_EQ(copy->getBoundingBox(), node->getBoundingBox());
    EXPECT_EQ(copy->getMaterial(0).getParam1(), 5.0f);
    // Each node needs a buffer of its own, otherwise a setter on one would rebuild the mesh of the
    // other.
    EXPECT_NE(copy->getMeshBuffer(), node->getMeshBuffer());
    copy->drop();
}

} // namespace
