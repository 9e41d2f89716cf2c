/*
 * Builds MD3 files in memory with writeMd3, reads them through CMD3MeshFileLoader and checks the
 * animated mesh that comes back. Most tests follow one path: a fixture model becomes bytes,
 * loadMd3 turns these into a mesh, setInterpolationShift picks how finely keys are split, and
 * getMesh or getTagList computes a frame whose vertices or tags are compared with values worked
 * out by hand. The computed frame belongs to the mesh and is refilled by later calls, so a test
 * must check a buffer before asking for another frame. The MD3MeshBadInput tests damage the same
 * bytes instead and expect either no mesh and a logged reason, or a mesh that can still be played.
 */
#include "Md3Writer.h"
#include "engine/scene/meshes/ReaderSweep.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "RecordingLogger.h"

#include "core/vuzMath.h"
#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/md3/CAnimatedMeshMD3.h"
#include "scene/meshes/md3/CMD3MeshFileLoader.h"
#include "scene/meshes/md3/SMD3Mesh.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::scene;
using core::vector3df;
using test::Ref;

// The caller gets the mesh with its reference and has to drop it or hand it to a Ref. A null
// result means the reader refused the bytes.
IAnimatedMesh* readMd3(const std::string& bytes, const c8* name = "models/thing.md3")
{
    // The last argument is false because the memory belongs to the string; the file must not free
    // it. Callers pass temporary strings that are gone before the mesh is used, so the mesh has to
    // hold copies of what it needs.
    Ref<io::IReadFile> file(
        io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), name, false));
    CMD3MeshFileLoader loader;
    return loader.createMesh(file.get());
}

// A refused file stays null through the cast, which is why the tests assert on the result before
// using it.
Ref<CAnimatedMeshMD3> loadMd3(const test::Md3Model& model)
{
    return Ref<CAnimatedMeshMD3>(static_cast<CAnimatedMeshMD3*>(readMd3(test::writeMd3(model).bytes)));
}

// The cast is unchecked: it fits the meshes that getMesh returns here, whose buffers hold
// S3DVertex. The pointer is to the mesh's own buffer, so a write through it changes what later
// calls see.
CMeshBuffer<video::S3DVertex>* surfaceOf(IMesh* mesh, u32 i = 0)
{
    return static_cast<CMeshBuffer<video::S3DVertex>*>(mesh->getMeshBuffer(i));
}

// Where the fixture's first vertex stands at a (fractional) key frame.
vector3df fixtureKeyPosition(f32 key) { return vector3df(key, 3 * key, 2 * key); }

// Each axis is checked on its own without stopping, so one failure shows which of them differ. A
// swapped y and z, for example, reports both.
void expectNear(const vector3df& actual, const vector3df& expected, const char* what)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-5f) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-5f) << what;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-5f) << what;
}

// Signs matter here: q and -q are the same turn but do not compare as near. Expected values must
// carry the sign the mesh produces; where either sign will do, a test has to compare magnitudes
// itself.
void expectNear(const core::quaternion& actual, const core::quaternion& expected, const char* what)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-5f) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-5f) << what;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-5f) << what;
    EXPECT_NEAR(actual.W, expected.W, 1e-5f) << what;
}

// The normal the file's two angle bytes stand for.
vector3df normalOf(u8 latitude, u8 longitude)
{
    // The byte range is divided by 255, not 256, so 64 is 64 x 360 / 255 = 90.35 degrees, slightly
    // more than a quarter turn. Latitude is measured from the mesh's y axis: latitude 0 gives (0,
    // 1, 0) whatever the longitude.
    const f32 lat = latitude * 2.0f * core::PI / 255.0f;
    const f32 lng = longitude * 2.0f * core::PI / 255.0f;
    return vector3df(std::cos(lng) * std::sin(lat), std::cos(lat), std::sin(lat) * std::sin(lng));
}

// The dot is part of the match, so "md3" alone is refused, while text after the extension is
// allowed, as in "a.md3x". Null and empty names are refused rather than read.
TEST(MD3MeshFileLoader, AcceptsNamesContainingTheExtensionAnywhereInAnyCase)
{
    const struct
    {
        const c8* name;
        bool accepted;
    } cases[] = {
        {"model.md3", true},     {"models/head.md3", true}, {"old.md3.bak", true}, {"a.md3x", true},
        {"model.md2", false},    {"md3", false},            {"model.MD3", true},   {"", false},
        {nullptr, false},
    };
    CMD3MeshFileLoader loader;
    for (const auto& c : cases)
        EXPECT_EQ(loader.isALoadableFileExtension(c.name), c.accepted) << (c.name ? c.name : "(null)");
}

