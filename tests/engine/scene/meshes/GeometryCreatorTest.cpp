/*
 * Checks the meshes made for spheres, cylinders, cones, arrows, hill planes and terrains, first
 * straight from the creator and then through the scene manager, which caches them by name. Small
 * shapes are compared index by index, while large ones are checked for counts, 16-bit index limits
 * and outward faces. Terrain tests set a driven clock before building, because the texture names
 * contain a number taken from it, and then find the recorded images by those names. Each created
 * mesh sits in a holder that has to outlive the buffer references taken from it.
 */
#include "DrivenClock.h"
#include "RecordingLogger.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/vuzMath.h"
#include "scene/CSceneManager.h"
#include "scene/meshes/CGeometryCreator.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshCache.h"
#include "video/CImage.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

typedef CMeshBuffer<video::S3DVertex> ShapeTestBuffer;

typedef test::Ref<IMesh> ShapeHolder;

// The cast is unchecked, so the mesh must be built of S3DVertex buffers and have a buffer i. The
// reference points into the mesh and lasts no longer than it does.
const ShapeTestBuffer& shapeBuffer(const ShapeHolder& mesh, u32 i = 0)
{
    return *static_cast<const ShapeTestBuffer*>(mesh->getMeshBuffer(i));
}

const video::S3DVertex& shapeVertex(const ShapeTestBuffer& buffer, u32 i)
{
    return buffer.Vertices[i];
}

// Copies a slice of the index list through raw pointers, so first + count must not pass the end of
// the list.
std::vector<u16> shapeIndices(const ShapeTestBuffer& buffer, u32 first, u32 count)
{
    return std::vector<u16>(buffer.Indices.const_pointer() + first, buffer.Indices.const_pointer() + first + count);
}

// (B - A) x (C - A) of triangle t.
core::vector3df shapeTriangleNormal(const ShapeTestBuffer& buffer, u32 t)
{
    const core::vector3df& a = buffer.Vertices[buffer.Indices[3 * t]].Pos;
    const core::vector3df& b = buffer.Vertices[buffer.Indices[3 * t + 1]].Pos;
    const core::vector3df& c = buffer.Vertices[buffer.Indices[3 * t + 2]].Pos;
    return (b - a).crossProduct(c - a);
}

// Every index names a vertex, a 16-bit index reaches every vertex, and
// every triangle with an area faces away from the given inside point: the
// engine's front faces are those whose (B - A) x (C - A) points out.
void expectClosedOutwardShape(const ShapeTestBuffer& buffer, const core::vector3df& inside)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_LE(buffer.Vertices.size(), ShapeTestBuffer::MAX_VERTICES);
    ASSERT_EQ(buffer.Indices.size() % 3, 0u);
    for (u32 i = 0; i < buffer.Indices.size(); ++i)
        ASSERT_LT(buffer.Indices[i], buffer.Vertices.size()) << "index " << i;
    // Inward triangles are counted and checked once at the end, so a shape wound the wrong way
    // gives one failure with a total instead of one for each triangle.
    u32 inward = 0;
    for (u32 t = 0; t < buffer.Indices.size() / 3; ++t) {
        const core::vector3df normal = shapeTriangleNormal(buffer, t);
        // Triangles without area have no direction to test. The sphere has some, because its last
        // ring falls together at the south pole.
        if (normal.getLength() < 1e-6f)
            continue;
        const core::vector3df corner = buffer.Vertices[buffer.Indices[3 * t]].Pos;
        // The vector from the inside point to a corner must go the same way as the normal. This
        // works when the inside point lies behind the plane of each face, so callers pick one well
        // within the shape. A zero product, with the point in the face's plane, counts as inward
        // too.
        if (normal.dotProduct(corner - inside) <= 0.0f)
            ++inward;
    }
    EXPECT_EQ(inward, 0u);
}

// Sphere -----------------------------------------------------------------------

TEST(GeometrySphere, PolyCountsAreClampedBeforeTheBufferIsSized)
{
    struct Case
    {
        // The counts asked for; the line below holds the counts expected after clamping. For 300 x
        // 200 the columns fall to 162, as 162 * 200 = 32400 stays within 32767. For 200 x 300 it
        // is the rings that fall, to 163.
        u32 x, y;
        u32 columns, rings;
    } const cases[] = {
        {0, 1, 2, 2},         {16, 16, 16, 16},      {300, 200, 162, 200},  {200, 300, 200, 163},
        {181, 181, 181, 181}, {182, 182, 182, 179},  {1, 40000, 2, 10922},  {40000, 2, 16382, 2},
        // Products past 32 bits, and counts that leave the other below 2.
        {65536, 65536, 16383, 2}, {0xFFFFFFFFu, 0xFFFFFFFFu, 16383, 2}, {0xFFFFFFFFu, 3, 10921, 3},
        {30000, 20000, 2, 16383},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        ShapeHolder sphere(CGeometryCreator::createSphereMesh(1.0f, c.x, c.y));
        ASSERT_EQ(sphere->getMeshBufferCount(), 1u);
        const ShapeTestBuffer& buffer = shapeBuffer(sphere);
        // Each ring has one vertex more than it has columns, and the two poles come last: 162
        // columns and 200 rings give 200 * 163 + 2 = 32602 vertices.
        EXPECT_EQ(buffer.Vertices.size(), c.rings * (c.columns + 1) + 2);
        EXPECT_EQ(buffer.Indices.size(), 6 * c.columns * c.rings);
        // Widened before multiplying, so the check itself cannot wrap.
        EXPECT_LE(static_cast<u64>(c.columns) * c.rings, 32767u);
        for (u32 i = 0; i < buffer.Indices.size(); ++i)
            ASSERT_LT(buffer.Indices[i], buffer.Vertices.size());
    }
}

