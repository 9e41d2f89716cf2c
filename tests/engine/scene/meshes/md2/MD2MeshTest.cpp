/*
 * Checks the reader of MD2 keyframe models and the animated mesh it yields, from the table of
 * normals to whole files that must load or be refused. Most tests start from
 * Md2Writer::runAndJump(), edit its records or patch header fields in the finished bytes, and read
 * the result through test::readMd2. Tests of posing hold the mesh in LoadedMd2, call getMesh with
 * a frame and a loop, and then look at the one vertex buffer, which getMesh rewrites in place.
 * Tests of refusal attach a logger before reading, because the message matters as much as the null
 * mesh. The last test sweeps damaged copies of the fixture through both reading and posing.
 */
#include "Md2Writer.h"
#include "engine/scene/meshes/ReaderSweep.h"

#include "RecordingLogger.h"
#include "engine/io/MemoryFileSystem.h"

#include "scene/CSceneManager.h"
#include "scene/meshes/md2/CAnimatedMeshMD2.h"
#include "scene/meshes/md2/CMD2MeshFileLoader.h"
#include "scene/meshes/md2/KeyframeNormals.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Named, so that its helpers stay apart from other test files' compiled in one batch.
namespace md2_mesh {

using namespace vuz;
using namespace vuz::scene;
using test::Md2Writer;

// expectRejected compares this with the logged hint although it reads without giving a name, so it
// has to equal the default name of test::readMd2.
const c8* const FILE_NAME = "model.md2";

// A mesh read from a file that must load; dropped at the end of the test.
class LoadedMd2
{
public:
    explicit LoadedMd2(const Md2Writer& file) : LoadedMd2(file.bytes()) {}
    // The downcast is unchecked: the bytes must be ones for which the reader makes a
    // CAnimatedMeshMD2. A null result stays null through the cast.
    explicit LoadedMd2(const std::string& bytes) : Mesh(static_cast<CAnimatedMeshMD2*>(test::readMd2(bytes, FILE_NAME)))
    {
        // A fatal ASSERT returns from its function, which gtest does not allow in a constructor,
        // so a failed load is only recorded here. Each test therefore follows with
        // ASSERT_TRUE(mesh) before it goes through the pointer.
        EXPECT_NE(Mesh, nullptr);
    }
    ~LoadedMd2()
    {
        if (Mesh)
            Mesh->drop();
    }
    // The object owns one reference and its destructor drops it; a copy would drop the same
    // reference a second time.
    LoadedMd2(const LoadedMd2&) = delete;
    LoadedMd2& operator=(const LoadedMd2&) = delete;

    CAnimatedMeshMD2* operator->() const { return Mesh; }
    explicit operator bool() const { return Mesh != nullptr; }

    // Needs a loaded mesh. The static cast relies on the buffer holding S3DVertex, which gives the
    // tests direct access to Vertices and Material.
    CMeshBuffer<video::S3DVertex>* buffer() const
    {
        return static_cast<CMeshBuffer<video::S3DVertex>*>(Mesh->getMeshBuffer(0));
    }
    // The reference leads into the live buffer, so what it shows belongs to the latest pose; read
    // it after the getMesh call under test, not before.
    const video::S3DVertex& vertex(u32 i) const { return buffer()->Vertices[i]; }

private:
    CAnimatedMeshMD2* Mesh;
};

// Linear and not clamped: fraction 0 gives from, 1 gives to, and going from 2 to 6 at 0.25 gives
// 3. The tests use it for positions and for box corners alike.
core::vector3df blend(const core::vector3df& from, const core::vector3df& to, f32 fraction)
{
    return from + (to - from) * fraction;
}

// Compares each axis by itself, so a failure names the axis as well as the text in what. The
// tolerance leaves room for rounding where the mesh orders its arithmetic differently from blend.
void expectNear(const core::vector3df& actual, const core::vector3df& expected, const std::string& what)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-5f) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-5f) << what;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-5f) << what;
}

// The positions of the fixture's three vertices blended from one key towards another.
void expectPositions(const LoadedMd2& mesh, const Md2Writer& file, int fromKey, int toKey, f32 fraction)
{
    // The expected points come from the writer's own key positions and not from the mesh, so an
    // error in decoding shows up as well as an error in blending.
    for (int v = 0; v < 3; ++v)
        expectNear(mesh.vertex(v).Pos, blend(file.meshPosition(fromKey, v), file.meshPosition(toKey, v), fraction),
                   "vertex " + std::to_string(v));
}

// Turns a direction from the file's axes into the mesh's: (1, 2, 3) becomes (1, 3, 2). Applying it
// twice gives the original back.
core::vector3df swapYZ(const core::vector3df& v) { return core::vector3df(v.X, v.Z, v.Y); }