TEST(MD3MeshFileLoader, TheSceneManagerLoadsModelsThroughIt)
{
    // The manager is built on the driver and the file system, and the driver on the file system,
    // so they are dropped in the reverse order of their creation. The mesh from getMesh is not
    // dropped, as the test takes no reference of its own.
    test::MemoryFileSystem* files = new test::MemoryFileSystem();
    files->addFile("models/thing.md3", test::writeMd3(test::md3Fixture()).bytes);
    video::CNullDriver* driver = new video::CNullDriver(files, {64, 64});
    CSceneManager* manager = new CSceneManager(driver, files, nullptr);

    IAnimatedMesh* mesh = manager->getMesh("models/thing.md3");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), EAMT_MD3);
    EXPECT_EQ(mesh->getFrameCount(), 2u);

    manager->drop();
    driver->drop();
    files->drop();
}

TEST(MD3Mesh, LoadsTheFileAsRead)
{
    test::Md3Model model = test::md3Fixture();
    model.version = 99; // the version is not looked at
    const std::string bytes = test::writeMd3(model).bytes;
    Ref<IAnimatedMesh> mesh(readMd3(bytes, "models/thing.md3"));
    ASSERT_NE(mesh, nullptr);
    IAnimatedMeshMD3* md3 = static_cast<IAnimatedMeshMD3*>(mesh.get());

    EXPECT_EQ(md3->getMeshType(), EAMT_MD3);
    EXPECT_EQ(md3->getFrameCount(), 2u);
    EXPECT_EQ(md3->getMeshBufferCount(), 0u) << "geometry only through getMesh";
    EXPECT_EQ(md3->getMeshBuffer(0), nullptr);
    EXPECT_EQ(md3->getMeshBuffer(video::SMaterial()), nullptr);

    // The original mesh keeps vertices in the file's integer units and axis order, while tag
    // origins are already swapped into mesh axes when read. Vertices are converted only when a
    // frame is computed.
    SMD3Mesh* source = md3->getOriginalMesh();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Name, core::stringc("models/thing.md3"));
    EXPECT_EQ(source->MD3Header.Version, 99);
    EXPECT_EQ(source->MD3Header.NumFrames, 2);
    ASSERT_EQ(source->TagList.size(), 2u) << "frames x tags";
    EXPECT_EQ(source->TagList[0].Name, core::stringc("tag_a"));
    expectNear(source->TagList[1].Position, vector3df(1, 4, 2), "tag origin with y and z swapped");
    ASSERT_EQ(source->Buffer.size(), 1u);
    const SMD3MeshBuffer& surface = *source->Buffer[0];
    ASSERT_EQ(surface.Shader.size(), 1u);
    EXPECT_EQ(surface.Shader[0], core::stringc("models/skin.tga"));
    EXPECT_EQ(surface.Vertices.size(), 6u) << "frames x vertices";
    // Vertices of all frames lie in one array, frame after frame. With 3 vertices per frame, entry
    // 4 is vertex 1 of key 1, and its 128 is the file's y before division by 64.
    EXPECT_EQ(surface.Vertices[4].Position[1], 128);
    EXPECT_EQ(surface.Tex.size(), 3u);
    ASSERT_EQ(surface.Indices.size(), 3u);
    EXPECT_EQ(surface.Indices[2], 2);
}

// Colours, texture coordinates and indices do not depend on the key, so frame 0 is enough to check
// them.
TEST(MD3Mesh, InterpolatedBuffersAreWhiteWithTheFilesTextureCoordinatesAndIndices)
{
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture());
    ASSERT_NE(mesh, nullptr);
    IMesh* frame = mesh->getMesh(0);
    ASSERT_EQ(frame->getMeshBufferCount(), 1u);
    const CMeshBuffer<video::S3DVertex>* buffer = surfaceOf(frame);
    ASSERT_EQ(buffer->Vertices.size(), 3u);
    EXPECT_EQ(buffer->Vertices[1].Color.color, video::SColor(255, 255, 255, 255).color);
    EXPECT_EQ(buffer->Vertices[2].TCoords, core::vector2df(0, 1));
    ASSERT_EQ(buffer->Indices.size(), 3u);
    EXPECT_EQ(buffer->Indices[0], 0);
    EXPECT_EQ(buffer->Indices[1], 1);
    EXPECT_EQ(buffer->Indices[2], 2);
}