TEST(GeometrySphere, TheSmallestSphereIsTwoRingsOfThreeAndTwoPoles)
{
    // Counts of 0 and 1 both rise to 2. Two rings of three vertices take 0 to 5, and the poles are
    // 6 in the north and 7 in the south.
    ShapeHolder sphere(CGeometryCreator::createSphereMesh(2.0f, 0, 1));
    const ShapeTestBuffer& buffer = shapeBuffer(sphere);
    ASSERT_EQ(buffer.Vertices.size(), 8u);
    // The band, then per column the north and the south triangle; the last
    // south triangle closes on the ring's first vertex.
    EXPECT_EQ(shapeIndices(buffer, 0, 24), (std::vector<u16>{3, 0, 1, 3, 1, 4, 4, 1, 2, 4, 2, 5,
                                                             6, 1, 0, 3, 4, 7, 6, 2, 1, 4, 3, 7}));
    EXPECT_EQ(shapeVertex(buffer, 6).Pos, core::vector3df(0, 2, 0));
    EXPECT_EQ(shapeVertex(buffer, 6).TCoords, core::vector2df(0.5f, 0.0f));
    EXPECT_EQ(shapeVertex(buffer, 7).Pos, core::vector3df(0, -2, 0));
    EXPECT_EQ(shapeVertex(buffer, 7).Normal, core::vector3df(0, -1, 0));
    EXPECT_EQ(shapeVertex(buffer, 7).TCoords, core::vector2df(0.5f, 1.0f));
    // The first ring lies on the equator; its second vertex half way round.
    EXPECT_NEAR(shapeVertex(buffer, 0).Pos.X, 2.0f, 1e-6f);
    EXPECT_NEAR(shapeVertex(buffer, 1).Pos.X, -2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(shapeVertex(buffer, 1).TCoords.X, 0.5f);
    EXPECT_FLOAT_EQ(shapeVertex(buffer, 0).TCoords.Y, 0.5f);
    // The colour is white with an alpha of 0x64, which is 100.
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(shapeVertex(buffer, i).Color.color, 0x64FFFFFFu) << i;
}

TEST(GeometrySphere, RingsCarryASeamAndTheirTextureCoordinates)
{
    const u32 columns = 12;
    const u32 rings = 7;
    ShapeHolder sphere(CGeometryCreator::createSphereMesh(3.0f, columns, rings));
    const ShapeTestBuffer& buffer = shapeBuffer(sphere);
    for (u32 m = 0; m < rings; ++m) {
        SCOPED_TRACE(m);
        // A ring takes columns + 1 = 13 entries, so ring m starts at 13 * m and its seam vertex
        // lies 12 further on.
        const video::S3DVertex& first = shapeVertex(buffer, m * (columns + 1));
        const video::S3DVertex& seam = shapeVertex(buffer, m * (columns + 1) + columns);
        EXPECT_EQ(first.TCoords.X, 0.0f);
        EXPECT_EQ(seam.TCoords.X, 1.0f);
        // The same place with u = 1 instead of 0. Without this second vertex the last column would
        // run its texture from 11/12 back to 0.
        EXPECT_EQ(seam.Pos, first.Pos);
        // v starts at 1/7 on the first ring and reaches 1 on the last; the north pole has the 0.
        EXPECT_NEAR(first.TCoords.Y, (m + 1) / static_cast<f32>(rings), 1e-6f);
        for (u32 w = 0; w < columns; ++w) {
            const video::S3DVertex& v = shapeVertex(buffer, m * (columns + 1) + w);
            EXPECT_NEAR(v.Pos.getLength(), 3.0f, 1e-5f);
            EXPECT_NEAR(v.Normal.getLength(), 1.0f, 1e-6f);
            // u runs once round the axis; each ring repeats the first one's.
            EXPECT_NEAR(v.TCoords.X, w / static_cast<f32>(columns), 1e-5f) << w;
        }
    }
    // The last ring sits on the south pole.
    const core::vector3df south = shapeVertex(buffer, rings * (columns + 1) + 1).Pos;
    for (u32 w = 0; w <= columns; ++w)
        EXPECT_LT(shapeVertex(buffer, (rings - 1) * (columns + 1) + w).Pos.getDistanceFrom(south), 1e-5f);

    // The box spans the full radius on all three axes.
    EXPECT_EQ(sphere->getBoundingBox().MinEdge, core::vector3df(-3, -3, -3));
    EXPECT_EQ(sphere->getBoundingBox().MaxEdge, core::vector3df(3, 3, 3));
    expectClosedOutwardShape(buffer, core::vector3df(0, 0, 0));
}

// Cylinder, cone and arrow -------------------------------------------------------

TEST(GeometryCylinder, TesselationOneIsTwoQuadsABottomFanAndATopFan)
{
    const video::SColor color(0xFF204060);
    // Tesselation 1 gives two places round the axis, at x = 1 and x = -1, each with a bottom and a
    // top vertex. Vertex 4 is the centre of the bottom.
    ShapeHolder open(CGeometryCreator::createCylinderMesh(1.0f, 4.0f, 1, color, false, 0.0f));
    const ShapeTestBuffer& buffer = shapeBuffer(open);
    ASSERT_EQ(buffer.Vertices.size(), 5u);
    EXPECT_EQ(shapeIndices(buffer, 0, 18),
              (std::vector<u16>{2, 0, 1, 2, 1, 3, 0, 2, 3, 0, 3, 1, 4, 0, 2, 4, 2, 0}));
    EXPECT_EQ(shapeVertex(buffer, 0).Pos, core::vector3df(1, 0, 0));
    EXPECT_EQ(shapeVertex(buffer, 1).Pos, core::vector3df(1, 4, 0));
    EXPECT_NEAR(shapeVertex(buffer, 2).Pos.X, -1.0f, 1e-6f);
    EXPECT_EQ(shapeVertex(buffer, 3).TCoords, core::vector2df(0.5f, 1.0f));
    EXPECT_EQ(shapeVertex(buffer, 4).Normal, core::vector3df(0, -1, 0));
    EXPECT_EQ(shapeVertex(buffer, 4).TCoords, core::vector2df(1, 1));
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(shapeVertex(buffer, i).Color, color);

    // Closing the top adds vertex 5, the centre of the top, and appends six indices after the 18
    // of the open shape. The oblique value 0.5 moves the top centre and the top rim sideways by
    // the same amount, while the bottom stays in place.
    ShapeHolder closed(CGeometryCreator::createCylinderMesh(1.0f, 4.0f, 1, color, true, 0.5f));
    ASSERT_EQ(shapeBuffer(closed).Vertices.size(), 6u);
    EXPECT_EQ(shapeIndices(shapeBuffer(closed), 18, 6), (std::vector<u16>{1, 5, 3, 3, 5, 1}));
    EXPECT_EQ(shapeVertex(shapeBuffer(closed), 5).Pos, core::vector3df(0.5f, 4, 0));
    EXPECT_EQ(shapeVertex(shapeBuffer(closed), 1).Pos, core::vector3df(1.5f, 4, 0)) << "the top leans by oblique";
}

TEST(GeometryCylinder, TesselationsStayWithinWhatAnIndexReaches)
{
    struct Case
    {
        u32 tesselation;
        bool closeTop;
        // Four vertices per step plus one centre, or two with a closed top: 16 steps give 66.
        // 16384 steps would need 65538 vertices, past the highest 16-bit index, so they are cut to
        // 16383 steps and 65534 vertices.
        u32 vertices;
    } const cases[] = {
        {0, false, 5}, {0, true, 6}, {16, true, 66}, {16383, true, 65534}, {16384, true, 65534}, {0xFFFFFFFFu, false, 65533},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tesselation);
        ShapeHolder cylinder(
            CGeometryCreator::createCylinderMesh(2.0f, 3.0f, c.tesselation, video::SColor(0xFFFFFFFF), c.closeTop, 0));
        const ShapeTestBuffer& buffer = shapeBuffer(cylinder);
        EXPECT_EQ(buffer.Vertices.size(), c.vertices);
        // Works the step count back from the expected vertices, so the index check uses the
        // clamped value and not the one asked for: (65534 - 2) / 4 = 16383.
        const u32 steps = (c.vertices - (c.closeTop ? 2 : 1)) / 4;
        // A step has two quads and two bottom triangles, which is 18 indices; a closed top adds
        // two triangles more.
        EXPECT_EQ(buffer.Indices.size(), (c.closeTop ? 24 : 18) * steps);
        // One or two steps make a flat shape with no inside.
        if (c.closeTop && steps >= 3)
            expectClosedOutwardShape(buffer, core::vector3df(0, 1.5f, 0));
    }
}

