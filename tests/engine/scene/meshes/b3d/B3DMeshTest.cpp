/*
 * Builds B3D files in memory with B3dWriter, passes them to the mesh loader and checks the skinned
 * mesh that comes back: its buffers, normals, materials, joints, keys and weights. Most tests
 * share one fixture, whose load() replaces the mesh of the previous load, so pointers taken from
 * an earlier mesh must not be used after another call. What the loader does besides the mesh is
 * checked through the recording driver, which holds the texture requests, and the attached log,
 * which grows over a whole test. The last tests turn to files that must be refused and to damaged
 * copies of the good ones.
 */
#include "B3dWriter.h"
#include "engine/scene/meshes/ReaderSweep.h"

#include "RecordingLogger.h"
#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/meshes/b3d/CB3DMeshFileLoader.h"
#include "scene/skinned/CSkinnedMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Named, so that its helpers stay apart from other test files' compiled in one batch.
namespace b3d_mesh {

using namespace vuz;
using namespace vuz::scene;
using core::vector3df;
using test::B3dWriter;

const c8* const FILE_NAME = "models/thing.b3d";
// Sine and cosine of 45 degrees. A quaternion with S as its w and S on one axis is therefore a
// quarter turn about that axis.
const f32 S = 0.70710678f;

// A recording driver that also notes the texture options in force when
// each texture is asked for.
class OptionSeeingDriver : public test::RecordingVideoDriver
{
public:
    using RecordingVideoDriver::RecordingVideoDriver;
    using RecordingVideoDriver::getTexture;
    // This overrides the overload that takes a name. An override hides the base's other overloads
    // of the same name, so the using declaration above must stay for calls that pass a file.
    video::ITexture* getTexture(const c8* name) override
    {
        // The options are read before forwarding and once per call, so the entries at one index of
        // the two vectors belong to the same request.
        MipmapsAtRequest.push_back(getOption(video::OPTION_TEXTURE_MIPMAPS));
        ThirtyTwoBitAtRequest.push_back(getOption(video::OPTION_TEXTURE_32_BIT));
        return RecordingVideoDriver::getTexture(name);
    }

    std::vector<bool> MipmapsAtRequest;
    std::vector<bool> ThirtyTwoBitAtRequest;
};

// Holds one loader and the objects it depends on for the length of a test. Several tests load more
// than once through it, which also shows that no state leaks from one file into the next.
class B3dReading : public testing::Test
{
protected:
    // The order follows the constructors: the driver needs the file system, the manager needs
    // both, and the loader needs the manager.
    void SetUp() override
    {
        Files = new test::MemoryFileSystem();
        Driver = new OptionSeeingDriver(Files);
        Manager = new CSceneManager(Driver, Files, nullptr);
        Loader = new CB3DMeshFileLoader(Manager);
    }
    // Releases in the reverse order of SetUp. It runs after a failed ASSERT too, and Mesh is null
    // when nothing was loaded or the last file was refused, hence the check.
    void TearDown() override
    {
        if (Mesh)
            Mesh->drop();
        Loader->drop();
        Manager->drop();
        Driver->drop();
        Files->drop();
    }

    // The mesh the file gives, kept until the test ends; null when refused.
    CSkinnedMesh* load(const std::string& bytes, const c8* name = FILE_NAME)
    {
        // The old mesh goes first, because the member is overwritten below and its reference would
        // otherwise be lost.
        if (Mesh)
            Mesh->drop();
        // The file reads straight from the string's storage, which the string goes on owning, so
        // the string has to outlive the file. The Ref lets go of the file at the end of this
        // function, while bytes is still alive.
        test::Ref<io::IReadFile> file(
            io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), name, false));
        // The downcast is unchecked and relies on this loader making skinned meshes. A null result
        // stays null through the cast, so callers can test for refusal.
        Mesh = static_cast<CSkinnedMesh*>(Loader->createMesh(file.get()));
        return Mesh;
    }
    // The temporary string from bytes() lives until the inner call returns, which is as long as
    // the read file needs it.
    CSkinnedMesh* load(const B3dWriter& file, const c8* name = FILE_NAME) { return load(file.bytes(), name); }

    // How many log lines carry exactly this text.
    size_t logged(const std::string& text) const
    {
        // The whole text must be equal and hints are not compared. The count covers everything
        // logged since the fixture was made, so tests that load in a loop compare it with a count
        // taken just before.
        return static_cast<size_t>(std::count_if(Log.lines().begin(), Log.lines().end(),
                                                  [&](const test::RecordingLogger::Line& l) { return l.text == text; }));
    }

    // Valid only after a load that gave a mesh, and for an index below the buffer count; neither
    // is checked here.
    SSkinMeshBuffer* buffer(u32 i) const { return Mesh->getMeshBuffers()[i]; }

    // Being a member, the log is attached before SetUp runs and stays attached until after
    // TearDown.
    test::AttachedLogger Log;
    test::MemoryFileSystem* Files = nullptr;
    OptionSeeingDriver* Driver = nullptr;
    CSceneManager* Manager = nullptr;
    CB3DMeshFileLoader* Loader = nullptr;
    CSkinnedMesh* Mesh = nullptr;
};

// The tolerance is absolute and applies to each component, which suits the small coordinates used
// here.
void expectNear(const vector3df& actual, const vector3df& expected, const std::string& what)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-5f) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-5f) << what;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-5f) << what;
}

