/*
 * Feeds object files and material libraries, written as text in the tests, to the mesh reader and
 * checks the meshes, materials and log lines that come out. Most tests go through the OBJMesh
 * fixture: readObj turns text into a mesh, and materialAfter wraps library lines in a one-face
 * file and hands back the resulting material. Libraries and textures have to be in place before
 * the mesh text is read, because the reader looks them up while it parses. Many tests walk a table
 * of cases and stream the case's text into the failure message, so that a failing row can be told
 * apart.
 */
#include "engine/scene/meshes/ManipulatorMeshes.h"
#include "engine/scene/meshes/ReaderSweep.h"
#include "engine/scene/meshes/TextMeshScene.h"

#include "RecordingLogger.h"

#include "io/IAttributes.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/obj/COBJMeshFileLoader.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vuz;
using namespace vuz::scene;
using core::vector2df;
using core::vector3df;
using test::indicesOf;
using test::Ref;

// The folder matters as well as the name: "mtllib lib.mtl" in a mesh of this name finds
// "models/lib.mtl", which is where the tests put their libraries.
const c8* const OBJ_NAME = "models/m.obj";

// Three positions, two texture coordinates and a normal for the faces below.
const std::string TRIANGLE_LISTS = "v 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0.25 0.75\nvt 1 0\nvn 0 0 1\n";
// Four corners of a unit square.
const std::string SQUARE_LISTS = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

// Gives typed access to the vertices. The cast holds just for standard vertices, so a buffer of
// another type, such as the tangent one a bump map leads to, gives null. The mesh itself must not
// be null.
CMeshBuffer<video::S3DVertex>* objBuffer(IAnimatedMesh* mesh, u32 i = 0)
{
    IMeshBuffer* buffer = mesh->getMeshBuffer(i);
    if (!buffer || buffer->getVertexType() != video::EVT_STANDARD)
        return nullptr;
    return static_cast<CMeshBuffer<video::S3DVertex>*>(buffer);
}


class OBJMesh : public test::TextMeshScene
{
protected:
    // Gives null when the reader refuses the text, which some tests expect, so callers check the
    // result before using it.
    Ref<IAnimatedMesh> readObj(const std::string& text, const std::string& name = OBJ_NAME)
    {
        return read<COBJMeshFileLoader>(name, text);
    }

    // The material of the one buffer a face gets after the library lines.
    video::SMaterial materialAfter(const std::string& libraryLines)
    {
        // Calls share one library name, so a table of cases relies on the latest text replacing
        // the one before.
        Files->addFile("models/lib.mtl", "newmtl look\n" + libraryLines + "\n");
        // The order counts: the library has to be read before usemtl can find "look", and usemtl
        // has to come before the face it applies to.
        Ref<IAnimatedMesh> mesh = readObj("mtllib lib.mtl\n" + TRIANGLE_LISTS + "usemtl look\nf 1 2 3\n");
        // EXPECT rather than ASSERT, since gtest's fatal checks return without a value and cannot
        // stand in a function that returns a material. The test below then hands back a default
        // material instead of touching a missing buffer.
        EXPECT_NE(mesh, nullptr) << libraryLines;
        if (!mesh || mesh->getMeshBufferCount() != 1)
            return video::SMaterial();
        return mesh->getMeshBuffer(0)->getMaterial();
    }
};

// The match looks for ".obj" with its dot at any place in the name, so "a.objx" passes while "obj"
// does not. The check needs no scene manager or file system, hence the two nulls given to the
// loader.
TEST(OBJMeshFileLoader, AcceptsNamesContainingTheExtensionAnywhereInAnyCase)
{
    const struct
    {
        const c8* name;
        bool accepted;
    } cases[] = {
        {"m.obj", true},   {"models/m.obj", true}, {"m.obj.bak", true}, {"a.objx", true},
        {"m.ob", false},   {"obj", false},         {"m.OBJ", true},     {"", false},
        {nullptr, false},
    };
    COBJMeshFileLoader loader(nullptr, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(loader.isALoadableFileExtension(c.name), c.accepted) << (c.name ? c.name : "(null)");
}

TEST_F(OBJMesh, TheSceneManagerLoadsItAsAStaticMeshOfTypeObj)
{
    // The capital extension shows that the manager finds the reader whatever the case of the name.
    Files->addFile("models/Shape.OBJ", TRIANGLE_LISTS + "f 1 2 3\n");
    IAnimatedMesh* mesh = Manager->getMesh("models/Shape.OBJ");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), EAMT_OBJ);
    EXPECT_EQ(mesh->getFrameCount(), 1u);
    EXPECT_EQ(Manager->getMesh("models/Shape.OBJ"), mesh) << "cached";
}

