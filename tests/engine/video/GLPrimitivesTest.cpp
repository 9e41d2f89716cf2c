/*
 * Draws small shapes through the driver and checks three things: how many GL draws were made,
 * which client arrays and other state were left behind, and which pixels turned red. Most shapes
 * are the square from -0.5 to 0.5 in clip space, which covers window pixels 80 to 240 across and
 * 120 to 360 up. The call counter is shared, so a test resets it just before the calls it
 * measures. Later tests cover lists longer than one draw takes, refused draws and the 32-bit index
 * extension.
 */
#include "GLESContext.h"
#include "GraphicsRequired.h"
#include "GLPixels.h"
#include "QuadMeshBuffer.h"
#include "TestColors.h"
#include "TestScreen.h"
#include "TestTexture.h"

#include "RecordingLogger.h"

#include "video/COpenGLESDriver.h"
#include "video/CProcessBufferHeap.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/GLCallCounter.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vuz;
using video::SColor;

using test::SCREEN;
using test::RED;

// Lets the fixture hold the driver by its concrete type. Construction does not start it: SetUp
// still has to call initDriver.
class PrimitiveDriver : public video::COpenGLESDriver
{
public:
    PrimitiveDriver() : COpenGLESDriver(SCREEN, 0, false, nullptr, false) {}
};

using test::isRed;
using test::Pixel;
using test::readPixel;

// Lines on a pixel boundary may land on either side of it.
bool redAround(int x, int y)
{
    // A line at clip y 0 lies at window y 240, the border between rows 239 and 240, so the pixel
    // below is accepted as well. The pixel to the left does the same for upright lines.
    return isRed(readPixel(x, y)) || isRed(readPixel(x - 1, y)) || isRed(readPixel(x, y - 1));
}

using test::clipSpaceQuad;
using test::QUAD_INDICES;
using test::QUAD_XY;
using test::QuadMeshBuffer;