TEST(MD3Mesh, ShiftZeroShowsWholeKeyFramesWithFileYInZ)
{
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(6));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getFrameCount(), 6u);
    const CMeshBuffer<video::S3DVertex>* buffer = surfaceOf(mesh->getMesh(3));
    // The first vertex moves by 64, 128 and 192 file units per key. At key 3 that is 192, 384 and
    // 576, or 3, 6 and 9 after division by 64, and (3, 9, 6) once y and z are swapped.
    expectNear(buffer->Vertices[0].Pos, vector3df(3, 9, 6), "key 3 exactly");
    expectNear(buffer->Vertices[2].Pos, vector3df(3, 10, 6), "file z 64 + 3 x 192 is mesh y");
    const vector3df n = normalOf(32 + 30, 96);
    expectNear(buffer->Vertices[2].Normal, n, "key 3's normal");
    // The box covers the frame computed last, not the whole animation: key 0, at the origin, lies
    // outside it.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(3, 9, 6));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(4, 10, 6));
}

// Half a key's worth of frames is taken off before splitting: key = (frame - 2^(shift - 1)) /
// 2^shift. At shift 2, frame 11 gives (11 - 2) / 4 = 2.25, and at shift 3, frame 20 gives (20 - 4)
// / 8 = 2. Shift 0 has no such offset.
TEST(MD3Mesh, ShiftSplitsFramesIntoKeysAndFractions)
{
    const struct
    {
        u32 shift;
        s32 frame;
        f32 key; // first key plus the fraction towards the next
    } cases[] = {
        {2, 10, 2.0f}, {2, 11, 2.25f}, {2, 12, 2.5f}, {2, 13, 2.75f}, {2, 14, 3.0f},
        {2, 2, 0.0f},  {1, 3, 1.0f},   {1, 4, 1.5f},  {3, 20, 2.0f},
    };
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(6));
    ASSERT_NE(mesh, nullptr);
    for (const auto& c : cases) {
        mesh->setInterpolationShift(c.shift, 0);
        const std::string what = "shift " + std::to_string(c.shift) + " frame " + std::to_string(c.frame);
        expectNear(surfaceOf(mesh->getMesh(c.frame))->Vertices[0].Pos, fixtureKeyPosition(c.key), what.c_str());
    }
    mesh->setInterpolationShift(2, 0);
    EXPECT_EQ(mesh->getFrameCount(), 24u);
}

// Frame 2 at shift 1 is (2 - 1) / 2, halfway between keys 0 and 1. The latitudes 64 and 74 are
// about 14 degrees apart, so the plain average is slightly shorter than 1; normalising it would
// change the expected value.
TEST(MD3Mesh, NormalsBlendComponentWiseWithoutRenormalising)
{
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(2));
    ASSERT_NE(mesh, nullptr);
    mesh->setInterpolationShift(1, 0);
    const vector3df a = normalOf(64, 0);
    const vector3df b = normalOf(74, 0);
    expectNear(surfaceOf(mesh->getMesh(2))->Vertices[1].Normal, a + (b - a) * 0.5f, "halfway");
}

// Loop bounds are frame numbers too and go through the shift: start 2 at shift 1 is key 1, so loop
// mode gives (3 + 1) / 2 = 2. A start of -1 means the file's first key, giving (3 + 0) / 2 = 1.5.
TEST(MD3Mesh, PastTheLastKeyClampModeHoldsAndLoopModeBlendsWithTheLoopsFirst)
{
    const struct
    {
        u32 loopMode;
        s32 startFrameLoop;
        f32 key;
    } cases[] = {
        {0, -1, 3.0f}, // the last key blended with itself
        {0, 2, 3.0f},
        {1, -1, 1.5f}, // halfway from key 3 back to key 0
        {1, 2, 2.0f},  // halfway from key 3 to the loop's first, key 1
    };
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(4));
    ASSERT_NE(mesh, nullptr);
    for (const auto& c : cases) {
        // Shift 1: frame 8 is key 3 and a half.
        mesh->setInterpolationShift(1, c.loopMode);
        const std::string what = "mode " + std::to_string(c.loopMode) + " start " + std::to_string(c.startFrameLoop);
        expectNear(surfaceOf(mesh->getMesh(8, 255, c.startFrameLoop, -1))->Vertices[0].Pos,
                   fixtureKeyPosition(c.key), what.c_str());
    }
}

