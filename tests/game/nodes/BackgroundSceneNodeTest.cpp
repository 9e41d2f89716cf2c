/*
 * Checks how the space and thorn background nodes turn, scroll and draw, first against recorded
 * driver calls and then against pixels read back from the screen. paint() hands a node one quad,
 * render() rewrites that quad's corners in place, and vertex() reads batch 0 to see the result.
 * The pixel tests add a projection and a two-colour texture to GameNodesDrawingTest. render() is
 * called directly, so tests that look at a turned axis or at pixels call updateAbsolutePosition()
 * first.
 */
#include "GameNodesDrawing.h"

#include "nodes/CSpaceLevelSceneNode.h"
#include "nodes/CThornLevelSceneNode.h"

#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/QuadMeshBuffer.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;
using test::QUAD_INDICES;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;
using video::S3DVertex;
using video::SMaterial;

namespace {

const f32 PI = 3.1415927f;

// The quaternion of a turn by the angle about -Z.
core::quaternion turnAboutMinusZ(f32 radians)
{
    // A quaternion holds the sine and cosine of half the angle, and the minus sign on Z turns the
    // axis round to -Z. For PI / 2 this gives about (0, 0, -0.7071, 0.7071), for 0 the identity.
    return core::quaternion(0.0f, 0.0f, -std::sin(radians / 2.0f), std::cos(radians / 2.0f));
}

// Paints one quad with texture coordinates u0 .. u0 + 1 and v 0 .. 1 into the node.
void paint(BCTextSceneNode* node, video::ITexture* texture, f32 u0, f32 halfWidth = 1.0f, f32 halfHeight = 1.0f)
{
    SMaterial material;
    material.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
    material.setTexture(0, texture);
    const video::SColor white(0xFFFFFFFF);
    // The corners run upper left, upper right, lower right, lower left, and the tests rely on that
    // order: vertices 0 and 3 are the left edge, 1 and 2 the right edge.
    S3DVertex quad[4] = {S3DVertex(-halfWidth, halfHeight, 2.0f, 0, 0, -1, white, u0, 0),
                         S3DVertex(halfWidth, halfHeight, 2.0f, 0, 0, -1, white, u0 + 1.0f, 0),
                         S3DVertex(halfWidth, -halfHeight, 2.0f, 0, 0, -1, white, u0 + 1.0f, 1),
                         S3DVertex(-halfWidth, -halfHeight, 2.0f, 0, 0, -1, white, u0, 1)};
    node->AppendQuad(material, quad, 4, QUAD_INDICES, 6);
}

class BackgroundSceneNode : public testing::Test
{
protected:
    void TearDown() override
    {
        Manager->drop();
        Driver->drop();
        Texture->drop();
    }

    template <class Node>
    Node* addNode()
    {
        Node* node = new Node(Manager->getRootSceneNode(), Manager, -1, core::vector3df(), core::quaternion(),
                              core::vector3df(1, 1, 1));
        // The constructor has already put the node under the root, which keeps its own reference.
        // Dropping the creation reference leaves the root as owner, so the pointer is good as long
        // as the scene keeps the node.
        node->drop();
        return node;
    }

    static const S3DVertex& vertex(BCTextSceneNode* node, u32 i) { return node->GetBatchVertices(0)[i]; }

    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
    test::TestTexture* Texture = new test::TestTexture("space");
};

} // namespace