// Compares the components, not the rotation they stand for: q and -q turn a vector alike but fail
// here. The sign of what the loader stores is thus checked as well.
void expectNear(const core::quaternion& actual, const core::quaternion& expected, const std::string& what)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-5f) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-5f) << what;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-5f) << what;
    EXPECT_NEAR(actual.W, expected.W, 1e-5f) << what;
}

TEST(B3DMeshFileLoader, AcceptsNamesHoldingTheExtensionAnywhereInAnyCase)
{
    // The match is a search for the dotted extension, not a test of the ending: m.b3d.bak is
    // accepted, while b3d without its dot is refused. A null name must give false and not crash.
    const struct
    {
        const c8* name;
        bool accepted;
    } cases[] = {
        {"model.b3d", true}, {"models/arm.b3d", true}, {"m.b3d.bak", true}, {"model.B3D", true},
        {"model.b3", false}, {"b3d", false},           {"", false},         {nullptr, false},
    };
    // Asking about names works without a scene manager, so null is enough here.
    CB3DMeshFileLoader loader(nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(loader.isALoadableFileExtension(c.name), c.accepted) << (c.name ? c.name : "(null)");
}

TEST(B3DMeshFileLoader, TheSceneManagerReachesItWhateverTheCaseAndCachesTheMesh)
{
    test::AttachedLogger log;
    test::MemoryFileSystem* files = new test::MemoryFileSystem();
    files->addFile("models/Model.B3D", test::b3dMin().bytes());
    files->addFile("models/m.b3d.bak", test::b3dMin().bytes());
    files->addFile("models/thing.zzz", test::b3dMin().bytes());
    video::IVideoDriver* driver = new test::RecordingVideoDriver(files);
    CSceneManager* manager = new CSceneManager(driver, files, nullptr);

    // The first name checks that case is ignored on the way through the manager, the second that
    // the extension may stand in the middle.
    for (const c8* name : {"models/Model.B3D", "models/m.b3d.bak"}) {
        IAnimatedMesh* mesh = manager->getMesh(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->getMeshType(), EAMT_SKINNED) << name;
        EXPECT_EQ(mesh->getMeshBufferCount(), 1u) << name;
        // Taken after the first load, so the second getMesh call must return the same pointer
        // without adding an open request.
        const size_t opened = files->OpenRequests.size();
        EXPECT_EQ(manager->getMesh(name), mesh) << name;
        EXPECT_EQ(files->OpenRequests.size(), opened) << name << ": answered from the cache";
    }

    // The content is a good B3D file and only the name differs, so the refusal shows that the
    // manager picks a reader by name.
    EXPECT_EQ(manager->getMesh("models/thing.zzz"), nullptr);
    // Guards the two calls of back() below, which are undefined on an empty list.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().text, "Could not load mesh, file format seems to be unsupported");
    EXPECT_EQ(log.lines().back().hint, "models/thing.zzz");

    manager->drop();
    driver->drop();
    files->drop();
}

TEST_F(B3dReading, TheSmallestFileGivesOneStaticBufferWithSmoothUnitNormals)
{
    ASSERT_NE(load(test::b3dMin()), nullptr);
    EXPECT_EQ(Mesh->getMeshType(), EAMT_SKINNED);
    EXPECT_TRUE(Mesh->isStatic());
    EXPECT_EQ(Mesh->getFrameCount(), 0u);
    ASSERT_EQ(Mesh->getJointCount(), 1u);
    EXPECT_STREQ(Mesh->getJointName(0), "root");
    ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);

    const SSkinMeshBuffer* b = buffer(0);
    EXPECT_EQ(b->getVertexType(), video::EVT_STANDARD);
    ASSERT_EQ(b->getVertexCount(), 3u);
    ASSERT_EQ(b->getIndexCount(), 3u);
    EXPECT_EQ(std::vector<u16>(b->getIndices(), b->getIndices() + 3), (std::vector<u16>{0, 1, 2}));
    EXPECT_EQ(b->getVertex(1)->TCoords, core::vector2df(0, 1));
    EXPECT_EQ(b->getVertex(2)->Color.color, video::SColor(255, 255, 255, 255).color);
    // The expected normal has length 1, so this checks the scaling as well as the direction.
    for (u32 i = 0; i < 3; ++i)
        expectNear(b->getVertex(i)->Normal, vector3df(0, 0, -1), "vertex " + std::to_string(i));
    EXPECT_EQ(b->Material.getMaterialType(), video::EMT_SOLID);
    EXPECT_EQ(b->Material.getTexture(0), nullptr);
}

