// Level files read into the level mesh: its three meshes, the routing of
// faces by shader and by lightmap and texture, lightmaps as textures, and
// the refusal of damaged files.

#include "BspLevelLoading.h"
#include "engine/scene/meshes/ReaderSweep.h"

#include "RecordingLogger.h"

#include "scene/CSceneManager.h"
#include "video/IImage.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::scene;
using core::vector3df;

// Mesh 0 of the fixture, in buffer-number order: lightmap -1 with texture 1
// (the far triangle and the patch), lightmap 0 with texture 1 (the lit one).
const u32 FAR_BUFFER = 0;
const u32 LIT_BUFFER = 1;

// Every test gets its own file system, driver and scene manager through Loading. Levels held in a
// test body are released before these go, because the body ends before the fixture is destroyed.
// Inside the tests the plain name means this class, so the description of a level file has to be
// written test::BspLevel.
class BspLevel : public ::testing::Test
{
protected:
    // Loads under the default name maps/test.bsp, which is why the lightmap textures below are
    // called maps/test.bsp.lightmap.N.
    test::Ref<CBspLevelMesh> loadFixture() { return Loading.load(test::bspFixture()); }

    // Turns a missing texture into readable text, so a comparison fails with a message instead of
    // reading through null.
    static std::string textureName(const video::ITexture* texture)
    {
        return texture ? texture->getName().c_str() : "(none)";
    }

    test::BspLevelLoading Loading;
};

TEST(BSPMeshFileLoader, AcceptsLevelAndScriptNamesAnywhereInTheNameInAnyCase)
{
    // What counts is the extension with its dot, at any place in the name: q.bsp.bak and a.shaders
    // pass, while the bare words bsp and shader do not. Null and empty names must be refused as
    // well.
    const struct
    {
        const c8* name;
        bool accepted;
    } cases[] = {
        {"maps/q.bsp", true},    {"q.bsp.bak", true},     {"scripts/a.shader", true}, {"a.shaders", true},
        {"maps/q.BSP", true},    {"bsp", false},          {"q.bs", false},            {"shader", false},
        {"", false},             {nullptr, false},
    };
    // The name check has to work without a scene manager or a file system.
    CBSPMeshFileLoader loader(nullptr, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(loader.isALoadableFileExtension(c.name), c.accepted) << (c.name ? c.name : "(null)");
}

TEST_F(BspLevel, TheSceneManagerLoadsLevelsThroughItsReader)
{
    Loading.Files->addFile("maps/test.bsp", test::writeBsp(test::bspFixture()).bytes);
    // Goes through the manager's own choice of reader rather than a loader made by the test. This
    // mesh is not dropped here, unlike those from Loading.read, which come with a reference for
    // the caller.
    IAnimatedMesh* mesh = Loading.Manager->getMesh("maps/test.bsp");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), EAMT_BSP);
    EXPECT_NE(static_cast<IBspLevelMesh*>(mesh)->getMesh(0), nullptr);
}

TEST_F(BspLevel, ALevelIsThreeMeshesReachedOnlyThroughGetMesh)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getMeshType(), EAMT_BSP);
    EXPECT_EQ(level->getFrameCount(), 1u);
    // Seen as an ordinary mesh the level is empty; its buffers hang below the meshes that getMesh
    // returns. Code that walks the buffers of the level itself draws nothing.
    EXPECT_EQ(level->getMeshBufferCount(), 0u);
    EXPECT_EQ(level->getMeshBuffer(0), nullptr);
    EXPECT_EQ(level->getMeshBuffer(video::SMaterial()), nullptr);
    for (s32 frame : {0, 1, 2})
        EXPECT_NE(level->getMesh(frame), nullptr) << "mesh " << frame;
    // Just below, just above and far above the valid range 0 to 2: a wrong number gives null and
    // is not clamped to a neighbour.
    for (s32 frame : {-1, 3, 255})
        EXPECT_EQ(level->getMesh(frame), nullptr) << "mesh " << frame;
    EXPECT_EQ(test::BspLevelLoading::bufferCount(level.get(), 2), 0u) << "nothing goes to mesh 2";

    // Releasing a mesh a second time, or one that does not exist, must do nothing, and the other
    // meshes must stay.
    level->releaseMesh(1);
    EXPECT_EQ(level->getMesh(1), nullptr);
    level->releaseMesh(1);
    level->releaseMesh(7);
    EXPECT_NE(level->getMesh(0), nullptr);
}