// Keys that would leave the loop or the file stay on the file's key frames.
TEST(MD3Mesh, KeysStayInsideTheLoopAndTheFile)
{
    const struct
    {
        u32 loopMode;
        s32 frame, start, end;
        f32 key;
    } cases[] = {
        {0, 5, 2, 2, 2.0f},   {1, 5, 2, 2, 2.0f},    {1, 0, 2, 2, 2.0f},   // start = end
        {0, -5, -3, -1, 0.0f}, {0, 9, 0, 50, 5.0f},  {1, 9, 0, 50, 0.0f},  // negative start, end past the file
        {1, 5, 1, 3, 1.0f},   {1, 0, 1, 3, 3.0f},    {0, 2, 4, 1, 1.0f},   // past the loop's end, start after end
        {1, 2, 4, 1, 1.0f},   {0, INT_MAX, 0, -1, 5.0f}, {0, INT_MIN, 0, -1, 0.0f},
    };
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(6));
    ASSERT_NE(mesh, nullptr);
    for (const auto& c : cases) {
        mesh->setInterpolationShift(0, c.loopMode);
        const std::string what = "mode " + std::to_string(c.loopMode) + " frame " + std::to_string(c.frame) + " loop "
            + std::to_string(c.start) + ".." + std::to_string(c.end);
        expectNear(surfaceOf(mesh->getMesh(c.frame, 255, c.start, c.end))->Vertices[0].Pos,
                   fixtureKeyPosition(c.key), what.c_str());
    }
}

TEST(MD3Mesh, ShiftsOf32AndMoreCountAs31)
{
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(2));
    ASSERT_NE(mesh, nullptr);
    for (u32 shift : {31u, 32u, 40u, 0xFFFFFFFFu}) {
        mesh->setInterpolationShift(shift, 0);
        EXPECT_EQ(mesh->getFrameCount(), 0x7FFFFFFFu) << "2 << 31 kept to the largest frame, shift " << shift;
        // INT_MAX - 2^30 is just under half of 2^31: nearly halfway from key 0.
        expectNear(surfaceOf(mesh->getMesh(INT_MAX))->Vertices[0].Pos, fixtureKeyPosition(0.5f),
                   ("shift " + std::to_string(shift)).c_str());
        // Taking off 2^30 leaves -2^30, which splits into key -1 and a fraction of one half. The
        // key is clamped to 0 but the fraction is kept, so the frame still blends halfway towards
        // key 1.
        expectNear(surfaceOf(mesh->getMesh(0))->Vertices[0].Pos, fixtureKeyPosition(0.5f), "frame 0 is key -1 and a half, clamped");
    }
}

TEST(MD3Mesh, SameFrameNumbersComputeOnce)
{
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(2));
    ASSERT_NE(mesh, nullptr);
    IMesh* first = mesh->getMesh(1);
    CMeshBuffer<video::S3DVertex>* buffer = surfaceOf(first);
    // A marker no key produces: as long as it is still there, the call returned the stored frame
    // without computing it.
    buffer->Vertices[0].Pos = vector3df(99, 99, 99);

    EXPECT_EQ(mesh->getMesh(1), first);
    EXPECT_EQ(buffer->Vertices[0].Pos, vector3df(99, 99, 99)) << "not computed again";
    mesh->getMesh(1, 0);
    EXPECT_EQ(buffer->Vertices[0].Pos, vector3df(99, 99, 99)) << "the detail level does not count";
    mesh->getTagList(1, 255, -1, -1);
    EXPECT_EQ(buffer->Vertices[0].Pos, vector3df(99, 99, 99)) << "the tags come with the same mesh";

    // Start 0 and start -1 name the same key, yet the stored frame is matched on the numbers as
    // passed, so this call computes and overwrites the marker.
    EXPECT_EQ(mesh->getMesh(1, 255, 0, -1), first) << "the same mesh, refilled";
    expectNear(buffer->Vertices[0].Pos, fixtureKeyPosition(1), "another loop computes");
}

// The same frame number names another key under another shift.
TEST(MD3Mesh, ChangingTheShiftRecomputes)
{
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(6));
    ASSERT_NE(mesh, nullptr);
    expectNear(surfaceOf(mesh->getMesh(4))->Vertices[0].Pos, fixtureKeyPosition(4), "shift 0");
    // Frame 4 now means (4 - 1) / 2 = 1.5 instead of key 4. If the stored frame were matched on
    // frame and loop numbers alone, the old key 4 would come back.
    mesh->setInterpolationShift(1, 0);
    expectNear(surfaceOf(mesh->getMesh(4))->Vertices[0].Pos, fixtureKeyPosition(1.5f), "shift 1");
}

