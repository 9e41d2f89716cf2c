/*
 * Makes draw, feature and texture calls on a driver that notes what it is asked, then reads the
 * notes back from its Calls list, in call order, and from sequence(), which joins the call names.
 * The 3D fixture extends the 2D one, so both share a driver made anew for each test, four colours
 * and a clip rectangle. Tests assert the sequence before they index Calls, since those reads need
 * that many entries. The later tests turn to textures, whose sizes come from a name, a
 * registration, an image or a file, and which the driver keeps until it is dropped.
 */
#include "ImageFileFixtures.h"
#include "RecordingVideoDriver.h"
#include "TestTexture.h"

#include "engine/io/MemoryFileSystem.h"

#include "scene/meshes/CMeshBuffer.h"
#include "video/CImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vuz;
using test::DriverCall;
using test::RecordingVideoDriver;
using video::SColor;

// The recording driver stands in for the GL driver in the GUI tests: what it
// records must be what the caller passed, corner by corner.
class RecordingDriver2D : public testing::Test
{
protected:
    // A new fixture object is built for each test, so the initialiser below makes one driver per
    // test and this drop gives back its reference. Textures and images obtained from the driver
    // are borrowed and need no drop in the tests.
    void TearDown() override { Driver->drop(); }
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    // The four differ in the lowest byte alone, so two swapped corners fail the comparison and the
    // printed number tells which colour arrived.
    const SColor A{0xFF000001}, B{0xFF000002}, C{0xFF000003}, D{0xFF000004};
    const core::rect<s32> Clip{1, 2, 30, 40};
};

TEST_F(RecordingDriver2D, RectanglesKeepTheirCornerColoursAndClip)
{
    Driver->draw2DRectangle(A, core::rect<s32>(0, 0, 5, 6), &Clip);
    Driver->draw2DRectangle(core::rect<s32>(1, 1, 4, 4), A, B, C, D);
    // This must be an ASSERT: if a call were not recorded, the test has to stop here before
    // Calls[0] and Calls[1] read past the end.
    ASSERT_EQ(Driver->sequence(), "rectangle rectangle");
    const DriverCall& flat = Driver->Calls[0];
    EXPECT_FALSE(flat.gradient);
    EXPECT_EQ(flat.dest, core::rect<s32>(0, 0, 5, 6));
    EXPECT_TRUE(flat.clipped);
    EXPECT_EQ(flat.clip, Clip);
    // A flat fill has one colour, and the record spreads it over the four corners, so a reader can
    // check corners without knowing which form was called.
    for (SColor corner : {flat.leftUp, flat.leftDown, flat.rightUp, flat.rightDown})
        EXPECT_EQ(corner, A);
    // The driver's gradient takes upper-left, lower-left, upper-right, lower-right.
    const DriverCall& gradient = Driver->Calls[1];
    EXPECT_TRUE(gradient.gradient);
    // No clip was passed. The flag says so by itself, so that a reader need not judge it from the
    // value of clip.
    EXPECT_FALSE(gradient.clipped);
    EXPECT_EQ(gradient.leftUp, A);
    EXPECT_EQ(gradient.leftDown, B);
    EXPECT_EQ(gradient.rightUp, C);
    EXPECT_EQ(gradient.rightDown, D);
}