class GLPrimitives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VUZ_REQUIRE_GL_CONTEXT(Context);
        // Sets the heap to 16384 bytes before any draw. The tests compare its free memory before
        // and after a draw to see that temporary data was given back.
        setProcessBufferHeapSize(0x4000);
        Driver = new PrimitiveDriver();
        ASSERT_TRUE(Driver->initDriver(SCREEN, 0, 32, true, false));
        // Without lighting, depth test or culling, a pixel depends only on position and colour.
        // Tests that need one of these switch it on in the material.
        Material.setMaterialType(video::EMT_SOLID);
        Material.setFlag(video::EMF_LIGHTING, false);
        Material.setFlag(video::EMF_ZBUFFER, false);
        Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
        Driver->setMaterial(Material);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override
    {
        if (Driver)
            Driver->drop();
    }

    void drawQuad(const void* vertices, video::E_VERTEX_TYPE type)
    {
        // The 0 and 4 bound the vertex range, and the 2 counts triangles, not indices, so six
        // indices are read.
        Driver->drawVertexPrimitiveList(vertices, QUAD_INDICES, 0, 4, 2, type, video::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
    }

    void clear()
    {
        // Goes straight to GL, so the clear colour stored in the driver stays as it is.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    test::GLESContext Context{SCREEN.Width, SCREEN.Height};
    PrimitiveDriver* Driver = nullptr;
    video::SMaterial Material;
};

TEST_F(GLPrimitives, FourVerticesAsTwoTrianglesAreOneDrawAndGiveTheHeapBack)
{
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    // Taken before the draw, so the later comparison catches a block that the draw kept. The check
    // that it is above 0 rules out an empty heap, where the comparison would prove little.
    const s32 available = getProcessBufferHeapAvailableMemory();
    ASSERT_GT(available, 0);
    video::glCallCounter().reset();
    drawQuad(v.data(), video::EVT_STANDARD);
    EXPECT_EQ(video::glCallCounter().draws, 1u);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), available);
    EXPECT_TRUE(isRed(readPixel(160, 240)));
    EXPECT_FALSE(isRed(readPixel(10, 10)));
    // Unlit solid material without a texture: positions and colours.
    EXPECT_EQ(Driver->getEnabledClientArrays(), static_cast<u32>(video::EVA_POSITION | video::EVA_COLOR0));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(GLPrimitives, EveryVertexLayoutDraws)
{
    std::vector<video::S3DVertex> standard = clipSpaceQuad();
    std::vector<video::S3DVertex2TCoords> twoCoords;
    std::vector<video::S3DVertexTangents> tangents;
    for (const auto& xy : QUAD_XY) {
        twoCoords.emplace_back(xy[0], xy[1], 0, 0, 0, 1, RED, 0, 0, 0, 0);
        tangents.emplace_back(core::vector3df(xy[0], xy[1], 0), core::vector3df(0, 0, 1), RED,
                              core::vector2df(0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0));
    }

    // Free arrays: float positions, and short positions decoded by scale and offset.
    const f32 floatPositions[4][3] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    // Scaled by 0.01, 50 becomes 0.5, so the shorts describe the same square as the floats and the
    // same pixel checks fit both.
    const s16 shortPositions[4][3] = {{-50, -50, 0}, {-50, 50, 0}, {50, 50, 0}, {50, -50, 0}};
    const u8 colors[4][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    video::S3DVertexComponentArrays floatArrays;
    // The last number is the stride in bytes: 12 for three floats, 4 for four colour bytes and,
    // further down, 6 for three shorts.
    floatArrays.Position = {video::ECT_FLOAT, const_cast<u8*>(reinterpret_cast<const u8*>(floatPositions)), 12};
    floatArrays.Color0 = {video::ECT_UNSIGNED_BYTE, const_cast<u8*>(&colors[0][0]), 4};
    video::S3DVertexComponentArrays shortArrays = floatArrays;
    shortArrays.Position = {video::ECT_SHORT, const_cast<u8*>(reinterpret_cast<const u8*>(shortPositions)), 6};
    shortArrays.PositionScale = core::vector3df(0.01f, 0.01f, 0.01f);
    shortArrays.PositionOffset = core::vector3df(0, 0, 0);

    struct Case
    {
        const char* name;
        // For component arrays this points to the structure that describes the arrays, not to
        // vertex data.
        const void* vertices;
        video::E_VERTEX_TYPE type;
    };
    const Case cases[] = {
        {"S3DVertex", standard.data(), video::EVT_STANDARD},
        {"S3DVertex2TCoords", twoCoords.data(), video::EVT_2TCOORDS},
        {"S3DVertexTangents", tangents.data(), video::EVT_TANGENTS},
        {"float arrays", &floatArrays, video::EVT_COMPONENT_ARRAYS},
        {"short arrays", &shortArrays, video::EVT_COMPONENT_ARRAYS},
    };
    const s32 available = getProcessBufferHeapAvailableMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        video::glCallCounter().reset();
        drawQuad(c.vertices, c.type);
        EXPECT_EQ(video::glCallCounter().draws, 1u);
        EXPECT_TRUE(isRed(readPixel(160, 240)));
        // The square's corner is at (80, 120). One probe lies ten pixels inside it and the next
        // ten pixels outside, so a wrong scale or offset fails even when the centre is red.
        EXPECT_TRUE(isRed(readPixel(90, 130)));
        EXPECT_FALSE(isRed(readPixel(70, 110)));
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), available);
        // The dequantisation push is popped by the same draw.
        GLint depth = 0;
        // A depth of 1 is an untouched stack. A push left behind would scale the draws that
        // follow.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
    }
}