TEST(GeometryCone, SideAndBaseFanFromTheApexAndTheCentre)
{
    const video::SColor top(0xFFFF0000);
    const video::SColor bottom(0xFF0000FF);
    // The rim is vertices 0 and 1, the apex is 2 and the base centre is 3. Each later rim place
    // adds one side and one base triangle.
    ShapeHolder cone(CGeometryCreator::createConeMesh(1.0f, 2.0f, 1, top, bottom, 0.0f));
    const ShapeTestBuffer& buffer = shapeBuffer(cone);
    ASSERT_EQ(buffer.Vertices.size(), 4u);
    EXPECT_EQ(shapeIndices(buffer, 0, 12), (std::vector<u16>{0, 2, 1, 1, 2, 0, 3, 0, 1, 3, 1, 0}));
    EXPECT_EQ(shapeVertex(buffer, 2).Pos, core::vector3df(0, 2, 0));
    EXPECT_EQ(shapeVertex(buffer, 2).Color, top);
    EXPECT_EQ(shapeVertex(buffer, 3).Color, bottom);
    EXPECT_EQ(shapeVertex(buffer, 3).Normal, core::vector3df(0, -1, 0));

    // Eight steps give 16 rim vertices plus the apex and the centre.
    ShapeHolder round(CGeometryCreator::createConeMesh(1.0f, 2.0f, 8, top, bottom, 0.0f));
    EXPECT_EQ(shapeBuffer(round).Vertices.size(), 18u);
    expectClosedOutwardShape(shapeBuffer(round), core::vector3df(0, 0.5f, 0));

    // 32767 steps give 65534 rim vertices and two more, so the last index is 65535, the highest a
    // u16 can hold.
    ShapeHolder fine(CGeometryCreator::createConeMesh(1.0f, 2.0f, 40000, top, bottom, 0.0f));
    EXPECT_EQ(shapeBuffer(fine).Vertices.size(), 65536u) << "32767 steps, the apex and the centre";
    EXPECT_EQ(shapeBuffer(fine).Indices.size(), 12u * 32767u);
}