TEST_F(RecordingDriver2D, ImagesAndLinesKeepWhatTheyWereGiven)
{
    // The test owns this reference until the drop at the end, after the last pointer comparison.
    test::TestTexture* texture = new test::TestTexture("t", {8, 8});
    const SColor colours[4] = {A, B, C, D};
    Driver->draw2DImage(texture, core::position2d<s32>(10, 20), core::rect<s32>(1, 2, 4, 6), &Clip, B, true);
    Driver->draw2DImage(texture, core::rect<s32>(0, 0, 16, 16), core::rect<s32>(0, 0, 8, 8), nullptr, colours);
    // The whole-texture form reaches the position form.
    Driver->draw2DImage(texture, core::position2d<s32>(3, 4));
    Driver->draw2DLine({1, 2}, {3, 4}, C);
    ASSERT_EQ(Driver->sequence(), "image image image line");

    const DriverCall& placed = Driver->Calls[0];
    EXPECT_EQ(placed.texture, texture);
    // The size comes from the source rectangle: (1, 2) to (4, 6) is 3 wide and 4 high, so a draw
    // at (10, 20) ends at (13, 24).
    EXPECT_EQ(placed.dest, core::rect<s32>(10, 20, 13, 24));
    EXPECT_EQ(placed.source, core::rect<s32>(1, 2, 4, 6));
    EXPECT_EQ(placed.clip, Clip);
    EXPECT_EQ(placed.rightDown, B);
    EXPECT_TRUE(placed.useAlpha);
    // Colours of an image come upper-left, lower-left, lower-right, upper-right.
    const DriverCall& stretched = Driver->Calls[1];
    // The same A, B, C, D lands differently here than in the gradient rectangle: C is lower right
    // and D upper right, where the rectangle has them the other way round. The two mappings must
    // not be merged.
    EXPECT_EQ(stretched.leftDown, B);
    EXPECT_EQ(stretched.rightDown, C);
    EXPECT_EQ(stretched.rightUp, D);
    EXPECT_FALSE(stretched.useAlpha);
    // The source defaults to the whole 8 by 8 texture, so the draw at (3, 4) ends at (11, 12).
    // With no colour given, the corners are opaque white.
    EXPECT_EQ(Driver->Calls[2].dest, core::rect<s32>(3, 4, 11, 12));
    EXPECT_EQ(Driver->Calls[2].leftUp, SColor(0xFFFFFFFF));
    const DriverCall& line = Driver->Calls[3];
    EXPECT_EQ(line.start, core::position2d<s32>(1, 2));
    EXPECT_EQ(line.end, core::position2d<s32>(3, 4));
    // A line has a single colour, which the record keeps in the upper-left corner field.
    EXPECT_EQ(line.leftUp, C);
    texture->drop();
}

TEST_F(RecordingDriver2D, ReportsTheOrientationATestSets)
{
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_0);
    // Both setters feed the one value that the getter returns, and the later call wins: 90 is
    // replaced by 180 below.
    Driver->setOrientation2D(video::EOO_90);
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_90);
    Driver->setOrthoOrientation(video::EOO_180);
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_180);
}

// The 3D side: mesh readers and nodes are judged by the data the recording
// driver copies, so it must hold exactly what the driver would read.
class RecordingDriver3D : public RecordingDriver2D
{
protected:
    // Three vertices of the record type, told apart by position and by the
    // fields only that type has.
    template <class Vertex>
    scene::CMeshBuffer<Vertex>* triangleBuffer()
    {
        // The buffer goes back with the reference from new, so the calling test has to drop it.
        auto* buffer = new scene::CMeshBuffer<Vertex>();
        // Values follow the index, so a vertex can be told from its neighbours: vertex 2 gets
        // position (2, 1, 2), colour 0xFF000002 and texture coordinates (0.5, 2).
        for (int i = 0; i < 3; ++i) {
            Vertex v;
            v.Pos = core::vector3df(static_cast<f32>(i), 1.0f, 2.0f);
            v.Normal = core::vector3df(0.0f, 0.0f, 1.0f);
            v.Color = SColor(0xFF000000u + static_cast<u32>(i));
            v.TCoords = core::vector2df(0.5f, static_cast<f32>(i));
            // Overload resolution on the vertex type picks the extra fields to fill at compile
            // time, which lets one template serve the three types.
            setOwnFields(v, static_cast<f32>(i));
            buffer->Vertices.push_back(v);
        }
        // Descending order, so that a driver which numbered the vertices itself as 0, 1, 2 would
        // be noticed.
        for (u16 i : {2, 1, 0})
            buffer->Indices.push_back(i);
        return buffer;
    }
    static void setOwnFields(video::S3DVertex&, f32) {}
    static void setOwnFields(video::S3DVertex2TCoords& v, f32 i) { v.TCoords2 = core::vector2df(i, 9.0f); }
    static void setOwnFields(video::S3DVertexTangents& v, f32 i)
    {
        // Tangent varies along X and binormal along Y, so a swap shows. For vertex 0 both are
        // zero, which is why the checks look at vertices 1 and 2.
        v.Tangent = core::vector3df(i, 0.0f, 0.0f);
        v.Binormal = core::vector3df(0.0f, i, 0.0f);
    }
};