TEST_F(GLPrimitives, UnchangedArraysAreNotToggledAgain)
{
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    // The first draw may switch arrays on, so the counter is reset after it and sees only what the
    // repeated draw does.
    drawQuad(v.data(), video::EVT_STANDARD);
    video::glCallCounter().reset();
    drawQuad(v.data(), video::EVT_STANDARD);
    EXPECT_EQ(video::glCallCounter().clientStateToggles, 0u);
    EXPECT_EQ(video::glCallCounter().draws, 1u);

    // A line needs positions only: the colour array goes off, and back on at the next quad.
    Driver->draw3DLine(core::vector3df(-1, 0, 0), core::vector3df(1, 0, 0), RED);
    // The counter is not reset between the steps: it stands at 0 after the repeated quad, 1 once
    // the line has switched colours off, and 2 when the next quad switches them on again.
    EXPECT_EQ(video::glCallCounter().clientStateToggles, 1u);
    EXPECT_EQ(video::glCallCounter().draws, 2u);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(Driver->getEnabledClientArrays(), static_cast<u32>(video::EVA_POSITION));
    EXPECT_TRUE(redAround(5, 240));
    drawQuad(v.data(), video::EVT_STANDARD);
    EXPECT_EQ(video::glCallCounter().clientStateToggles, 2u);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(GLPrimitives, WireframeAndPointCloudChangeTheDraws)
{
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    // As a fan this gives triangles 0 1 2, 0 2 3 and 0 3 0, the last one without area. Two fan
    // triangles or one quad need only the first four indices.
    const u16 fan[5] = {0, 1, 2, 3, 0};
    struct Case
    {
        const char* name;
        u32 flag;
        video::E_PRIMITIVE_TYPE type;
        u32 primitives;
        const u16* indices;
        // Wireframe triangles and fans cost one draw per triangle, hence 2 and 3. A point cloud, a
        // filled shape or a single wireframe quad costs one.
        u32 draws;
        // Whether pixel (120, 300) has to be red. The edge from vertex 0 to vertex 2 passes x 120
        // at y 180, well away from it, so in wireframe that pixel stays black.
        bool centreFilled;
    };
    const Case cases[] = {
        {"wireframe triangles", video::EMF_WIREFRAME, video::EPT_TRIANGLES, 2, QUAD_INDICES, 2, false},
        {"wireframe fan", video::EMF_WIREFRAME, video::EPT_TRIANGLE_FAN, 3, fan, 3, false},
        {"point cloud triangles", video::EMF_POINTCLOUD, video::EPT_TRIANGLES, 2, QUAD_INDICES, 1, false},
        {"wireframe wins", video::EMF_WIREFRAME | video::EMF_POINTCLOUD, video::EPT_TRIANGLES, 2, QUAD_INDICES, 2,
         false},
        {"filled fan", 0, video::EPT_TRIANGLE_FAN, 2, fan, 1, true},
        {"quads", 0, video::EPT_QUADS, 1, fan, 1, true},
        {"wireframe quads", video::EMF_WIREFRAME, video::EPT_QUADS, 1, fan, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so flags set for one case do not carry over to the next.
        video::SMaterial m = Material;
        m.setFlag(video::EMF_WIREFRAME, (c.flag & video::EMF_WIREFRAME) != 0);
        m.setFlag(video::EMF_POINTCLOUD, (c.flag & video::EMF_POINTCLOUD) != 0);
        Driver->setMaterial(m);
        clear();
        video::glCallCounter().reset();
        Driver->drawVertexPrimitiveList(v.data(), c.indices, 0, 4, c.primitives, video::EVT_STANDARD, c.type,
                                        video::EIT_16BIT, nullptr);
        EXPECT_EQ(video::glCallCounter().draws, c.draws);
        // Off the diagonal edge, inside the square.
        EXPECT_EQ(isRed(readPixel(120, 300)), c.centreFilled);
    }
    // The outline of the wireframe quad lies on the square's left edge.
    EXPECT_TRUE(redAround(80, 240));
}

TEST_F(GLPrimitives, PointsIgnoreIndicesAndUseTheThickness)
{
    video::SMaterial m = Material;
    // At size 5 the point centred on (80, 120) reaches about 2.5 pixels each way, so the pixel
    // read below is covered however GL rounds.
    m.setThickness(5.0f);
    Driver->setMaterial(m);
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    video::glCallCounter().reset();
    // Points need no index list, so null is accepted here, while triangles with a null list are
    // refused in a later test. Four primitives use the four vertices, one each.
    Driver->drawVertexPrimitiveList(v.data(), nullptr, 0, 4, 4, video::EVT_STANDARD, video::EPT_POINTS,
                                    video::EIT_16BIT, nullptr);
    EXPECT_EQ(video::glCallCounter().draws, 1u);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 5.0f);
    // (-0.5, -0.5) is window pixel (80, 120).
    EXPECT_TRUE(isRed(readPixel(80, 120)));
    EXPECT_FALSE(isRed(readPixel(160, 240)));
    EXPECT_EQ(Driver->getEnabledClientArrays() & (video::EVA_NORMAL | video::EVA_TEXCOORD0), 0u);
}

TEST_F(GLPrimitives, MissingNormalsDrawWithTheConstantNormal)
{
    video::SMaterial m = Material;
    m.setFlag(video::EMF_LIGHTING, true);
    Driver->setMaterial(m);
    const f32 positions[4][3] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    video::S3DVertexComponentArrays arrays;
    arrays.Position = {video::ECT_FLOAT, const_cast<u8*>(reinterpret_cast<const u8*>(positions)), 12};
    // GL's initial normal is already (0, 0, 1). Starting from another one makes the check below
    // prove that the draw set it.
    glNormal3f(1, 0, 0);
    video::glCallCounter().reset();
    drawQuad(&arrays, video::EVT_COMPONENT_ARRAYS);
    EXPECT_EQ(video::glCallCounter().draws, 1u);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    GLfloat normal[4] = {};
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], 1.0f);
    EXPECT_EQ(Driver->getEnabledClientArrays() & video::EVA_NORMAL, 0u);

    // With normals present the array is used.
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    // The lit material is still set, so the normals in these vertices are wanted and their array
    // goes on.
    drawQuad(v.data(), video::EVT_STANDARD);
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_NE(Driver->getEnabledClientArrays() & video::EVA_NORMAL, 0u);
}