// Position and normal x change sign, and so does texture v: the file's (1, 2, 3) becomes (-1, 2,
// 3) and (0.25, 0.75) becomes (0.25, -0.75).
TEST_F(OBJMesh, PositionsNormalsAndTextureCoordinatesAreMirroredIntoTheEnginesSpace)
{
    Ref<IAnimatedMesh> mesh = readObj("v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.25 0.75\nvn 0.5 0.25 1\nf 1/1/1 2/1/1 3/1/1\n");
    ASSERT_NE(mesh, nullptr);
    const CMeshBuffer<video::S3DVertex>* buffer = objBuffer(mesh.get());
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Vertices.size(), 3u);
    EXPECT_EQ(buffer->Vertices[0].Pos, vector3df(-1, 2, 3));
    EXPECT_EQ(buffer->Vertices[2].Pos, vector3df(-7, 8, 9));
    EXPECT_EQ(buffer->Vertices[1].TCoords, vector2df(0.25f, -0.75f));
    EXPECT_EQ(buffer->Vertices[1].Normal, vector3df(-0.5f, 0.25f, 1));
    // Mirroring swaps the ends of the x range: 1 to 7 in the file becomes -7 to -1, so the
    // smallest x comes from the last vertex.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(-7, 2, 3));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(-1, 8, 9));
}

// Four corners give the triangles (2, 1, 0) and (3, 2, 0), both holding corner 0. Mirroring x
// alone would flip the winding; running the indices backwards makes up for it.
TEST_F(OBJMesh, PolygonsFanAroundTheFirstCornerInReversedOrder)
{
    Ref<IAnimatedMesh> mesh = readObj(SQUARE_LISTS + "f 1 2 3 4\n");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(indicesOf(mesh->getMeshBuffer(0)), (std::vector<u16>{2, 1, 0, 3, 2, 0}));
}

// Numbers count from 1, or back from the end of the list when negative: with three positions, -3
// is the first. A fourth number in a corner goes round to the position again, so 1/1/1/2 means
// position 2 with texture coordinate 1 and normal 1.
TEST_F(OBJMesh, CornerFormsNameTheirListEntries)
{
    const struct
    {
        const c8* face;
        vector3df firstPosition;
        vector2df firstTCoords;
        bool fileNormal; // the list's normal, not a computed one
    } cases[] = {
        {"f 1 2 3", vector3df(-1, 0, 0), vector2df(0, 0), false},
        {"f -3 -2 -1", vector3df(-1, 0, 0), vector2df(0, 0), false},
        {"f -1 -2 -3", vector3df(0, 0, 1), vector2df(0, 0), false},
        {"f 1/1 2/2 3/1", vector3df(-1, 0, 0), vector2df(0.25f, -0.75f), false},
        {"f 1//1 2//1 3//1", vector3df(-1, 0, 0), vector2df(0, 0), true},
        {"f 2/2/1 3/-2/-1 1/-1/1", vector3df(0, 1, 0), vector2df(1, 0), true},
        {"f 1/1/1/2 3//1 1//1", vector3df(0, 1, 0), vector2df(0.25f, -0.75f), true},
    };
    for (const auto& c : cases) {
        Ref<IAnimatedMesh> mesh = readObj(TRIANGLE_LISTS + c.face + "\n");
        ASSERT_NE(mesh, nullptr) << c.face;
        const CMeshBuffer<video::S3DVertex>* buffer = objBuffer(mesh.get());
        ASSERT_NE(buffer, nullptr) << c.face;
        ASSERT_EQ(buffer->Vertices.size(), 3u) << c.face;
        // Vertices are stored in the order the face names its corners; the reversal affects the
        // indices alone. Vertex 0 is therefore the face's first corner.
        const video::S3DVertex& first = buffer->Vertices[0];
        EXPECT_EQ(first.Pos, c.firstPosition) << c.face;
        EXPECT_EQ(first.TCoords, c.firstTCoords) << c.face;
        // The file's normal, or a unit normal computed from the face.
        if (c.fileNormal)
            EXPECT_EQ(first.Normal, vector3df(0, 0, 1)) << c.face;
        else
            EXPECT_NEAR(first.Normal.getLength(), 1.0f, 1e-5f) << c.face;
    }
}