TEST_F(BspLevel, PlainFacesShareOneBufferPerLightmapAndTextureInNumberOrder)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    // Six faces end in two buffers here: the far triangle and the patch share one, the lit
    // triangle has its own, and the scripted triangle and the billboard are routed to mesh 1.
    ASSERT_EQ(test::BspLevelLoading::bufferCount(level.get(), 0), 2u) << "the bare face is cleaned out";
    test::BspBuffer* far = test::BspLevelLoading::buffer(level.get(), 0, FAR_BUFFER);
    test::BspBuffer* lit = test::BspLevelLoading::buffer(level.get(), 0, LIT_BUFFER);
    // The triangle's 3 vertices plus the patch cut into 8 steps a side: 9 * 9 = 81 vertices, and 8
    // * 8 squares of two triangles make 384 indices.
    EXPECT_EQ(far->Vertices.size(), 3u + 81u);
    EXPECT_EQ(far->Indices.size(), 3u + 384u);
    EXPECT_EQ(lit->Vertices.size(), 3u);
    ASSERT_EQ(lit->Indices.size(), 3u);
    EXPECT_EQ(lit->Indices[2], 2);
    EXPECT_EQ(lit->getVertexType(), video::EVT_2TCOORDS);

    EXPECT_EQ(textureName(far->Material.getTexture(0)), "textures/x/plain.tga");
    EXPECT_EQ(textureName(lit->Material.getTexture(0)), "textures/x/plain.tga");
    EXPECT_EQ(textureName(lit->Material.getTexture(1)), "maps/test.bsp.lightmap.0");
    // This type multiplies the lightmap by four when drawing. Faces without a lightmap get the
    // matching factor in their vertex colours instead.
    EXPECT_EQ(lit->Material.getMaterialType(), video::EMT_LIGHTMAP_M4);
    EXPECT_EQ(lit->Material.getParam2(), -1.0f) << "no shader";
    // Every face starts from the same solid, unlit, depth-tested material.
    EXPECT_FALSE(lit->Material.getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(lit->Material.getFlag(video::EMF_WIREFRAME));
    EXPECT_TRUE(lit->Material.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_TRUE(lit->Material.getFlag(video::EMF_ZBUFFER));
    EXPECT_TRUE(lit->Material.getFlag(video::EMF_ZWRITE_ENABLE));
    EXPECT_EQ(lit->Material.getZBufferFunc(), video::ECFN_LESSEQUAL);
    EXPECT_EQ(lit->Material.getParam1(), 0.0f);
}

// The far triangle names lightmap 200 while the lump holds one. It has to end up like a face with
// lightmap -1: a solid material without a second texture, in the buffer the patch uses.
TEST_F(BspLevel, ALightmapPastTheLumpCountsAsNone)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    test::BspBuffer* far = test::BspLevelLoading::buffer(level.get(), 0, FAR_BUFFER);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Material.getTexture(1), nullptr);
    EXPECT_EQ(far->Material.getMaterialType(), video::EMT_SOLID);
}

TEST_F(BspLevel, VerticesSwapYAndZAndRoundToWholeUnitsHalvesUpward)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    // The far triangle comes before the patch in the file, so the first three vertices of the
    // shared buffer are file vertices 9 to 11.
    test::BspBuffer* far = test::BspLevelLoading::buffer(level.get(), 0, FAR_BUFFER);
    ASSERT_NE(far, nullptr);
    // File (2.5, -2.5, -19).
    EXPECT_EQ(far->Vertices[0].Pos, vector3df(3, -19, -2));
    // File (18, 0, -19): the height -19 moves from z to y and the file's y becomes z.
    EXPECT_EQ(far->Vertices[1].Pos, vector3df(18, -19, 0));
    EXPECT_EQ(far->Vertices[0].Normal, vector3df(0, 1, 0)) << "the file's z normal is the engine's y";
    EXPECT_EQ(far->Vertices[1].TCoords, core::vector2df(1, 0));
}