TEST_F(GLPrimitives, LitDrawsTakeTheSameColoursDirectAndBatched)
{
    // Lit, diffuse equal to ambient: GL colour material is on, yet vertex
    // colours were not asked for, so both paths draw the material's colour.
    const SColor green(0xFF00FF00);
    video::SMaterial lit = Material;
    lit.setFlag(video::EMF_LIGHTING, true);
    lit.setFlag(video::EMF_COLOR_MATERIAL, false);
    lit.setAmbientColor(green);
    lit.setDiffuseColor(green);
    // These two checks guard the case under test. If the material stopped meeting both conditions,
    // the pixels could come out right without exercising it.
    ASSERT_TRUE(lit.isColorMaterial());
    ASSERT_FALSE(lit.getFlag(video::EMF_COLOR_MATERIAL));
    // Full ambient light and no lamps: the lit colour is the material's ambient.
    Driver->setAmbientLight(video::SColorf(1, 1, 1, 1));
    Driver->beginScene();
    struct Case
    {
        bool batched;
        f32 centreX;
        int pixelX;
    };
    // The quads sit side by side. A half width of 0.5 times 0.8 is 0.4, so the direct one spans
    // clip x -0.9 to -0.1, window pixels 16 to 144, and the batched one 176 to 304. Pixels 80 and
    // 240 are their centres.
    for (const Case& c : {Case{false, -0.5f, 80}, Case{true, 0.5f, 240}}) {
        Driver->setOption(video::OPTION_BATCH_2D, c.batched);
        Driver->setMaterial(lit);
        // The vertices are red and the material green, so vertex colours used by mistake show up
        // in the red channel.
        std::vector<video::S3DVertex> v = clipSpaceQuad(RED);
        for (video::S3DVertex& vertex : v)
            vertex.Pos.X = c.centreX + vertex.Pos.X * 0.8f;
        drawQuad(v.data(), video::EVT_STANDARD);
    }
    // A batched quad need not reach GL at the time of its call. The pixels are therefore read in a
    // second loop, after batching is off and the scene has ended.
    Driver->setOption(video::OPTION_BATCH_2D, false);
    Driver->endScene();
    for (const Case& c : {Case{false, -0.5f, 80}, Case{true, 0.5f, 240}}) {
        SCOPED_TRACE(c.batched ? "batched" : "direct");
        const Pixel p = readPixel(c.pixelX, 240);
        // Leaves a few steps of 255 for rounding in the lighting sums.
        EXPECT_LT(p.r, 8);
        EXPECT_GT(p.g, 247);
    }
}

TEST_F(GLPrimitives, SoftwareTexGenFeedsGeneratedCoordinatesFromTheHeap)
{
    test::TestTexture* texture = new test::TestTexture("t", {4, 4});
    video::SMaterial m = Material;
    m.setTexture(0, texture);
    Driver->setMaterial(m);
    Driver->setTextureGeneration(0, 2);
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    const s32 available = getProcessBufferHeapAvailableMemory();
    drawQuad(v.data(), video::EVT_STANDARD);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), available);
    EXPECT_NE(Driver->getEnabledClientArrays() & video::EVA_TEXCOORD0, 0u);
    // The texture coordinate array and its pointer belong to the active client unit, so unit 0 is
    // chosen before the queries.
    glClientActiveTexture(GL_TEXTURE0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLint stride = 0;
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &stride);
    // Two packed floats take 8 bytes, which is the generated list. The vertices' own coordinates
    // are 36 bytes apart: 12 for position, 12 for normal, 4 for colour and 8 for the coordinates.
    EXPECT_EQ(stride, 8);
    void* pointer = nullptr;
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    // Only the address is compared. The heap block behind it has already been given back, so it
    // must not be read.
    EXPECT_NE(pointer, static_cast<const void*>(&v[0].TCoords));

    // Without generation the vertices' own coordinates are used.
    Driver->setTextureGeneration(0, 0);
    drawQuad(v.data(), video::EVT_STANDARD);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &stride);
    EXPECT_EQ(stride, 36);
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<const void*>(&v[0].TCoords));

    // Sets a material without the texture before the test gives up its own reference to it.
    Driver->setMaterial(Material);
    texture->drop();
}