TEST(GeometryArrow, AConeStandsOnTheShaftInsideTheArrowsBox)
{
    const video::SColor shaftColor(0xFF00FF00);
    const video::SColor headColor(0xFFFF0000);
    // The shaft has 4 steps and the head 8. The total height is 1.0 and the shaft takes 0.6 of it,
    // so the head is 0.4 high and has to be moved up onto the shaft.
    ShapeHolder arrow(CGeometryCreator::createArrowMesh(4, 8, 1.0f, 0.6f, 0.05f, 0.3f, shaftColor, headColor));
    ASSERT_EQ(arrow->getMeshBufferCount(), 2u);
    const ShapeTestBuffer& shaft = shapeBuffer(arrow, 0);
    const ShapeTestBuffer& head = shapeBuffer(arrow, 1);
    // Four steps of four vertices and the bottom centre.
    EXPECT_EQ(shaft.Vertices.size(), 17u) << "open at the top";
    EXPECT_EQ(shaft.Vertices[0].Color, shaftColor);
    EXPECT_FLOAT_EQ(shaft.getBoundingBox().MaxEdge.Y, 0.6f);

    ASSERT_EQ(head.Vertices.size(), 18u);
    EXPECT_FLOAT_EQ(head.Vertices[0].Pos.Y, 0.6f) << "the head's rim on the shaft's top";
    // With 8 steps the rim fills 0 to 15, so 16 is the apex and 17 the base centre.
    EXPECT_FLOAT_EQ(head.Vertices[16].Pos.Y, 1.0f) << "the apex at the full height";
    EXPECT_EQ(head.Vertices[16].Color, headColor);
    EXPECT_EQ(head.Vertices[17].Color, shaftColor) << "the base centre takes the shaft's colour";
    // Mended: the moved head's box moves with it, so the arrow's box holds it.
    EXPECT_FLOAT_EQ(head.getBoundingBox().MinEdge.Y, 0.6f);
    EXPECT_FLOAT_EQ(arrow->getBoundingBox().MaxEdge.Y, 1.0f);
    // The head's width sets the extent in x, since the shaft is only 0.05 wide by the same
    // measure.
    EXPECT_FLOAT_EQ(arrow->getBoundingBox().MaxEdge.X, 0.3f);
}

// Hill plane ---------------------------------------------------------------------