TEST_F(BspLevel, NormalsAreScaledToUnitLengthUnlessZero)
{
    // (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0), then y and z swap. The zero normal must
    // stay zero, since dividing by its length would give values that are not numbers.
    const struct
    {
        std::array<float, 3> normal;
        vector3df expected;
    } cases[] = {
        {{{0, 0, 5}}, {0, 1, 0}},
        {{{3, 4, 0}}, {0.6f, 0, 0.8f}},
        {{{0, 0, 0}}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        test::BspLevel file = test::bspFixture();
        // Vertex 9 is the first corner of the far triangle and therefore vertex 0 of its buffer.
        file.vertices[9].normal = c.normal;
        test::Ref<CBspLevelMesh> level = Loading.load(file);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(test::BspLevelLoading::buffer(level.get(), 0, FAR_BUFFER)->Vertices[0].Normal, c.expected);
    }
}

TEST_F(BspLevel, VertexColoursCountFourTimesOnlyWhereTheyAreNotLightmapped)
{
    test::BspLevel file = test::bspFixture();
    // Uneven bytes on the lit triangle make a mistake visible: if its colours were taken, four
    // times them would give 40, 80, 120 and 160 instead of white.
    for (int i = 0; i < 3; ++i)
        file.vertices[i].color = {{10, 20, 30, 40}};
    test::Ref<CBspLevelMesh> level = Loading.load(file);
    ASSERT_NE(level, nullptr);
    // The far triangle keeps the fixture's colours: 64 * 4 = 256 is cut to 255, 63 * 4 = 252 fits,
    // and 255 * 4 = 1020 is cut as well. Without the cut the bytes would wrap around.
    test::BspBuffer* far = test::BspLevelLoading::buffer(level.get(), 0, FAR_BUFFER);
    test::BspBuffer* lit = test::BspLevelLoading::buffer(level.get(), 0, LIT_BUFFER);
    // (alpha, red, green, blue)
    EXPECT_EQ(far->Vertices[0].Color.color, video::SColor(255, 255, 255, 255).color) << "64 gives 255";
    EXPECT_EQ(far->Vertices[1].Color.color, video::SColor(252, 252, 252, 252).color) << "63 gives 252";
    EXPECT_EQ(far->Vertices[2].Color.color, video::SColor(255, 255, 255, 255).color) << "255 stays 255";
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(lit->Vertices[i].Color.color, video::SColor(255, 255, 255, 255).color) << "lit vertex " << i;
}

TEST_F(BspLevel, LightmapsBecomeTexturesNamedAfterTheFile)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    // The name is the level's file name, then .lightmap. and the number in the lump, the same name
    // the materials' second texture shows.
    video::IImage* lightmap = Loading.Driver->addedImage("maps/test.bsp.lightmap.0");
    ASSERT_NE(lightmap, nullptr);
    EXPECT_EQ(lightmap->getColorFormat(), video::ECF_R8G8B8);
    EXPECT_EQ(lightmap->getDimension(), core::dimension2d<s32>(128, 128));
    EXPECT_EQ(lightmap->getPixel(10, 100).color, video::SColor(255, 0, 0, 0).color) << "the dark half";
    EXPECT_EQ(lightmap->getPixel(100, 10).color, video::SColor(255, 64, 64, 64).color) << "the lit half";
    // The lump holds a single lightmap; the face that asks for number 200 must not cause further
    // textures to be added.
    EXPECT_EQ(Loading.Driver->addedImage("maps/test.bsp.lightmap.1"), nullptr);
}

TEST_F(BspLevel, ScriptedFacesGoToMeshOneWithTheirStagesMaterial)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    // Looked up by the texture's name without an extension, which is how the script names it. Its
    // id is needed below for the expected material parameter.
    const bspshader::SShader* shader = level->getShader(test::BSP_SCRIPTED_TEXTURE, false);
    ASSERT_NE(shader, nullptr);
    // The billboard's buffer held nothing and is cleaned out.
    ASSERT_EQ(test::BspLevelLoading::bufferCount(level.get(), 1), 1u);
    test::BspBuffer* scripted = test::BspLevelLoading::buffer(level.get(), 1, 0);
    ASSERT_EQ(scripted->Vertices.size(), 3u);
    // File vertex 3 is (-19, 4, 19); swapping y and z gives (-19, 19, 4).
    EXPECT_EQ(scripted->Vertices[0].Pos, vector3df(-19, 19, 4));
    EXPECT_EQ(scripted->Vertices[0].Color.color, video::SColor(255, 255, 255, 255).color) << "colours taken";

    const video::SMaterial& material = scripted->Material;
    // The first stage names the lightmap, so the texture is the next stage's map.
    EXPECT_EQ(textureName(material.getTexture(0)), "textures/base_wall/concrete.tga");
    EXPECT_EQ(textureName(material.getTexture(1)), "maps/test.bsp.lightmap.0");
    // The second stage's filter blend decides; the first, without blend, is solid.
    EXPECT_EQ(material.getMaterialType(), video::EMT_ONETEXTURE_BLEND);
    EXPECT_EQ(material.getParam1(), 262656.0f);
    // The shader id shares this parameter with flag bits and is stored as a float. The expected
    // value goes through the same conversion, and whole numbers of this size are kept exactly.
    EXPECT_EQ(material.getParam2(), static_cast<f32>(static_cast<s32>(shader->id) | 0x20000)) << "five groups";
    EXPECT_TRUE(material.getFlag(video::EMF_BACK_FACE_CULLING));
}

