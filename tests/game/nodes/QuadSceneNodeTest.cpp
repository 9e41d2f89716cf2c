/*
 * Checks the node that draws a single coloured rectangle, first through its data and a recording
 * driver, then through real pixels. Width, height and corner colours are turned into four vertices
 * and a bounding box when the node is built, resized or read from attributes. A draw then
 * overwrites the vertex colours with white and the node's alpha, while the corner colours stay
 * remembered apart from the vertices. Tests that look at corner colours in the mesh must therefore
 * do so before a frame is drawn.
 */
#include "GameNodesDrawing.h"

#include "common/base/DebugSwitches.h"
#include "nodes/BC2DSceneNode.h"

#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"

#include <gtest/gtest.h>

using namespace vuz;
using namespace vuz::scene;
using test::DriverCall;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;
using video::SColor;

namespace {

// Fixture for the tests that need no window: the driver records each call, with the vertices as
// they were at the draw.
class QuadSceneNode : public testing::Test
{
protected:
    void TearDown() override
    {
        // The manager was built on the driver, so it is released before it.
        Manager->drop();
        Driver->drop();
    }

    // Returns a borrowed pointer, as the root keeps the node. The ID 5 and the position (4, 5, 6)
    // are read back by the draw and copy tests, so change them together.
    BC2DSceneNode* addNode(s32 width, s32 height)
    {
        BC2DSceneNode* node = new BC2DSceneNode(Manager->getRootSceneNode(), Manager, 5, width, height,
                                                core::vector3df(4.0f, 5.0f, 6.0f), core::quaternion(),
                                                core::vector3df(1, 1, 1));
        node->drop();
        // The world matrix comes from the absolute transform, which has to be worked out once the
        // position is set.
        node->updateAbsolutePosition(false);
        return node;
    }

    static const video::S3DVertex& vertex(const BC2DSceneNode* node, u32 i)
    {
        // The cast holds only while the buffer stores plain S3DVertex data, and i must be below 4
        // because nothing checks it.
        return static_cast<const video::S3DVertex*>(node->GetMeshBuffer().getVertices())[i];
    }

    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
};

} // namespace

TEST_F(QuadSceneNode, IsACentredRectangleWithWhiteCorners)
{
    BC2DSceneNode* node = addNode(100, 100);
    EXPECT_EQ(node->getType(), 0x64326362u) << "\"bc2d\"";
    EXPECT_STREQ(BC2DSceneNode::SceneNodeTypeName, "BC2DSceneNode");
    const IMeshBuffer& buffer = node->GetMeshBuffer();
    ASSERT_EQ(buffer.getVertexCount(), 4u);
    ASSERT_EQ(buffer.getIndexCount(), 6u);
    // Two triangles share the diagonal from corner 0 to corner 2. Both run clockwise with X to the
    // right and Y up, so back-face culling treats them alike.
    const u16 indices[6] = {0, 2, 3, 0, 1, 2};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(buffer.getIndices()[i], indices[i]);

    // Each row is x, y, u, v, going round from the top left to the bottom left. The v coordinate
    // grows downwards while y grows upwards, so the top edge has v 0.
    const f32 corners[4][4] = {{-50, 50, 0, 0}, {50, 50, 1, 0}, {50, -50, 1, 1}, {-50, -50, 0, 1}};
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vertex(node, i).Pos, core::vector3df(corners[i][0], corners[i][1], 0.0f));
        EXPECT_EQ(vertex(node, i).Normal, core::vector3df(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(vertex(node, i).TCoords, core::vector2df(corners[i][2], corners[i][3]));
        EXPECT_EQ(vertex(node, i).Color.color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-50, -50, 0, 50, 50, 0));

    EXPECT_EQ(node->getMaterialCount(), 1u);
    // Index 3 lies past the count of 1 and still gives the same material instead of failing.
    EXPECT_EQ(&node->getMaterial(0), &node->getMaterial(3)) << "one material whatever the index";
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_SOLID);
    EXPECT_FALSE(node->getMaterial(0).getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(node->getMaterial(0).getFlag(video::EMF_WIREFRAME));
}