// A corner is shared when it names the same entries as an earlier one. In the second case 1/2
// differs from 1/1 in its texture coordinate, so the second face adds two vertices to the first
// three and shares 3/1. A face run backwards adds none.
TEST_F(OBJMesh, EqualCornersShareAVertex)
{
    const struct
    {
        const c8* faces;
        u32 vertices;
    } cases[] = {
        {"f 1/1 2/1 3/1\nf 1/1 3/1 4/1\n", 4},
        {"f 1/1 2/1 3/1\nf 1/2 3/1 4/1\n", 5},
        {"f 1 2 3\nf 3 2 1\n", 3},
    };
    for (const auto& c : cases) {
        Ref<IAnimatedMesh> mesh = readObj(SQUARE_LISTS + "vt 0 0\nvt 1 1\n" + c.faces);
        ASSERT_NE(mesh, nullptr) << c.faces;
        EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), c.vertices) << c.faces;
        EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 6u) << c.faces;
    }
}

// A known material gets a buffer per group using it, unless groups are ignored. A bare "g" and "g
// default" count as the same group, repeating usemtl within a group starts nothing new, and an
// unknown material name still leaves the face drawn.
TEST_F(OBJMesh, GroupsSplitALibraryMaterialIntoBuffers)
{
    Files->addFile("models/lib.mtl", "newmtl red\nKd 1 0 0\n");
    const struct
    {
        const c8* lines;
        bool ignoreGroups;
        u32 buffers;
    } cases[] = {
        {"g a\nusemtl red\nf 1 2 3\ng b\nusemtl red\nf 1 2 3\n", false, 2},
        {"g a\nusemtl red\nf 1 2 3\ng b\nusemtl red\nf 1 2 3\n", true, 1},
        {"g\nusemtl red\nf 1 2 3\ng default\nusemtl red\nf 1 2 3\n", false, 1},
        {"g\nusemtl red\nf 1 2 3\ng other\nusemtl red\nf 1 2 3\n", false, 2},
        {"usemtl red\nf 1 2 3\nusemtl red\nf 1 2 3\n", false, 1},
        {"usemtl nothing\nf 1 2 3\n", false, 1},
    };
    for (const auto& c : cases) {
        // Set anew for each case, since the value would otherwise stay on from the one case that
        // ignores groups.
        Manager->getParameters()->setAttribute("OBJ_IgnoreGroups", c.ignoreGroups);
        Ref<IAnimatedMesh> mesh = readObj(std::string("mtllib lib.mtl\n") + TRIANGLE_LISTS + c.lines);
        ASSERT_NE(mesh, nullptr) << c.lines;
        EXPECT_EQ(mesh->getMeshBufferCount(), c.buffers) << c.lines << " ignoring groups: " << c.ignoreGroups;
    }
}

TEST_F(OBJMesh, GroupCopiesKeepTheLibraryMaterial)
{
    Files->addFile("models/lib.mtl", "newmtl red\nKd 1 0 0\n");
    Ref<IAnimatedMesh> mesh =
        readObj("mtllib lib.mtl\n" + TRIANGLE_LISTS + "g a\nusemtl red\nf 1 2 3\ng b\nusemtl red\nf 3 2 1\n");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(mesh->getMeshBuffer(i)->getMaterial().getDiffuseColor().color,
                  video::SColor(255, 255, 0, 0).color);
        EXPECT_EQ(objBuffer(mesh.get(), i)->Vertices[0].Color.color, video::SColor(255, 255, 0, 0).color)
            << "faces take the material's diffuse colour";
    }
}