TEST_F(BspLevel, ScriptBodiesSetCullingAndNolightmap)
{
    // Each body stands alone in the script of the fixture's scripted texture. Only cull none and
    // cull disable turn culling off; cull back leaves it on. With nolightmap the second texture
    // must be missing although the face names lightmap 0, and writing depth stays on in every
    // case.
    const struct
    {
        const char* body;
        bool culling;
        bool lightmapped;
        s32 bits; // added to the shader id
    } cases[] = {
        {"", true, true, 0x10000},
        {"\tcull none\n", false, true, 0x10000},
        {"\tcull disable\n", false, true, 0x10000},
        {"\tcull back\n", true, true, 0x10000},
        {"\tsurfaceparm trans\n\tsurfaceparm nolightmap\n", true, false, 0x10000},
        {"\t{\n\t\tmap textures/x/plain.tga\n\t}\n", true, true, 0x10000 | 0x20000},
        {"\t{\n\t\tblendfunc add\n\t\tdepthwrite\n\t}\n", true, true, 0x10000},
    };
    for (const auto& c : cases) {
        std::string script = "textures/base_wall/concrete\n{\n" + std::string(c.body) + "}\n";
        // Script lines end in carriage return and line feed here, as in the fixture's own scripts.
        std::string crlf;
        for (char ch : script)
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        // Uses the name of the fixture's script, so this case's body takes its place; it must be
        // added before the level is loaded, as the load reads it.
        Loading.Files->addFile("scripts/base_wall.shader", crlf);
        test::Ref<CBspLevelMesh> level = loadFixture();
        ASSERT_NE(level, nullptr) << c.body;
        const bspshader::SShader* shader = level->getShader(test::BSP_SCRIPTED_TEXTURE, false);
        ASSERT_NE(shader, nullptr) << c.body;
        test::BspBuffer* scripted = test::BspLevelLoading::buffer(level.get(), 1, 0);
        // Even an empty body counts as a script: the face still goes to mesh 1.
        ASSERT_NE(scripted, nullptr) << c.body;
        const video::SMaterial& material = scripted->Material;
        EXPECT_EQ(material.getFlag(video::EMF_BACK_FACE_CULLING), c.culling) << c.body;
        EXPECT_EQ(material.getTexture(1) != nullptr, c.lightmapped) << c.body;
        EXPECT_TRUE(material.getFlag(video::EMF_ZWRITE_ENABLE)) << c.body;
        EXPECT_EQ(material.getParam2(), static_cast<f32>(static_cast<s32>(shader->id) | c.bits)) << c.body;
    }
}

TEST_F(BspLevel, EntitiesAreListedByClassName)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    const core::array<bspshader::SShader>& entities = level->getEntityList();
    // The fixture writes b before a, so finding a first shows that the list is ordered by name and
    // not by place in the file.
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].name, core::stringc("a"));
    EXPECT_EQ(entities[1].name, core::stringc("b"));
}

TEST_F(BspLevel, EffectsLoadTheirScripts)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    // No texture or face of the fixture names effects/glow; its script is reached through the file
    // name in the effects lump.
    EXPECT_NE(level->getShader("effects/glow", false), nullptr);
}

TEST_F(BspLevel, BoxesAreTheUnionsOfTheBuffersBoxes)
{
    test::Ref<CBspLevelMesh> level = loadFixture();
    ASSERT_NE(level, nullptr);
    // The lit triangle gives the lower x and the upper y, the far one the lower z of -2 and the
    // upper x of 18. The scripted triangle in mesh 1 lies at z = 4, so an upper z of 0 shows that
    // it does not widen the level's box.
    const core::aabbox3df& box = level->getBoundingBox();
    EXPECT_EQ(box.MinEdge, vector3df(-19, -19, -2));
    EXPECT_EQ(box.MaxEdge, vector3df(18, 19, 0));
    EXPECT_EQ(level->getMesh(0)->getBoundingBox().MaxEdge, box.MaxEdge);
    // A mesh without buffers keeps an empty box at the origin.
    EXPECT_EQ(level->getMesh(2)->getBoundingBox().MinEdge, vector3df(0, 0, 0));
    EXPECT_EQ(level->getMesh(2)->getBoundingBox().MaxEdge, vector3df(0, 0, 0));
    test::BspBuffer* lit = test::BspLevelLoading::buffer(level.get(), 0, LIT_BUFFER);
    EXPECT_EQ(lit->getBoundingBox().MinEdge, vector3df(-19, -19, 0));
    // An upper x of -1 also shows that the box starts from the first vertex: one grown from the
    // origin would reach 0.
    EXPECT_EQ(lit->getBoundingBox().MaxEdge, vector3df(-1, 19, 0));
}

