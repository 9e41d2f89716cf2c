/*
 * Drives the GL driver's 2D batching and tests its batch buffer on its own. Between beginScene2D
 * and endScene2D, small triangle draws are collected in one buffer; a change of texture or state,
 * or a draw the buffer cannot take, sends the pending vertices out first, except for lines in the
 * solid pass. The tests watch this through the call counter, the pending index count and pixels
 * read back. Others build a CBatchBuffer over storage they own and check appending, vertex
 * layouts, quantising and copying.
 */
#include "GLDriverFixture.h"
#include "GLPixels.h"
#include "GLTestTexture.h"

#include "video/CBatchBuffer.h"
#include "video/CProcessBufferHeap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace vuz;
using scene::CBatchBuffer;
using video::glCallCounter;
using video::S3DVertexComponentArrays;
using test::GLTestTexture;
using video::SColor;

// n float positions on a line, with colours, drawn as an indexed triangle list.
struct LooseVertices
{
    // Vertex i sits at (i, i % 2, 0), a zigzag in which any three neighbours form a triangle, so n
    // vertices give n - 2 triangles.
    explicit LooseVertices(u32 n) : Positions(n * 3), Colors(n, 0xFF00FF00)
    {
        for (u32 i = 0; i < n; ++i) {
            Positions[i * 3] = static_cast<f32>(i);
            Positions[i * 3 + 1] = static_cast<f32>(i % 2);
        }
        Arrays.Position = {video::ECT_FLOAT, reinterpret_cast<u8*>(Positions.data()), 12};
        Arrays.Color0 = {video::ECT_UNSIGNED_BYTE, reinterpret_cast<u8*>(Colors.data()), 4};
        // Written as i + 2 < n because n - 2 would wrap around for n below 2 and the loop would
        // run away.
        for (u32 i = 0; i + 2 < n; ++i) {
            Indices.push_back(static_cast<u16>(i));
            Indices.push_back(static_cast<u16>(i + 1));
            Indices.push_back(static_cast<u16>(i + 2));
        }
    }
    u32 triangles() const { return static_cast<u32>(Indices.size() / 3); }

    std::vector<f32> Positions;
    std::vector<u32> Colors;
    std::vector<u16> Indices;
    // Points into Positions and Colors, so a copy of the whole struct would still refer to the
    // original's vectors.
    S3DVertexComponentArrays Arrays;
};

class GLBatch : public test::GLDriverTest
{
protected:
    void SetUp() override
    {
        test::GLDriverTest::SetUp();
        if (!Driver)
            return;
        // The lowest byte is red: 0xFF0000FF is opaque red and 0xFFFF0000 opaque blue, as the
        // pixel checks further down confirm.
        Red = GLTestTexture::solid(0xFF0000FF);
        Blue = GLTestTexture::solid(0xFFFF0000);
    }
    void TearDown() override
    {
        if (Red)
            Red->drop();
        if (Blue)
            Blue->drop();
        test::GLDriverTest::TearDown();
    }

    void open2D()
    {
        Driver->beginScene();
        Driver->beginScene2D();
        // Reset last, so draws made while the scenes open are not counted. The caller ends both
        // scenes.
        glCallCounter().reset();
    }

    // Draws the first n vertices as n - 2 triangles. n must be at least 3, or n - 2 wraps around,
    // and no more than v holds. The first 3 (n - 2) indices refer only to vertices 0 to n - 1.
    void drawLoose(const LooseVertices& v, u32 n)
    {
        Driver->drawVertexPrimitiveList(&v.Arrays, v.Indices.data(), 0, n, n - 2, video::EVT_COMPONENT_ARRAYS,
                                        video::EPT_TRIANGLES, video::EIT_16BIT,
                                        static_cast<video::IDriverBinding**>(nullptr));
    }

    GLTestTexture* Red = nullptr;
    GLTestTexture* Blue = nullptr;
    const core::rect<s32> Whole{0, 0, 4, 4};
};

// The last image is still pending when the second call returns, so the counter lags the total by
// one: 0 then 1 for a shared texture, 1 then 2 for different ones. endScene2D sends out the rest
// and leaves the batch empty.
TEST_F(GLBatch, ImagesOfOneTextureShareOneDrawAndATextureChangeSplitsIt)
{
    struct Case
    {
        bool secondIsOther;
        u32 draws;
    };
    for (const Case& c : {Case{false, 1u}, Case{true, 2u}}) {
        open2D();
        Driver->draw2DImage(Red, core::position2d<s32>(0, 0), Whole);
        Driver->draw2DImage(c.secondIsOther ? Blue : Red, core::position2d<s32>(10, 0), Whole);
        // A texture change draws the first image at once; the same texture waits.
        EXPECT_EQ(glCallCounter().draws, c.draws - 1);
        Driver->endScene2D();
        EXPECT_EQ(glCallCounter().draws, c.draws);
        EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u);
        Driver->endScene();
    }
}