// Needs no file on disk: the size, both ends and the unit length of every row are checked here,
// while the next test compares the rows in between.
TEST(KeyframeNormals, RowsAreUnitDirectionsWithTheFirstAndLastAsTheFormatFixesThem)
{
    EXPECT_EQ(KEYFRAME_NORMAL_COUNT, 162u);
    expectNear(KEYFRAME_NORMALS[0], core::vector3df(-0.525731f, 0.0f, 0.850651f), "row 0");
    expectNear(KEYFRAME_NORMALS[161], core::vector3df(-0.688191f, -0.587785f, -0.425325f), "row 161");
    for (u32 i = 0; i < KEYFRAME_NORMAL_COUNT; ++i)
        EXPECT_NEAR(KEYFRAME_NORMALS[i].getLength(), 1.0f, 1e-5f) << "row " << i;
}

// The format's published table: one row of x y z a line after the comment
// lines. Empty when the file cannot be read.
std::vector<core::vector3df> formatTableRows()
{
    // MD2_NORMALS_TABLE is a path that has to be defined for the build, as nothing here sets it.
    std::ifstream file(MD2_NORMALS_TABLE);
    if (!file) {
        // ADD_FAILURE lets the function go on to return a value, which a fatal ASSERT could not do
        // in a function that is not void. The empty result then stops the caller at its size
        // check.
        ADD_FAILURE() << MD2_NORMALS_TABLE << ": cannot be read";
        return {};
    }
    std::vector<core::vector3df> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        core::vector3df row;
        std::string extra;
        // The first half fails on fewer than three numbers; the second succeeds only if something
        // follows them, so "1 2 3 4" is refused just as "1 2" is.
        if (!(fields >> row.X >> row.Y >> row.Z) || (fields >> extra)) {
            ADD_FAILURE() << MD2_NORMALS_TABLE << ": not a row of three numbers: " << line;
            return {};
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(KeyframeNormals, EveryRowIsTheFormatsRow)
{
    const std::vector<core::vector3df> rows = formatTableRows();
    // Has to be fatal, since the loop below indexes rows up to KEYFRAME_NORMAL_COUNT and would run
    // past the end of a shorter table.
    ASSERT_EQ(rows.size(), KEYFRAME_NORMAL_COUNT) << "rows read from " << MD2_NORMALS_TABLE;
    // The file prints six decimals.
    for (u32 i = 0; i < KEYFRAME_NORMAL_COUNT; ++i) {
        // Rounding to six decimals moves a value by at most 0.0000005, so a tolerance of 0.000001
        // accepts the rounding and still catches a wrong last digit of two or more.
        EXPECT_NEAR(KEYFRAME_NORMALS[i].X, rows[i].X, 1e-6f) << "row " << i;
        EXPECT_NEAR(KEYFRAME_NORMALS[i].Y, rows[i].Y, 1e-6f) << "row " << i;
        EXPECT_NEAR(KEYFRAME_NORMALS[i].Z, rows[i].Z, 1e-6f) << "row " << i;
    }
}

TEST(Md2Reader, GivesOneBufferOfTriangleCornersAndFourFramesPerKey)
{
    const Md2Writer file = Md2Writer::runAndJump();
    LoadedMd2 mesh(file);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getMeshType(), EAMT_MD2);
    // Seven keys of four frames each give 28: frame f belongs to key f / 4 and lies (f % 4) / 4 of
    // the way to the next one.
    EXPECT_EQ(mesh->getFrameCount(), 28u);
    EXPECT_EQ(mesh->getMeshBufferCount(), 1u);
    ASSERT_EQ(mesh.buffer()->getVertexCount(), 3u);
    ASSERT_EQ(mesh.buffer()->getIndexCount(), 3u);
    // Vertices are stored per triangle corner and not shared, so the indices simply count up.
    for (u16 i = 0; i < 3; ++i)
        EXPECT_EQ(mesh.buffer()->getIndices()[i], i);

    // Corner k takes the triangle's texture coordinate k: texel centres over a 64 x 32 skin.
    const core::vector2df expected[] = {{63.5f / 64, 0.5f / 32}, {0.5f / 64, 31.5f / 32}, {0.5f / 64, 0.5f / 32}};
    for (u32 v = 0; v < 3; ++v) {
        EXPECT_EQ(mesh.vertex(v).TCoords, expected[v]) << "vertex " << v;
        EXPECT_EQ(mesh.vertex(v).Color, video::SColor(255, 255, 255, 255)) << "vertex " << v;
    }
}

TEST(Md2Reader, FramesNamedAlikeUpToTheirDigitsFormAnimations)
{
    LoadedMd2 mesh(Md2Writer::runAndJump());
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getAnimationCount(), 2);
    EXPECT_STREQ(mesh->getAnimationName(0), "run");
    EXPECT_STREQ(mesh->getAnimationName(1), "jump");
    EXPECT_EQ(mesh->getAnimationName(2), nullptr);
    EXPECT_EQ(mesh->getAnimationName(-1), nullptr);

    // The value -7 is one that no loop here produces, so it shows whether a call wrote its
    // outputs. They are set again before the failing lookups, which must leave all three alone.
    s32 begin = -7, end = -7, fps = -7;
    ASSERT_TRUE(mesh->getFrameLoop("run", begin, end, fps));
    // "run" covers keys 0 to 5, hence frames 0 to 5 * 4 + 3 = 23; "jump" is key 6 alone, hence 24
    // to 27. The last number is the speed in frames per second.
    EXPECT_EQ(std::vector<s32>({begin, end, fps}), std::vector<s32>({0, 23, 28}));
    ASSERT_TRUE(mesh->getFrameLoop("jump", begin, end, fps));
    EXPECT_EQ(std::vector<s32>({begin, end, fps}), std::vector<s32>({24, 27, 28}));

    begin = end = fps = -7;
    EXPECT_FALSE(mesh->getFrameLoop("walk", begin, end, fps));
    EXPECT_FALSE(mesh->getFrameLoop(static_cast<const c8*>(nullptr), begin, end, fps));
    EXPECT_EQ(std::vector<s32>({begin, end, fps}), std::vector<s32>({-7, -7, -7}));
}