TEST(GeometryHillPlane, AFlatPlaneFacesUpWithItsTextureRepeats)
{
    // 2 x 2 tiles have 3 x 3 corners. Tiles of 2 by 3 make the plane 4 by 6, centred on the
    // origin, so the first vertex lies at (-2, 0, -3).
    ShapeHolder plane(CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(2, 3), core::dimension2d<u32>(2, 2),
                                                            nullptr, 0.0f, core::dimension2d<f32>(0, 0),
                                                            core::dimension2d<f32>(4, 2)));
    const ShapeTestBuffer& buffer = shapeBuffer(plane);
    ASSERT_EQ(buffer.Vertices.size(), 9u);
    // Columns along x; each column runs along z.
    EXPECT_EQ(shapeVertex(buffer, 0).Pos, core::vector3df(-2, 0, -3));
    EXPECT_EQ(shapeVertex(buffer, 1).Pos, core::vector3df(-2, 0, 0));
    EXPECT_EQ(shapeVertex(buffer, 3).Pos, core::vector3df(0, 0, -3));
    EXPECT_EQ(shapeVertex(buffer, 0).TCoords, core::vector2df(0, 1));
    // Vertex 5 is column 1, row 2. Four repeats over two tiles move u by 2 per column, and two
    // repeats move v down by 1 per row from 1, which gives (2, -1).
    EXPECT_EQ(shapeVertex(buffer, 5).TCoords, core::vector2df(2, -1));
    // The first triangle goes along z and then along x. The cross product (0, 0, 3) x (2, 0, 0) =
    // (0, 6, 0) points up.
    EXPECT_EQ(shapeIndices(buffer, 0, 6), (std::vector<u16>{0, 1, 3, 1, 4, 3}));
    for (u32 i = 0; i < buffer.Vertices.size(); ++i)
        EXPECT_EQ(shapeVertex(buffer, i).Normal, core::vector3df(0, 1, 0)) << i;
}

TEST(GeometryHillPlane, HillsSpanHalfThePlaneAndTooFewCountAsOne)
{
    const core::dimension2d<f32> tile(1, 1);
    const core::dimension2d<u32> tiles(4, 4);
    // Hill counts of 0.005 and 0 are both too few, and the surface has to match the one made with
    // a count of 1 exactly.
    ShapeHolder none(CGeometryCreator::createHillPlaneMesh(tile, tiles, nullptr, 2.0f, core::dimension2d<f32>(0.005f, 0),
                                                           core::dimension2d<f32>(1, 1)));
    ShapeHolder one(CGeometryCreator::createHillPlaneMesh(tile, tiles, nullptr, 2.0f, core::dimension2d<f32>(1, 1),
                                                          core::dimension2d<f32>(1, 1)));
    for (u32 i = 0; i < 25; ++i)
        EXPECT_EQ(shapeVertex(shapeBuffer(none), i).Pos, shapeVertex(shapeBuffer(one), i).Pos) << i;
    // x = -1 is half way to the plane's edge: the sine's trough, at z = 0.
    EXPECT_NEAR(shapeVertex(shapeBuffer(one), 1 * 5 + 2).Pos.Y, -2.0f, 1e-5f);
    // The vertex number is column * 5 + row. Columns 1, 2 and 3 lie at x = -1, 0 and 1, and row 2
    // lies at z = 0, so the height goes from -2 through 0 to 2.
    EXPECT_NEAR(shapeVertex(shapeBuffer(one), 3 * 5 + 2).Pos.Y, 2.0f, 1e-5f);
    EXPECT_NEAR(shapeVertex(shapeBuffer(one), 2 * 5 + 2).Pos.Y, 0.0f, 1e-5f);
}

TEST(GeometryHillPlane, TakesTheMaterialGiven)
{
    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    material.setShininess(7.0f);
    // Here a material is passed by address, where the other plane tests pass a null pointer.
    ShapeHolder plane(CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(1, 1),
                                                            &material, 0.0f, core::dimension2d<f32>(1, 1),
                                                            core::dimension2d<f32>(1, 1)));
    EXPECT_EQ(shapeBuffer(plane).Material, material);
    EXPECT_EQ(shapeBuffer(plane).Material.getShininess(), 7.0f);
}

// Terrain ----------------------------------------------------------------------

// A 3 x 3 height image: black, grey and white by column; and a 6 x 6 texture
// whose every pixel is unique.
class GeometryTerrain : public testing::Test
{
protected:
    GeometryTerrain()
    {
        // The greys are 0, 128 and 255. Rows are alike, so the surface rises along x and is level
        // along z.
        const u32 heights[3] = {0xFF000000, 0xFF808080, 0xFFFFFFFF};
        for (u32 y = 0; y < 3; ++y)
            for (u32 x = 0; x < 3; ++x)
                Heights->setPixel(x, y, video::SColor(heights[x]));
        for (u32 y = 0; y < 6; ++y)
            for (u32 x = 0; x < 6; ++x)
                Texture->setPixel(x, y, texel(x, y));
    }
    // Runs after the test body, so meshes held there are released while the driver still exists.
    ~GeometryTerrain() override
    {
        Heights->drop();
        Texture->drop();
        Driver->drop();
    }

    // The largest factor is 40 * 5 = 200, which fits a colour component, so no two pixels of the 6
    // x 6 texture are equal.
    static video::SColor texel(u32 x, u32 y) { return video::SColor(255, 40 * x, 40 * y, 7); }

    IMesh* terrain(const core::dimension2d<s32>& block, bool borders, video::IVideoDriver* driver)
    {
        // A height pixel covers 10 by 20 units and white stands at 51, so each grey level is worth
        // 51 / 255 = 0.2.
        return CGeometryCreator::createTerrainMesh(Texture, Heights, core::dimension2d<f32>(10, 20), 51.0f, driver,
                                                   block, borders);
    }