TEST(MD3Mesh, TagTurnsByTheShorterArcBetweenKeys)
{
    Ref<CAnimatedMeshMD3> mesh = loadMd3(test::md3Fixture(2));
    ASSERT_NE(mesh, nullptr);
    // At shift 1 frames 1, 2 and 3 are keys 0, 0.5 and 1, by (frame - 1) / 2.
    mesh->setInterpolationShift(1, 0);
    // A quaternion holds the sine and cosine of half the angle. For a quarter turn that is 45
    // degrees, where both equal the root of 0.5; for the eighth turn halfway it is 22.5 degrees,
    // or PI / 8.
    const f32 half = std::sqrt(0.5f);
    const struct
    {
        s32 frame;
        core::quaternion rotation;
        vector3df position;
    } cases[] = {
        {1, core::quaternion(0, 0, 0, 1), vector3df(0, 0, 0)},                       // key 0: no turn
        {3, core::quaternion(0, 0, -half, half), vector3df(1, 4, 2)},               // key 1: a quarter turn
        {2, core::quaternion(0, 0, -std::sin(core::PI / 8), std::cos(core::PI / 8)), // halfway: an eighth
         vector3df(0.5f, 2, 1)},
    };
    for (const auto& c : cases) {
        SMD3QuaterionTagList* tags = mesh->getTagList(c.frame, 255, -1, -1);
        ASSERT_NE(tags, nullptr);
        ASSERT_EQ(tags->size(), 1u);
        const SMD3QuaterionTag* tag = tags->get("tag_a");
        ASSERT_NE(tag, nullptr);
        const std::string what = "frame " + std::to_string(c.frame);
        expectNear(tag->Rotation, c.rotation, what.c_str());
        expectNear(tag->Position, c.position, what.c_str());
    }
}

TEST(MD3Mesh, OppositeTagRotationsMeetHalfwayAlongTheShortArc)
{
    // Third axes 150 degrees from z on either side of it: turns of -150 and
    // +150 degrees, whose short way round passes through 180.
    test::Md3Model model = test::md3Fixture(2);
    // Half of 150 degrees is 75, so the two quaternions are about (0, 0, -0.966, 0.259) and (0, 0,
    // 0.966, 0.259). Their dot product is -0.87, so one has to be negated before blending. Then W
    // cancels and Z remains; without that step Z would cancel and leave no turn.
    model.tags[0][0].axis[2] = {0.5f, 0.0f, -0.8660254f};
    model.tags[1][0].axis[2] = {-0.5f, 0.0f, -0.8660254f};
    Ref<CAnimatedMeshMD3> mesh = loadMd3(model);
    ASSERT_NE(mesh, nullptr);
    mesh->setInterpolationShift(1, 0);
    // Refers into the tag list the mesh owns, so it must be read before another frame is asked
    // for. Z is compared by magnitude because a turn of 180 degrees may come out with either sign.
    const core::quaternion& halfway = (*mesh->getTagList(2, 255, -1, -1))[0].Rotation;
    EXPECT_NEAR(std::fabs(halfway.Z), 1.0f, 1e-4f);
    EXPECT_NEAR(halfway.W, 0.0f, 1e-4f) << "the long way would pass through no turn";
}

TEST(MD3Mesh, TagWithoutADirectionIsNoTurn)
{
    test::Md3Model model = test::md3Fixture(2);
    // Pointing straight along -z leaves nothing in x and y to tell which way to turn. The result
    // has to be a valid quaternion without NaN, both as read and after blending.
    model.tags[1][0].axis[2] = {0.0f, 0.0f, -1.0f};
    Ref<CAnimatedMeshMD3> mesh = loadMd3(model);
    ASSERT_NE(mesh, nullptr);
    expectNear(mesh->getOriginalMesh()->TagList[1].Rotation, core::quaternion(0, 0, 0, 1), "read");
    expectNear((*mesh->getTagList(1, 255, -1, -1))[0].Rotation, core::quaternion(0, 0, 0, 1), "interpolated");
}