TEST(Md2Reader, FrameNamesStartExtendOrSkipAnimations)
{
    struct Case
    {
        std::vector<std::string> frameNames;
        std::vector<std::string> animations;
        // First and last key that each animation's name finds: the first
        // animation of that name.
        std::vector<std::vector<s32>> keys;
    };
    // In the first case "run2" does not rejoin "run1", because "walk1" lies between them: a new
    // animation starts whenever the name changes. Looking up the second "run" still finds key 0,
    // the first one's.
    const Case cases[] = {
        {{"run1", "walk1", "run2"}, {"run", "walk", "run"}, {{0, 0}, {1, 1}, {0, 0}}},
        {{"12ab", "3cd"}, {""}, {{0, 1}}},
        // A first byte of NUL names no animation.
        {{"", "stand01", "stand02"}, {"stand"}, {{1, 2}}},
        // A name filling its 16 bytes has no terminator.
        {{"abcdefghijklmnopq"}, {"abcdefghijklmnop"}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        // The last frame name differs from case to case, so it is enough to tell which one failed.
        SCOPED_TRACE(c.frameNames.back());
        Md2Writer file = Md2Writer::runAndJump();
        // Each case has at most three names, so this only cuts the fixture's seven keys down; the
        // keys that remain keep their vertices.
        file.frames.resize(c.frameNames.size());
        for (size_t i = 0; i < c.frameNames.size(); ++i)
            file.frames[i].name = c.frameNames[i];
        LoadedMd2 mesh(file);
        ASSERT_TRUE(mesh);
        std::vector<std::string> animations;
        std::vector<std::vector<s32>> keys;
        for (s32 a = 0; a < mesh->getAnimationCount(); ++a) {
            animations.push_back(mesh->getAnimationName(a));
            s32 begin = 0, end = 0, fps = 0;
            EXPECT_TRUE(mesh->getFrameLoop(mesh->getAnimationName(a), begin, end, fps));
            EXPECT_EQ(fps, 28);
            // Undoes the frame units: a loop from 4 to 11 gives keys 4 / 4 = 1 and (11 - 3) / 4 =
            // 2.
            keys.push_back({begin / 4, (end - 3) / 4});
        }
        EXPECT_EQ(animations, c.animations);
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(Md2Reader, StandardAnimationsComeFromTheFixedTableInFrameUnits)
{
    struct Case
    {
        s32 type;
        std::vector<s32> loop;
    };
    // These loops do not depend on the loaded file: type 0 runs to frame 159 although the fixture
    // has only 28 frames. Types 0 and 20 are the two ends of the table, and 21 and -1 lie just
    // outside it.
    const Case cases[] = {
        {0, {0, 159, 36}}, {1, {160, 183, 40}}, {13, {616, 639, 28}}, {20, {792, 795, 20}},
        // Past the table the outputs stay as they were.
        {21, {-7, -7, -7}}, {-1, {-7, -7, -7}},
    };
    LoadedMd2 mesh(Md2Writer::runAndJump());
    ASSERT_TRUE(mesh);
    for (const Case& c : cases) {
        s32 begin = -7, end = -7, fps = -7;
        // The enum argument picks the overload that looks in the table; the one taking a name
        // searches the file's own animations. The cast lets the test pass numbers for which the
        // enum has no name.
        mesh->getFrameLoop(static_cast<EMD2_ANIMATION_TYPE>(c.type), begin, end, fps);
        EXPECT_EQ(std::vector<s32>({begin, end, fps}), c.loop) << "type " << c.type;
    }
}

TEST(Md2Mesh, FramesBlendBetweenKeysInQuarterSteps)
{
    struct Case
    {
        s32 frame, start, end;
        int fromKey, toKey;
        f32 fraction;
    };
    // Frame 6 is key 6 / 4 = 1 with 6 % 4 = 2 quarters, so it lies halfway to key 2. In the loop
    // 0..7 the last key is 7 / 4 = 1, so frame 7 blends three quarters of the way back to key 0.
    // Frame 34 wraps to 34 - 28 = 6. Where both keys are the same, the fraction makes no
    // difference to the expected positions.
    const Case cases[] = {
        {6, 0, 159, 1, 2, 0.5f},
        {4, 0, 159, 1, 2, 0.0f},
        // Past the loop's last key the blend heads back to its first.
        {7, 0, 7, 1, 0, 0.75f},
        // Without a loop the whole range plays, and its last key blends with itself.
        {5, -1, -1, 1, 2, 0.25f},
        {27, -1, -1, 6, 6, 0.75f},
        // Frames past the count wrap; the count itself shows the last key.
        {28 + 6, -1, -1, 1, 2, 0.5f},
        {28, -1, -1, 6, 0, 0.0f},
        // A one-frame loop holds its key, never one past the last.
        {9, 9, 9, 2, 2, 1.0f},
        {28, 5, 5, 6, 6, 1.0f},
        // A loop starting before frame 0 goes back to key 0.
        {27, -8, 10, 6, 0, 0.75f},
    };
    const Md2Writer file = Md2Writer::runAndJump();
    LoadedMd2 mesh(file);
    ASSERT_TRUE(mesh);
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " of " + std::to_string(c.start) + ".."
                     + std::to_string(c.end));
        // getMesh poses the mesh itself and returns it, not a copy, so only one pose exists at a
        // time. The cast gives both sides the type IMesh* for the comparison.
        EXPECT_EQ(mesh->getMesh(c.frame, 255, c.start, c.end), static_cast<IMesh*>(mesh.operator->()));
        expectPositions(mesh, file, c.fromKey, c.toKey, c.fraction);
    }
}

TEST(Md2Mesh, TheBoxBlendsTheKeyBoxes)
{
    const Md2Writer file = Md2Writer::runAndJump();
    LoadedMd2 mesh(file);
    ASSERT_TRUE(mesh);
    mesh->getMesh(6, 255, 0, 159);
    // Both boxes start as a single vertex, so that they enclose nothing but their key's points;
    // starting from the origin could make them larger.
    core::aabbox3df expected(file.meshPosition(1, 0));
    core::aabbox3df key2(file.meshPosition(2, 0));
    for (int v = 1; v < 3; ++v) {
        expected.addInternalPoint(file.meshPosition(1, v));
        key2.addInternalPoint(file.meshPosition(2, v));
    }
    // Blending boxes is not the same as boxing the blended vertices. If one vertex moves from 0 to
    // 10 while another moves from 10 to 0, both stand at 5 halfway, yet the blended box still
    // spans 0 to 10.
    expectNear(mesh->getBoundingBox().MinEdge, blend(expected.MinEdge, key2.MinEdge, 0.5f), "min");
    expectNear(mesh->getBoundingBox().MaxEdge, blend(expected.MaxEdge, key2.MaxEdge, 0.5f), "max");
}

TEST(Md2Mesh, TheBoxAtLoadHoldsKeyOneAndTheOrigin)
{
    const Md2Writer file = Md2Writer::runAndJump();
    LoadedMd2 mesh(file);
    ASSERT_TRUE(mesh);
    // No getMesh call comes before this check, as posing would replace the box being tested. The
    // expected box starts at the origin on purpose, unlike the one in the test above.
    core::aabbox3df expected(core::vector3df(0, 0, 0));
    for (int v = 0; v < 3; ++v)
        expected.addInternalPoint(file.meshPosition(1, v));
    expectNear(mesh->getBoundingBox().MinEdge, expected.MinEdge, "min");
    expectNear(mesh->getBoundingBox().MaxEdge, expected.MaxEdge, "max");
}

TEST(Md2Mesh, TheFilesYBecomesTheMeshsZ)
{
    const Md2Writer file = Md2Writer::runAndJump();
    LoadedMd2 mesh(file);
    ASSERT_TRUE(mesh);
    // A loop of the single frame 0 holds key 0, so the vertex is the decoded key with nothing
    // blended in.
    mesh->getMesh(0, 255, 0, 0);
    const test::Md2Frame& key = file.frames[0];
    // Vertex 2 is stored as x 0, y 90, z 100.
    EXPECT_FLOAT_EQ(mesh.vertex(2).Pos.X, key.translate[0]);
    // A stored byte becomes byte * scale + translate on its file axis, and only then do the axes
    // change places: the file's z of 100 ends up in Y and its y of 90 in Z. The stored x of 0
    // leaves just the translation.
    EXPECT_FLOAT_EQ(mesh.vertex(2).Pos.Y, 100 * key.scale[2] + key.translate[2]);
    EXPECT_FLOAT_EQ(mesh.vertex(2).Pos.Z, 90 * key.scale[1] + key.translate[1]);
}

TEST(Md2Mesh, NormalsComeFromTheTableAndPastItEqualThePosition)
{
    LoadedMd2 mesh(Md2Writer::runAndJump());
    ASSERT_TRUE(mesh);
    // Frame 0 shows a key as it is and frame 6 a blend. Blending a normal with an equal one
    // changes nothing, and a normal that copies its position has to follow the blended position.
    for (s32 frame : {0, 6}) {
        mesh->getMesh(frame, 255, 0, 159);
        SCOPED_TRACE("frame " + std::to_string(frame));
        expectNear(mesh.vertex(0).Normal, swapYZ(KEYFRAME_NORMALS[0]), "normal 0");
        expectNear(mesh.vertex(1).Normal, swapYZ(KEYFRAME_NORMALS[161]), "normal 161");
        expectNear(mesh.vertex(2).Normal, mesh.vertex(2).Pos, "normal 200");
    }
}

// Rows of the format's table as its files give them (x y z, file axes); the
// mesh holds them with y and z swapped.
TEST(Md2Mesh, NormalIndicesReadTheFormatsRows)
{
    struct Case
    {
        uint8_t row;
        core::vector3df inFile;
    };
    // Row 1 has three different non-zero parts, so it exposes any mix-up of axes: the mesh must
    // hold (-0.442863, 0.864188, 0.238856). Rows 0 and 80 differ only in the sign of the file's z,
    // which the mesh keeps in Y.
    const Case cases[] = {
        {0, {-0.525731f, 0.000000f, 0.850651f}},
        {1, {-0.442863f, 0.238856f, 0.864188f}},
        {80, {-0.525731f, 0.000000f, -0.850651f}},
        {161, {-0.688191f, -0.587785f, -0.425325f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        Md2Writer file = Md2Writer::runAndJump();
        // Byte 3 of a vertex record is the index of its normal, after the three position bytes.
        // Setting it in all frames makes the result independent of which keys are blended.
        for (test::Md2Frame& frame : file.frames)
            frame.vertices[2][3] = c.row;
        LoadedMd2 mesh(file);
        ASSERT_TRUE(mesh);
        mesh->getMesh(0, 255, 0, 0);
        expectNear(mesh.vertex(2).Normal, swapYZ(c.inFile), "normal");
    }
}

TEST(Md2Mesh, EveryCallPosesTheBufferAnewAndMarksItChanged)
{
    LoadedMd2 mesh(Md2Writer::runAndJump());
    ASSERT_TRUE(mesh);
    const u32 vertexID = mesh.buffer()->getChangedID_Vertex();
    const u32 indexID = mesh.buffer()->getChangedID_Index();
    // Asking for the same frame twice must count twice: the mesh does not skip a pose that it
    // already shows, so both change counters rise by one with each call.
    mesh->getMesh(6);
    mesh->getMesh(6);
    EXPECT_EQ(mesh.buffer()->getChangedID_Vertex(), vertexID + 2);
    EXPECT_EQ(mesh.buffer()->getChangedID_Index(), indexID + 2);
}

TEST(Md2Mesh, BufferAndMaterialOperationsReachTheOneBuffer)
{
    LoadedMd2 mesh(Md2Writer::runAndJump());
    ASSERT_TRUE(mesh);
    // Any index leads to the one buffer, even 7, where a mesh of several buffers would have none.
    EXPECT_EQ(mesh->getMeshBuffer(7), mesh.buffer());
    EXPECT_EQ(mesh->getMeshBuffer(video::SMaterial()), mesh.buffer());

    mesh->setMaterialFlag(video::EMF_LIGHTING, false);
    EXPECT_FALSE(mesh.buffer()->Material.getFlag(video::EMF_LIGHTING));
    // The lookup by material compares contents. A default material matched above, and no longer
    // does once the lighting flag has changed, so the two lookups must stay on either side of that
    // change.
    EXPECT_EQ(mesh->getMeshBuffer(video::SMaterial()), nullptr);

    const core::aabbox3df box(-2, -3, -4, 5, 6, 7);
    mesh->setBoundingBox(box);
    EXPECT_EQ(mesh.buffer()->getBoundingBox().MinEdge, box.MinEdge);
    EXPECT_EQ(mesh.buffer()->getBoundingBox().MaxEdge, box.MaxEdge);
}

TEST(Md2Mesh, WithoutKeyFramesTheMeshStaysEmpty)
{
    Md2Writer file = Md2Writer::runAndJump();
    file.frames.clear();
    std::string bytes = file.bytes();
    // With no frames to write, the header is patched to keep promising three vertices, so that the
    // triangle's indices remain in range. The frame size of 52 is the 40 bytes of scale,
    // translation and name plus 4 bytes for each vertex.
    test::patchLE32(bytes, Md2Writer::VERTEX_COUNT_AT, 3);
    test::patchLE32(bytes, Md2Writer::FRAME_SIZE_AT, 52);
    LoadedMd2 mesh(bytes);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getFrameCount(), 0u);
    // Taken after loading, so that it measures only what the getMesh calls do. With no frames
    // there is no count to wrap 5 or -1 by, and the mesh has to come back unposed.
    const u32 changed = mesh.buffer()->getChangedID_Vertex();
    for (s32 frame : {0, 5, -1})
        EXPECT_EQ(mesh->getMesh(frame), static_cast<IMesh*>(mesh.operator->()));
    EXPECT_EQ(mesh.buffer()->getChangedID_Vertex(), changed);
    // No indices into vertices that are not there.
    EXPECT_EQ(mesh.buffer()->getVertexCount(), 0u);
    EXPECT_EQ(mesh.buffer()->getIndexCount(), 0u);
}

// One header field of the fixture set to a value.
std::function<void(std::string&)> setField(size_t at, uint32_t value)
{
    // Captures both numbers by value, because the returned function runs long after this call has
    // ended.
    return [at, value](std::string& bytes) { test::patchLE32(bytes, at, value); };
}

// One way to damage the fixture and the log line that must follow. The damage works on the
// finished bytes, so it can produce headers that contradict the records behind them.
struct BadFile
{
    const char* what;
    std::function<void(std::string&)> damage;
    const char* message;
    ELOG_LEVEL level;
};

void expectRejected(const BadFile& c)
{
    SCOPED_TRACE(c.what);
    std::string bytes = Md2Writer::runAndJump().bytes();
    c.damage(bytes);
    // Attached before the read, so that it catches what the reader logs.
    test::AttachedLogger log;
    IAnimatedMesh* mesh = test::readMd2(bytes);
    EXPECT_EQ(mesh, nullptr);
    if (mesh)
        mesh->drop();
    // Exactly one line is wanted: a refusal must neither pass in silence nor go on to report later
    // errors. Being fatal, the check also guards the lines()[0] below, but it ends only this
    // helper and the caller's loop goes on.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, c.message);
    EXPECT_EQ(log.lines()[0].hint, FILE_NAME);
    EXPECT_EQ(log.lines()[0].level, c.level);
}

TEST(Md2Reader, RejectsWhatTheFormatForbidsWithItsMessages)
{
    const c8* const header = "MD2 Loader: Wrong file header";
    const c8* const texCoords = "MD2 Loader: Error reading TextureCoords.";
    const c8* const triangles = "MD2 Loader: Error reading triangles.";
    // Versions 7 and 9 surround the accepted 8, and 67 bytes are one short of the 68-byte header.
    // These header faults are logged as warnings, the others as errors.
    const BadFile cases[] = {
        {"version 7", setField(Md2Writer::VERSION_AT, 7), header, ELL_WARNING},
        {"version 9", setField(Md2Writer::VERSION_AT, 9), header, ELL_WARNING},
        {"other magic", [](std::string& b) { b[3] = '3'; }, header, ELL_WARNING},
        {"shorter than a header", [](std::string& b) { b.resize(67); }, header, ELL_WARNING},
        {"no texture coordinates", setField(Md2Writer::TEXCOORD_COUNT_AT, 0), texCoords, ELL_ERROR},
        {"no triangles", setField(Md2Writer::TRIANGLE_COUNT_AT, 0), triangles, ELL_ERROR},
    };
    for (const BadFile& c : cases)
        expectRejected(c);
}

TEST(Md2Reader, RejectsRecordsOutsideTheFileOrTheirTables)
{
    const Md2Writer file = Md2Writer::runAndJump();
    const uint32_t size = static_cast<uint32_t>(file.bytes().size());
    const c8* const texCoords = "MD2 Loader: Error reading TextureCoords.";
    const c8* const triangles = "MD2 Loader: Error reading triangles.";
    const c8* const frames = "MD2 Loader: Error reading frames.";
    const c8* const corner = "MD2 Loader: A triangle names a vertex or texture coordinate the file lacks.";
    const size_t triangleAt = file.triangleOffset();
    // The fixture has three vertices, three texture coordinates and seven frames, so index 3 and
    // frame count 8 are the first values too large. Three texture coordinates of 4 bytes do not
    // fit into the last 8 bytes of the file. As signed numbers 0xFFFFFFFF is -1 and 0xFFFFFFF0 is
    // -16. A triangle is six 16-bit indices, vertices first, so byte 10 starts the third texture
    // coordinate index. A frame of 48 bytes is short of the 40 + 3 * 4 = 52 it needs.
    const BadFile cases[] = {
        {"texture coordinates past the end", setField(Md2Writer::TEXCOORD_OFFSET_AT, size - 8), texCoords, ELL_ERROR},
        {"texture coordinates before the start", setField(Md2Writer::TEXCOORD_OFFSET_AT, 0xFFFFFFF0u), texCoords,
         ELL_ERROR},
        {"negative texture coordinate count", setField(Md2Writer::TEXCOORD_COUNT_AT, 0xFFFFFFFFu), texCoords,
         ELL_ERROR},
        {"more triangles than the file holds", setField(Md2Writer::TRIANGLE_COUNT_AT, 1000), triangles, ELL_ERROR},
        {"triangles past the end", setField(Md2Writer::TRIANGLE_OFFSET_AT, size), triangles, ELL_ERROR},
        {"vertex index at the count", [=](std::string& b) { test::patchLE32(b, triangleAt, 3); }, corner, ELL_ERROR},
        {"texture coordinate index at the count", [=](std::string& b) { b[triangleAt + 10] = 3; }, corner, ELL_ERROR},
        {"more frames than the file holds", setField(Md2Writer::FRAME_COUNT_AT, 8), frames, ELL_ERROR},
        {"frames past the end", setField(Md2Writer::FRAME_OFFSET_AT, size - 20), frames, ELL_ERROR},
        {"negative frame count", setField(Md2Writer::FRAME_COUNT_AT, 0xFFFFFFFFu), frames, ELL_ERROR},
        {"frame size over 8320", setField(Md2Writer::FRAME_SIZE_AT, 8324), frames, ELL_ERROR},
        {"frame too small for its vertices", setField(Md2Writer::FRAME_SIZE_AT, 48), frames, ELL_ERROR},
        {"negative vertex count", setField(Md2Writer::VERTEX_COUNT_AT, 0xFFFFFFFFu), corner, ELL_ERROR},
    };
    for (const BadFile& c : cases)
        expectRejected(c);
}

TEST(Md2Reader, TakesAsManyTrianglesAsSixteenBitIndicesReachAndNoMore)
{
    const c8* const tooMany = "MD2 Loader: More triangles than 16-bit indices reach.";
    // Each triangle brings three vertices of its own: 21845 * 3 = 65535, whose last index is
    // 65534, while 21846 * 3 = 65538 would need indices up to 65537, more than 16 bits hold.
    for (size_t count : {21845u, 21846u}) {
        Md2Writer file = Md2Writer::runAndJump();
        file.frames.resize(1);
        file.triangles.assign(count, file.triangles[0]);
        test::AttachedLogger log;
        IAnimatedMesh* mesh = test::readMd2(file.bytes());
        if (count == 21845u) {
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 65535u);
            EXPECT_EQ(mesh->getMeshBuffer(0)->getIndices()[65534], 65534);
            mesh->drop();
        } else {
            EXPECT_EQ(mesh, nullptr);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].text, tooMany);
        }
    }
}