TEST_F(RecordingDriver3D, BufferDrawsKeepTheVerticesOfEachTypeAndTheIndices)
{
    scene::IMeshBuffer* buffers[] = {triangleBuffer<video::S3DVertex>(), triangleBuffer<video::S3DVertex2TCoords>(),
                                     triangleBuffer<video::S3DVertexTangents>()};
    for (scene::IMeshBuffer* buffer : buffers)
        Driver->drawMeshBuffer(buffer);
    ASSERT_EQ(Driver->sequence(), "buffer buffer buffer");

    // Must stay in the same order as buffers above, as the loop pairs the two arrays by index.
    const video::E_VERTEX_TYPE types[] = {video::EVT_STANDARD, video::EVT_2TCOORDS, video::EVT_TANGENTS};
    for (int b = 0; b < 3; ++b) {
        const DriverCall& call = Driver->Calls[b];
        EXPECT_EQ(call.buffer, buffers[b]);
        EXPECT_EQ(call.vertexType, types[b]);
        EXPECT_EQ(call.indices, (std::vector<u16>{2, 1, 0})) << "type " << types[b];
        EXPECT_EQ(call.indexType, video::EIT_16BIT);
        EXPECT_EQ(call.primitiveType, video::EPT_TRIANGLES);
        // The shared part reads alike whatever the type.
        ASSERT_EQ(call.vertices.size(), 3u) << "type " << types[b];
        EXPECT_EQ(call.vertices[2].Pos, core::vector3df(2.0f, 1.0f, 2.0f));
        EXPECT_EQ(call.vertices[1].Color.color, 0xFF000001u);
        EXPECT_EQ(call.vertices[2].TCoords, core::vector2df(0.5f, 2.0f));
    }
    // Besides the shared list, a draw of a richer type also fills a list of full records. The
    // plain draw leaves vertices2TCoords empty, while the second draw keeps (2, 9) for its vertex
    // 2.
    EXPECT_TRUE(Driver->Calls[0].vertices2TCoords.empty());
    ASSERT_EQ(Driver->Calls[1].vertices2TCoords.size(), 3u);
    EXPECT_EQ(Driver->Calls[1].vertices2TCoords[2].TCoords2, core::vector2df(2.0f, 9.0f));
    ASSERT_EQ(Driver->Calls[2].verticesTangents.size(), 3u);
    EXPECT_EQ(Driver->Calls[2].verticesTangents[1].Tangent, core::vector3df(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Driver->Calls[2].verticesTangents[2].Binormal, core::vector3df(0.0f, 2.0f, 0.0f));

    // A copy: later changes to the buffer do not reach the record.
    static_cast<scene::CMeshBuffer<video::S3DVertex>*>(buffers[0])->Vertices[0].Pos.X = 40.0f;
    // Vertex 0 was recorded at X 0 and the buffer now says 40; a record that pointed into the
    // buffer would show 40.
    EXPECT_EQ(Driver->Calls[0].vertices[0].Pos.X, 0.0f);
    for (scene::IMeshBuffer* buffer : buffers)
        buffer->drop();
}

TEST_F(RecordingDriver3D, ListDrawsCopyAsManyIndicesAsThePrimitivesRead)
{
    struct Case
    {
        video::E_PRIMITIVE_TYPE type;
        u32 primitives;
        size_t indices;
    };
    // Separate shapes multiply and joined shapes share: 2 triangles read 2 * 3 = 6 indices, a fan
    // of 2 reads 2 + 2 = 4, a strip of 3 reads 3 + 2 = 5, and a line strip of 2 reads 2 + 1 = 3.
    const Case cases[] = {
        {video::EPT_TRIANGLES, 2, 6}, {video::EPT_TRIANGLE_FAN, 2, 4}, {video::EPT_TRIANGLE_STRIP, 3, 5},
        {video::EPT_LINES, 2, 4},     {video::EPT_LINE_STRIP, 2, 3},   {video::EPT_POINTS, 3, 3},
        {video::EPT_QUADS, 1, 4},
    };
    // Six entries are just enough for the largest case, two triangles. A case that reads more
    // needs longer arrays here and in wide, or the copy runs past their end.
    const u16 narrow[] = {0, 1, 2, 3, 4, 5};
    // 70000 does not fit into 16 bits. Cut down it would become 70000 - 65536 = 4464, so the first
    // index shows whether the full width was kept.
    const u32 wide[] = {70000, 1, 2, 3, 4, 5};
    const video::S3DVertexTangents vertices[6];
    for (const Case& c : cases) {
        for (video::E_INDEX_TYPE indexType : {video::EIT_16BIT, video::EIT_32BIT}) {
            // Each round starts with an empty list, so that Calls[0] is the call just made.
            Driver->Calls.clear();
            // The cast gives the conditional a common type; pointers to u32 and to u16 have none
            // between them.
            const void* indices = indexType == video::EIT_32BIT ? static_cast<const void*>(wide) : narrow;
            Driver->drawVertexPrimitiveList(vertices, indices, 1, 5, c.primitives, video::EVT_TANGENTS, c.type,
                                            indexType, nullptr);
            ASSERT_EQ(Driver->sequence(), "list");
            const DriverCall& call = Driver->Calls[0];
            const bool wideIndices = indexType == video::EIT_32BIT;
            // The index type decides which of the two lists is filled; the other has to stay
            // empty, as the next check demands.
            ASSERT_EQ(wideIndices ? call.indices32.size() : call.indices.size(), c.indices) << "type " << c.type;
            EXPECT_EQ(wideIndices ? call.indices.size() : call.indices32.size(), 0u);
            EXPECT_EQ(wideIndices ? call.indices32[0] : call.indices[0], wideIndices ? 70000u : 0u);
            EXPECT_EQ(call.indexType, indexType);
            EXPECT_EQ(call.primitiveType, c.type);
            EXPECT_EQ(call.primitiveCount, c.primitives);
            EXPECT_EQ(call.firstVertex, 1u);
            // The copy begins at vertex 0 and not at firstVertex 1, which makes five entries
            // rather than four and keeps index values usable on the copied list.
            EXPECT_EQ(call.verticesTangents.size(), 5u) << "every vertex up to the end of the range";
            EXPECT_EQ(call.vertexType, video::EVT_TANGENTS);
        }
    }
}

TEST_F(RecordingDriver3D, LinesAndShadowVolumesKeepTheirData)
{
    std::vector<core::vector3df> volume = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}};
    Driver->draw3DLine({1, 2, 3}, {4, 5, 6}, SColor(0xFF112233));
    Driver->drawStencilShadowVolume(volume.data(), 6, false);
    Driver->drawStencilShadowVolume(volume.data(), 3);
    // A null pointer with a count of zero is a valid call: it is recorded like the others and
    // leaves an empty triangle list.
    Driver->drawStencilShadowVolume(nullptr, 0, true);
    Driver->drawStencilShadow(true, A, B, C, D);
    ASSERT_EQ(Driver->sequence(), "line3d shadowVolume shadowVolume shadowVolume stencilShadow");
    // Changed after the draws and before the checks, so a record that kept the pointer would show
    // 50.
    volume[0].X = 50.0f;

    const DriverCall& line = Driver->Calls[0];
    EXPECT_EQ(line.from, core::vector3df(1, 2, 3));
    EXPECT_EQ(line.to, core::vector3df(4, 5, 6));
    EXPECT_EQ(line.color.color, 0xFF112233u);
    const DriverCall& depthPass = Driver->Calls[1];
    ASSERT_EQ(depthPass.triangles.size(), 6u);
    EXPECT_EQ(depthPass.triangles[0], core::vector3df(0, 0, 0)) << "a copy";
    EXPECT_EQ(depthPass.triangles[5], core::vector3df(0, 1, 1));
    EXPECT_EQ(depthPass.count, 6);
    EXPECT_FALSE(depthPass.zfail);
    EXPECT_EQ(Driver->Calls[2].triangles.size(), 3u);
    EXPECT_TRUE(Driver->Calls[2].zfail) << "depth fail by default";
    EXPECT_TRUE(Driver->Calls[3].triangles.empty());
    const DriverCall& shadow = Driver->Calls[4];
    EXPECT_TRUE(shadow.value);
    // A third corner order: upper-left, upper-right, lower-left, lower-right. B is upper right
    // here, but lower left in the rectangle and image calls.
    EXPECT_EQ(shadow.leftUp, A);
    EXPECT_EQ(shadow.rightUp, B);
    EXPECT_EQ(shadow.leftDown, C);
    EXPECT_EQ(shadow.rightDown, D);
}