TEST_F(BackgroundSceneNode, StartTurnedByTheirAngle)
{
    CSpaceLevelSceneNode* space = addNode<CSpaceLevelSceneNode>();
    EXPECT_STREQ(CSpaceLevelSceneNode::SceneNodeTypeName, "SpaceLevelSceneNode");
    EXPECT_EQ(space->getType(), BCTextSceneNode::SCENE_NODE_ID);
    EXPECT_FLOAT_EQ(space->GetScrollStep(), 50.0f);
    EXPECT_FLOAT_EQ(space->GetAngle(), 0.5235988f);
    EXPECT_EQ(space->getRotation(), turnAboutMinusZ(0.5235988f));
    EXPECT_FALSE(space->IsBackGroundPainted());

    CThornLevelSceneNode* thorn = addNode<CThornLevelSceneNode>();
    EXPECT_STREQ(CThornLevelSceneNode::SceneNodeTypeName, "ThornLevelSceneNode");
    EXPECT_FLOAT_EQ(thorn->GetScrollStep(), 0.0f);
    EXPECT_FLOAT_EQ(thorn->GetAngle(), 0.0f);
    EXPECT_EQ(thorn->getRotation(), core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));

    for (BCBackgroundSceneNode* node : {static_cast<BCBackgroundSceneNode*>(space),
                                        static_cast<BCBackgroundSceneNode*>(thorn)}) {
        // SetAlpha() takes degrees and GetAngle() gives radians: 90 in, about 1.5708 out. The
        // angle is replaced, not added to: space started at 30 degrees and still ends at the same
        // 90 as thorn.
        node->SetAlpha(90.0f);
        EXPECT_FLOAT_EQ(node->GetAngle(), PI / 2.0f);
        EXPECT_EQ(node->getRotation(), turnAboutMinusZ(PI / 2.0f));
        // A turn about -Z carries the x axis onto -y.
        node->updateAbsolutePosition(false);
        core::vector3df x(1.0f, 0.0f, 0.0f);
        node->getAbsoluteTransformation().rotateVect(x);
        EXPECT_EQ(x, core::vector3df(0.0f, -1.0f, 0.0f));
    }
}

TEST_F(BackgroundSceneNode, DrawNothingUntilATexturedQuadIsPainted)
{
    CSpaceLevelSceneNode* space = addNode<CSpaceLevelSceneNode>();
    CThornLevelSceneNode* thorn = addNode<CThornLevelSceneNode>();
    for (BCTextSceneNode* node : {static_cast<BCTextSceneNode*>(space), static_cast<BCTextSceneNode*>(thorn)}) {
        node->render(nullptr);
        paint(node, nullptr, 0.2f);
        node->render(nullptr);
        EXPECT_FLOAT_EQ(vertex(node, 0).TCoords.X, 0.2f) << "no texture: left alone";

        // A batch too short for a quad is not touched either.
        node->ClearMeshBuffers();
        SMaterial textured;
        textured.setTexture(0, Texture);
        // Three vertices at the origin: a stretch over the view would move vertex 0 to X -540, so
        // a 0 shows that nothing was written.
        S3DVertex triangle[3];
        const u16 indices[3] = {0, 1, 2};
        node->AppendQuad(textured, triangle, 3, indices, 3);
        node->render(nullptr);
        EXPECT_FLOAT_EQ(vertex(node, 0).Pos.X, 0.0f);
    }
    EXPECT_TRUE(Driver->Calls.empty());
}

TEST_F(BackgroundSceneNode, SpaceScrollsByWholeWidthsAndLeansTheRightEdge)
{
    CSpaceLevelSceneNode* space = addNode<CSpaceLevelSceneNode>();
    paint(space, Texture, 0.25f);
    // Wrap and flags start out different from what is expected below, so the checks after render()
    // show that the node itself switched to repeat and raised the flags.
    Texture->WrapU = video::ETWRAP_CLAMP_TO_EDGE;
    Texture->Flags = 0;
    EXPECT_TRUE(space->IsBackGroundPainted());

    space->render(nullptr);
    // The scroll step of 50 is a whole number of texture widths, so taking the whole widths off
    // again leaves u at 0.25 on the left and 1.25 on the right.
    EXPECT_FLOAT_EQ(vertex(space, 0).TCoords.X, 0.25f);
    EXPECT_FLOAT_EQ(vertex(space, 3).TCoords.X, 0.25f);
    EXPECT_FLOAT_EQ(vertex(space, 1).TCoords.X, 1.25f);
    EXPECT_FLOAT_EQ(vertex(space, 2).TCoords.X, 1.25f);
    EXPECT_FLOAT_EQ(vertex(space, 0).TCoords.Y, 0.0f);
    EXPECT_FLOAT_EQ(vertex(space, 1).TCoords.Y, 0.1f);
    EXPECT_FLOAT_EQ(vertex(space, 2).TCoords.Y, 0.9f);
    EXPECT_FLOAT_EQ(vertex(space, 3).TCoords.Y, 1.0f);

    const SMaterial& material = space->getMaterial(0);
    EXPECT_FALSE(material.getFlag(video::EMF_LIGHTING));
    EXPECT_TRUE(material.getFlag(video::EMF_ZWRITE_ENABLE));
    EXPECT_FALSE(material.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_EQ(Texture->WrapU, video::ETWRAP_REPEAT);
    EXPECT_EQ(Texture->WrapV, video::ETWRAP_REPEAT);
    EXPECT_EQ(Texture->Flags & (video::ETF_WRAP_U_CHANGED | video::ETF_WRAP_V_CHANGED),
              u32(video::ETF_WRAP_U_CHANGED | video::ETF_WRAP_V_CHANGED))
        << "marked so the driver sends them at the next bind";

    const std::vector<test::DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 1u) << "then drawn as a text node";
    EXPECT_FLOAT_EQ(lists[0].vertices[1].TCoords.Y, 0.1f);
}