// A key frame holds three vertices per triangle, so a small file naming
// many frames of many triangles asks for far more than it holds: key frames
// of more than three vertices per byte of the file are refused before they
// are expanded (a closed model needs about one and a half).
TEST(Md2Reader, RefusesMoreKeyFrameVerticesThanTheFileJustifies)
{
    const struct
    {
        const char* what;
        size_t frames, triangles;
        bool loads;
    } cases[] = {
        {"few triangles a frame", 200, 40, true},
        {"many frames of many triangles", 300, 1000, false},
        {"past the ceiling of any file", 129, 21845, false},
    };
    for (const auto& c : cases) {
        Md2Writer file = Md2Writer::runAndJump();
        file.frames.resize(c.frames, file.frames[0]);
        file.triangles.assign(c.triangles, file.triangles[0]);
        test::AttachedLogger log;
        IAnimatedMesh* mesh = test::readMd2(file.bytes());
        EXPECT_EQ(mesh != nullptr, c.loads) << c.what;
        if (mesh) {
            // The buffer holds a single pose, so its size depends on the triangles and not on the
            // number of key frames.
            EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 3 * c.triangles) << c.what;
            mesh->drop();
        } else {
            ASSERT_EQ(log.lines().size(), 1u) << c.what;
            EXPECT_EQ(log.lines()[0].text, std::string("MD2 Loader: More key frame vertices than the file's size justifies."));
        }
    }
}