// At the usemtl line no library has been read, so the name is unknown and the face gets the
// built-in material. Its greys are 0.2 and 0.8 of 255: 51 for ambient and 204 for diffuse.
TEST_F(OBJMesh, FacesBeforeAnyMaterialUseTheDefaultOne)
{
    Ref<IAnimatedMesh> mesh = readObj("usemtl red\n" + TRIANGLE_LISTS + "f 1 2 3\nmtllib lib.mtl\n");
    ASSERT_NE(mesh, nullptr);
    const video::SMaterial& material = mesh->getMeshBuffer(0)->getMaterial();
    EXPECT_EQ(material.getAmbientColor().color, video::SColor(255, 51, 51, 51).color);
    EXPECT_EQ(material.getDiffuseColor().color, video::SColor(255, 204, 204, 204).color);
    EXPECT_EQ(material.getSpecularColor().color, video::SColor(255, 255, 255, 255).color);
    EXPECT_EQ(material.getShininess(), 0.0f);
    EXPECT_EQ(material.getMaterialType(), video::EMT_SOLID);
}

TEST_F(OBJMesh, LibraryLinesSetTheMaterial)
{
    const struct
    {
        const c8* lines;
        video::E_MATERIAL_TYPE type;
        // Packed with alpha in the top byte, then blue, green and red in the lowest: "Ka 1 0.5 0"
        // gives 0xFF007FFF. Fractions are cut, not rounded, so 0.5 x 255 = 127.5 becomes 0x7F. In
        // the overflowing case 2 x 255 = 510 keeps 0xFE, and -255 keeps 0x01.
        u32 ambient, diffuse, specular, emissive;
        f32 shininess;
    } cases[] = {
        {"Ka 1 0.5 0\nKd 0 1 0\nKs 0 0 1\nKe 0.2 0.2 0.2", video::EMT_SOLID, 0xFF007FFF, 0xFF00FF00, 0xFFFF0000,
         0xFF333333, 0.0f},
        {"d 0.5", video::EMT_TRANS_VERTEX_ALPHA, 0xFF333333, 0x7FCCCCCC, 0xFFFFFFFF, 0, 0.0f},
        {"d 1", video::EMT_SOLID, 0xFF333333, 0xFFCCCCCC, 0xFFFFFFFF, 0, 0.0f},
        {"Tf 0.5 0.25 0.75", video::EMT_TRANS_VERTEX_ALPHA, 0xFF333333, 0x7FCCCCCC, 0xFFFFFFFF, 0, 0.0f},
        {"Ns 500", video::EMT_SOLID, 0xFF333333, 0xFFCCCCCC, 0xFFFFFFFF, 0, 64.0f},
        {"Ni 1.5\nillum 2\n# Kd 1 0 0", video::EMT_SOLID, 0xFF333333, 0xFFCCCCCC, 0xFFFFFFFF, 0, 0.0f},
        // Bytes keep the low 8 bits of the scaled value.
        {"Kd 2 -1 1.0e5", video::EMT_SOLID, 0xFF333333, 0xFF6001FE, 0xFFFFFFFF, 0, 0.0f},
        // Exponents without a fraction and plus signs, as exporters write them.
        {"Kd 1e5 0 0", video::EMT_SOLID, 0xFF333333, 0xFF000060, 0xFFFFFFFF, 0, 0.0f},
        {"Kd +1 +0.5 0\nd +5E-1", video::EMT_TRANS_VERTEX_ALPHA, 0xFF333333, 0x7F007FFF, 0xFFFFFFFF, 0, 0.0f},
    };
    // Every property is compared in every case, so a line that disturbs a colour it does not name
    // fails too. Opacity, for one, may change the alpha of the diffuse colour but not of the
    // others.
    for (const auto& c : cases) {
        const video::SMaterial m = materialAfter(c.lines);
        EXPECT_EQ(m.getMaterialType(), c.type) << c.lines;
        EXPECT_EQ(m.getAmbientColor().color, c.ambient) << c.lines;
        EXPECT_EQ(m.getDiffuseColor().color, c.diffuse) << c.lines;
        EXPECT_EQ(m.getSpecularColor().color, c.specular) << c.lines;
        EXPECT_EQ(m.getEmissiveColor().color, c.emissive) << c.lines;
        EXPECT_FLOAT_EQ(m.getShininess(), c.shininess) << c.lines;
    }
}