TEST_F(BackgroundSceneNode, SpaceKeepsItsTexturePositionOverALongRace)
{
    // Without a manager nothing is drawn, but the quad still scrolls.
    CSpaceLevelSceneNode* space =
        new CSpaceLevelSceneNode(nullptr, nullptr, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
    paint(space, Texture, 0.25f);
    // About three minutes at 60 frames a second.
    for (int frame = 0; frame < 10000; ++frame)
        space->render(nullptr);
    // 10000 steps of 50 would add up to 500000 if the whole widths were kept; the tight tolerance
    // also rules out a small error that grows frame by frame.
    EXPECT_NEAR(space->GetBatchVertices(0)[0].TCoords.X, 0.25f, 1e-4f);
    EXPECT_NEAR(space->GetBatchVertices(0)[1].TCoords.X, 1.25f, 1e-4f);
    space->drop();
}

TEST_F(BackgroundSceneNode, ThornDriftsAndStretchesOverTheView)
{
    CThornLevelSceneNode* thorn = addNode<CThornLevelSceneNode>();
    paint(thorn, Texture, 0.2f);
    // Each frame takes 0.37 off u and then cuts whole widths, keeping the sign: 0.2 gives -0.17,
    // and -0.91 gives -1.28, which becomes -0.28 and not 0.72.
    const f32 expected[] = {-0.17f, -0.54f, -0.91f, -0.28f, -0.65f};
    for (f32 u : expected) {
        thorn->render(nullptr);
        EXPECT_NEAR(vertex(thorn, 0).TCoords.X, u, 1e-5f);
    }
    const f32 u = vertex(thorn, 0).TCoords.X;
    // Columns are X, Y, the offset added to the current u, and V. The left edge is at -0.65 by
    // now, so the right edge sits at 0.35.
    const f32 corners[4][4] = {{-540, 460, 0, 0}, {540, 460, 1, 0}, {540, -460, 1, 1}, {-540, -460, 0, 1}};
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(vertex(thorn, i).Pos.X, corners[i][0]);
        EXPECT_FLOAT_EQ(vertex(thorn, i).Pos.Y, corners[i][1]);
        EXPECT_NEAR(vertex(thorn, i).Pos.Z, 1.99f, 1e-5f) << "the depth it was painted at";
        EXPECT_FLOAT_EQ(vertex(thorn, i).TCoords.X, u + corners[i][2]);
        EXPECT_FLOAT_EQ(vertex(thorn, i).TCoords.Y, corners[i][3]);
    }
    EXPECT_EQ(Driver->callsOf("list").size(), 5u);

    // A u above 1 loses its whole widths too.
    thorn->ClearMeshBuffers();
    // 2.5 - 0.37 = 2.13, and without its two whole widths 0.13 is left. Clearing first makes this
    // quad batch 0, the one vertex() reads.
    paint(thorn, Texture, 2.5f);
    thorn->render(nullptr);
    EXPECT_NEAR(vertex(thorn, 0).TCoords.X, 0.13f, 1e-5f);
}