TEST_F(GLBatch, BatchingIsRestoredAfterTheScene)
{
    for (bool before : {false, true}) {
        // beginScene2D turns batching on whatever the option was and endScene2D puts the old value
        // back, so the test starts from both values.
        Driver->setOption(video::OPTION_BATCH_2D, before);
        Driver->beginScene();
        Driver->beginScene2D();
        EXPECT_TRUE(Driver->getOption(video::OPTION_BATCH_2D));
        Driver->endScene2D();
        EXPECT_EQ(Driver->getOption(video::OPTION_BATCH_2D), before);
        Driver->endScene();
    }
}

TEST_F(GLBatch, DrawsFromTheSegmentLimitOnGoDirect)
{
    LooseVertices v(16);
    open2D();
    Driver->set2DTexture(nullptr, false);
    drawLoose(v, 15);
    EXPECT_EQ(glCallCounter().draws, 0u);
    // One vertex below the limit: 13 triangles, 39 indices, all waiting.
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexCount(), 15u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 13u * 3);
    // 16 vertices bypass the batch: the pending draw goes first, then this one.
    drawLoose(v, 16);
    EXPECT_EQ(glCallCounter().draws, 2u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u);
    Driver->endScene2D();
    EXPECT_EQ(glCallCounter().draws, 2u);
    Driver->endScene();
}

TEST_F(GLBatch, ADrawLargerThanTheWholeStorageGoesDirect)
{
    // 6 index slots: a 13-triangle draw cannot fit even an empty batch.
    Driver->setDynamicBatchCapatity(8192, 12);
    LooseVertices v(15);
    open2D();
    Driver->set2DTexture(nullptr, false);
    // 15 vertices are below the limit of the test above, so only the lack of room, 39 indices
    // against 6 slots, sends this draw out directly. The batch was empty, so it adds no draw of
    // its own.
    drawLoose(v, 15);
    EXPECT_EQ(glCallCounter().draws, 1u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u);
    // A quad still fits and batches.
    Driver->draw2DRectangle(SColor(0xFFFFFFFF), core::rect<s32>(0, 0, 5, 5));
    EXPECT_EQ(glCallCounter().draws, 1u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 6u);
    Driver->endScene2D();
    EXPECT_EQ(glCallCounter().draws, 2u);
    Driver->endScene();
}

TEST_F(GLBatch, APendingBatchIsDrawnBeforeAnyDirectStateChange)
{
    // These calls change the state later draws use, or draw directly. Vertices collected earlier
    // belong to the old state, so each call has to send them out first. A clear that names no
    // buffers counts as well.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"clear", [&] { Driver->clearBuffers(0); }},
        {"depth range", [&] { Driver->setDepthRange(0.0f, 1.0f); }},
        {"colour mask", [&] { Driver->setColorMask(true, true, true, true); }},
        {"scissor", [&] { Driver->setScissor(core::rect<s32>(0, 0, 10, 10)); }},
        {"viewport", [&] { Driver->setViewPort(core::rect<s32>(0, 0, 100, 100)); }},
        {"view", [&] { Driver->setTransform(video::ETS_VIEW, core::matrix4()); }},
        {"batching off", [&] { Driver->setOption(video::OPTION_BATCH_2D, false); }},
        {"3D line", [&] { Driver->draw3DLine({0, 0, 0}, {1, 1, 0}); }},
    };
    for (const auto& change : changes) {
        open2D();
        Driver->draw2DImage(Red, core::position2d<s32>(0, 0), Whole);
        // Stops the test if nothing is pending or a draw already went out, since the check after
        // the change would then prove nothing.
        ASSERT_EQ(glCallCounter().draws, 0u) << change.first;
        change.second();
        // At least one, not exactly one: the 3D line adds a draw of its own.
        EXPECT_GE(glCallCounter().draws, 1u) << change.first;
        EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u) << change.first;
        Driver->endScene2D();
        Driver->resetScissor();
        Driver->endScene();
    }
}

// The target is 320 x 480, so (-5, -5, 400, 500) clamps to the whole of it. The comparison with
// the current viewport has to use the clamped rectangle; comparing the raw one would split the
// batch for nothing. A smaller viewport, as in the test above, does split it.
TEST_F(GLBatch, TheViewportItHasAlreadyKeepsTheBatchPending)
{
    open2D();
    Driver->draw2DImage(Red, core::position2d<s32>(0, 0), Whole);
    // Clamped to the target, this is the viewport in use.
    Driver->setViewPort(core::rect<s32>(-5, -5, 400, 500));
    EXPECT_EQ(glCallCounter().draws, 0u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 6u);
    Driver->endScene2D();
    Driver->endScene();
}