TEST_F(B3dReading, TextureCoordinateSetsAndSizesAboveTheLimitFailTheLoad)
{
    const struct
    {
        s32 sets, size;
        bool loads;
        core::vector2df first, second;
    } cases[] = {
        {1, 2, true, {0.5f, 0.25f}, {0, 0}}, {2, 2, true, {0.5f, 0.25f}, {0.75f, 1}},
        {2, 3, true, {0.5f, 0.25f}, {0.75f, 1}}, {1, 1, true, {0, 0}, {0, 0}},
        {0, 0, true, {0, 0}, {0, 0}},        {3, 2, false, {}, {}},
        {1, 4, false, {}, {}},               {-1, 2, false, {}, {}},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.sets) + " sets of " + std::to_string(c.size);
        // Each set holds 0.5, 0.25, 9 (set 0) and 0.75, 1, 9 (set 1), cut to the size.
        std::vector<float> record = {0, 0, 0};
        const float values[2][3] = {{0.5f, 0.25f, 9}, {0.75f, 1, 9}};
        // A negative set count is clamped to zero here so that the record simply has no
        // coordinates; the header still carries the -1 that the loader must refuse.
        for (s32 set = 0; set < std::max(c.sets, 0); ++set)
            for (s32 k = 0; k < c.size; ++k)
                record.push_back(set < 2 && k < 3 ? values[set][k] : 9.0f);
        // The index test comes first because values holds two sets of three. Two sets of size 3
        // give 0.5, 0.25, 9, 0.75, 1, 9 after the position, and the loader must step over each 9
        // to find the second set at 0.75, 1.
        B3dWriter w;
        w.beginFile().beginNode("root").begin("MESH").s32(-1);
        w.vertices(0, c.sets, c.size, {record, record, record});
        w.triangles(-1, {0, 1, 2});
        w.end().end().end();

        // Three rows of the table log this same text, so each is measured against the count just
        // before its own load.
        const size_t before = logged("tex_coord_sets or tex_coord_set_size too big");
        ASSERT_EQ(load(w) != nullptr, c.loads) << what;
        if (!c.loads) {
            EXPECT_EQ(logged("tex_coord_sets or tex_coord_set_size too big"), before + 1) << what;
            // After a refusal Mesh is null and there is no buffer to look at.
            continue;
        }
        const SSkinMeshBuffer* b = buffer(0);
        EXPECT_EQ(b->getVertex(0)->TCoords, c.first) << what;
        // In this table a second set other than (0, 0) stands for a file with two usable sets,
        // which needs the wider vertex type. A single set of one number is read past but gives no
        // coordinates, hence (0, 0) in that row.
        const bool second = c.second != core::vector2df(0, 0);
        ASSERT_EQ(b->getVertexType(), second ? video::EVT_2TCOORDS : video::EVT_STANDARD) << what;
        if (second) {
            EXPECT_EQ(b->Vertices2TCoords[0].TCoords2, c.second) << what;
        }
    }
}

TEST_F(B3dReading, NodeRotationsAndRotationKeysKeepTheConjugateAndPlaceTheVertices)
{
    // Rotation (w, x, y, z) = (0.7071, 0.7071, 0, 0) at (5, 0, 0); the vertex
    // chunk carries normals, which are turned but keep their length.
    B3dWriter w;
    // The file order is w, x, y, z, while core::quaternion takes x, y, z, w. The file's (S, S, 0,
    // 0) is therefore expected below as (-S, 0, 0, S): reordered, with the vector part negated.
    w.beginFile().beginNode("root", {5, 0, 0}, {1, 1, 1}, {S, S, 0, 0});
    w.begin("MESH").s32(-1);
    // Flag 1 says that a normal follows each position. The normals have length 2 so that any
    // rescaling on the way would show.
    w.vertices(1, 0, 0, {{0, 1, 0, 0, 2, 0}, {0, 0, 0, 0, 2, 0}, {1, 0, 0, 0, 2, 0}});
    w.triangles(-1, {0, 1, 2});
    w.end();
    // Flag 4 makes these rotation keys, each a frame number followed by w, x, y, z, at frames 5
    // and 8.
    w.begin("KEYS").s32(4).s32(5).floats({S, S, 0, 0}).s32(8).floats({S, S, 0, 0}).end();
    w.end().end();
    ASSERT_NE(load(w), nullptr);

    const ISkinnedMesh::SJoint* root = Mesh->getAllJoints()[0];
    expectNear(root->AnimatedRotation, core::quaternion(-S, 0, 0, S), "node rotation");
    expectNear(root->AnimatedPosition, vector3df(5, 0, 0), "node position");
    ASSERT_FALSE(root->RotationKeys.empty());
    // Goes over every key, so one that the mesh adds at the start must hold the same rotation as
    // those in the file.
    for (u32 i = 0; i < root->RotationKeys.size(); ++i)
        expectNear(root->RotationKeys[i].Rotation, core::quaternion(-S, 0, 0, S), "key " + std::to_string(i));
    EXPECT_EQ(root->RotationKeys.getLast().Frame, 8.0f) << "frames as the file numbers them";

    // The stored rotation turns +Y onto -Z.
    const SSkinMeshBuffer* b = buffer(0);
    // Vertex (0, 1, 0) is turned to (0, 0, -1) and then moved by the node's (5, 0, 0). The normal
    // (0, 2, 0) takes the turn but not the move.
    expectNear(b->getVertex(0)->Pos, vector3df(5, 0, -1), "position through the node");
    expectNear(b->getVertex(0)->Normal, vector3df(0, 0, -2), "normal turned, not rescaled");
}