namespace {

// Backgrounds seen through an orthographic view of the 1080 x 920 area the
// thorn quad covers.
class BackgroundDrawing : public test::GameNodesDrawingTest
{
protected:
    void SetUp() override
    {
        test::GameNodesDrawingTest::SetUp();
        if (!Manager)
            return;
        // Maps X -540..540 and Y -460..460 onto the -1..1 of the screen, and shrinks depth so that
        // the quad's 2.0 becomes 0.02, well inside the clip range.
        core::matrix4 projection;
        projection[0] = 1.0f / 540.0f;
        projection[5] = 1.0f / 460.0f;
        projection[10] = 0.01f;
        Driver->setTransform(video::ETS_PROJECTION, projection);

        // Two columns: red on the left half of the texture, green on the right.
        const u32 texels[4] = {0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00};
        Stripes = test::GLTestTexture::fromTexels(2, 2, texels);
        Textures.push_back(Stripes);
    }

    static void clear() { clearTo(0, 0, 0); }

    test::GLTestTexture* Stripes = nullptr;
};

} // namespace

TEST_F(BackgroundDrawing, ThornLightningRepeatsAcrossTheViewAsItDrifts)
{
    CThornLevelSceneNode* thorn = new CThornLevelSceneNode(Manager->getRootSceneNode(), Manager, -1,
                                                           core::vector3df(), core::quaternion(),
                                                           core::vector3df(1, 1, 1));
    thorn->drop();
    thorn->updateAbsolutePosition(false);
    // Painted small and clamped: the node stretches it and makes it repeat.
    paint(thorn, Stripes, 0.2f, 10.0f, 10.0f);
    // Under clamping the u of about -0.14 at pixel 10 would show the red edge texel; green there
    // needs render() to switch to repeat.
    Stripes->setWrapU(video::ETWRAP_CLAMP_TO_EDGE);

    clear();
    thorn->render(nullptr);
    // u runs from -0.17 at the left edge to 0.83 at the right.
    EXPECT_TRUE(test::isGreen(test::readPixel(10, 240))) << "u just below 0 repeats into the green half";
    EXPECT_TRUE(test::isRed(test::readPixel(160, 240)));
    EXPECT_TRUE(test::isGreen(test::readPixel(310, 240)));
    // A quad left at its painted height of 20 out of 920 units would cover about 10 of the 480
    // rows and miss row 5.
    EXPECT_TRUE(test::isRed(test::readPixel(160, 5))) << "stretched over the whole height";

    clear();
    thorn->render(nullptr);
    // Now from -0.54: green from 0.04 to 0.54 of the width, red after it.
    EXPECT_TRUE(test::isGreen(test::readPixel(80, 240)));
    EXPECT_TRUE(test::isRed(test::readPixel(240, 240)));
}

TEST_F(BackgroundDrawing, SpaceShowsTheSamePictureFrameAfterFrame)
{
    CSpaceLevelSceneNode* space = new CSpaceLevelSceneNode(Manager->getRootSceneNode(), Manager, -1,
                                                           core::vector3df(), core::quaternion(),
                                                           core::vector3df(1, 1, 1));
    space->drop();
    // Takes away the 30 degree start angle, so the colour border stands upright and sampling along
    // one row is enough.
    space->SetAlpha(0.0f);
    space->updateAbsolutePosition(false);
    paint(space, Stripes, 0.0f, 540.0f, 460.0f);

    // Two samples in each half: u is about 0.13 and 0.38 in the red part, 0.63 and 0.88 in the
    // green. Both texel rows are alike, so the lean in V does not show.
    const int columns[] = {40, 120, 200, 280};
    std::vector<bool> first;
    clear();
    space->render(nullptr);
    for (int x : columns)
        first.push_back(test::isRed(test::readPixel(x, 240)));
    EXPECT_EQ(first, std::vector<bool>({true, true, false, false})) << "one texture width across";
    for (int frame = 0; frame < 3; ++frame) {
        clear();
        space->render(nullptr);
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(test::isRed(test::readPixel(columns[i], 240)), first[i]) << "frame " << frame;
    }
}