    struct Block
    {
        // Start and size are in height pixels, not in world units or texture pixels.
        s32 x, y, width, height;
    };

    // Each buffer's vertex grid, place and texture pixels.
    void expectBlocks(const ShapeHolder& mesh, const std::vector<Block>& blocks, u32 second)
    {
        // Also guards the loop below, which fetches a buffer for each expected block.
        ASSERT_EQ(mesh->getMeshBufferCount(), blocks.size());
        for (u32 b = 0; b < blocks.size(); ++b) {
            SCOPED_TRACE(b);
            const Block& block = blocks[b];
            const ShapeTestBuffer& buffer = shapeBuffer(mesh, b);
            ASSERT_EQ(buffer.Vertices.size(), static_cast<u32>(block.width * block.height));
            // A block one pixel wide or high has vertices but no quads, so its index list is
            // empty.
            EXPECT_EQ(buffer.Indices.size(), static_cast<u32>((block.width - 1) * (block.height - 1) * 6));
            EXPECT_EQ(buffer.getHardwareMappingHint_Vertex(), EHM_STATIC);
            EXPECT_EQ(buffer.getHardwareMappingHint_Index(), EHM_STATIC);
            EXPECT_EQ(shapeVertex(buffer, 0).Pos.X, block.x * 10.0f);
            EXPECT_EQ(shapeVertex(buffer, 0).Pos.Z, block.y * 20.0f);
            // A block's texture has two pixels per height pixel. For a width of 2 the coordinate
            // is 0.25, which is one pixel into an image four wide: the middle of the pair
            // belonging to the first vertex.
            EXPECT_EQ(shapeVertex(buffer, 0).TCoords, core::vector2df(0.5f / block.width, 0.5f / block.height));

            // The number after "terrain" comes from the clock, and the one after the underscore is
            // the buffer's place in the mesh.
            const std::string name = "terrain" + std::to_string(second) + "_" + std::to_string(b);
            video::ITexture* texture = buffer.Material.getTexture(0);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(std::string(texture->getName().c_str()), name);
            video::IImage* image = Driver->addedImage(name);
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->getDimension(), core::dimension2d<s32>(2 * block.width, 2 * block.height));
            // Block (1, 0) has to start at texel (2, 0). As the pixels are unique, a block cut
            // from the wrong place cannot pass.
            for (s32 y = 0; y < 2 * block.height; ++y)
                for (s32 x = 0; x < 2 * block.width; ++x)
                    EXPECT_EQ(image->getPixel(x, y), texel(2 * block.x + x, 2 * block.y + y)) << x << "," << y;
        }
    }

    // These initialisers run before the constructor's body, so the images exist by the time it
    // paints them.
    video::CImage* Heights = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(3, 3));
    video::CImage* Texture = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(6, 6));
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
};

TEST_F(GeometryTerrain, BlocksOverlapByOneVertexAndTakeTheirShareOfTheTexture)
{
    // 7400 has to appear as 7 in the texture names.
    test::DrivenClock clock(7400);
    // Blocks of 2 advance by 1 and so start at 0, 1 and 2. The last one in each direction is cut
    // to one pixel, and blocks along x come first, giving nine.
    ShapeHolder mesh(terrain(core::dimension2d<s32>(2, 2), false, Driver));
    expectBlocks(mesh, {{0, 0, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 2}, {0, 1, 2, 2}, {1, 1, 2, 2},
                        {2, 1, 1, 2}, {0, 2, 2, 1}, {1, 2, 2, 1}, {2, 2, 1, 1}},
                 7);

    // Heights are the grey level scaled to the maximum; the grid is flat
    // along z, so every normal is perpendicular to x and z slopes.
    const ShapeTestBuffer& first = shapeBuffer(mesh, 0);
    EXPECT_EQ(shapeVertex(first, 0).Pos.Y, 0.0f);
    // The middle grey is 128, so the height is 128 * 0.2 = 25.6.
    EXPECT_FLOAT_EQ(shapeVertex(first, 1).Pos.Y, 128 * (51.0f / 255.0f));
    EXPECT_FLOAT_EQ(shapeBuffer(mesh, 1).Vertices[1].Pos.Y, 51.0f) << "white gives the maximum";
    // Vertices run along x first, so 2 is one row further in z. Going along z before x makes the
    // cross product point up.
    EXPECT_EQ(shapeIndices(first, 0, 6), (std::vector<u16>{0, 2, 1, 1, 2, 3}));
    EXPECT_GT(shapeVertex(first, 3).Normal.Y, 0.0f) << "the triangles face up";
    EXPECT_LT(shapeVertex(first, 3).Normal.X, 0.0f) << "and lean away from the rise";
    // The last height pixel is 2 in both directions: 2 * 10 = 20 and 2 * 20 = 40.
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(20, 51, 40));
}