TEST_F(QuadSceneNode, TheBoxAlwaysHoldsTheOrigin)
{
    struct Case
    {
        s32 width, height;
        core::aabbox3df box;
    };
    // Half of each size goes to either side of the origin. For 7 by 3 that is 3.5 and 1.5, so the
    // halving must be done in floating point: whole numbers would give 3 and 1.
    const Case cases[] = {
        {0, 10, core::aabbox3df(0, -5, 0, 0, 5, 0)},
        {0, 0, core::aabbox3df(0, 0, 0, 0, 0, 0)},
        {7, 3, core::aabbox3df(-3.5f, -1.5f, 0, 3.5f, 1.5f, 0)},
    };
    for (const Case& c : cases) {
        BC2DSceneNode* node = addNode(c.width, c.height);
        EXPECT_EQ(node->getBoundingBox(), c.box) << c.width << "x" << c.height;
        // With no width, all four corners fall on x = 0 and the rectangle is just a line.
        if (c.width == 0) {
            for (u32 i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(vertex(node, i).Pos.X, 0.0f) << "on the Y axis";
        }
    }
}

TEST_F(QuadSceneNode, TheWireModeSwitchMakesItAWireframe)
{
    // The switch is global and is read while the node is being built. It is turned off again
    // before the check, which shows that the material keeps the flag and leaves the switch off for
    // other tests.
    g_bWireMode = true;
    BC2DSceneNode* node = addNode(10, 10);
    g_bWireMode = false;
    EXPECT_TRUE(node->getMaterial(0).getFlag(video::EMF_WIREFRAME));
}

TEST_F(QuadSceneNode, DrawsWhiteWithItsAlphaAndCullsBackFaces)
{
    BC2DSceneNode* node = addNode(100, 100);
    node->SetCornerColor(BC2DSceneNode::TOP_RIGHT, SColor(0xFF123456));
    // Rebuilds the vertices from the stored corners, so the new colour can be seen in the mesh
    // before anything is drawn.
    node->ResizeMesh();
    EXPECT_EQ(vertex(node, 1).Color.color, 0xFF123456u) << "corner colours show until the first draw";
    node->setAlpha(0);

    Manager->drawFrame();
    // The order matters: option, material and world matrix must all be set by the time the buffer
    // is drawn, because the draw uses the state in force at that moment.
    EXPECT_EQ(Driver->sequence(), "option material transform buffer");
    const DriverCall option = Driver->callsOf("option")[0];
    EXPECT_EQ(option.option, video::OPTION_ZWRITE_ON_TRANSPARENT);
    EXPECT_TRUE(option.value);
    EXPECT_TRUE(Driver->callsOf("material")[0].material.getFlag(video::EMF_BACK_FACE_CULLING));
    const DriverCall world = Driver->callsOf("transform")[0];
    EXPECT_EQ(world.state, video::ETS_WORLD);
    EXPECT_EQ(world.matrix.getTranslation(), core::vector3df(4.0f, 5.0f, 6.0f));
    const DriverCall drawn = Driver->callsOf("buffer")[0];
    EXPECT_EQ(drawn.buffer, &node->GetMeshBuffer());
    ASSERT_EQ(drawn.vertices.size(), 4u);
    // Colours are packed as alpha, red, green, blue from the top byte down, so 0x00FFFFFF is white
    // with alpha 0.
    for (const video::S3DVertex& v : drawn.vertices)
        EXPECT_EQ(v.Color.color, 0x00FFFFFFu) << "white with alpha 0";
    EXPECT_EQ(node->GetCornerColor(BC2DSceneNode::TOP_RIGHT).color, 0xFF123456u) << "the corner is remembered";
}

TEST_F(QuadSceneNode, AttributesCarryTheSizeAndCorners)
{
    BC2DSceneNode* node = addNode(30, 20);
    node->SetCornerColor(BC2DSceneNode::BOTTOM_LEFT, SColor(0x80402010));
    io::CAttributes* attributes = new io::CAttributes(nullptr);
    node->serializeAttributes(attributes, nullptr);
    EXPECT_EQ(attributes->getAttributeAsInt("Width"), 30);
    EXPECT_EQ(attributes->getAttributeAsInt("Height"), 20);
    EXPECT_EQ(attributes->getAttributeAsColor("Color0").color, 0xFFFFFFFFu);
    // The number in the name is the corner's index, the same as the vertex index: 3 is the bottom
    // left.
    EXPECT_EQ(attributes->getAttributeAsColor("Color3").color, 0x80402010u);
    // Pins the place as well as the name: Width directly follows IsDebugObject in the list.
    EXPECT_EQ(attributes->findAttribute("Width"), attributes->findAttribute("IsDebugObject") + 1);
    attributes->drop();

    // Read back: negative sizes become 0, a missing corner is transparent black.
    io::CAttributes* in = new io::CAttributes(nullptr);
    in->addInt("Width", -4, false);
    in->addInt("Height", 8, false);
    in->addColor("Color0", SColor(0xFF00FF00), false);
    in->addColor("Color1", SColor(0xFF0000FF), false);
    // Color2 is left out on purpose, to see what the bottom right corner gets when its attribute
    // is missing.
    in->addColor("Color3", SColor(0xFFFF0000), false);
    node->deserializeAttributes(in, nullptr);
    in->drop();
    EXPECT_EQ(node->GetWidth(), 0);
    EXPECT_EQ(node->GetHeight(), 8);
    EXPECT_EQ(node->GetCornerColor(BC2DSceneNode::BOTTOM_RIGHT).color, 0u);
    EXPECT_EQ(vertex(node, 2).Color.color, 0u);
    // Reading the attributes also rebuilds the mesh: the vertices have the new colours without a
    // call to ResizeMesh.
    EXPECT_EQ(vertex(node, 0).Color.color, 0xFF00FF00u);
    // Width -4 was read as 0 and height as 8, so the top right corner is at (0 / 2, 8 / 2) = (0,
    // 4).
    EXPECT_EQ(vertex(node, 1).Pos, core::vector3df(0.0f, 4.0f, 0.0f));

    Manager->drawFrame();
    EXPECT_EQ(vertex(node, 2).Color.color, 0xFFFFFFFFu) << "the draw overwrites every vertex colour";
}

TEST_F(QuadSceneNode, ACopyIsWhiteUnderTheSameParentWithTheSameMaterial)
{
    BC2DSceneNode* node = addNode(40, 30);
    node->SetCornerColor(BC2DSceneNode::TOP_LEFT, SColor(0xFF000000));
    node->ResizeMesh();
    // Any value other than 255 would do: it lets the last check tell a fresh alpha from a copied
    // one.
    node->setAlpha(10);
    node->getMaterial(0).setMaterialType(video::EMT_TRANS_VERTEX_ALPHA);

    // The caller receives a reference of its own besides the parent's and has to drop it, as the
    // end of the test does.
    ISceneNode* copy = node->clone();
    BC2DSceneNode* quad = dynamic_cast<BC2DSceneNode*>(copy);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(copy->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(copy->getReferenceCount(), 2) << "the parent's and the caller's";
    EXPECT_EQ(quad->GetWidth(), 40);
    EXPECT_EQ(quad->GetHeight(), 30);
    EXPECT_EQ(copy->getID(), 5);
    EXPECT_EQ(copy->getPosition(), core::vector3df(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(quad->getMaterial(0).getMaterialType(), video::EMT_TRANS_VERTEX_ALPHA);
    // The original's corner was black, so white here shows that corner colours are not carried
    // over.
    EXPECT_EQ(quad->GetCornerColor(BC2DSceneNode::TOP_LEFT).color, 0xFFFFFFFFu);

    Manager->drawFrame();
    const std::vector<DriverCall> drawn = Driver->callsOf("buffer");
    ASSERT_EQ(drawn.size(), 2u) << "the copy draws in the manager's tree";
    // The copy joined the root after the original, so its draw is the second one recorded.
    EXPECT_EQ(drawn[1].vertices[0].Color.getAlpha(), 255u) << "its alpha starts at 255";
    copy->drop();
}

TEST_F(QuadSceneNode, ANodeCopiedWithItsParentSurvives)
{
    test::ProbeNode* holder = new test::ProbeNode(Manager->getRootSceneNode(), Manager);
    holder->drop();
    BC2DSceneNode* child = new BC2DSceneNode(holder, Manager, 9, 10, 10, core::vector3df(), core::quaternion(),
                                             core::vector3df(1, 1, 1));
    child->drop();

    // Cloning the holder clones its children too. The clone of the child comes with a caller's
    // reference, which must be dropped during the copy, or the count below would be 2 and the
    // child would leak.
    ISceneNode* copy = holder->clone();
    ASSERT_EQ(copy->getChildren().size(), 1u);
    EXPECT_EQ((*copy->getChildren().begin())->getReferenceCount(), 1) << "held by the copied parent only";
    EXPECT_EQ((*copy->getChildren().begin())->getType(), BC2DSceneNode::SCENE_NODE_ID);
    copy->drop();
}

namespace {

class QuadSceneNodeDrawing : public test::GameNodesDrawingTest
{
protected:
    // Each call clears to blue first, so no pixel is left over from an earlier frame. Red is the
    // channel that tells the two apart: white has 255 and the background 0, while blue is 255 in
    // both.
    test::Pixel pixelAfterFrame(int x, int y)
    {
        clearTo(0, 0, 1);
        Manager->drawFrame();
        return test::readPixel(x, y);
    }
};

} // namespace

// Goes on with one node through three states, opaque, fully transparent and mirrored, so each step
// starts from the settings the last one left.
TEST_F(QuadSceneNodeDrawing, ShowsAWhiteRectangleThatItsAlphaCanHide)
{
    // 100 x 100 scaled to half the clip space: the middle half of the window.
    BC2DSceneNode* node = new BC2DSceneNode(Manager->getRootSceneNode(), Manager, -1, 100, 100, core::vector3df(),
                                            core::quaternion(), core::vector3df(0.01f, 0.01f, 1.0f));
    node->drop();
    node->updateAbsolutePosition(false);

    test::Pixel centre = pixelAfterFrame(160, 240);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.b, 255);
    // The rectangle covers x from 80 to 240 and y from 120 to 360 around the centre (160, 240), so
    // (60, 100) is outside in both directions.
    EXPECT_EQ(test::readPixel(60, 100).r, 0) << "outside the rectangle";
    EXPECT_EQ(test::readPixel(60, 100).b, 255);

    // The game's blending takes the vertex alpha.
    node->getMaterial(0).setMaterialType(static_cast<video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
    // An opaque white texture changes neither colour nor alpha, which leaves the vertex alpha to
    // decide the result.
    node->getMaterial(0).setTexture(0, solidTexture(0xFFFFFFFF));
    node->getMaterial(0).setConstantAlpha(1.0f);
    node->setAlpha(0);
    centre = pixelAfterFrame(160, 240);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(centre.b, 255) << "alpha 0 lets the background through";

    // Mirrored, the rectangle shows its back and is culled.
    node->setAlpha(255);
    node->setScale(core::vector3df(-0.01f, 0.01f, 1.0f));
    // Setting the scale alone does not reach the absolute transform, so it is worked out again
    // before the frame.
    node->updateAbsolutePosition(false);
    EXPECT_EQ(pixelAfterFrame(160, 240).r, 0);
}