TEST_F(BspLevel, AScriptFileGivesShadersAndNoMeshes)
{
    // The bytes handed in are no script either. The shader found below comes from the file of this
    // name in the file system, so the name decides and not the content.
    IAnimatedMesh* mesh = Loading.read("not a level", "scripts/effect.shader");
    ASSERT_NE(mesh, nullptr);
    IBspLevelMesh* scripts = static_cast<IBspLevelMesh*>(mesh);
    // Null for all three meshes sets a script file apart from a level whose meshes are merely
    // empty.
    for (s32 frame : {0, 1, 2})
        EXPECT_EQ(scripts->getMesh(frame), nullptr) << "mesh " << frame;
    EXPECT_NE(scripts->getShader("effects/glow", false), nullptr);
    EXPECT_EQ(scripts->getBoundingBox().MaxEdge, vector3df(0, 0, 0));
    mesh->drop();

    // A level that fails falls back to the script rule when its name has both.
    mesh = Loading.read("IBSP", "maps/broken.bsp.shader");
    // Four bytes of magic are too short for a level, but the name also contains .shader, so a mesh
    // object without meshes comes back instead of null.
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(static_cast<IBspLevelMesh*>(mesh)->getMesh(0), nullptr);
    mesh->drop();
}

TEST_F(BspLevel, WithoutASceneManagerThereAreNoTexturesOrLightmaps)
{
    // The last argument leaves the loader without a manager and so without a driver; Loading's
    // driver still exists, and the next two checks show that it was not used.
    IAnimatedMesh* mesh = Loading.read(test::writeBsp(test::bspFixture()).bytes, "maps/test.bsp", false);
    ASSERT_NE(mesh, nullptr);
    IBspLevelMesh* level = static_cast<IBspLevelMesh*>(mesh);
    EXPECT_EQ(Loading.Driver->addedImage("maps/test.bsp.lightmap.0"), nullptr);
    EXPECT_TRUE(Loading.Driver->TextureRequests.empty());
    // Untextured faces are not drawn.
    for (s32 frame : {0, 1, 2}) {
        // The three meshes exist here, as the file is a valid level, but they hold no buffers.
        // Callers must be able to tell this from the null meshes of a script file.
        ASSERT_NE(level->getMesh(frame), nullptr) << "mesh " << frame;
        EXPECT_EQ(level->getMesh(frame)->getMeshBufferCount(), 0u) << "mesh " << frame;
    }
    mesh->drop();
}

TEST_F(BspLevel, AnUnknownHeaderIsRefusedWithItsMessage)
{
    const struct
    {
        const char* what;
        std::string magic;
        int32_t version;
        // npos keeps the whole file, because substr stops at the end of the string.
        size_t kept; // bytes kept of the file
    } cases[] = {
        {"version 47", "IBSP", 47, std::string::npos},
        {"version 45", "IBSP", 45, std::string::npos},
        {"other magic", "IBSX", 46, std::string::npos},
        {"magic only", "IBSP", 46, 4},
        {"empty", "IBSP", 46, 0},
    };
    for (const auto& c : cases) {
        test::BspLevel file = test::bspFixture();
        file.magic = c.magic;
        file.version = c.version;
        const std::string bytes = test::writeBsp(file).bytes.substr(0, c.kept);
        // A new logger for each case, attached before the read, so that a line from an earlier
        // case cannot satisfy this one.
        test::AttachedLogger log;
        IAnimatedMesh* mesh = Loading.read(bytes);
        EXPECT_EQ(mesh, nullptr) << c.what;
        if (mesh)
            mesh->drop();
        // Other lines may be logged too; one with this text, the file's name as its hint and the
        // error level is enough.
        bool logged = false;
        for (const auto& line : log.lines())
            logged = logged
                || (line.text == "Could not load .bsp file, unknown header." && line.hint == "maps/test.bsp"
                    && line.level == ELL_ERROR);
        EXPECT_TRUE(logged) << c.what;
    }
}