TEST_F(B3dReading, ATextureIsAskedForBesideTheModelClampedWithMipmapsAndScalesTheCoordinates)
{
    Driver->registerTexture("models/t.tga", {8, 8});
    // Both options start out false, so the true values seen at the request must come from the
    // loader, and the false values afterwards show that it put them back.
    Driver->setOption(video::OPTION_TEXTURE_MIPMAPS, false);
    Driver->setOption(video::OPTION_TEXTURE_32_BIT, false);
    ASSERT_NE(load(test::b3dTex(), "models/tex.b3d"), nullptr);

    // The name must have the model's directory in front, and a single entry means that using the
    // texture twice does not request it twice.
    EXPECT_EQ(Driver->TextureRequests, std::vector<std::string>{"models/t.tga"}) << "once for mesh and triangles";
    EXPECT_EQ(Driver->MipmapsAtRequest, std::vector<bool>{true});
    EXPECT_EQ(Driver->ThirtyTwoBitAtRequest, std::vector<bool>{true});
    EXPECT_FALSE(Driver->getOption(video::OPTION_TEXTURE_MIPMAPS)) << "options come back";
    EXPECT_FALSE(Driver->getOption(video::OPTION_TEXTURE_32_BIT));

    const SSkinMeshBuffer* b = buffer(0);
    video::ITexture* texture = b->Material.getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(std::string(texture->getName().c_str()), "models/t.tga");
    EXPECT_EQ(texture->WrapU, video::ETWRAP_CLAMP);
    EXPECT_EQ(texture->WrapV, video::ETWRAP_CLAMP);
    EXPECT_EQ(b->getVertex(0)->TCoords, core::vector2df(0.5f, 1.0f));
    EXPECT_EQ(b->getVertex(2)->TCoords, core::vector2df(2.0f, 0.0f));
}

