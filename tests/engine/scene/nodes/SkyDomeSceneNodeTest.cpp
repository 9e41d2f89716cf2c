/*
 * Checks the sky dome node: the vertex grid it builds from two resolutions and two percentages,
 * its single material, and how it registers, draws, serialises and copies itself. Vertices are
 * stored column by column, each from the zenith down, and the tests read them through that layout.
 * The same four numbers fully determine the geometry, so a dome restored from attributes is
 * compared with the one it came from. Drawing needs a perspective camera and happens around it.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/nodes/CSkyDomeSceneNode.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;

namespace {

class SkyDomeNode : public testing::Test
{
protected:
    SkyDomeNode()
    {
        Driver->registerTexture("sky", core::dimension2d<s32>(64, 64));
        Texture = Driver->getTexture("sky");
    }
    ~SkyDomeNode() override
    {
        Manager->drop();
        Driver->drop();
    }

    // h counts the columns around the axis and v the rows from the zenith down. The tree owns the
    // returned node.
    CSkyDomeSceneNode* addDome(u32 h, u32 v, f64 texturePercentage, f64 spherePercentage)
    {
        return static_cast<CSkyDomeSceneNode*>(
            Scene->addSkyDomeSceneNode(Texture, h, v, texturePercentage, spherePercentage));
    }

    // The camera's absolute position is refreshed here because several tests call render directly,
    // without a frame that would do it.
    ICameraSceneNode* look(const core::vector3df& from, const core::vector3df& at, bool orthogonal = false)
    {
        ICameraSceneNode* camera = Scene->addCameraSceneNode(nullptr, from, at);
        if (orthogonal)
            camera->setProjectionMatrix(core::matrix4(), true);
        camera->updateAbsolutePosition(false);
        return camera;
    }

    static const video::S3DVertex& vertex(const CSkyDomeSceneNode* node, u32 column, u32 row, u32 v)
    {
        // A column has v + 1 vertices, so with v = 8 the top of column 1 is vertex 9. The v passed
        // in must be the one the dome was built with, as nothing checks it and another value reads
        // the wrong vertex.
        return static_cast<const video::S3DVertex*>(node->getMeshBuffer()->getVertices())[column * (v + 1) + row];
    }

    static void expectNear(const core::vector3df& a, const core::vector3df& b, f32 tolerance)
    {
        EXPECT_NEAR(a.X, b.X, tolerance);
        EXPECT_NEAR(a.Y, b.Y, tolerance);
        EXPECT_NEAR(a.Z, b.Z, tolerance);
    }

    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    ISceneManager* Scene = Manager;
    video::ITexture* Texture = nullptr;
};

TEST_F(SkyDomeNode, SixteenColumnsOfEightRowsMake153VerticesAnd720Indices)
{
    // The grid has 17 columns of 9 vertices, 153 in all. Each of the 16 strips between columns
    // takes 3 indices for its cap and 7 times 6 for the rows below, 45 together, hence 720.
    CSkyDomeSceneNode* node = addDome(16, 8, 0.9, 1.0);
    const IMeshBuffer* buffer = node->getMeshBuffer();
    EXPECT_EQ(buffer->getVertexCount(), 153u);
    ASSERT_EQ(buffer->getIndexCount(), 720u);
    for (u32 i = 0; i < buffer->getIndexCount(); ++i)
        ASSERT_LT(buffer->getIndices()[i], 153u) << i;

    // Column 0 (c = 0) against column 1 (d = 9): its cap, then row 1's pair.
    const std::vector<u16> first(buffer->getIndices(), buffer->getIndices() + 9);
    // The cap is d + 1, c + 1, c. It needs one triangle only, because the top vertices of all
    // columns coincide. The next row's pair is d + 2, c + 2, c + 1 and d + 1, d + 2, c + 1. At 45
    // indices a strip, entry 675 opens the last one.
    EXPECT_EQ(first, (std::vector<u16>{10, 1, 0, 11, 2, 1, 10, 11, 1}));
    // The last column closes on column 16, the repeat of column 0.
    EXPECT_EQ(buffer->getIndices()[45 * 15], 16 * 9 + 1);
}

TEST_F(SkyDomeNode, RowsRunFromTheZenithDownThroughTheSpherePercentage)
{
    struct Case
    {
        f64 sphere;
        // Height and distance from the axis of the last row.
        f32 lastY, lastRadius;
    };
    // The dome has radius 1000 and is raised by 50, and a sphere percentage of 1 spans a quarter
    // turn from the zenith. For 0.5 that is 45 degrees: height 50 + 707.1068 and distance
    // 707.1068. The sign is ignored, so -1 equals 1, and values above 2 act as 2, where the rows
    // meet again at the bottom, 50 - 1000.
    const Case cases[] = {{1.0, 50.0f, 1000.0f}, {-1.0, 50.0f, 1000.0f}, {0.5, 757.1068f, 707.1068f},
                          {2.0, -950.0f, 0.0f},  {3.0, -950.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sphere);
        CSkyDomeSceneNode* node = addDome(8, 4, 1.0, c.sphere);
        // Eight columns have nine lines of vertices, the last repeating the first, so k runs up to
        // and including 8.
        for (u32 k = 0; k <= 8; ++k) {
            expectNear(vertex(node, k, 0, 4).Pos, core::vector3df(0, 1050, 0), 1e-3f);
            const core::vector3df last = vertex(node, k, 4, 4).Pos;
            EXPECT_NEAR(last.Y, c.lastY, 1e-2f);
            EXPECT_NEAR(std::sqrt(last.X * last.X + last.Z * last.Z), c.lastRadius, 1e-2f);
        }
        node->remove();
    }
    // Column 2 of 8 is a quarter turn: sin a = 1, towards +X.
    CSkyDomeSceneNode* node = addDome(8, 4, 1.0, 1.0);
    expectNear(vertex(node, 2, 4, 4).Pos, core::vector3df(1000, 50, 0), 1e-2f);
    expectNear(vertex(node, 0, 4, 4).Pos, core::vector3df(0, 50, 1000), 1e-2f);
}

TEST_F(SkyDomeNode, TextureCoordinatesSpanTheColumnsAndTheTexturePercentage)
{
    CSkyDomeSceneNode* node = addDome(16, 8, 0.9, 1.0);
    for (u32 j = 0; j <= 8; ++j) {
        // Columns 0 and 16 lie in the same place but need u = 0 and u = 1, which is why the column
        // is repeated. The ends are compared exactly, since a small error there would show as a
        // seam.
        EXPECT_EQ(vertex(node, 0, j, 8).TCoords.X, 0.0f);
        EXPECT_EQ(vertex(node, 16, j, 8).TCoords.X, 1.0f);
        EXPECT_FLOAT_EQ(vertex(node, 5, j, 8).TCoords.Y, j * 0.9f / 8.0f);
    }
    // The last row ends at the texture percentage, so the lowest tenth of the picture stays unused
    // here.
    EXPECT_FLOAT_EQ(vertex(node, 4, 8, 8).TCoords.Y, 0.9f);
    EXPECT_EQ(vertex(node, 4, 0, 8).TCoords, core::vector2df(0.25f, 0.0f));
    EXPECT_EQ(vertex(node, 4, 3, 8).Color, video::SColor(0xFFFFFFFF));
    // Normals are left at zero, which does no harm as the material has lighting off.
    EXPECT_EQ(vertex(node, 4, 3, 8).Normal, core::vector3df(0, 0, 0));
}

TEST_F(SkyDomeNode, SmallResolutionsMakeCapsOnlyOrNothing)
{
    struct Case
    {
        u32 h, v;
        u32 vertices, indices;
    };
    // One row: only each column's cap. No columns: no triangles. No rows:
    // nothing at all.
    const Case cases[] = {{6, 1, 14, 18}, {0, 4, 5, 0}, {16, 0, 0, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << ", v " << c.v);
        CSkyDomeSceneNode* node = addDome(c.h, c.v, 1.0, 1.0);
        const IMeshBuffer* buffer = node->getMeshBuffer();
        EXPECT_EQ(buffer->getVertexCount(), c.vertices);
        EXPECT_EQ(buffer->getIndexCount(), c.indices);
        for (u32 i = 0; i < buffer->getVertexCount(); ++i) {
            const core::vector3df& p = *buffer->getPosition(i);
            // Dividing by a resolution of zero would give NaN or infinity here, and the counts
            // alone would not reveal it.
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z)) << i;
            const core::vector2df& t = static_cast<const video::S3DVertex*>(buffer->getVertices())[i].TCoords;
            EXPECT_TRUE(std::isfinite(t.X) && std::isfinite(t.Y)) << i;
        }
        node->remove();
    }
}

TEST_F(SkyDomeNode, ResolutionsPastSixteenBitIndicesAreCutToFit)
{
    struct Case
    {
        u32 h, v;
    };
    // The first case is too large in both directions, the next two in one each. In the last,
    // adding one to either number wraps to 0 in 32 bits, so the limits have to be applied before
    // the vertices are counted.
    const Case cases[] = {{1000, 1000}, {70000, 8}, {4, 100000}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << ", v " << c.v);
        CSkyDomeSceneNode* node = addDome(c.h, c.v, 1.0, 1.0);
        const IMeshBuffer* buffer = node->getMeshBuffer();
        EXPECT_GT(buffer->getVertexCount(), 0u);
        // Sixteen-bit indices can name 65536 vertices, 0 to 65535. Beyond that they would wrap and
        // join unrelated points.
        EXPECT_LE(buffer->getVertexCount(), 65536u);
        EXPECT_GT(buffer->getIndexCount(), 0u);
        // The result is gathered into one flag, so a broken dome reports a single failure instead
        // of one for each of its many indices.
        bool inRange = true;
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            inRange = inRange && buffer->getIndices()[i] < buffer->getVertexCount();
        EXPECT_TRUE(inRange);
        node->remove();
    }
    // A fitting dome keeps its rows: 8 rows make room for 7281 columns' vertices.
    CSkyDomeSceneNode* node = addDome(70000, 8, 1.0, 1.0);
    // Each line takes 9 vertices and 65536 / 9 is 7281.8, so 7281 lines fit and use 65529
    // vertices. One line is the repeated column, which leaves 7280 strips of faces.
    EXPECT_EQ(node->getMeshBuffer()->getVertexCount(), 7281u * 9u);
}

TEST_F(SkyDomeNode, ItsOneMaterialDrawsUnlitWithoutDepthAndHoldsTheTexture)
{
    const s32 before = Texture->getReferenceCount();
    CSkyDomeSceneNode* node = addDome(16, 8, 1.0, 1.0);
    EXPECT_EQ(Texture->getReferenceCount(), before + 1);
    const video::SMaterial& material = node->getMaterial(0);
    // The index is ignored, so even 5 yields the same object although the count is 1.
    EXPECT_EQ(&node->getMaterial(5), &material) << "one material whatever the index";
    EXPECT_EQ(node->getMaterialCount(), 1u);
    EXPECT_EQ(material.getTexture(0), Texture);
    EXPECT_FALSE(material.getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(material.getFlag(video::EMF_ZBUFFER));
    EXPECT_FALSE(material.getFlag(video::EMF_ZWRITE_ENABLE));
    // With culling on, the winding of the triangles matters: turned round, they would vanish for a
    // camera inside the dome.
    EXPECT_TRUE(material.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_NE(material.getChangeBits(), 0u) << "set through the flag operations";

    EXPECT_EQ(node->getType(), makeSceneNodeTypeCode('s', 'k', 'y', 'd')) << "its own, apart from the sky box";
    EXPECT_EQ(node->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(node->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
    EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));

    // Removing the node destroys it, and the texture count must return to its value before the
    // dome was made.
    node->remove();
    EXPECT_EQ(Texture->getReferenceCount(), before);
}

TEST_F(SkyDomeNode, RegistersOnceInTheSkyBoxPassUnlessHidden)
{
    CSkyDomeSceneNode* node = addDome(16, 8, 1.0, 1.0);
    Manager->getRootSceneNode()->OnRegisterSceneNode();
    const std::vector<test::Registration> entries = Manager->registrationsOf(node);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pass, RENDER_PASS_SKY_BOX);
    // The whole dome is one buffer, so a single entry with its material does, and no user data is
    // needed to pick a part.
    EXPECT_EQ(entries[0].material, &node->getMaterial(0));
    EXPECT_EQ(entries[0].userData, nullptr);
    EXPECT_EQ(entries[0].layer, 0x7FFFFFFF);

    node->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(node).empty());
}

TEST_F(SkyDomeNode, DrawsItsBufferAroundAPerspectiveCameraOnly)
{
    CSkyDomeSceneNode* node = addDome(16, 8, 1.0, 1.0);
    node->setPosition(core::vector3df(30, 40, 50));
    node->updateAbsolutePosition(false);
    // Rendering directly, without registration, leaves the camera as the only thing that decides
    // whether anything is drawn.
    node->render(nullptr);
    EXPECT_TRUE(Driver->Calls.empty()) << "no camera";

    ICameraSceneNode* flat = look(core::vector3df(0, 0, 0), core::vector3df(0, 0, 1), true);
    node->render(nullptr);
    EXPECT_TRUE(Driver->Calls.empty()) << "an orthogonal camera";
    // The orthogonal camera is taken away so that it cannot stand in for the perspective one added
    // next.
    flat->remove();

    look(core::vector3df(500, 0, 0), core::vector3df(500, 0, 1));
    node->render(nullptr);
    // The transform and the material are driver state that applies to what is drawn after them, so
    // the buffer has to come last.
    EXPECT_EQ(Driver->sequence(), "transform material buffer");
    const test::DriverCall transform = Driver->callsOf("transform")[0];
    EXPECT_EQ(transform.state, video::ETS_WORLD);
    // The dome moves to the camera's position, and its own, (30, 40, 50), plays no part.
    EXPECT_EQ(transform.matrix.getTranslation(), core::vector3df(500, 0, 0));
    EXPECT_EQ(Driver->callsOf("buffer")[0].buffer, node->getMeshBuffer());
    EXPECT_EQ(Driver->callsOf("material")[0].material.getTexture(0), Texture);
}

// What a scene file and a copy carry: the dome's numbers, and the geometry
// built from them.
TEST_F(SkyDomeNode, ItsNumbersTravelAsAttributesAndWithACopy)
{
    // The four values all differ, so a mix-up between two attributes would show. Both 0.75 and 1.5
    // are exact in single precision and lose nothing when stored as floats.
    CSkyDomeSceneNode* node = addDome(12, 6, 0.75, 1.5);
    io::CAttributes* list = new io::CAttributes(nullptr);
    node->serializeAttributes(list, nullptr);
    EXPECT_EQ(list->getAttributeAsInt("HorizontalResolution"), 12);
    EXPECT_EQ(list->getAttributeAsInt("VerticalResolution"), 6);
    EXPECT_FLOAT_EQ(list->getAttributeAsFloat("TexturePercentage"), 0.75f);
    EXPECT_FLOAT_EQ(list->getAttributeAsFloat("SpherePercentage"), 1.5f);

    // This dome starts with 5 times 3 vertices, so reaching 13 times 7 proves that reading the
    // numbers rebuilds the geometry.
    CSkyDomeSceneNode* read = addDome(4, 2, 1.0, 1.0);
    read->deserializeAttributes(list, nullptr);
    ISceneNode* copy = node->clone();
    const CSkyDomeSceneNode* others[] = {read, static_cast<const CSkyDomeSceneNode*>(copy)};
    for (const CSkyDomeSceneNode* other : others) {
        ASSERT_EQ(other->getMeshBuffer()->getVertexCount(), 13u * 7u);
        ASSERT_EQ(other->getMeshBuffer()->getIndexCount(), node->getMeshBuffer()->getIndexCount());
        expectNear(vertex(other, 5, 6, 6).Pos, vertex(node, 5, 6, 6).Pos, 1e-3f);
        // Row 6 is the last, where v equals the texture percentage, so this checks that the number
        // arrived by way of the geometry.
        EXPECT_FLOAT_EQ(vertex(other, 5, 6, 6).TCoords.Y, 0.75f);
    }
    EXPECT_EQ(copy->getMaterial(0).getTexture(0), Texture);
    EXPECT_EQ(copy->getParent(), nullptr);

    // A list without the numbers leaves the dome as it is.
    io::CAttributes* bare = new io::CAttributes(nullptr);
    // Missing numbers must fall back to the current values. Read as zero, they would leave a dome
    // with no rows and so an empty buffer.
    read->deserializeAttributes(bare, nullptr);
    EXPECT_EQ(read->getMeshBuffer()->getVertexCount(), 13u * 7u);
    bare->drop();
    // The copy has no parent, so this reference is the last one and frees it; the other two domes
    // belong to the tree.
    copy->drop();
    list->drop();
}

} // namespace