TEST(MD3Mesh, TagListFindsTheFirstOfTwoTagsSharingAName)
{
    test::Md3Model model = test::md3Fixture(1);
    test::Md3Tag twin = test::md3FixtureTag(0);
    twin.origin = {5, 6, 7};
    model.tags[0].push_back(twin);
    Ref<CAnimatedMeshMD3> mesh = loadMd3(model);
    ASSERT_NE(mesh, nullptr);
    SMD3QuaterionTagList* tags = mesh->getTagList(0, 255, -1, -1);
    ASSERT_EQ(tags->size(), 2u);
    // Comparing addresses tells the twins apart, since their names are equal. An unknown name
    // gives null, not an empty tag.
    EXPECT_EQ(tags->get("tag_a"), &(*tags)[0]);
    EXPECT_EQ(tags->get("tag_b"), nullptr);
}

TEST(MD3Mesh, WithoutKeyFramesTheMeshStaysAsBuilt)
{
    test::Md3Model model = test::md3Fixture(0);
    model.surfaces[0].frames.clear();
    // One tag per frame, of no frames.
    test::Md3File file = test::writeMd3(model);
    // Sets the header's tag count to 1 by hand. The total is frames x tags, 0 x 1 = 0, so the file
    // needs no tag data and must still load.
    test::patchLE32(file.bytes, test::MD3_HEADER_TAGS, 1);
    Ref<IAnimatedMesh> loaded(readMd3(file.bytes));
    ASSERT_NE(loaded, nullptr);
    CAnimatedMeshMD3* mesh = static_cast<CAnimatedMeshMD3*>(loaded.get());
    EXPECT_EQ(mesh->getFrameCount(), 0u);

    // With no key to show, frame and loop numbers have no effect, even a start after the end. The
    // buffer keeps its vertices at the origin, and the same mesh is returned.
    IMesh* frame = mesh->getMesh(3);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->getMeshBufferCount(), 1u);
    EXPECT_EQ(surfaceOf(frame)->Vertices[1].Pos, vector3df(0, 0, 0));
    EXPECT_EQ(mesh->getMesh(-1, 255, 4, 2), frame);
    ASSERT_NE(mesh->getTagList(3, 255, -1, -1), nullptr);
    EXPECT_EQ(mesh->getTagList(3, 255, -1, -1)->size(), 0u);
}

// 65535 is the largest 16-bit index, so 65536 vertices is the most a surface may have; the damaged
// files below include one with 65537. The last vertex differs from the rest so that an index cut
// short would show another position.
TEST(MD3Mesh, SurfaceOf65536VerticesLoadsAndIndexesItsLastVertex)
{
    test::Md3Model model = test::md3Fixture(1);
    test::Md3Surface& surface = model.surfaces[0];
    surface.texCoords.assign(65536, {0.5f, 0.5f});
    surface.frames[0].assign(65536, test::Md3Vertex{1, 2, 3, 0, 0});
    surface.frames[0].back() = test::Md3Vertex{64, 128, 192, 0, 0};
    surface.indices = {0, 1, 65535};
    Ref<CAnimatedMeshMD3> mesh = loadMd3(model);
    ASSERT_NE(mesh, nullptr);
    const CMeshBuffer<video::S3DVertex>* buffer = surfaceOf(mesh->getMesh(0));
    ASSERT_EQ(buffer->Vertices.size(), 65536u);
    EXPECT_EQ(buffer->Indices[2], 65535);
    EXPECT_EQ(buffer->Vertices[buffer->Indices[2]].Pos, vector3df(1, 3, 2));
}

TEST(MD3Mesh, LoadsIntoAMeshOnlyOnce)
{
    const std::string bytes = test::writeMd3(test::md3Fixture(2)).bytes;
    Ref<io::IReadFile> file(
        io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), "a.md3", false));
    Ref<CAnimatedMeshMD3> mesh(new CAnimatedMeshMD3());
    // A null file fails without using up the mesh: the next call still loads. The call after that
    // is refused and must not add a second set of buffers or tags, hence the counts of 1 at the
    // end.
    EXPECT_FALSE(mesh->loadModelFile(0, nullptr));
    EXPECT_TRUE(mesh->loadModelFile(0, file.get()));
    EXPECT_FALSE(mesh->loadModelFile(0, file.get()));
    EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getTagList(0, 255, -1, -1)->size(), 1u);
}

TEST(MD3Mesh, NewMeshIsEmpty)
{
    Ref<CAnimatedMeshMD3> mesh(new CAnimatedMeshMD3());
    ASSERT_NE(mesh->getOriginalMesh(), nullptr);
    EXPECT_EQ(mesh->getFrameCount(), 0u);
    ASSERT_NE(mesh->getMesh(0), nullptr);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 0u);
    EXPECT_EQ(mesh->getTagList(0, 255, -1, -1)->size(), 0u);
}