TEST_F(B3dReading, BrushesChooseTheirMaterialFromTexturesAlphaAndFlags)
{
    // Only registered names give a texture, so these six must be known to the driver before the
    // load; the brushes would otherwise lose their layers and choose other materials.
    for (const c8* name : {"plain", "alpha", "masked", "sphere", "second", "doubled"})
        Driver->registerTexture(std::string("models/") + name + ".tga", {4, 4});
    ASSERT_NE(load(test::b3dBrushes(), "models/brushes.b3d"), nullptr);
    ASSERT_EQ(Mesh->getMeshBufferCount(), 10u);

    // Row i describes buffer i, so the rows must keep the order in which the fixture's buffers are
    // made. Blended materials switch depth writing off, while the masked one keeps it on; the two
    // light maps and the full bright brush switch lighting off.
    const struct
    {
        const c8* brush;
        video::E_MATERIAL_TYPE type;
        const c8* layer0;
        const c8* layer1;
        bool zwrite, lighting;
    } cases[] = {
        {"two at half alpha", video::EMT_TRANS_VERTEX_ALPHA, "plain", "doubled", false, true},
        {"alpha channel", video::EMT_TRANS_ALPHACH, "alpha", nullptr, false, true},
        {"masked", video::EMT_TRANS_ALPHACH_REF, "masked", nullptr, true, true},
        {"sphere", video::EMT_SPHERE_MAP, "sphere", nullptr, true, true},
        {"lone second", video::EMT_SOLID, "second", nullptr, true, true},
        {"light map", video::EMT_LIGHTMAP, "plain", "plain", true, false},
        {"doubled light map", video::EMT_LIGHTMAP_M2, "plain", "doubled", true, false},
        {"half alpha", video::EMT_TRANS_VERTEX_ALPHA, nullptr, nullptr, false, true},
        {"full bright", video::EMT_SOLID, nullptr, nullptr, true, false},
        {"more dropped ids", video::EMT_SOLID, nullptr, nullptr, true, true},
    };
    // Gives a missing texture a name of its own, so that an absent layer can be compared like any
    // other and no null pointer is followed.
    const auto layerName = [](const video::SMaterial& m, u32 layer) {
        const video::ITexture* t = m.getTexture(layer);
        return t ? std::string(t->getName().c_str()) : std::string("none");
    };
    for (u32 i = 0; i < 10; ++i) {
        const auto& c = cases[i];
        const video::SMaterial& m = buffer(i)->Material;
        EXPECT_EQ(m.getMaterialType(), c.type) << c.brush;
        EXPECT_EQ(layerName(m, 0), c.layer0 ? std::string("models/") + c.layer0 + ".tga" : "none") << c.brush;
        EXPECT_EQ(layerName(m, 1), c.layer1 ? std::string("models/") + c.layer1 + ".tga" : "none") << c.brush;
        EXPECT_EQ(m.getFlag(video::EMF_ZWRITE_ENABLE), c.zwrite) << c.brush;
        EXPECT_EQ(m.getFlag(video::EMF_LIGHTING), c.lighting) << c.brush;
    }

    // Colours and effects: 0.5 x 255 is 127 as an integer.
    const video::SMaterial& half = buffer(7)->Material;
    // SColor takes alpha first, so 127 is the alpha; 51, 102 and 153 are 0.2, 0.4 and 0.6 of 255.
    EXPECT_EQ(half.getDiffuseColor().color, video::SColor(127, 51, 102, 153).color);
    EXPECT_EQ(half.getAmbientColor().color, half.getDiffuseColor().color);
    EXPECT_FALSE(half.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_FALSE(half.getFlag(video::EMF_GOURAUD_SHADING));
    EXPECT_EQ(half.getShininess(), 12.5f);
    // The brush's half alpha reaches the material here but not the vertices, since vertex colours
    // are changed by a brush on the triangles and not by one on the mesh.
    EXPECT_EQ(buffer(7)->getVertex(0)->Color.getAlpha(), 255u) << "no brush on the triangles";
    const video::SMaterial& bright = buffer(8)->Material;
    EXPECT_EQ(bright.getDiffuseColor().color, video::SColor(255, 255, 127, 0).color);
    // A full bright brush gets white ambient, unlike the half alpha brush above, whose ambient
    // equals its diffuse colour.
    EXPECT_EQ(bright.getAmbientColor().color, video::SColor(255, 255, 255, 255).color);
    EXPECT_TRUE(bright.getFlag(video::EMF_BACK_FACE_CULLING));

    EXPECT_EQ(logged("Too many textures used in one material"), 1u) << "once for the file";
}

// Both loads go through the same loader, so whatever keeps the warning to one per file has to be
// reset when the next file starts. No textures are registered here: the warning depends on the ids
// a brush lists, not on images being found.
TEST_F(B3dReading, TheTooManyTexturesWarningComesOnceForEachFile)
{
    load(test::b3dBrushes());
    load(test::b3dBrushes());
    EXPECT_EQ(logged("Too many textures used in one material"), 2u);
}

TEST_F(B3dReading, TriangleBrushesTintAlphaAndScaleTheCoordinatesOfTheVerticesTheyPlace)
{
    Driver->registerTexture("models/t.tga", {8, 8});
    B3dWriter w;
    w.beginFile();
    // The texture's scale is 3 by 4, which takes the coordinates (1, 1) of vertex 0 to (3, 4).
    w.begin("TEXS").texture("t.tga", 0, 2, 3, 4).end();
    w.begin("BRUS").count(1).brush("tinted", {1, 1, 1, 0.5f}, 0, {0}).end();
    w.beginNode("root").begin("MESH").s32(-1);
    // Flag 2 says that a colour follows each position. Vertex 0 has alpha 1, which is 255 and
    // opaque, so it takes the brush's 0.5 as 127; vertex 1 has 0.2, which is 51, and keeps it.
    w.vertices(2, 1, 2, {{0, 0, 0, 1, 1, 1, 1, 1, 1}, {0, 1, 0, 1, 1, 1, 0.2f, 1, 1}, {1, 0, 0, 1, 1, 1, 1, 1, 1}});
    w.triangles(0, {0, 1, 2});
    w.end().end().end();
    ASSERT_NE(load(w, "models/tinted.b3d"), nullptr);

    const SSkinMeshBuffer* b = buffer(0);
    EXPECT_EQ(b->Material.getMaterialType(), video::EMT_TRANS_VERTEX_ALPHA);
    EXPECT_EQ(b->getVertex(0)->Color.getAlpha(), 127u) << "opaque vertices take the brush's alpha";
    EXPECT_EQ(b->getVertex(1)->Color.getAlpha(), 51u) << "others keep their own";
    EXPECT_EQ(b->getVertex(0)->TCoords, core::vector2df(3, 4));
}

// Checks the joints, keys and weights first and poses the mesh last, because posing changes the
// vertex positions that the weight checks rely on.
TEST_F(B3dReading, TheArmLoadsWithItsWeightsAndKeysAndBendsAtFrameTen)
{
    ASSERT_NE(load(test::b3dSkin()), nullptr);
    EXPECT_FALSE(Mesh->isStatic());
    EXPECT_EQ(Mesh->getFrameCount(), 10u);
    ASSERT_EQ(Mesh->getJointCount(), 2u);
    EXPECT_EQ(Mesh->getJointNumber("arm"), 1);
    const ISkinnedMesh::SJoint* arm = Mesh->getAllJoints()[1];
    // The hierarchy must hold the same joint object as the flat list, not a copy of it.
    ASSERT_EQ(Mesh->getAllJoints()[0]->Children.size(), 1u);
    EXPECT_EQ(Mesh->getAllJoints()[0]->Children[0], arm);
    expectNear(arm->GlobalMatrix.getTranslation(), vector3df(1, 0, 0), "arm joint");

    // Padded to frame 0 by the mesh; the file's keys as read.
    ASSERT_EQ(arm->RotationKeys.size(), 3u);
    EXPECT_EQ(arm->RotationKeys[1].Frame, 1.0f);
    EXPECT_EQ(arm->RotationKeys[2].Frame, 10.0f);
    expectNear(arm->RotationKeys[2].Rotation, core::quaternion(0, 0, S, S), "frame 10");
    ASSERT_EQ(arm->PositionKeys.size(), 3u);
    expectNear(arm->PositionKeys[2].Position, vector3df(1, 0, 0), "position key");

    ASSERT_EQ(arm->Weights.size(), 2u);
    const SSkinMeshBuffer* b = buffer(0);
    // Nothing fixes the order of the weights, so each is identified by its vertex: the far edge
    // lies at X = 2 while the mesh is still unposed.
    for (u32 i = 0; i < arm->Weights.size(); ++i) {
        const SVertexWeight& weight = arm->Weights[i];
        EXPECT_EQ(weight.BufferIndex, 0u);
        ASSERT_LT(weight.VertexIndex, b->getVertexCount());
        EXPECT_EQ(b->getVertex(weight.VertexIndex)->Pos.X, 2.0f) << "a far vertex";
        EXPECT_EQ(weight.Strength, 1.0f);
    }
    const video::ITexture* unused = b->Material.getTexture(0);
    EXPECT_EQ(unused, nullptr) << "the driver has no such file";
    EXPECT_FALSE(b->Material.getFlag(video::EMF_LIGHTING)) << "full bright";

    // The far edge stands up a quarter turn about the arm joint.
    const u32 farBottom = arm->Weights[0].VertexIndex;
    const u32 farTop = arm->Weights[1].VertexIndex;
    // Posing writes into the buffers of the mesh itself, so b, taken earlier, now shows frame 10.
    // The far bottom vertex (2, -0.5) lies at (1, -0.5) from the joint; a quarter turn makes that
    // (0.5, 1), and adding the joint's (1, 0) gives (1.5, 1).
    Mesh->getMesh(10);
    expectNear(b->getVertex(farBottom)->Pos, vector3df(1.5f, 1, 0), "far bottom at frame 10");
    expectNear(b->getVertex(farTop)->Pos, vector3df(0.5f, 1, 0), "far top at frame 10");
    expectNear(b->getVertex(0)->Pos, vector3df(0, -0.5f, 0), "near vertices stay");
}

// Each triangle chunk makes its own buffer, so a vertex used by two chunks exists twice. The
// file's weight follows one copy alone, the one in the buffer made last, and the joint does not
// move the other; this is what the warning is about.
TEST_F(B3dReading, AVertexSharedByTwoTriangleChunksIsCopiedAndWeighsInTheLatest)
{
    B3dWriter w = test::b3dShared();
    ASSERT_NE(load(w), nullptr);
    ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(buffer(0)->getVertexCount(), 3u);
    ASSERT_EQ(buffer(1)->getVertexCount(), 3u);
    EXPECT_EQ(buffer(0)->getVertex(2)->Pos, buffer(1)->getVertex(0)->Pos) << "the copy";
    EXPECT_EQ(logged("B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will cause "
                     "problems with animated meshes"),
              1u);

    const ISkinnedMesh::SJoint* root = Mesh->getAllJoints()[0];
    // One weight, not one per copy: it names vertex 0 of buffer 1, the copy compared above.
    ASSERT_EQ(root->Weights.size(), 1u);
    EXPECT_EQ(root->Weights[0].BufferIndex, 1u);
    EXPECT_EQ(root->Weights[0].VertexIndex, 0u);
}

TEST_F(B3dReading, UnknownChunksAreSkippedAtEveryLevel)
{
    B3dWriter w;
    w.beginFile();
    // The unknown chunks carry 4, 8 and 0 bytes at the three levels, so skipping has to go by each
    // chunk's stated length.
    w.begin("ZZZZ").s32(7).end();
    w.beginNode("root");
    w.begin("ZZZZ").s32(7).s32(8).end();
    w.begin("MESH").s32(-1);
    w.begin("ZZZZ").end();
    w.vertices(0, 0, 0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    w.triangles(-1, {0, 1, 2});
    w.end();
    // A known chunk after the mesh: it must be recognised and add nothing to the count of unknown
    // ones. It also shows that reading goes on properly in the node once the mesh has ended.
    w.begin("ANIM").s32(0).s32(10).f32(25).end();
    w.end().end();
    ASSERT_NE(load(w), nullptr);
    EXPECT_EQ(buffer(0)->getIndexCount(), 3u);
    EXPECT_EQ(logged("Unknown chunk found in mesh base - skipping"), 1u);
    EXPECT_EQ(logged("Unknown chunk found in node chunk - skipping"), 1u);
    EXPECT_EQ(logged("Unknown chunk found in mesh - skipping"), 1u);
}

TEST_F(B3dReading, IdsPastTheirTablesMeanNothingOrDropTheirWeight)
{
    B3dWriter w;
    w.beginFile();
    // The table holds a single brush, with id 0. The mesh asks for brush 7 and the triangles for
    // -2, and neither may index into the table.
    w.begin("BRUS").count(0).brush("only", {1, 0, 0, 1}, 0, {}).end();
    w.beginNode("root").begin("MESH").s32(7);
    // The fourth vertex is in no triangle, so it exists in the file's table but never gets a place
    // in a buffer.
    w.vertices(0, 0, 0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}});
    w.triangles(-2, {0, 1, 2});
    w.end();
    // Past the table, never placed in a buffer, and a good one.
    w.begin("BONE").s32(4).f32(1).s32(-5).f32(1).s32(3).f32(0.5f).s32(1).f32(0.5f).end();
    w.end().end();
    ASSERT_NE(load(w), nullptr);

    // Compared with a freshly made material, so the red of the only brush must not have reached
    // the buffer.
    EXPECT_EQ(buffer(0)->Material.getDiffuseColor().color, video::SMaterial().getDiffuseColor().color)
        << "no brush";
    const ISkinnedMesh::SJoint* root = Mesh->getAllJoints()[0];
    // The weights name vertices 4, -5, 3 and 1 out of a table of four. 4 and -5 lie outside it and
    // are dropped; 3 and 1 remain, in file order.
    ASSERT_EQ(root->Weights.size(), 2u) << "the two ids past the table are dropped";
    EXPECT_EQ(logged("B3dMeshLoader: Weight names a vertex the file does not have - dropped"), 2u);
    EXPECT_EQ(logged("B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)"), 1u);
    EXPECT_EQ(root->Weights[0].VertexIndex, 0u) << "unplaced vertex 3 weighs on vertex 0";
    EXPECT_EQ(root->Weights[1].VertexIndex, 1u);
}