TEST_F(RecordingDriver3D, AnswersFeaturesAsTheGLESDriverWithSwitchesForTheRest)
{
    // Asks for each feature by number and returns those answered with yes. The driver is asked
    // anew on each call, so the list follows the switches set in between. The loop runs past
    // EVDF_COUNT to cover numbers outside the enumeration as well.
    const auto answers = [this] {
        std::vector<int> on;
        for (int f = 0; f <= video::EVDF_COUNT + 2; ++f)
            if (Driver->queryFeature(static_cast<video::E_VIDEO_DRIVER_FEATURE>(f)))
                on.push_back(f);
        return on;
    };
    EXPECT_EQ(answers(), (std::vector<int>{0, 2, 3, 4, 5, 23})) << "as on the test context";
    Driver->setStencilBuffer(true);
    EXPECT_EQ(answers(), (std::vector<int>{0, 2, 3, 4, 5, 6, 23}));
    Driver->setStencilBuffer(false);
    // Each call sets both switches: the first argument governs 21 and the second 22, so (false,
    // true) below turns 21 off again.
    Driver->setExtensions(true, false);
    EXPECT_EQ(answers(), (std::vector<int>{0, 2, 3, 4, 5, 21, 23}));
    Driver->setExtensions(false, true);
    EXPECT_EQ(answers(), (std::vector<int>{0, 2, 3, 4, 5, 22, 23}));
}