TEST_F(GeometryTerrain, DebugBordersStartBlocksWithoutOverlap)
{
    // 12999 gives 12 in the names, which shows that the clock value is cut down and not rounded.
    test::DrivenClock clock(12999);
    // With borders the advance is the full block size, so blocks start at 0 and 2 and no vertex
    // row is shared.
    ShapeHolder mesh(terrain(core::dimension2d<s32>(2, 2), true, Driver));
    expectBlocks(mesh, {{0, 0, 2, 2}, {2, 0, 1, 2}, {0, 2, 2, 1}, {2, 2, 1, 1}}, 12);
}

TEST_F(GeometryTerrain, BlockSizesBelowTheMinimumRiseToIt)
{
    test::DrivenClock clock(0);
    struct Case
    {
        // The size asked for. Without borders the least size is 2: blocks share a vertex, so they
        // advance by the size less one, and a size of 1 would not advance at all. With borders the
        // least size is 1.
        s32 width, height;
        bool borders;
        // On the 3 x 3 image a width of 3 advances by 2 and gives starts 0 and 2, so 3 x 3 blocks
        // make 2 * 2 = 4 buffers. The bordered -1 x 3 case makes three columns of width 1 and one
        // row, hence 3.
        u32 buffers;
    } const cases[] = {{0, 0, false, 9},  {1, 1, false, 9}, {-5, 2, false, 9},
                       {2, 3, false, 6},  {3, 3, false, 4}, {4, 4, false, 1},
                       {0, 0, true, 9},   {-1, 3, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.borders ? " bordered" : ""));
        ShapeHolder mesh(terrain(core::dimension2d<s32>(c.width, c.height), c.borders, Driver));
        EXPECT_EQ(mesh->getMeshBufferCount(), c.buffers);
    }
}

TEST_F(GeometryTerrain, BlocksStayWithinWhatAnIndexReaches)
{
    test::DrivenClock clock(0);
    // 300 * 300 = 90000 vertices are more than a 16-bit index can name, so a single block of the
    // size asked for is not possible and the mesh has to be split.
    video::CImage* wide = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(300, 300));
    wide->fill(video::SColor(0xFF404040));
    ShapeHolder mesh(CGeometryCreator::createTerrainMesh(wide, wide, core::dimension2d<f32>(1, 1), 10.0f, Driver,
                                                         core::dimension2d<s32>(1000, 1000), false));
    wide->drop();
    ASSERT_GT(mesh->getMeshBufferCount(), 1u);
    u32 vertices = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const ShapeTestBuffer& buffer = shapeBuffer(mesh, b);
        ASSERT_LE(buffer.Vertices.size(), ShapeTestBuffer::MAX_VERTICES);
        for (u32 i = 0; i < buffer.Indices.size(); ++i)
            ASSERT_LT(buffer.Indices[i], buffer.Vertices.size());
        vertices += buffer.Vertices.size();
    }
    // The blocks still cover the whole image, overlapping by one vertex.
    EXPECT_GE(vertices, 300u * 300u);
    EXPECT_EQ(mesh->getBoundingBox().MinEdge.X, 0.0f);
    EXPECT_EQ(mesh->getBoundingBox().MinEdge.Z, 0.0f);
    // 300 pixels span 299 steps of one unit, so a lost last row or column would make the box
    // smaller.
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge.X, 299.0f);
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge.Z, 299.0f);
}

TEST_F(GeometryTerrain, MissingImagesGiveNothingAndAMissingTextureIsLogged)
{
    EXPECT_EQ(CGeometryCreator::createTerrainMesh(nullptr, Heights, core::dimension2d<f32>(1, 1), 1.0f, Driver,
                                                  core::dimension2d<s32>(2, 2), false),
              nullptr);
    EXPECT_EQ(CGeometryCreator::createTerrainMesh(Texture, nullptr, core::dimension2d<f32>(1, 1), 1.0f, Driver,
                                                  core::dimension2d<s32>(2, 2), false),
              nullptr);

    test::DrivenClock clock(3000);
    // Attached after the two calls with missing images, so the line counts below cover only the
    // terrains that follow.
    test::AttachedLogger log;
    // With no driver the geometry is still made, and only the texture is left out. The block of 4
    // is cut to the 3 x 3 image, which leaves one buffer and one log line.
    ShapeHolder untextured(terrain(core::dimension2d<s32>(4, 4), false, nullptr));
    ASSERT_EQ(untextured->getMeshBufferCount(), 1u);
    EXPECT_EQ(shapeBuffer(untextured).Material.getTexture(0), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Could not create terrain texture.");
    EXPECT_EQ(log.lines()[0].hint, "terrain3_0");
    EXPECT_EQ(log.lines()[0].level, ELL_ERROR);

    // A texture smaller than the height map leaves small blocks no pixel.
    video::CImage* tiny = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(1, 1));
    ShapeHolder sparse(CGeometryCreator::createTerrainMesh(tiny, Heights, core::dimension2d<f32>(1, 1), 1.0f, Driver,
                                                           core::dimension2d<s32>(2, 2), false));
    tiny->drop();
    ASSERT_EQ(sparse->getMeshBufferCount(), 9u);
    EXPECT_EQ(shapeBuffer(sparse, 0).Material.getTexture(0), nullptr);
    // One line from the terrain without a driver, then one for each of the nine blocks of the
    // sparse one.
    EXPECT_EQ(log.lines().size(), 1u + 9u);
}