// Malformed numbers keep what could be read: "1e" is 1, while a lone "+" and "x1" are 0. A zero
// with a huge exponent has to stay 0, though scaling it by an infinite power of ten would give
// NaN.
TEST_F(OBJMesh, NumbersTakeEitherSignAndAnExponentWithOrWithoutAFraction)
{
    const struct
    {
        const c8* number;
        f32 value;
    } cases[] = {
        {"2.5", 2.5f},    {"+1.5", 1.5f},    {"+.5", 0.5f},    {"-.5", -0.5f},  {"1e3", 1000.0f},
        {"1E3", 1000.0f}, {"1.0e5", 1.0e5f}, {"1e+2", 100.0f}, {"+2.5e-1", 0.25f}, {"-4E-1", -0.4f},
        {"1e", 1.0f},     {"+", 0.0f},       {"0e999", 0.0f},  {"x1", 0.0f},
    };
    for (const auto& c : cases) {
        // The number goes into y because that axis is not mirrored, so the value can be compared
        // with its own sign.
        Ref<IAnimatedMesh> mesh = readObj(std::string("v 0 ") + c.number + " 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n");
        ASSERT_NE(mesh, nullptr) << c.number;
        EXPECT_FLOAT_EQ(objBuffer(mesh.get())->Vertices[0].Pos.Y, c.value) << c.number;
    }
}

// Options before the file name are skipped along with their values. "-o 0.5 -0.5" gives two of its
// three numbers, and the negative one must not pass for another option. A backslash in the name
// works as a folder separator.
TEST_F(OBJMesh, TextureStatementsLoadFromTheMeshFolder)
{
    addTexture("models/tex.tga", 10, 20, 30);
    addTexture("models/maps/wall.tga", 10, 20, 30);
    const struct
    {
        const c8* line;
        const c8* loaded; // the texture in layer 0, or null
        bool clamped;
    } cases[] = {
        {"map_Kd tex.tga", "models/tex.tga", false},
        {"map_Kd -o 1 1 1 -clamp on tex.tga", "models/tex.tga", true},
        {"map_Kd -clamp off tex.tga", "models/tex.tga", false},
        {"map_Kd -o 0.5 -0.5 tex.tga", "models/tex.tga", false},
        {"map_Kd -blendu on -mm 0 1 -cc off -texres 64 -type sphere -unknown tex.tga", "models/tex.tga", false},
        {"map_Kd maps\\wall.tga", "models/maps/wall.tga", false},
        {"map_Kd missing.tga", nullptr, false},
        {"map_refl tex.tga", nullptr, false},
    };
    for (const auto& c : cases) {
        // Clamping is kept on the texture, not on the material, so a texture left from the "-clamp
        // on" case would bring its wrap mode into the next ones.
        Driver->removeAllTextures();
        const video::SMaterial m = materialAfter(c.line);
        video::ITexture* texture = m.getTexture(0);
        if (!c.loaded) {
            EXPECT_EQ(texture, nullptr) << c.line;
            continue;
        }
        ASSERT_NE(texture, nullptr) << c.line;
        EXPECT_EQ(texture->getName(), core::stringc(c.loaded)) << c.line;
        EXPECT_EQ(texture->WrapU, c.clamped ? video::ETWRAP_CLAMP : video::ETWRAP_REPEAT) << c.line;
        EXPECT_EQ(texture->WrapV, c.clamped ? video::ETWRAP_CLAMP : video::ETWRAP_REPEAT) << c.line;
        EXPECT_EQ(m.getDiffuseColor().color, 0xFFFFFFFFu) << c.line << ": white once textured";
    }
}

// The material's layers hold no trace of the map, so the driver's list of requests is what shows
// that it was loaded. The colour still turns white as with a diffuse map, while "d 0.5" keeps its
// alpha of 0x7F.
TEST_F(OBJMesh, AReflectionMapLoadsButTakesNoLayer)
{
    addTexture("models/tex.tga", 10, 20, 30);
    const video::SMaterial m = materialAfter("d 0.5\nmap_refl tex.tga");
    EXPECT_EQ(Driver->TextureRequests, std::vector<std::string>{"models/tex.tga"});
    EXPECT_EQ(m.getDiffuseColor().color, 0x7FFFFFFFu) << "white, alpha kept";
}