TEST(Md2Reader, TakesEveryNameContainingTheExtensionInAnyCase)
{
    CMD2MeshFileLoader* loader = new CMD2MeshFileLoader();
    // The text ".md2" may stand anywhere in the name, which is why "runner.md2.bak" passes; the
    // dot is part of it, so a bare "md2" does not.
    EXPECT_TRUE(loader->isALoadableFileExtension("runner.md2"));
    EXPECT_TRUE(loader->isALoadableFileExtension("runner.md2.bak"));
    EXPECT_TRUE(loader->isALoadableFileExtension("runner.MD2"));
    EXPECT_FALSE(loader->isALoadableFileExtension("runner.md3"));
    EXPECT_FALSE(loader->isALoadableFileExtension("md2"));
    EXPECT_FALSE(loader->isALoadableFileExtension(nullptr));
    test::AttachedLogger log;
    // A null file gives a null mesh without any log line, unlike a file with bad contents.
    EXPECT_EQ(loader->createMesh(nullptr), nullptr);
    EXPECT_TRUE(log.lines().empty());
    loader->drop();
}

TEST(Md2Reader, TheSceneManagerLoadsModelFilesWhateverTheCase)
{
    test::MemoryFileSystem* files = new test::MemoryFileSystem();
    // The capitals in the extension take the file through the manager's own choice of loader, not
    // only through the extension check tested above.
    files->addFile("models/Runner.MD2", Md2Writer::runAndJump().bytes());
    video::IVideoDriver* driver = video::createNullDriver(files, core::dimension2d<s32>(64, 64));
    CSceneManager* manager = new CSceneManager(driver, files, nullptr);

    IAnimatedMesh* mesh = manager->getMesh("models/Runner.MD2");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), EAMT_MD2);
    EXPECT_EQ(mesh->getFrameCount(), 28u);

    // The manager goes first, as it was built on the driver and the file system. The test drops
    // only the three objects it created and leaves the mesh from getMesh alone.
    manager->drop();
    driver->drop();
    files->drop();
}