TEST_F(RecordingDriver3D, TexturesAreSizedByNameOrRegistrationAndKept)
{
    struct Case
    {
        const char* name;
        bool found;
        core::dimension2d<s32> size;
    };
    Driver->registerTexture("Plain.png", {4, 2});
    // A size counts when it follows an '@' as width, 'x', height and is ended by the extension or
    // by the end of the name. Digits without '@', a missing height, the six-digit width and a size
    // in a directory part give no texture. The two spellings of plain.png get their size from the
    // registration above.
    const Case cases[] = {
        {"skin@64x32.png", true, {64, 32}},
        {"models/Wall@8x16.TGA", true, {8, 16}},
        {"noext@128x1", true, {128, 1}},
        {"plain.png", true, {4, 2}},
        {"PLAIN.PNG", true, {4, 2}},
        {"missing.png", false, {}},
        {"x16.png", false, {}},
        {"16x.png", false, {}},
        {"splash_480x320.png", false, {}},
        {"big@123456x1.png", false, {}},
        {"skin@8x.png", false, {}},
        {"dir@8x8/skin.png", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        video::ITexture* texture = Driver->getTexture(c.name);
        ASSERT_EQ(texture != nullptr, c.found) << c.name;
        if (!texture)
            continue;
        EXPECT_EQ(texture->getSize(), c.size) << c.name;
        EXPECT_EQ(texture->getOriginalSize(), c.size) << c.name;
        EXPECT_EQ(Driver->getTexture(c.name), texture) << "the same texture on the next request: " << c.name;
    }
    EXPECT_EQ(Driver->getTexture(core::stringc("skin@64x32.png")), Driver->getTexture("skin@64x32.png"));
    EXPECT_EQ(Driver->getTexture(static_cast<const c8*>(nullptr)), nullptr);
    // Five rows are found, but plain.png and PLAIN.PNG share one texture.
    EXPECT_EQ(Driver->getTextureCount(), 4u) << "one per name, capitals folded";
    EXPECT_STREQ(Driver->getTexture("PLAIN.PNG")->getName().c_str(), "plain.png");

    // The 5 found rows ask twice and the 8 others once, which makes 18. The stringc comparison
    // adds 2, the null name 1 and the getName check 1. Failed and null requests are therefore
    // listed too, and a new row or lookup above changes this number.
    ASSERT_EQ(Driver->TextureRequests.size(), 22u);
    EXPECT_EQ(Driver->TextureRequests[0], "skin@64x32.png");
    EXPECT_EQ(Driver->TextureRequests[2], "models/Wall@8x16.TGA") << "names as asked";
    // The five found rows take entries 0 to 9, so the seven failing rows up to this one take 10 to
    // 16.
    EXPECT_EQ(Driver->TextureRequests[16], "dir@8x8/skin.png");
}

TEST_F(RecordingDriver3D, AddedTexturesKeepTheirImages)
{
    video::IImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(3, 2));
    image->setPixel(2, 1, SColor(0xFF00FF00));
    video::ITexture* texture = Driver->addTexture("Lightmap 0", image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(3, 2));
    EXPECT_EQ(texture->getColorFormat(), video::ECF_A8R8G8B8);
    EXPECT_EQ(Driver->findTexture("lightmap 0"), texture);
    // Gives up the test's own reference. From here the image lives by the driver's reference, and
    // the pointer comparison below is meaningful only because of that.
    image->drop();

    video::IImage* kept = Driver->addedImage("Lightmap 0");
    ASSERT_EQ(kept, image) << "still alive: the driver holds it";
    EXPECT_EQ(kept->getPixel(2, 1).color, 0xFF00FF00u);
    EXPECT_EQ(Driver->addedImage("lightmap 1"), nullptr);
    // Without an image no texture is made, and the name is not entered among the kept images
    // either.
    EXPECT_EQ(Driver->addTexture("no image", nullptr), nullptr);
    EXPECT_EQ(Driver->addedImage("no image"), nullptr);
}