TEST_F(GLBatch, AnUnbatchedLineComesAfterThePendingQuadsUnlessInTheSolidPass)
{
    const f32 line[6] = {0, 0, 0, 10, 10, 0};
    const u16 indices[2] = {0, 1};
    S3DVertexComponentArrays arrays;
    arrays.Position = {video::ECT_FLOAT, reinterpret_cast<u8*>(const_cast<f32*>(line)), 12};
    // Lines cannot join a triangle list. Outside the solid pass the quad goes out first and then
    // the line: 2 draws, none pending. In the solid pass the line goes out alone and the quad's 6
    // indices stay pending, so the line is drawn before it.
    for (bool solidPass : {false, true}) {
        Driver->setOption(video::OPTION_SOLID_PASS, solidPass);
        open2D();
        Driver->draw2DRectangle(SColor(0xFFFFFFFF), core::rect<s32>(0, 0, 5, 5));
        Driver->drawVertexPrimitiveList(&arrays, indices, 0, 2, 1, video::EVT_COMPONENT_ARRAYS, video::EPT_LINES,
                                        video::EIT_16BIT, static_cast<video::IDriverBinding**>(nullptr));
        EXPECT_EQ(glCallCounter().draws, solidPass ? 1u : 2u);
        EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), solidPass ? 6u : 0u);
        Driver->endScene2D();
        Driver->endScene();
    }
    Driver->setOption(video::OPTION_SOLID_PASS, false);
}