// What a damaged file is made of: a change to the fixture's bytes, and the
// line the reader logs for it.
struct BadFile
{
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each builds
    // its bytes from scratch when called.
    std::string (*make)();
    const char* message;
};

// Overwrites four bytes at an offset from the start of the file. Negative counts are passed as
// their unsigned pattern, 0xFFFFFFFF for -1. Nothing else is adjusted, so the other header fields
// no longer agree with the changed one.
std::string fixtureWith(size_t at, u32 value)
{
    test::Md3File file = test::writeMd3(test::md3Fixture(2));
    test::patchLE32(file.bytes, at, value);
    return file.bytes;
}

// The field's offset counts from the start of the first surface, which the writer reports, not
// from the start of the file.
std::string surfaceFieldWith(size_t field, u32 value)
{
    test::Md3File file = test::writeMd3(test::md3Fixture(2));
    test::patchLE32(file.bytes, file.surfaceStarts[0] + field, value);
    return file.bytes;
}

// Goes through the writer instead of patching, so the file is consistent except for the index
// values themselves.
std::string withIndices(std::vector<int32_t> indices)
{
    test::Md3Model model = test::md3Fixture(2);
    model.surfaces[0].indices = indices;
    return test::writeMd3(model).bytes;
}

// The messages also fix the order of the checks. A wrong frame count is reported as a tag error
// because tags are counted as frames x tags and checked before the surfaces. 65537 vertices would
// overrun the surface too, but the index limit has to be reported first. With 3 vertices the valid
// indices are 0 to 2, so 3 is the smallest bad one.
const BadFile BAD_FILES[] = {
    {"bad ident", [] { test::Md3Model m = test::md3Fixture(); m.ident = "IDP2"; return test::writeMd3(m).bytes; },
     "MD3 Loader: invalid header"},
    {"header cut short", [] { return test::writeMd3(test::md3Fixture()).bytes.substr(0, 100); },
     "MD3 Loader: invalid header"},
    {"empty file", [] { return std::string(); }, "MD3 Loader: invalid header"},
    {"frames past the file", [] { return fixtureWith(test::MD3_HEADER_FRAMES, 100000); },
     "MD3 Loader: tags outside the file"},
    {"negative frames", [] { return fixtureWith(test::MD3_HEADER_FRAMES, 0xFFFFFFFF); },
     "MD3 Loader: tags outside the file"},
    {"frames times tags past any file",
     [] {
         test::Md3File file = test::writeMd3(test::md3Fixture(2));
         // Squaring 0x7FFFFFFF gives 2^62 - 2^32 + 1, which is 1 in 32 bits. A count multiplied in
         // 32 bits would look like a single tag and pass the check.
         test::patchLE32(file.bytes, test::MD3_HEADER_FRAMES, 0x7FFFFFFF);
         test::patchLE32(file.bytes, test::MD3_HEADER_TAGS, 0x7FFFFFFF);
         return file.bytes;
     },
     "MD3 Loader: tags outside the file"},
    {"negative tags", [] { return fixtureWith(test::MD3_HEADER_TAGS, 0x80000000); },
     "MD3 Loader: tags outside the file"},
    {"tags past the file", [] { return fixtureWith(test::MD3_HEADER_TAG_OFFSET, 0x7FFFFF00); },
     "MD3 Loader: tags outside the file"},
    {"negative tag offset", [] { return fixtureWith(test::MD3_HEADER_TAG_OFFSET, 0xFFFFFFF0); },
     "MD3 Loader: tags outside the file"},
    {"surfaces past the file", [] { return fixtureWith(test::MD3_HEADER_SURFACES, 2); },
     "MD3 Loader: surface outside the file"},
    {"negative surfaces", [] { return fixtureWith(test::MD3_HEADER_SURFACES, 0xFFFFFFFF); },
     "MD3 Loader: surface outside the file"},
    {"surface offset past the file", [] { return fixtureWith(test::MD3_HEADER_SURFACE_OFFSET, 0x10000); },
     "MD3 Loader: surface outside the file"},
    {"vertices past the surface", [] { return surfaceFieldWith(test::MD3_SURFACE_VERTICES, 1000); },
     "MD3 Loader: surface outside the file"},
    {"negative vertices", [] { return surfaceFieldWith(test::MD3_SURFACE_VERTICES, 0xFFFFFFFE); },
     "MD3 Loader: surface outside the file"},
    {"65537 vertices", [] { return surfaceFieldWith(test::MD3_SURFACE_VERTICES, 65537); },
     "MD3 Loader: surface has more vertices than 16-bit indices reach"},
    {"shaders past the surface", [] { return surfaceFieldWith(test::MD3_SURFACE_SHADERS, 3); },
     "MD3 Loader: surface outside the file"},
    {"triangles past the surface", [] { return surfaceFieldWith(test::MD3_SURFACE_TRIANGLES, 0x7FFFFFFF); },
     "MD3 Loader: surface outside the file"},
    {"surface ending inside its header", [] { return surfaceFieldWith(test::MD3_SURFACE_END, 0); },
     "MD3 Loader: surface outside the file"},
    {"surface ending past the file", [] { return surfaceFieldWith(test::MD3_SURFACE_END, 0x100000); },
     "MD3 Loader: surface outside the file"},
    {"index at the vertex count", [] { return withIndices({0, 1, 3}); },
     "MD3 Loader: triangle index outside its surface"},
    {"negative index", [] { return withIndices({0, -1, 2}); }, "MD3 Loader: triangle index outside its surface"},
};