TEST_F(OBJMesh, AnOpacityMapAddsItsColour)
{
    addTexture("models/tex.tga", 10, 20, 30);
    const video::SMaterial m = materialAfter("map_d tex.tga");
    ASSERT_NE(m.getTexture(0), nullptr);
    EXPECT_EQ(m.getMaterialType(), video::EMT_TRANS_ADD);
}

// The normal map goes into layer 1 and leaves layer 0 empty here. The file's scale of 2.0 reaches
// the driver as an amplitude of 6.0, and the material parameter ends up as 0.035 rather than the
// scale.
TEST_F(OBJMesh, ABumpMapBecomesAParallaxNormalMapWithTangents)
{
    addTexture("models/n.tga", 128, 128, 255);
    Files->addFile("models/lib.mtl", "newmtl look\nbump 2.0 n.tga\n");
    Ref<IAnimatedMesh> mesh = readObj("mtllib lib.mtl\n" + TRIANGLE_LISTS + "usemtl look\nf 1 2 3\n");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    const IMeshBuffer* buffer = mesh->getMeshBuffer(0);
    EXPECT_EQ(buffer->getVertexType(), video::EVT_TANGENTS);
    EXPECT_EQ(buffer->getVertexCount(), 3u);
    const video::SMaterial& m = buffer->getMaterial();
    EXPECT_EQ(m.getMaterialType(), video::EMT_PARALLAXMAP_SOLID);
    EXPECT_FLOAT_EQ(m.getParam1(), 0.035f);
    EXPECT_EQ(m.getTexture(0), nullptr);
    ASSERT_NE(m.getTexture(1), nullptr);
    EXPECT_EQ(m.getTexture(1)->getName(), core::stringc("models/n.tga"));
    EXPECT_EQ(Driver->NormalMapAmplitudes, std::vector<f32>{6.0f});
}

// With no map to convert, the scale stays in the material parameter and the type remains solid.
// Where "-bm 0.5" is followed by a bare 3, the later number wins.
TEST_F(OBJMesh, ABumpScaleStaysWhenTheMapIsMissing)
{
    const struct
    {
        const c8* line;
        f32 param1;
    } cases[] = {
        {"bump 2.0 none.tga", 2.0f},
        {"map_bump -bm -0.5 none.tga", -0.5f},
        {"map_bump -bm 0.5 3 none.tga", 3.0f},
    };
    for (const auto& c : cases) {
        const video::SMaterial m = materialAfter(c.line);
        EXPECT_EQ(m.getMaterialType(), video::EMT_SOLID) << c.line;
        EXPECT_FLOAT_EQ(m.getParam1(), c.param1) << c.line;
    }
    // The list gathers over the whole loop, so one look at the end covers all the cases.
    EXPECT_TRUE(Driver->NormalMapAmplitudes.empty());
}

TEST_F(OBJMesh, ALibraryInASubFolderIsFoundBesideTheMesh)
{
    Files->addFile("models/mat/lib.mtl", "newmtl green\r\nKd 0 1 0\r\n");
    // Carriage returns must not become part of the names, or "green" would not match between the
    // two files. The second library named here does not exist, and that does not stop the mesh
    // from loading.
    Ref<IAnimatedMesh> mesh = readObj("mtllib mat/lib.mtl other.mtl\r\n" + TRIANGLE_LISTS + "usemtl green\r\nf 1 2 3");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getMaterial().getDiffuseColor().color, 0xFF00FF00u);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 3u) << "a last line without a line end";
}

// A keyword counts only at the very start of its line, so the indented "v 9 9 9" is no position.
// Had it or the commented one been taken, corner 1 would lie at (-9, 9, 9).
TEST_F(OBJMesh, LinesOtherThanTheKeywordsChangeNothing)
{
    Ref<IAnimatedMesh> mesh =
        readObj(" v 9 9 9\n# v 9 9 9\no thing\ns 1\nl 1 2\n\n\n" + TRIANGLE_LISTS + "vp 1 2\nf 1 2 3\n");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 3u);
    EXPECT_EQ(objBuffer(mesh.get())->Vertices[0].Pos, vector3df(-1, 0, 0)) << "the first position is 1 0 0";
}