// Batched vertices are transformed while being appended, but direct draws depend on the matrix the
// driver hands to GL. If only the first draw's matrix reached GL, the second shape would land on
// the first.
TEST_F(GLBatch, DirectDrawsOfA2DSceneFollowEveryWorldMatrix)
{
    // A red 20 x 20 square at the origin: as a quad list the triangle-list
    // batch cannot hold it, so it is drawn directly, as lines always are.
    const f32 square[4][3] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    const u32 red[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    const u16 quad[4] = {0, 1, 2, 3};
    S3DVertexComponentArrays arrays;
    arrays.Position = {video::ECT_FLOAT, reinterpret_cast<u8*>(const_cast<f32*>(&square[0][0])), 12};
    arrays.Color0 = {video::ECT_UNSIGNED_BYTE, reinterpret_cast<u8*>(const_cast<u32*>(red)), 4};
    const std::pair<const char*, std::function<void()>> draws[] = {
        {"quad list",
         [&] {
             Driver->drawVertexPrimitiveList(&arrays, quad, 0, 4, 1, video::EVT_COMPONENT_ARRAYS, video::EPT_QUADS,
                                             video::EIT_16BIT, static_cast<video::IDriverBinding**>(nullptr));
         }},
        {"line", [&] { Driver->draw2DLine({0, 10}, {20, 10}, SColor(0xFF0000FF)); }},
    };
    const core::position2d<s32> places[2] = {{20, 20}, {200, 300}};
    for (const auto& draw : draws) {
        SCOPED_TRACE(draw.first);
        Driver->setClearColor(SColor(0xFF000000));
        Driver->beginScene();
        Driver->clearBuffers(video::ECB_COLOR);
        Driver->beginScene2D();
        Driver->set2DTexture(nullptr, false);
        for (const core::position2d<s32>& place : places) {
            core::matrix4 world;
            world.setTranslation(core::vector3df(static_cast<f32>(place.X), static_cast<f32>(place.Y), 0));
            Driver->setTransform(video::ETS_WORLD, world);
            draw.second();
        }
        Driver->endScene2D();
        Driver->endScene();
        // Logical (x, y + 10) is GL pixel (x, 479 - y - 10); a line may fall a row off.
        for (const core::position2d<s32>& place : places) {
            // The middle of the shape: place (20, 20) gives pixel (30, 449) and place (200, 300)
            // gives (210, 169).
            const int x = place.X + 10;
            const int y = 479 - place.Y - 10;
            EXPECT_TRUE(test::isRed(test::readPixel(x, y)) || test::isRed(test::readPixel(x, y + 1)))
                << place.X << ", " << place.Y;
        }
    }
}

TEST_F(GLBatch, StripsAndFansAppendAsTriangleLists)
{
    std::vector<u8> vertexStorage(1024);
    std::vector<u16> indexStorage(64);
    CBatchBuffer* batch = new CBatchBuffer(Driver);
    batch->setVertexBuffer(vertexStorage.data(), 1024, false, false);
    // Sizes are in bytes, so 64 u16 slots are 128. The storage stays the test's and has to outlive
    // the batch.
    batch->setIndexBuffer(indexStorage.data(), 128, false, false);

    LooseVertices v(10);
    // Ten vertices go in first, so the index shift of the draws below is 10 and shows.
    batch->append(v.Arrays, 0, 10);
    ASSERT_EQ(batch->getVertexCount(), 10u);
    const u16* written = static_cast<const u16*>(batch->getIndices());

    const u16 strip[4] = {0, 1, 2, 3};
    // Each index becomes index - vertexStart + vertex count, here i - 0 + 10. The strip is cut
    // into (0, 1, 2) and (1, 2, 3). The return value is the index count before the append, the
    // place where this draw's indices begin.
    EXPECT_EQ(batch->append(strip, 0, 2, video::EPT_TRIANGLE_STRIP), 0u);
    EXPECT_EQ(std::vector<u16>(written, written + 6), (std::vector<u16>{10, 11, 12, 11, 12, 13}));

    const u16 fan[5] = {0, 1, 2, 3, 4};
    // Three triangles around the first index. The 6 returned is what the strip left behind; after
    // 9 more the next append returns 15.
    EXPECT_EQ(batch->append(fan, 0, 3, video::EPT_TRIANGLE_FAN), 6u);
    EXPECT_EQ(std::vector<u16>(written + 6, written + 15), (std::vector<u16>{10, 11, 12, 10, 12, 13, 10, 13, 14}));

    // vertexStart 10 means no shift: triangles are copied unchanged.
    const u16 triangles[3] = {12, 10, 11};
    EXPECT_EQ(batch->append(triangles, 10, 1, video::EPT_TRIANGLES), 15u);
    EXPECT_EQ(std::vector<u16>(written + 15, written + 18), (std::vector<u16>{12, 10, 11}));

    // Only triangle kinds become part of the list.
    EXPECT_EQ(batch->append(strip, 0, 1, video::EPT_LINES), 18u);
    // A refused kind returns the current count, just as an accepted one does, so only the
    // unchanged count shows that nothing was added.
    EXPECT_EQ(batch->getIndexCount(), 18u);
    batch->drop();
}

TEST_F(GLBatch, TheVertexLayoutFollowsTheMask)
{
    struct Case
    {
        u32 mask;
        u32 stride;
        s32 normal, color, tex0, tex1; // byte offsets, -1 when absent
    };
    // Bits: 0x1 position, 12 bytes; 0x2 normal, 12; 0x4 colour, 4; 0x10 and 0x20 one texture set
    // each, 8. They are packed in that order, so the last row is 12 + 12 + 4 + 8 + 8 = 44.
    const Case cases[] = {
        {0x1, 12, -1, -1, -1, -1},
        {0x1 | 0x2 | 0x10, 32, 12, -1, 24, -1},
        {0x1 | 0x4 | 0x10, 24, -1, 12, 16, -1},
        {0x1 | 0x2 | 0x4 | 0x10 | 0x20, 44, 12, 24, 28, 36},
    };
    std::vector<u8> storage(512);
    CBatchBuffer* batch = new CBatchBuffer(Driver);
    batch->setVertexBuffer(storage.data(), 512, false, false);
    for (const Case& c : cases) {
        batch->commitMaterialChanges(c.mask);
        const auto* arrays = static_cast<const S3DVertexComponentArrays*>(batch->getVertices());
        EXPECT_EQ(batch->getStride(), c.stride) << c.mask;
        // The common stride is written even for rows without a colour; absence shows in the
        // pointer.
        EXPECT_EQ(arrays->Color0.Stride, c.stride) << c.mask;
        auto offset = [&](const u8* p) { return p ? static_cast<s32>(p - storage.data()) : -1; };
        EXPECT_EQ(offset(arrays->Position.Pointer), 0) << c.mask;
        EXPECT_EQ(offset(arrays->Normal.Pointer), c.normal) << c.mask;
        EXPECT_EQ(offset(arrays->Color0.Pointer), c.color) << c.mask;
        EXPECT_EQ(offset(arrays->TexCoord[0].Pointer), c.tex0) << c.mask;
        EXPECT_EQ(offset(arrays->TexCoord[1].Pointer), c.tex1) << c.mask;
        EXPECT_EQ(batch->getTCoords(0, 1) != nullptr, c.tex1 >= 0) << c.mask;
    }
    batch->drop();

    // The driver's batch takes the layout of the 2D material: textured
    // quads carry texture coordinates, untextured ones do not.
    open2D();
    Driver->draw2DImage(Red, core::position2d<s32>(0, 0), Whole);
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexMask(), 0x1u | 0x4 | 0x10);
    EXPECT_EQ(Driver->getBatchBuffer()->getStride(), 24u);
    Driver->draw2DRectangle(SColor(0xFFFFFFFF), core::rect<s32>(0, 0, 5, 5));
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexMask(), 0x1u | 0x4);
    EXPECT_EQ(Driver->getBatchBuffer()->getStride(), 16u);
    Driver->endScene2D();
    Driver->endScene();
}