TEST_F(GeometryTerrain, MadeTexturesAreLoggedWithTheirSize)
{
    test::DrivenClock clock(1000);
    test::AttachedLogger log;
    ShapeHolder mesh(terrain(core::dimension2d<s32>(4, 4), false, Driver));
    ASSERT_EQ(log.lines().size(), 1u);
    // A block three height pixels wide and high, at two texture pixels each, gives 6x6.
    EXPECT_EQ(log.lines()[0].text, "Generated terrain texture (6x6): terrain1_0");
    EXPECT_EQ(log.lines()[0].level, ELL_INFORMATION);
}

// The scene manager's named shapes -------------------------------------------------

class NamedGeometry : public testing::Test
{
protected:
    // The manager was made with the driver, so it is dropped before the driver is.
    ~NamedGeometry() override
    {
        Manager->drop();
        Driver->drop();
    }

    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    // Has to stay declared after Driver: members are initialised in the order of declaration, and
    // this one uses the pointer.
    CSceneManager* Manager = new CSceneManager(Driver, nullptr, nullptr);
};

TEST_F(NamedGeometry, ShapesAreCachedUnderTheirNames)
{
    // 4 rings of 8 + 1 vertices and two poles give 38. The returned mesh belongs to the cache, so
    // the test does not drop it.
    IAnimatedMesh* sphere = Manager->addSphereMesh("ball", 2.0f, 8, 4);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->getFrameCount(), 1u);
    EXPECT_EQ(sphere->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 4u * 9u + 2u);
    EXPECT_EQ(sphere->getBoundingBox().MaxEdge, core::vector3df(2, 2, 2));
    EXPECT_EQ(sphere->getReferenceCount(), 1) << "borrowed from the cache";
    // A known name returns the mesh already stored, and the other radius and counts have no
    // effect.
    EXPECT_EQ(Manager->addSphereMesh("ball", 9.0f, 3, 3), sphere);
    EXPECT_EQ(Manager->getMeshCache()->getMeshByFilename("ball"), sphere);
    EXPECT_EQ(Manager->addSphereMesh(nullptr, 1.0f, 4, 4), nullptr);

    // The arrow's colours come first and go to the creator last.
    IAnimatedMesh* arrow = Manager->addArrowMesh("arrow", video::SColor(0xFF00FF00), video::SColor(0xFFFF0000), 4, 8,
                                                 2.0f, 1.5f, 0.1f, 0.4f);
    ASSERT_NE(arrow, nullptr);
    const IMesh* arrowMesh = arrow->getMesh(0);
    ASSERT_EQ(arrowMesh->getMeshBufferCount(), 2u);
    const auto* head = static_cast<const ShapeTestBuffer*>(arrowMesh->getMeshBuffer(1));
    EXPECT_EQ(head->Vertices[16].Color.color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(head->Vertices[16].Pos.Y, 2.0f);
    EXPECT_EQ(Manager->addArrowMesh(nullptr, video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF), 4, 8, 1.0f, 0.6f,
                                    0.05f, 0.3f),
              nullptr);
}

TEST_F(NamedGeometry, TerrainsUseTheManagersDriverWithoutBorders)
{
    test::DrivenClock clock(5000);
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(3, 3));
    image->fill(video::SColor(0xFFFFFFFF));
    IAnimatedMesh* terrain = Manager->addTerrainMesh("land", image, image, core::dimension2d<f32>(1, 1), 8.0f,
                                                     core::dimension2d<s32>(2, 2));
    image->drop();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->getMesh(0)->getMeshBufferCount(), 9u);
    // Index 8 exists only when blocks overlap and make nine buffers; with borders there would be
    // four. The 5 comes from the clock's 5000.
    EXPECT_NE(Driver->addedImage("terrain5_8"), nullptr);
    EXPECT_EQ(terrain->getBoundingBox().MaxEdge, core::vector3df(2, 8, 2));
    // The stored mesh is returned although both images are null, so the name is looked up before
    // the images matter.
    EXPECT_EQ(Manager->addTerrainMesh("land", nullptr, nullptr, core::dimension2d<f32>(1, 1), 1.0f,
                                      core::dimension2d<s32>(2, 2)),
              terrain);
    EXPECT_EQ(Manager->addTerrainMesh("none", nullptr, nullptr, core::dimension2d<f32>(1, 1), 1.0f,
                                      core::dimension2d<s32>(2, 2)),
              nullptr);
    // A failed build must leave no entry behind under its name.
    EXPECT_FALSE(Manager->getMeshCache()->isMeshLoaded("none"));
}

} // namespace