// Missing numbers become 0 and are not fetched from the next line: "v 2" is (2, 0, 0), mirrored to
// -2.
TEST_F(OBJMesh, AShortPositionLineReadsZeroes)
{
    Ref<IAnimatedMesh> mesh = readObj("v 2\nv 0 1\nv 0 0 1\nf 1 2 3\n");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(objBuffer(mesh.get())->Vertices[0].Pos, vector3df(-2, 0, 0));
    EXPECT_EQ(objBuffer(mesh.get())->Vertices[1].Pos, vector3df(0, 1, 0));
}

TEST_F(OBJMesh, FilesWithoutFacesGiveNoMesh)
{
    // The third file does have a face line, but two corners make no triangle.
    const c8* const cases[] = {"", "v 1 2 3\n", "v 1 2 3\nv 1 2 3\nf 1 2\n", "# nothing\n"};
    for (const c8* text : cases)
        EXPECT_EQ(readObj(text), nullptr) << text;
}

TEST_F(OBJMesh, AFaceWithACornerOutsideItsListsIsLeftOut)
{
    // The lists hold three positions, two texture coordinates and one normal, so 4, -4, /3, /-3
    // and //2 fall just outside. Zero names no entry, with or without a sign, and numbers too
    // large for an integer must not wrap round into the valid range.
    const c8* const faces[] = {
        "f 0 1 2",      "f 1 2 4",        "f -4 1 2",     "f 1 2 -0",   "f 1/3 2 3", "f 1/0 2 3",
        "f 1//2 2 3",   "f 1/-3 2 3",     "f /1/1 2 3",   "f 1 2 99999999999999999999999999",
        "f 1 2 1000000000000000",
    };
    for (const c8* face : faces) {
        // Read twice: first with a good face after it, to show that reading goes on past the bad
        // one, then alone, where no triangle is left and so no mesh.
        Ref<IAnimatedMesh> mesh = readObj(TRIANGLE_LISTS + face + "\nf 1 2 3\n");
        ASSERT_NE(mesh, nullptr) << face;
        EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 3u) << face << ": only the good face";
        EXPECT_EQ(readObj(TRIANGLE_LISTS + face + "\n"), nullptr) << face;
    }
}

TEST_F(OBJMesh, OverLongWordsAreCutWithoutReadingPastThem)
{
    const std::string longDigits(600, '1');
    const std::string zeroesThenOne = std::string(14, '0') + "1";
    const struct
    {
        std::string face;
        // Indices the odd face adds to the 3 of the good face after it: 3 when it is read, 0 when
        // it is left out.
        u32 indices;
    } cases[] = {
        {"f " + zeroesThenOne + " 2 3", 3},               // fifteen characters still read
        {"f " + std::string(20, '0') + "1 2 3", 0},       // cut to zeroes: index 0
        {"f 1 2 " + longDigits, 0},                       // past every buffer
        {"f 1/1/1/" + longDigits + " 2 3", 0},
    };
    for (const auto& c : cases) {
        Ref<IAnimatedMesh> mesh = readObj(TRIANGLE_LISTS + c.face + "\nf 1 2 3\n");
        ASSERT_NE(mesh, nullptr) << c.face;
        EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 3u + c.indices) << c.face;
    }
    // The same overlong word as a coordinate, a library name and a material name. The face uses
    // that position, and a mesh has to come out all the same.
    Ref<IAnimatedMesh> longNumbers = readObj("v " + longDigits + " 1 " + longDigits + "\n" + TRIANGLE_LISTS +
                                             "mtllib " + longDigits + "\nusemtl " + longDigits + "\nf 1 2 3\n");
    EXPECT_NE(longNumbers, nullptr);
}