TEST_F(GLBatch, AppendedVerticesCarryTheWorldMatrixAndFillMissingColours)
{
    std::vector<u8> storage(512);
    CBatchBuffer* batch = new CBatchBuffer(Driver);
    batch->setVertexBuffer(storage.data(), 512, false, false);
    batch->commitMaterialChanges(0x1 | 0x4);
    // Vertices from a source without colours get this diffuse colour, here all three of the first
    // append.
    batch->getMaterial().setDiffuseColor(SColor(0x80402010));

    core::matrix4 world;
    world.setTranslation(core::vector3df(100.0f, 200.0f, 0.0f));
    // append multiplies positions by the driver's current world matrix, so one batch can hold
    // draws made under different matrices. The stored positions are already in world space.
    Driver->setTransform(video::ETS_WORLD, world);
    LooseVertices v(3);
    S3DVertexComponentArrays noColours = v.Arrays;
    noColours.Color0 = {video::ECT_UNSIGNED_BYTE, nullptr, 0};
    EXPECT_EQ(batch->append(noColours, 0, 3), 0u);
    // The range is [1, 3), two vertices, which makes 3 + 2 = 5. Slot 3 therefore holds source
    // vertex 1, (1, 1, 0), moved to (101, 201, 0). The return value 3 is the slot of the first
    // vertex added.
    EXPECT_EQ(batch->append(v.Arrays, 1, 3), 3u);
    ASSERT_EQ(batch->getVertexCount(), 5u);
    EXPECT_EQ(*batch->getPosition(2), core::vector3df(102.0f, 200.0f, 0.0f));
    EXPECT_EQ(*batch->getPosition(3), core::vector3df(101.0f, 201.0f, 0.0f));
    const auto* arrays = static_cast<const S3DVertexComponentArrays*>(batch->getVertices());
    S3DVertexComponentArrays::SAccessor<SColor> colours;
    arrays->getColor0Accessor(colours);
    EXPECT_EQ(colours[0].color, 0x80402010u);
    EXPECT_EQ(colours[2].color, 0x80402010u);
    EXPECT_EQ(colours[3].color, 0xFF00FF00u);
    Driver->setTransform(video::ETS_WORLD, core::matrix4());
    batch->drop();
}