TEST_F(B3dReading, BrushesKeepTheirTexturesWhenALaterTextureChunkGrowsTheTable)
{
    Driver->registerTexture("models/first.tga", {4, 4});
    B3dWriter w;
    w.beginFile();
    w.begin("TEXS").texture("first.tga", 0).end();
    w.begin("BRUS").count(1).brush("first", {1, 1, 1, 1}, 0, {0}).end();
    w.begin("TEXS");
    // Adding this many entries makes the texture table grow after the brush was read. A brush that
    // kept a pointer into the table's old storage would then read freed memory, so its link to a
    // texture must survive the move.
    for (int i = 0; i < 64; ++i)
        w.texture("later" + std::to_string(i) + ".tga", 0);
    w.end();
    w.beginNode("root").begin("MESH").s32(0);
    w.vertices(0, 0, 0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    w.triangles(-1, {0, 1, 2});
    w.end().end().end();
    ASSERT_NE(load(w, "models/grown.b3d"), nullptr);
    const video::ITexture* texture = buffer(0)->Material.getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(std::string(texture->getName().c_str()), "models/first.tga");
}

TEST_F(B3dReading, TrianglesReachingBackIntoAnEarlierMeshWriteNormalsOnlyToTheirVertices)
{
    // The second mesh reads one vertex but its triangles place four.
    B3dWriter w;
    w.beginFile().beginNode("root");
    w.begin("MESH").s32(-1);
    w.vertices(0, 0, 0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    w.triangles(-1, {0, 1, 2});
    w.end();
    w.begin("MESH").s32(-1);
    w.vertices(0, 0, 0, {{1, 1, 0}});
    // Ids count from the first vertex of their own mesh, which is vertex 3 of the file here, so
    // -3, -2, -1 and 0 mean vertices 0, 1, 2 and 3. The two triangles place four vertices in the
    // buffer although this mesh read just one.
    w.triangles(-1, {-3, -2, -1, -1, -2, 0});
    w.end();
    w.end().end();
    ASSERT_NE(load(w), nullptr);
    ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
    const SSkinMeshBuffer* b = buffer(1);
    ASSERT_EQ(b->getVertexCount(), 4u);
    // Every placed vertex needs a normal of its own; one left out would keep length 0. The number
    // of normals handled has to come from the buffer, not from the count of vertices the mesh
    // read.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NEAR(b->getVertex(i)->Normal.getLength(), 1.0f, 1e-5f) << "vertex " << i;
}

TEST_F(B3dReading, SmoothNormalsGoBackToTheVerticesTheBufferCopied)
{
    // The first triangle places vertices 3, 2, 1 (normal -Z); the second
    // copies vertex 3 with that normal and adds its own face (+X); vertex 0
    // was never smoothed and takes +X alone.
    B3dWriter w;
    w.beginFile().beginNode("root").begin("MESH").s32(-1);
    w.vertices(0, 0, 0, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 2, 0}});
    w.triangles(-1, {3, 2, 1});
    w.triangles(-1, {0, 3, 4});
    w.end().end().end();
    ASSERT_NE(load(w), nullptr);
    ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
    expectNear(buffer(0)->getVertex(0)->Normal, vector3df(0, 0, -1), "vertex 3 in the first buffer");
    // The two face normals add up to (1, 0, -1), which is (S, 0, -S) at unit length. The copy in
    // the first buffer keeps its plain -Z, since the second chunk adds to its own copy.
    expectNear(buffer(1)->getVertex(1)->Normal, vector3df(S, 0, -S), "vertex 3 copied with its normal");
    expectNear(buffer(1)->getVertex(0)->Normal, vector3df(1, 0, 0), "vertex 0");
}