TEST(RecordingDriverFiles, OtherNamesLoadFromTheFileSystemAndKeepTheirImages)
{
    // Two pixels of 3 bytes are 6, padded to 8. The first is black, and the second has blue 0x10,
    // green 0x20 and red 0x30, so exchanged channels would show.
    imagefile::BmpFile bmp;
    bmp.width = 2;
    // Blue, green, red per pixel, the row padded to four bytes.
    bmp.data = {0, 0, 0, 0x10, 0x20, 0x30, 0, 0};
    test::MemoryFileSystem* files = new test::MemoryFileSystem();
    files->addFile("maps/pic.bmp", imagefile::asString(imagefile::makeBmp(bmp)));
    RecordingVideoDriver* driver = new RecordingVideoDriver(files);
    // The driver now holds the file system alive. OpenRequests is still read through this pointer
    // below, so that check has to come before the driver is dropped.
    files->drop();

    video::ITexture* texture = driver->getTexture("maps/pic.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(2, 1));
    EXPECT_EQ(driver->getTexture("maps/pic.bmp"), texture) << "loaded once";
    video::IImage* image = driver->addedImage("maps/pic.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel(1, 0).getRed(), 0x30u);
    EXPECT_EQ(image->getPixel(1, 0).getBlue(), 0x10u);
    EXPECT_EQ(driver->getTexture("maps/other.bmp"), nullptr);
    // One entry for pic.bmp although it was asked for twice: the second request was answered
    // without opening the file. The failed name was tried as well.
    EXPECT_EQ(files->OpenRequests, (std::vector<std::string>{"maps/pic.bmp", "maps/other.bmp"}));
    driver->drop();
}

} // namespace