TEST_F(GLBatch, QuantisingKeepsPositionsWithinOneStepAndAFlatAxisAtZero)
{
    std::vector<u8> storage(1024);
    CBatchBuffer* batch = new CBatchBuffer(Driver);
    batch->setVertexBuffer(storage.data(), 1024, false, false);
    batch->commitMaterialChanges(0x1 | 0x4 | 0x10);
    // z is 0 in all three vertices. An axis without extent gets scale 0 and stored value 0, so it
    // decodes to the offset alone.
    std::vector<f32> positions = {-50.0f, 10.0f, 0.0f, 30.0f, -20.0f, 0.0f, 7.5f, 99.0f, 0.0f};
    std::vector<f32> uv = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.25f};
    std::vector<u32> colours = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    S3DVertexComponentArrays source;
    source.Position = {video::ECT_FLOAT, reinterpret_cast<u8*>(positions.data()), 12};
    source.TexCoord[0].Type = video::ECT_FLOAT;
    source.TexCoord[0].Pointer = reinterpret_cast<u8*>(uv.data());
    source.TexCoord[0].Stride = 8;
    source.Color0 = {video::ECT_UNSIGNED_BYTE, reinterpret_cast<u8*>(colours.data()), 4};
    batch->append(source, 0, 3);

    // The first flag selects shorts for normals, the second shorts for positions. Afterwards a
    // vertex is three shorts, a colour and two shorts: 6 + 4 + 4 = 14 bytes.
    EXPECT_EQ(batch->quantizeComponents(false, true), 3u);
    const auto* arrays = static_cast<const S3DVertexComponentArrays*>(batch->getVertices());
    EXPECT_EQ(arrays->Position.Type, video::ECT_SHORT);
    EXPECT_EQ(batch->getStride(), 6u + 4 + 4);
    // These getters hand out float vectors, which the buffer no longer holds, so they return null
    // from here on.
    EXPECT_EQ(batch->getPosition(0), nullptr);
    EXPECT_EQ(batch->getTCoords(0, 0), nullptr);
    EXPECT_EQ(arrays->PositionScale.Z, 0.0f);
    for (u32 i = 0; i < 3; ++i) {
        s16 q[3];
        std::memcpy(q, arrays->Position.Pointer + i * arrays->Position.Stride, 6);
        EXPECT_EQ(q[2], 0);
        for (u32 axis = 0; axis < 2; ++axis) {
            const f32 scale = axis ? arrays->PositionScale.Y : arrays->PositionScale.X;
            const f32 offset = axis ? arrays->PositionOffset.Y : arrays->PositionOffset.X;
            // One step is the scale of its own axis; the extra percent leaves room for float
            // rounding.
            EXPECT_NEAR(offset + scale * q[axis], positions[i * 3 + axis], scale * 1.01f) << i << " " << axis;
        }
        EXPECT_EQ(std::memcmp(arrays->Color0.Pointer + i * arrays->Color0.Stride, &colours[i], 4), 0);
    }
    core::aabbox3df box;
    batch->getBoundingBox(0, 3, box);
    EXPECT_NEAR(box.MinEdge.X, -50.0f, 0.01f);
    EXPECT_NEAR(box.MaxEdge.Y, 99.0f, 0.01f);

    // Appending the quantised buffer decodes it again.
    std::vector<u8> otherStorage(1024);
    std::vector<u16> otherIndices(16);
    CBatchBuffer* other = new CBatchBuffer(Driver);
    other->setVertexBuffer(otherStorage.data(), 1024, false, false);
    other->setIndexBuffer(otherIndices.data(), 32, false, false);
    other->commitMaterialChanges(0x1 | 0x10);
    // The target stores floats, so append applies the scales and offsets of positions and texture
    // sets. Vertex 2 gives y = 99 back.
    other->append(*arrays, 0, 3);
    EXPECT_NEAR(other->getPosition(2)->Y, 99.0f, 0.01f);
    EXPECT_NEAR(other->getTCoords(1, 0)->X, 0.5f, 0.001f);
    EXPECT_NEAR(other->getTCoords(1, 0)->Y, 1.0f, 0.001f);
    other->drop();
    batch->drop();
}

TEST_F(GLBatch, QuantisingKeepsNormalsAndBothTextureSetsWithinOneStep)
{
    std::vector<f32> positions = {-1.0f, 2.0f, 3.0f, 4.0f, -5.0f, 6.0f, 0.5f, 0.25f, -8.0f};
    std::vector<f32> normals = {0.6f, -0.8f, 0.0f, 0.0f, 0.0f, 1.0f, -0.48f, 0.6f, 0.64f};
    std::vector<f32> uv0 = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.25f};
    std::vector<f32> uv1 = {-2.0f, 3.0f, 4.0f, 3.5f, 1.0f, -1.0f};
    S3DVertexComponentArrays source;
    source.Position = {video::ECT_FLOAT, reinterpret_cast<u8*>(positions.data()), 12};
    source.Normal = {video::ECT_FLOAT, reinterpret_cast<u8*>(normals.data()), 12};
    std::vector<f32>* uvs[2] = {&uv0, &uv1};
    for (u32 set = 0; set < 2; ++set) {
        source.TexCoord[set].Type = video::ECT_FLOAT;
        source.TexCoord[set].Pointer = reinterpret_cast<u8*>(uvs[set]->data());
        source.TexCoord[set].Stride = 8;
    }

    const struct
    {
        bool normalsToShort, positionsToShort;
        // Position takes 12 bytes or 6, the normal 4 as bytes or 6 as shorts, and each texture set
        // 4.
        u32 stride;
    } cases[] = {{false, false, 12 + 4 + 4 + 4}, {true, false, 12 + 6 + 4 + 4}, {false, true, 6 + 4 + 4 + 4},
                 {true, true, 6 + 6 + 4 + 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "normals to short " << c.normalsToShort << ", positions to short "
                                          << c.positionsToShort);
        // A new batch per row, because quantising changes its layout. The source arrays are only
        // read and serve all four rows.
        std::vector<u8> storage(1024);
        CBatchBuffer* batch = new CBatchBuffer(Driver);
        batch->setVertexBuffer(storage.data(), 1024, false, false);
        batch->commitMaterialChanges(0x1 | 0x2 | 0x10 | 0x20);
        batch->append(source, 0, 3);
        ASSERT_EQ(batch->quantizeComponents(c.normalsToShort, c.positionsToShort), 3u);

        const auto* arrays = static_cast<const S3DVertexComponentArrays*>(batch->getVertices());
        EXPECT_EQ(batch->getStride(), c.stride);
        EXPECT_EQ(arrays->Normal.Type, c.normalsToShort ? video::ECT_SHORT : video::ECT_BYTE);
        // Normals decode with a fixed step, 1 / 127 for bytes and 1 / 32767 for shorts. As a byte,
        // 0.6 is near 76 / 127 = 0.5984, off by 0.0016 and well under one step of 0.0079.
        const f32 normalStep = c.normalsToShort ? 1.0f / 32767.0f : 1.0f / 127.0f;
        for (u32 i = 0; i < 3; ++i) {
            const u8* n = arrays->Normal.Pointer + i * arrays->Normal.Stride;
            for (u32 axis = 0; axis < 3; ++axis) {
                f32 decoded;
                if (c.normalsToShort) {
                    s16 q;
                    std::memcpy(&q, n + 2 * axis, 2);
                    decoded = q * normalStep;
                } else {
                    decoded = static_cast<s8>(n[axis]) * normalStep;
                }
                EXPECT_NEAR(decoded, normals[i * 3 + axis], normalStep * 1.01f) << i << " " << axis;
            }
            if (!c.positionsToShort) {
                // Packed after byte normals, a position need not be 4-byte aligned.
                core::vector3df position;
                std::memcpy(&position, batch->getPosition(i), sizeof position);
                EXPECT_EQ(position, core::vector3df(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]));
            }
            for (u32 set = 0; set < 2; ++set) {
                const auto& tex = arrays->TexCoord[set];
                s16 q[2];
                std::memcpy(q, tex.Pointer + i * tex.Stride, 4);
                // Each set carries its own scale and offset per axis. Set 1 spans -2 to 4 in x and
                // set 0 only 0 to 1; a shared scale would make set 0 about six times coarser.
                EXPECT_NEAR(tex.Offset.X + tex.Scale.X * q[0], (*uvs[set])[i * 2], tex.Scale.X * 1.01f) << set;
                EXPECT_NEAR(tex.Offset.Y + tex.Scale.Y * q[1], (*uvs[set])[i * 2 + 1], tex.Scale.Y * 1.01f) << set;
            }
        }
        batch->drop();
    }
}