TEST(MD3MeshBadInput, DamagedFilesGiveNoMeshAndSayWhy)
{
    for (const BadFile& bad : BAD_FILES) {
        // A new log for each case, so a line from the previous file cannot satisfy this one.
        test::AttachedLogger log;
        const std::string bytes = bad.make();
        IAnimatedMesh* mesh = readMd3(bytes);
        EXPECT_EQ(mesh, nullptr) << bad.what;
        if (mesh)
            mesh->drop();
        // Stops the test when nothing was logged, because back() on an empty list is undefined.
        ASSERT_FALSE(log.lines().empty()) << bad.what;
        EXPECT_EQ(log.lines().back().text, bad.message) << bad.what;
    }
}

TEST(MD3MeshBadInput, TheBadIdentIsLoggedAsInformation)
{
    test::AttachedLogger log;
    test::Md3Model model = test::md3Fixture();
    model.ident = "XDP3";
    EXPECT_EQ(readMd3(test::writeMd3(model).bytes), nullptr);
    // Exactly one line: the refusal is not reported a second time at another level.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, ELL_INFORMATION);
}

TEST(MD3MeshBadInput, NoFileGivesNoMesh)
{
    CMD3MeshFileLoader loader;
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

// Every cut, flip and extreme count of the fixture either fails or gives a
// mesh that plays through all its frames under several shifts and modes.
TEST(MD3MeshBadInput, SweptFilesNeverCrash)
{
    const test::Md3File file = test::writeMd3(test::md3Fixture(3));
    // Tells the sweep where the structure lies: surface starts as places to cut, and the count
    // fields as places for extreme values.
    test::SweepPoints points;
    points.boundaries.assign(file.surfaceStarts.begin(), file.surfaceStarts.end());
    points.counts = file.countFields;

    size_t played = 0;
    const auto readAndPlay = [&](const std::string& bytes) -> IAnimatedMesh* {
        IAnimatedMesh* mesh = readMd3(bytes);
        if (!mesh)
            return nullptr;
        CAnimatedMeshMD3* md3 = static_cast<CAnimatedMeshMD3*>(mesh);
        for (u32 shift : {0u, 2u, 31u})
            for (u32 mode : {0u, 1u}) {
                md3->setInterpolationShift(shift, mode);
                // Capped at 16 because shift 31 reports up to 0x7FFFFFFF frames, far too many to
                // play for every variant. The minimum is taken while the count is still unsigned,
                // so the cast cannot turn it negative.
                const s32 frames = static_cast<s32>(std::min<u32>(md3->getFrameCount(), 16));
                // Runs from one frame before the first to one past the last counted, so both ends
                // of the clamping and wrapping are reached.
                for (s32 f = -1; f <= frames; ++f) {
                    md3->getMesh(f, 255, -1, -1);
                    // Uses other loop numbers than the getMesh call above, so the frame is
                    // computed again instead of being taken from the stored one.
                    md3->getTagList(f, 255, 1, frames);
                }
            }
        ++played;
        return mesh;
    };
    const test::SweepResult result = test::sweepReader(file.bytes, readAndPlay, points);
    EXPECT_TRUE(result.intactGaveMesh);
    EXPECT_GT(result.variants, file.bytes.size());
    // Each mesh the sweep counted was also played to the end, so none was accepted without its
    // frames being computed.
    EXPECT_EQ(played, result.meshes);
    EXPECT_LT(result.meshes, result.variants) << "damage is noticed";
}

} // namespace