// A lump the level is read from must lie inside the file.
TEST_F(BspLevel, LumpsPastTheFileFailTheLoad)
{
    const std::string intact = test::writeBsp(test::bspFixture()).bytes;
    const u32 size = static_cast<u32>(intact.size());
    // The seven lumps a level is built from. Damage to any one of them refuses the whole file,
    // unlike damage to a single face, which costs only that face.
    for (size_t lump : {test::BSP_ENTITIES, test::BSP_TEXTURES, test::BSP_VERTICES, test::BSP_MESH_VERTICES,
                        test::BSP_EFFECTS, test::BSP_FACES, test::BSP_LIGHTMAPS}) {
        // As signed numbers 0xFFFFFFF0 is -16 and 0x80000000 the smallest s32. A length equal to
        // the file size overruns once the lump's own offset is added, and 0x7FFFFFFF plus an
        // offset no longer fits in 32 signed bits, so a range check that adds the two there would
        // wrap.
        const struct
        {
            const char* what;
            size_t field;
            uint32_t value;
        } damages[] = {
            {"offset past the end", test::BspFile::offsetField(lump), size + 1},
            {"negative offset", test::BspFile::offsetField(lump), 0xFFFFFFF0u},
            {"length past the end", test::BspFile::lengthField(lump), size},
            {"negative length", test::BspFile::lengthField(lump), 0x80000000u},
            {"huge length", test::BspFile::lengthField(lump), 0x7FFFFFFFu},
        };
        for (const auto& d : damages) {
            std::string bytes = intact;
            // Works on a copy of the intact file, so each load sees exactly one damaged field.
            test::patchLE32(bytes, d.field, d.value);
            IAnimatedMesh* mesh = Loading.read(bytes);
            EXPECT_EQ(mesh, nullptr) << "lump " << lump << ": " << d.what;
            if (mesh)
                mesh->drop();
        }
    }
    // A directory cut short fails as well.
    IAnimatedMesh* mesh = Loading.read(intact.substr(0, 100));
    // Magic, version and 17 directory entries of 8 bytes take 8 + 136 = 144 bytes, so 100 bytes
    // end inside the directory.
    EXPECT_EQ(mesh, nullptr);
    if (mesh)
        mesh->drop();
}

TEST_F(BspLevel, LumpsTheReaderDoesNotUseMayPointAnywhere)
{
    std::string bytes = test::writeBsp(test::bspFixture()).bytes;
    // Lumps 2 and 16 are not among the seven above. One gets an offset far past the end, the other
    // a length of -1, and the level must still load with its usual two buffers.
    test::patchLE32(bytes, test::BspFile::offsetField(2), 0x7FFFFFF0u);
    test::patchLE32(bytes, test::BspFile::lengthField(16), 0xFFFFFFFFu);
    IAnimatedMesh* mesh = Loading.read(bytes);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(static_cast<IBspLevelMesh*>(mesh)->getMesh(0)->getMeshBufferCount(), 2u);
    mesh->drop();
}

TEST_F(BspLevel, ALumpTakesOnlyItsWholeRecords)
{
    test::BspFile file = test::writeBsp(test::bspFixture());
    // Ten bytes of the next lump join the textures: no third texture.
    test::patchLE32(file.bytes, test::BspFile::lengthField(test::BSP_TEXTURES), 2 * 72 + 10);
    IAnimatedMesh* mesh = Loading.read(file.bytes);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(static_cast<IBspLevelMesh*>(mesh)->getMesh(0)->getMeshBufferCount(), 2u);
    mesh->drop();
}