// Sixteen-bit indices reach 65536 vertices: a material past them goes on in
// another buffer of its own material, welding afresh there.
TEST_F(OBJMesh, AMaterialPastSixteenBitIndicesGoesOnInAnotherBuffer)
{
    std::string text = "mtllib lib.mtl\nusemtl red\n";
    Files->addFile("models/lib.mtl", "newmtl red\nKd 1 0 0\n");
    // A multiple of three, one short of the 65536 vertices a buffer can hold. The loop below makes
    // 21845 triangles of it, and since every position has its own x, no corners are shared.
    const u32 separate = 65535;
    for (u32 i = 0; i < separate + 3; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    for (u32 i = 0; i < separate; i += 3)
        text += "f " + std::to_string(i + 1) + " " + std::to_string(i + 2) + " " + std::to_string(i + 3) + "\n";
    // One new corner fills the buffer exactly; two more do not fit it.
    text += "f 1 2 65536\nf 1 65537 65538\n";
    // More corners than any buffer holds: left out, and said so.
    text += "f";
    // This face names all 65538 positions, so even an empty buffer could not take it.
    for (u32 i = 1; i <= separate + 3; ++i)
        text += " " + std::to_string(i);
    text += "\n";

    // Attached before reading, so that it catches the message about the face left out.
    test::AttachedLogger log;
    Ref<IAnimatedMesh> mesh = readObj(text);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    const CMeshBuffer<video::S3DVertex>* full = objBuffer(mesh.get(), 0);
    const CMeshBuffer<video::S3DVertex>* next = objBuffer(mesh.get(), 1);
    // The 65535 separate corners and position 65536. Corners 1 and 2 of that face were already
    // there, so it adds three indices but one vertex.
    EXPECT_EQ(full->Vertices.size(), 65536u);
    EXPECT_EQ(full->Indices.size(), separate + 3);
    ASSERT_EQ(next->Vertices.size(), 3u);
    EXPECT_EQ(next->Indices.size(), 3u);
    EXPECT_EQ(next->Vertices[0].Pos, vector3df(-0.0f, 0, 0)) << "the shared corner is copied into the new buffer";
    EXPECT_EQ(indicesOf(next), (std::vector<u16>{2, 1, 0}));
    EXPECT_EQ(next->Material.getDiffuseColor().color, full->Material.getDiffuseColor().color);
    EXPECT_EQ(next->Material.getDiffuseColor().color, video::SColor(255, 255, 0, 0).color);
    // The last position has x = 65537, mirrored to the negative side.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge.X, -65537.0f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "OBJ faces with more corners than one mesh buffer holds were left out");
    EXPECT_EQ(log.lines()[0].hint, OBJ_NAME);
}

// Loads through the manager because two messages are expected in order: the reader's reason, then
// the manager's own line. The file name is used again for each case, so a refused file has to be
// read afresh rather than remembered.
TEST_F(OBJMesh, ARefusedFileSaysWhy)
{
    const struct
    {
        const c8* text;
        const c8* reason;
    } cases[] = {
        {"", "OBJ file is empty"},
        {"v 1 2 3\n", "OBJ file has no face to draw"},
        {"v 1 2 3\nf 1 2 4\n", "OBJ file has no face to draw"},
    };
    for (const auto& c : cases) {
        Files->addFile("models/refused.obj", c.text);
        test::AttachedLogger log;
        EXPECT_EQ(Manager->getMesh("models/refused.obj"), nullptr) << c.text;
        ASSERT_EQ(log.lines().size(), 2u) << c.text;
        EXPECT_EQ(log.lines()[0].text, c.reason);
        EXPECT_EQ(log.lines()[0].hint, "models/refused.obj");
        EXPECT_EQ(log.lines()[1].text, "Could not load mesh, its reader refused the file");
        EXPECT_EQ(log.lines()[1].hint, "models/refused.obj");
    }
}

TEST_F(OBJMesh, DamagedCopiesOfAFileAreReadSafely)
{
    addTexture("models/tex.tga", 10, 20, 30);
    // Colour, opacity, a clamped texture and a bump map, so that damage to the mesh text is tried
    // with the library, texture and tangent steps in play, not just with plain faces.
    Files->addFile("models/lib.mtl", "newmtl look\nKd 1 0 0\nd 0.5\nmap_Kd -clamp on tex.tga\nbump 1.0 tex.tga\n");
    const std::string obj = "mtllib lib.mtl\n" + SQUARE_LISTS + "vt 0 0\nvt 1 1\nvn 0 0 1\ng a\nusemtl look\n" +
                            "f 1/1/1 2/2/1 3/1/1 4/2/1\ng b\nusemtl look\nf -1 -2 -3\n";
    const test::SweepResult result = test::sweepReader(obj, [&](const std::string& bytes) {
        return readObj(bytes).release();
    });
    EXPECT_TRUE(result.intactGaveMesh);
    // More than half of the damaged copies must still give a mesh; a reader that refused nearly
    // everything would otherwise pass.
    EXPECT_GT(result.meshes, result.variants / 2);
}

} // namespace