TEST_F(GLPrimitives, MeshBufferDrawsItsIndicesAsTriangles)
{
    QuadMeshBuffer* buffer = new QuadMeshBuffer(clipSpaceQuad());
    video::glCallCounter().reset();
    // A null buffer is accepted and draws nothing.
    Driver->drawMeshBuffer(nullptr);
    EXPECT_EQ(video::glCallCounter().draws, 0u);
    Driver->drawMeshBuffer(buffer);
    EXPECT_EQ(video::glCallCounter().draws, 1u);
    EXPECT_TRUE(isRed(readPixel(160, 240)));
    buffer->drop();
}

TEST_F(GLPrimitives, EmptyDrawsDrawNothingAndThirtyTwoBitIndicesDraw)
{
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    // The counter is read once, after all five calls below, so a single draw from any of them
    // fails the test.
    video::glCallCounter().reset();
    // The range from 2 to 2 holds no vertices, although two triangles are asked for. The next call
    // is the opposite case: four vertices, but no primitives.
    Driver->drawVertexPrimitiveList(v.data(), QUAD_INDICES, 2, 2, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    Driver->drawVertexPrimitiveList(v.data(), QUAD_INDICES, 0, 4, 0, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    // A fan past the most one draw takes cannot be cut into pieces.
    Driver->drawVertexPrimitiveList(v.data(), QUAD_INDICES, 0, 4, 70000, video::EVT_STANDARD,
                                    video::EPT_TRIANGLE_FAN, video::EIT_16BIT, nullptr);
    // Missing lists are refused rather than handed to GL.
    Driver->drawVertexPrimitiveList(v.data(), nullptr, 0, 4, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    Driver->drawVertexPrimitiveList(nullptr, QUAD_INDICES, 0, 4, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    EXPECT_EQ(video::glCallCounter().draws, 0u);
    EXPECT_FALSE(isRed(readPixel(160, 240)));

    const u32 indices32[6] = {0, 1, 2, 0, 2, 3};
    Driver->drawVertexPrimitiveList(v.data(), indices32, 0, 4, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                    video::EIT_32BIT, nullptr);
    EXPECT_EQ(video::glCallCounter().draws, 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(isRed(readPixel(160, 240)));
}

// A band across the window's middle, y from -0.5 to 0.5, cut into columns
// of slivers far thinner than a pixel: vertex 2j is the bottom of edge j,
// vertex 2j + 1 its top. Every triangle faces the viewer (clockwise).
std::vector<video::S3DVertex> slivers(u32 columns)
{
    std::vector<video::S3DVertex> vertices;
    // There is one edge more than there are columns, so 40000 columns give 80002 vertices. Taken
    // in order they already form a triangle strip.
    for (u32 j = 0; j <= columns; ++j) {
        const f32 x = -1.0f + 2.0f * static_cast<f32>(j) / static_cast<f32>(columns);
        vertices.emplace_back(x, -0.5f, 0, 0, 0, 1, RED, 0, 0);
        vertices.emplace_back(x, 0.5f, 0, 0, 0, 1, RED, 0, 0);
    }
    return vertices;
}

// Pixels of the window's middle row that are not red.
int unpaintedInMiddleRow()
{
    std::vector<Pixel> row(SCREEN.Width);
    // One read of the whole row, from x 0 to the right edge, so a gap at any column is counted.
    glReadPixels(0, SCREEN.Height / 2, SCREEN.Width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    int unpainted = 0;
    for (const Pixel& p : row)
        unpainted += isRed(p) ? 0 : 1;
    return unpainted;
}

TEST_F(GLPrimitives, ListsPastTheMostOneDrawTakesAreDrawnWholeInPieces)
{
    // The case table below rests on this limit: 80000 triangles then need two draws. Another limit
    // would need other numbers there.
    ASSERT_EQ(Driver->getMaximalPrimitiveCount(), 65535u);
    // Back faces culled: a strip piece starting on an odd triangle would turn
    // its triangles away and leave a hole.
    Material.setFlag(video::EMF_BACK_FACE_CULLING, true);
    Driver->setMaterial(Material);

    // More vertices than 16 bits name, so 32-bit indices.
    const u32 columns = 40000;
    const std::vector<video::S3DVertex> v = slivers(columns);
    // Numbering the vertices in order is enough for a strip: 80002 indices make 80000 triangles.
    // Strip triangles alternate in winding, and GL counts that from the start of each draw, which
    // is why a piece has to begin on an even one.
    std::vector<u32> strip(v.size());
    for (u32 i = 0; i < strip.size(); ++i)
        strip[i] = i;
    // Three indices for each triangle and two triangles for each column. A full first piece of
    // 65535 triangles leaves 14465 for the second, while the strip splits into 65534 and 14466.
    std::vector<u32> triangles;
    for (u32 j = 0; j < columns; ++j)
        triangles.insert(triangles.end(), {2 * j, 2 * j + 1, 2 * j + 2, 2 * j + 2, 2 * j + 1, 2 * j + 3});

    struct Case
    {
        const char* name;
        video::E_PRIMITIVE_TYPE type;
        const u32* indices;
        u32 primitives;
        u32 draws;
    };
    const Case cases[] = {
        {"triangles", video::EPT_TRIANGLES, triangles.data(), 2 * columns, 2},
        // Pieces of 65534 triangles, each starting on an even one.
        {"triangle strip", video::EPT_TRIANGLE_STRIP, strip.data(), 2 * columns, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        video::glCallCounter().reset();
        // Made anew for each case, so the check for an empty log speaks of that draw alone.
        test::AttachedLogger log;
        Driver->drawVertexPrimitiveList(v.data(), c.indices, 0, static_cast<u32>(v.size()), c.primitives,
                                        video::EVT_STANDARD, c.type, video::EIT_32BIT, nullptr);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(video::glCallCounter().draws, c.draws);
        // A piece that was left out, started at the wrong index or was culled would leave black
        // pixels in this row.
        EXPECT_EQ(unpaintedInMiddleRow(), 0);
        // The band ends at window y 360, so y 400 has to stay black. Indices read wrongly could
        // paint there.
        EXPECT_FALSE(isRed(readPixel(160, 400)));
    }
}

TEST_F(GLPrimitives, PiecesOfPointsAndLinesStartWhereTheirPrimitivesDo)
{
    // Only the last primitive of each list is on screen: it is drawn when the
    // last piece starts at the right index (or vertex, for points).
    const u32 n = 70000;
    const video::S3DVertex away(5, 5, 0, 0, 0, 1, RED, 0, 0);
    const video::S3DVertex left(-0.9f, 0.1f, 0, 0, 0, 1, RED, 0, 0);
    const video::S3DVertex right(0.9f, 0.1f, 0, 0, 0, 1, RED, 0, 0);
    std::vector<video::S3DVertex> points(n, away);
    points[n - 1] = right;
    const video::S3DVertex ends[3] = {away, left, right};
    // Two indices for each line. Those left at 0 name the off-screen vertex at both ends, and the
    // last pair names left and right.
    std::vector<u16> lines(2 * n, 0);
    lines[2 * n - 2] = 1;
    lines[2 * n - 1] = 2;
    // A strip of n lines has n + 1 indices, so its last line joins entries n - 1 and n.
    std::vector<u16> lineStrip(n + 1, 0);
    lineStrip[n - 1] = 1;
    lineStrip[n] = 2;

    video::SMaterial m = Material;
    m.setThickness(5.0f);
    Driver->setMaterial(m);
    struct Case
    {
        const char* name;
        video::E_PRIMITIVE_TYPE type;
        const video::S3DVertex* vertices;
        u32 vertexCount;
        // 16 bits are enough, because the values go no higher than 2 even though the list is
        // longer than 65535. Points pass null.
        const u16* indices;
        int x, y;
    };
    // (0.9, 0.1) is window pixel (304, 264); the lines pass (160, 264).
    const Case cases[] = {
        {"points", video::EPT_POINTS, points.data(), n, nullptr, 304, 264},
        {"lines", video::EPT_LINES, ends, 3, lines.data(), 160, 264},
        {"line strip", video::EPT_LINE_STRIP, ends, 3, lineStrip.data(), 160, 264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        video::glCallCounter().reset();
        Driver->drawVertexPrimitiveList(c.vertices, c.indices, 0, c.vertexCount, n, video::EVT_STANDARD, c.type,
                                        video::EIT_16BIT, nullptr);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Two draws show that the list was cut. The pixel then shows that the second piece began
        // in the right place.
        EXPECT_EQ(video::glCallCounter().draws, 2u);
        EXPECT_TRUE(redAround(c.x, c.y));
    }
}

TEST_F(GLPrimitives, AFanPastTheMostOneDrawTakesIsRefusedWhole)
{
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    // A fan of 70000 triangles has 70002 indices, so the list is complete and its length alone is
    // the reason for the refusal. The first four indices form the usual square, so drawing even
    // the beginning of the fan would turn the centre red.
    std::vector<u16> fan(70002, 0);
    for (u32 i = 0; i < 4; ++i)
        fan[i] = static_cast<u16>(i);
    video::glCallCounter().reset();
    test::AttachedLogger log;
    Driver->drawVertexPrimitiveList(v.data(), fan.data(), 0, 4, 70000, video::EVT_STANDARD,
                                    video::EPT_TRIANGLE_FAN, video::EIT_16BIT, nullptr);
    EXPECT_EQ(video::glCallCounter().draws, 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    // The message is compared whole, so any change to its wording in the driver has to be made
    // here too.
    EXPECT_EQ(log.lines()[0].text, "Could not draw triangles, too many primitives(70000), maxium is 65535.");
    EXPECT_FALSE(isRed(readPixel(160, 240)));
}

TEST_F(GLPrimitives, ThirtyTwoBitIndicesNeedTheExtension)
{
    // Mesa's GL ES 1 lists it, so the driver takes such draws here.
    EXPECT_TRUE(Driver->hasElementIndexUint());

    // Makes the driver act as on a GL without the extension, while the context itself still has
    // it.
    Driver->setElementIndexUint(false);
    const std::vector<video::S3DVertex> v = clipSpaceQuad();
    const u32 indices32[6] = {0, 1, 2, 0, 2, 3};
    video::glCallCounter().reset();
    {
        // The inner block ends the logger's life before the 16-bit draw further down.
        test::AttachedLogger log;
        Driver->drawVertexPrimitiveList(v.data(), indices32, 0, 4, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                        video::EIT_32BIT, nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, "Could not draw: 32-bit indices need GL_OES_element_index_uint.");
        EXPECT_EQ(log.lines()[0].level, ELL_ERROR);
    }
    EXPECT_EQ(video::glCallCounter().draws, 0u);
    // The draw was refused before GL saw it, so GL has no error to report either.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(isRed(readPixel(160, 240)));
    // 16-bit indices never ask for it.
    drawQuad(v.data(), video::EVT_STANDARD);
    EXPECT_EQ(video::glCallCounter().draws, 1u);
    EXPECT_TRUE(isRed(readPixel(160, 240)));
}

TEST(GLExtensionList, NamesMatchWholeEntriesOnly)
{
    struct Case
    {
        const char* list;
        bool listed;
    };
    // A name counts only when it fills the whole space between blanks or the ends of the list. The
    // wanted name is tried as the start and as the tail of a longer one, and both must fail. In
    // the sixth case a longer name comes first, so the search has to go on past that partial
    // match. An empty or null list holds nothing.
    const Case cases[] = {
        {"GL_OES_element_index_uint", true},
        {"GL_A GL_OES_element_index_uint GL_B", true},
        {"GL_A GL_OES_element_index_uint", true},
        {"GL_OES_element_index_uint_extra GL_B", false},
        {"GL_XGL_OES_element_index_uint", false},
        {"GL_OES_element_index_uint2 GL_OES_element_index_uint", true},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(video::CCommonGLDriver::listsGLExtension(c.list, "GL_OES_element_index_uint"), c.listed)
            << (c.list ? c.list : "null");
}

} // namespace