TEST(Md2Reader, DamagedCopiesOfTheFixtureNeverTakeTheReaderOutsideTheFile)
{
    const Md2Writer file = Md2Writer::runAndJump();
    test::SweepPoints points;
    // These header fields decide where the reader looks and how much it takes, so they are the
    // ones handed to the sweep as counts.
    points.counts = {Md2Writer::FRAME_SIZE_AT,      Md2Writer::VERTEX_COUNT_AT,    Md2Writer::TEXCOORD_COUNT_AT,
                     Md2Writer::TRIANGLE_COUNT_AT,  Md2Writer::FRAME_COUNT_AT,     Md2Writer::TEXCOORD_OFFSET_AT,
                     Md2Writer::TRIANGLE_OFFSET_AT, Md2Writer::FRAME_OFFSET_AT};
    // Every damaged mesh is posed too, over frames past its count and odd loops.
    const test::SweepResult result = test::sweepReader(
        file.bytes(),
        [](const std::string& bytes) {
            IAnimatedMesh* mesh = test::readMd2(bytes);
            if (mesh) {
                // The loops run from the frame to five frames later, so 28..33 lies wholly past
                // the fixture's 28 frames and -1..4 starts before the first. The extra call below
                // uses -1 for both ends, which means no loop.
                for (s32 frame : {0, 3, 6, 27, 28, 29, -1})
                    mesh->getMesh(frame, 255, frame, frame + 5);
                mesh->getMesh(-1, 255, -1, -1);
            }
            // The mesh is handed back undropped, so that the sweep can tell loaded variants from
            // refused ones.
            return mesh;
        },
        points);
    EXPECT_TRUE(result.intactGaveMesh);
    // Both outcomes have to occur: were every variant refused, posing would go untested, and were
    // every one loaded, the damage would have missed what the reader checks.
    EXPECT_GT(result.meshes, 1u);
    EXPECT_LT(result.meshes, result.variants);
}

} // namespace md2_mesh
} // namespace