// Faces whose records leave their lumps are skipped; the rest of the level loads.
TEST_F(BspLevel, FacesLeavingTheirLumpsAreSkipped)
{
    // Limits to read the cases by: the fixture has 2 textures, 22 vertices and 3 mesh vertices.
    // First vertex 20 with 3 vertices would need 23, and first mesh vertex 1 with 3 entries would
    // need 4. Texture -1 is allowed and means none, so -2 is the first bad value below zero.
    const struct
    {
        const char* what;
        test::BspFace face;
        std::vector<int32_t> meshVertices;
    } cases[] = {
        {"texture past the lump", [] { auto f = test::bspTriangle(2, 0, 0); return f; }(), {0, 1, 2}},
        {"texture below -1", [] { auto f = test::bspTriangle(-2, 0, 0); return f; }(), {0, 1, 2}},
        {"negative first vertex", [] { auto f = test::bspTriangle(1, 0, -1); return f; }(), {0, 1, 2}},
        {"vertices past the lump", [] { auto f = test::bspTriangle(1, 0, 20); return f; }(), {0, 1, 2}},
        {"vertex count past the lump", [] { auto f = test::bspTriangle(1, 0, 0); f.vertexCount = 100; return f; }(),
         {0, 1, 2}},
        {"negative vertex count", [] { auto f = test::bspTriangle(1, 0, 0); f.vertexCount = -3; return f; }(),
         {0, 1, 2}},
        {"mesh vertices past the lump", [] { auto f = test::bspTriangle(1, 0, 0); f.firstMeshVertex = 1; return f; }(),
         {0, 1, 2}},
        {"negative first mesh vertex",
         [] { auto f = test::bspTriangle(1, 0, 0); f.firstMeshVertex = -1; return f; }(), {0, 1, 2}},
        {"mesh vertex count past the lump",
         [] { auto f = test::bspTriangle(1, 0, 0); f.meshVertexCount = 4; return f; }(), {0, 1, 2}},
        {"negative mesh vertex count",
         [] { auto f = test::bspTriangle(1, 0, 0); f.meshVertexCount = -1; return f; }(), {0, 1, 2}},
        {"mesh vertex past the face's vertices", test::bspTriangle(1, 0, 0), {0, 1, 3}},
        {"negative mesh vertex", test::bspTriangle(1, 0, 0), {0, -1, 2}},
        {"mesh face past the lump", [] { auto f = test::bspTriangle(1, 0, 20); f.type = test::BSP_MESH; return f; }(),
         {0, 1, 2}},
    };
    for (const auto& c : cases) {
        test::BspLevel file = test::bspFixture();
        // The damaged face replaces the lit triangle, the only face in its buffer, so skipping it
        // removes one buffer from mesh 0.
        file.faces[test::BSP_LIT_POLYGON] = c.face;
        file.meshVertices = c.meshVertices;
        test::Ref<CBspLevelMesh> level = Loading.load(file);
        ASSERT_NE(level, nullptr) << c.what;
        ASSERT_EQ(test::BspLevelLoading::bufferCount(level.get(), 0), 1u) << c.what;
        // With the lit buffer gone the far buffer is the only one left, at number 0.
        test::BspBuffer* far = test::BspLevelLoading::buffer(level.get(), 0, 0);
        // The far triangle and the patch, unless the mesh vertices it shares were damaged.
        const bool farIntact = c.meshVertices == std::vector<int32_t>{0, 1, 2};
        // The triangles share one list of mesh vertices, so a bad entry there also costs the far
        // triangle its 3 vertices: 84 becomes 81, the patch alone, which does not use that list.
        EXPECT_EQ(far->Vertices.size(), farIntact ? 84u : 81u) << c.what;
    }
}

// Faces may share one range of vertices, each building its own copy: a
// level builds at most one vertex per byte of its file, and says once what
// it left out.
TEST_F(BspLevel, FacesSharingVerticesStopAtTheBudgetOfTheFileWithOneLine)
{
    const u32 shared = 1000;
    test::BspLevel file;
    file.textures = {test::BSP_PLAIN_TEXTURE};
    for (u32 i = 0; i < shared; ++i)
        file.vertices.push_back(test::bspVertex(static_cast<float>(i % 40), 0, static_cast<float>(i / 40)));
    file.meshVertices = {0, 1, 2};
    // Uses 3 of the 1000 vertices it names, yet all 1000 are copied when it is built. A hundred
    // such faces ask for 100000 vertices from a much smaller file.
    test::BspFace face = test::bspTriangle(0, -1, 0);
    face.vertexCount = static_cast<int32_t>(shared);
    file.faces.assign(100, face);
    test::BspFace outside = face;
    // Starting at 1 with 1000 vertices needs 1001 of them, so this face leaves its lump and must
    // be counted apart from those the budget refuses.
    outside.firstVertex = 1;
    file.faces.push_back(outside);
    const std::string bytes = test::writeBsp(file).bytes;
    // The division rounds down, as a face is built whole or not at all. With 44 bytes a vertex and
    // 104 a face the file has about 54700 bytes, which admits about 54 faces.
    const u32 admitted = static_cast<u32>(bytes.size()) / shared;
    // Makes sure that the budget really refuses some faces; otherwise the test would show nothing.
    ASSERT_LT(admitted, 100u);

    test::AttachedLogger log;
    test::Ref<CBspLevelMesh> level(static_cast<CBspLevelMesh*>(Loading.read(bytes)));
    ASSERT_NE(level, nullptr);
    u32 vertices = 0, indices = 0;
    // Adds up over however many buffers there are, since the budget is for the level and not for
    // one buffer.
    for (u32 i = 0; i < test::BspLevelLoading::bufferCount(level.get(), 0); ++i) {
        vertices += test::BspLevelLoading::buffer(level.get(), 0, i)->Vertices.size();
        indices += test::BspLevelLoading::buffer(level.get(), 0, i)->Indices.size();
    }
    EXPECT_EQ(vertices, admitted * shared);
    EXPECT_EQ(indices, admitted * 3);
    std::vector<std::string> warnings;
    for (const auto& line : log.lines())
        if (line.level == ELL_WARNING)
            warnings.push_back(line.text + " (" + line.hint + ")");
    // Comparing the whole list also demands that there is exactly one warning, not one per skipped
    // face. The count for the vertex limit stays 0 because the budget stops the building below
    // 65536.
    EXPECT_EQ(warnings, std::vector<std::string>{"Skipped level faces: 1 leaving their lumps, 0 past 65536 vertices, " +
                                                 std::to_string(100 - admitted) +
                                                 " past what the file's size allows (maps/test.bsp)"});
}