TEST_F(GLBatch, ACopyOwnsItsVerticesAndIndices)
{
    std::vector<u8> storage(256);
    std::vector<u16> indices(8);
    CBatchBuffer* batch = new CBatchBuffer(Driver);
    batch->setVertexBuffer(storage.data(), 256, false, false);
    // The size in bytes is rounded up to whole indices: 15 becomes 16, which is 8 u16 and still
    // within the vector.
    batch->setIndexBuffer(indices.data(), 15, false, false);
    EXPECT_EQ(batch->getIndexCapacity(), 16u);
    LooseVertices v(4);
    // Indices first, as the driver appends a draw.
    batch->append(v.Indices.data(), 0, 2, video::EPT_TRIANGLES);
    // Indices are shifted by the vertex count at the time of the call. Appended first, they meet
    // an empty batch and stay 0 to 3; appended after these vertices they would point past them.
    batch->append(v.Arrays, 0, 4);

    CBatchBuffer* copy = new CBatchBuffer(batch);
    batch->clear();
    // Wiping the storage the original was built on shows that the copy does not point into it.
    std::fill(storage.begin(), storage.end(), 0);
    EXPECT_EQ(copy->getVertexCount(), 4u);
    EXPECT_EQ(copy->getIndexCount(), 6u);
    EXPECT_EQ(*copy->getPosition(3), core::vector3df(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(static_cast<const u16*>(copy->getIndices())[5], 3u);
    copy->drop();

    // A kept count never reaches past the new storage.
    batch->append(v.Arrays, 0, 4);
    batch->append(v.Indices.data(), 0, 2, video::EPT_TRIANGLES);
    std::vector<u16> smaller(2);
    // The last flag keeps the count. Six indices were held, but 4 bytes have room for 2, so the
    // count is cut to 2; the vertex storage is as large as before and keeps its 4.
    batch->setIndexBuffer(smaller.data(), 4, false, true);
    EXPECT_EQ(batch->getIndexCount(), 2u);
    batch->setVertexBuffer(storage.data(), 256, false, true);
    EXPECT_EQ(batch->getVertexCount(), 4u);
    batch->drop();
}

TEST_F(GLBatch, RectangleCornersAndIndexedImagesDrawWhereTheySay)
{
    Driver->setClearColor(SColor(0xFF000000));
    Driver->beginScene();
    Driver->clearBuffers(video::ECB_COLOR);
    Driver->beginScene2D();
    // c0 upper-left red, c1 lower-left green, c2 upper-right blue, c3 lower-right white.
    Driver->draw2DRectangle(core::rect<s32>(0, 0, 100, 100), SColor(0xFF0000FF), SColor(0xFF00FF00),
                            SColor(0xFFFF0000), SColor(0xFFFFFFFF));
    Driver->endScene2D();
    auto near = [](const test::Pixel& p, int r, int g, int b) {
        return std::abs(p.r - r) < 12 && std::abs(p.g - g) < 12 && std::abs(p.b - b) < 12;
    };
    // Window y grows downwards in 2D; GL reads from the bottom.
    EXPECT_TRUE(near(test::readPixel(0, 479), 255, 0, 0));
    EXPECT_TRUE(near(test::readPixel(0, 380), 0, 255, 0));
    EXPECT_TRUE(near(test::readPixel(99, 479), 0, 0, 255));
    EXPECT_TRUE(near(test::readPixel(99, 380), 255, 255, 255));

    // The indexed form stops at the first inverted rectangle.
    core::array<core::rect<s32>> rects;
    rects.push_back(core::rect<s32>(0, 0, 2, 2));
    rects.push_back(core::rect<s32>(0, 0, 4, 4));
    rects.push_back(core::rect<s32>(4, 0, 0, 4));
    core::array<s32> order;
    // Quads for 0, 1 and 0 are made. Rectangle 2 has its left edge at 4 and its right at 0, so the
    // run stops there and the last 1 is not drawn.
    for (s32 i : {0, 1, 0, 2, 1})
        order.push_back(i);
    Driver->beginScene2D();
    Driver->draw2DImage(Red, core::position2d<s32>(0, 0), rects, order, nullptr, SColor(0xFFFFFFFF), false);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 3u * 6);
    // Each quad has 4 vertices and the images are set side by side. The third starts after widths
    // 2 and 4, at x = 6, and its corner 3 is the upper left.
    EXPECT_EQ(*Driver->getBatchBuffer()->getPosition(2 * 4 + 3), core::vector3df(6.0f, 0.0f, 0.0f));
    Driver->endScene2D();
    Driver->endScene();
}

TEST_F(GLBatch, AQuadUnderTheQuarterTurnLandsWhereTheTouchMappingSaysAndKeepsItsTexture)
{
    Driver->setOrthoOrientation(video::EOO_90);
    Driver->setClearColor(SColor(0xFF000000));
    Driver->beginScene();
    Driver->clearBuffers(video::ECB_COLOR);
    Driver->beginScene2D();
    // Logical 480 x 320 picture: a red image at (100, 40) and a blue one at (300, 200).
    Driver->draw2DImage(Red, core::rect<s32>(100, 40, 140, 80), Whole);
    Driver->draw2DImage(Blue, core::rect<s32>(300, 200, 340, 240), Whole);
    Driver->endScene2D();
    Driver->endScene();

    // Logical (x, y) is window (320 - y, x) from the top-left; GL reads from the bottom-left.
    auto at = [](int x, int y) { return test::readPixel(320 - y, 480 - 1 - x); };
    // (120, 60) is the middle of the red image. It maps to window (260, 120), which is GL row 479
    // - 120 = 359.
    const test::Pixel red = at(120, 60);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);
    const test::Pixel blue = at(320, 220);
    EXPECT_EQ(blue.r, 0);
    EXPECT_EQ(blue.b, 255);
    const test::Pixel outside = at(200, 150);
    EXPECT_EQ(outside.r, 0);
    EXPECT_EQ(outside.b, 0);
    Driver->setOrthoOrientation(video::EOO_0);
}

TEST_F(GLBatch, TheHeapTopIsBackAfterEndScene)
{
    vuz::setProcessBufferHeapSize(16 * 1024);
    const s32 before = vuz::getProcessBufferHeapAvailableMemory();
    Driver->beginScene();
    // beginScene borrows the batch storage from the heap, 8192 + 1024 = 9216 bytes of the 16384,
    // and endScene gives it back. After that the batch buffer still exists but with capacity 0, so
    // pointers into its vertices hold only inside a scene.
    EXPECT_LT(vuz::getProcessBufferHeapAvailableMemory(), before);
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexCapacity(), 8192u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCapacity(), 1024u);
    Driver->beginScene2D();
    Driver->draw2DImage(Red, core::position2d<s32>(0, 0), Whole);
    Driver->endScene2D();
    Driver->endScene();
    EXPECT_EQ(vuz::getProcessBufferHeapAvailableMemory(), before);
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexCapacity(), 0u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCapacity(), 0u);
}

} // namespace