// Files the reader refuses, each with the message that says why.
B3dWriter withBase(void (*body)(B3dWriter&))
{
    // Opens and closes the file chunk round whatever body writes. Taking a plain function pointer
    // means that a lambda passed here cannot capture anything.
    B3dWriter w;
    w.beginFile();
    body(w);
    w.end();
    return w;
}

// Overwrites four bytes at an offset counted from the start of the smallest file. The file keeps
// its size, so a patched length field disagrees with the data that is really there.
std::string minWithPatch(size_t offsetFromFieldOf, uint32_t value)
{
    std::string bytes = test::b3dMin().bytes();
    test::patchLE32(bytes, offsetFromFieldOf, value);
    return bytes;
}

TEST_F(B3dReading, BadFilesAreRefusedWithTheirReason)
{
    const std::string min = test::b3dMin().bytes();
    const std::vector<size_t> lengths = test::b3dMin().countFields();
    // The chunk lengths, outermost first: BB3D, NODE, MESH, VRTS, TRIS.
    const size_t bb3dLength = lengths[0];
    // Only these three of the five lengths are damaged below; the indices follow the order given
    // above.
    const size_t nodeLength = lengths[1];
    const size_t trisLength = lengths[4];

    B3dWriter deep;
    deep.beginFile();
    // Goes well past the limit, and every node is closed again below, so depth is the only thing
    // wrong with this file.
    for (u32 i = 0; i < CB3DMeshFileLoader::MAX_CHUNK_DEPTH + 10; ++i)
        deep.beginNode("n");
    for (u32 i = 0; i < CB3DMeshFileLoader::MAX_CHUNK_DEPTH + 10; ++i)
        deep.end();
    deep.end();

    B3dWriter huge;
    huge.beginFile().beginNode("root").begin("MESH").s32(-1);
    // One vertex more than a buffer may hold.
    std::vector<std::vector<float>> many(CB3DMeshFileLoader::MAX_BUFFER_VERTICES + 1, {0, 0, 0});
    huge.vertices(0, 0, 0, many);
    std::vector<int32_t> ids;
    // The ids run from 0 to MAX_BUFFER_VERTICES, with the last one repeated, so every vertex gets
    // placed and the final new one is the one that does not fit.
    for (u32 i = 0; i < CB3DMeshFileLoader::MAX_BUFFER_VERTICES + 2; ++i)
        ids.push_back(static_cast<int32_t>(std::min(i, CB3DMeshFileLoader::MAX_BUFFER_VERTICES)));
    huge.triangles(-1, ids);
    huge.end().end().end();

    B3dWriter badIndex;
    badIndex.beginFile().beginNode("root").begin("MESH").s32(-1);
    badIndex.vertices(0, 0, 0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Id 99 against three vertices; the first two ids are good, so each id has to be checked.
    badIndex.triangles(-1, {0, 1, 99});
    badIndex.end().end().end();

    const std::string chunkOutside = "B3dMeshLoader: chunk reaches outside its parent or the file";
    const std::string recordOutside = "B3dMeshLoader: record reaches past the end of its chunk";
    const std::string badCount = "B3dMeshLoader: brush texture count is negative or larger than its chunk";
    // The patched lengths miss by little. The file chunk's data starts at byte 8, so a length of
    // the whole file ends 8 bytes too far; the node's data starts at byte 20, so the file size
    // less 16 ends 4 too far. 0xFFFFFFF0 is -16 when read as signed. The triangle chunk really
    // holds a 4-byte brush id and 12 bytes of ids: 2 more leave the mesh, and 2 fewer cut the
    // triangle.
    const struct
    {
        const c8* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"another tag", "BB3X" + min.substr(4), "File is not a b3d file. Loading failed (No header found)"},
        {"an empty file", "", "File is not a b3d file. Loading failed (No header found)"},
        {"a triangle id past the vertices", badIndex.bytes(), "Illegal vertex index found"},
        {"the file chunk past the end", minWithPatch(bb3dLength, static_cast<uint32_t>(min.size())), chunkOutside},
        {"a node past its parent", minWithPatch(nodeLength, static_cast<uint32_t>(min.size() - 16)), chunkOutside},
        {"a negative length", minWithPatch(trisLength, 0xFFFFFFF0u), chunkOutside},
        {"a triangle chunk past its mesh", minWithPatch(trisLength, 4 + 12 + 2), chunkOutside},
        {"a cut triangle record", minWithPatch(trisLength, 4 + 10), recordOutside},
        {"a record cut by its chunk",
         withBase([](B3dWriter& w) { w.begin("TEXS").cstring("t.tga").s32(0).end(); }).bytes(), recordOutside},
        {"a negative texture count",
         withBase([](B3dWriter& w) { w.begin("BRUS").s32(-1).brush("b", {1, 1, 1, 1}, 0, {}).end(); }).bytes(),
         badCount},
        {"a huge texture count",
         withBase([](B3dWriter& w) { w.begin("BRUS").s32(0x7FFFFFFF).brush("b", {1, 1, 1, 1}, 0, {}).end(); })
             .bytes(),
         badCount},
        {"nodes nested too deeply", deep.bytes(), "B3dMeshLoader: chunks nested too deeply"},
        {"a buffer past 16-bit indices", huge.bytes(),
         "B3dMeshLoader: mesh buffer has more vertices than 16-bit indices reach"},
    };
    for (const auto& c : cases) {
        // Several rows share a message, so each is counted from just before its load. The reason
        // must then be logged exactly once, not repeated at each level on the way out.
        const size_t before = logged(c.message);
        EXPECT_EQ(load(c.bytes), nullptr) << c.what;
        EXPECT_EQ(logged(c.message), before + 1) << c.what;
    }
    EXPECT_NE(load(min), nullptr) << "the loader is reusable after failures";
}