TEST_F(BspLevel, OtherFaceTypesAreSkipped)
{
    // 0 and 5 lie directly beside the known types 1 to 4; -1 and 1000 lie further out. An unknown
    // type costs only its own face, here the lit triangle and with it one buffer.
    for (int32_t type : {0, 5, -1, 1000}) {
        test::BspLevel file = test::bspFixture();
        file.faces[test::BSP_LIT_POLYGON].type = type;
        test::Ref<CBspLevelMesh> level = Loading.load(file);
        ASSERT_NE(level, nullptr) << "type " << type;
        EXPECT_EQ(test::BspLevelLoading::bufferCount(level.get(), 0), 1u) << "type " << type;
    }
}

TEST_F(BspLevel, MeshFacesAreBuiltAsPolygonsAre)
{
    test::BspLevel file = test::bspFixture();
    // Only the type changes, so the face must land in the same buffer with the same vertices as it
    // does as a polygon.
    file.faces[test::BSP_LIT_POLYGON].type = test::BSP_MESH;
    test::Ref<CBspLevelMesh> level = Loading.load(file);
    ASSERT_NE(level, nullptr);
    test::BspBuffer* lit = test::BspLevelLoading::buffer(level.get(), 0, LIT_BUFFER);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->Vertices.size(), 3u);
    EXPECT_EQ(lit->Vertices[2].Pos, vector3df(-19, 19, 0));
}

// Cuts and flips around the lumps' starts, and counts and fields set to 0,
// -1 and the largest s32: every damaged file is refused or read whole.
TEST_F(BspLevel, DamagedFilesNeverCrashTheReader)
{
    const test::BspFile file = test::writeBsp(test::bspFixture());
    test::SweepPoints points;
    // Boundaries are the places around which the sweep cuts and flips; the end of the file is
    // added because the lump starts do not include it.
    points.boundaries.assign(file.lumpStarts.begin(), file.lumpStarts.end());
    points.boundaries.push_back(file.bytes.size());
    for (size_t lump = 0; lump < test::BSP_LUMP_COUNT; ++lump) {
        // Counts are the positions of 32-bit fields to overwrite. Here the whole directory goes
        // in, unused lumps included.
        points.counts.push_back(test::BspFile::offsetField(lump));
        points.counts.push_back(test::BspFile::lengthField(lump));
    }
    for (size_t face = 0; face < test::bspFixture().faces.size(); ++face)
        for (size_t field : {test::BSP_FACE_TEXTURE, test::BSP_FACE_FIRST_VERTEX, test::BSP_FACE_VERTEX_COUNT,
                             test::BSP_FACE_FIRST_MESH_VERTEX, test::BSP_FACE_MESH_VERTEX_COUNT,
                             test::BSP_FACE_LIGHTMAP, test::BSP_FACE_WIDTH, test::BSP_FACE_HEIGHT})
            points.counts.push_back(file.faceField(face, field));
    // The fixture's three mesh vertices, 4 bytes each, are indices into a face's vertices and so
    // worth overwriting too.
    for (size_t m = 0; m < 3; ++m)
        points.counts.push_back(file.lumpStarts[test::BSP_MESH_VERTICES] + 4 * m);

    const test::SweepResult result = test::sweepReader(
        file.bytes, [this](const std::string& bytes) { return Loading.read(bytes); }, points);
    // Guards against a sweep that proves nothing: if the undamaged file failed to load, every
    // variant would be refused for the wrong reason.
    EXPECT_TRUE(result.intactGaveMesh);
    // A lower bound on the number of damaged files, so that a shrinking list of points is noticed.
    // The next check demands that at least one of them was refused.
    EXPECT_GT(result.variants, 8000u);
    EXPECT_LT(result.meshes, result.variants);
}

} // namespace