// Runs the reader over many altered copies of each fixture, with the chunk bounds and count fields
// passed along as places of interest. Which copies load is left open; the test fails on the
// totals, or by crashing.
TEST_F(B3dReading, DamagedCopiesOfEachFixtureNeverBreakTheReader)
{
    const struct
    {
        const c8* name;
        B3dWriter file;
    } fixtures[] = {
        {"min", test::b3dMin()},     {"tex", test::b3dTex()},       {"brushes", test::b3dBrushes()},
        {"skin", test::b3dSkin()},   {"shared", test::b3dShared()},
    };
    for (const auto& f : fixtures) {
        const test::SweepResult result = test::sweepReader(
            f.file.bytes(),
            [this](const std::string& bytes) {
                // Each variant gets a fresh file that starts at its beginning. load() is not used,
                // so the fixture's own Mesh stays null and the result goes straight to the sweep.
                test::Ref<io::IReadFile> file(io::createMemoryReadFile(
                    const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), FILE_NAME, false));
                return Loader->createMesh(file.get());
            },
            {f.file.chunkBounds(), f.file.countFields()});
        // Without this a reader that refused everything would pass.
        EXPECT_TRUE(result.intactGaveMesh) << f.name;
        // Checks that the sweep really ran: more than two variants for each byte of the file.
        EXPECT_GT(result.variants, 2 * f.file.bytes().size()) << f.name;
        // The opposite guard: a reader that accepted every damaged copy would fail here.
        EXPECT_LT(result.meshes, result.variants) << f.name << ": some damage is refused";
    }
}

} // namespace b3d_mesh
} // namespace
