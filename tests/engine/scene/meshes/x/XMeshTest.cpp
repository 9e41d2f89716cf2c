/*
 * Writes X mesh files as text in code, turns some into the binary encodings, reads them with the X
 * loader and checks the skinned mesh that results. Small builders nest strings (material, material
 * list, mesh), and the fixture's read puts the bytes in a memory file for a new loader that shares
 * the fixture's file system and recording driver. Where messages matter, a log is attached before
 * the read. The tests also fix what damage may cost: a bad header gives no mesh, while damage
 * further on still gives a mesh of what could be read.
 */
#include "XArmModel.h"
#include "XFileWriter.h"
#include "engine/scene/meshes/ReaderSweep.h"

#include "RecordingLogger.h"
#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/meshes/x/CXMeshFileLoader.h"
#include "scene/skinned/CSkinnedMesh.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// Named, so that its helpers stay apart from other test files' compiled in one batch.
namespace x_mesh {

using namespace vuz;
using namespace vuz::scene;
using core::vector2df;
using core::vector3df;
using test::Ref;
typedef ISkinnedMesh::SJoint SJoint;

// The folder part matters: texture names that do not exist as written are looked for in "models/"
// next.
const c8* const MODEL_NAME = "models/arm.x";

// A text file holding the body, with the model's frames and animation cut
// out or replaced where a test needs.
std::string textFile(const std::string& body) { return test::xTextFile(body); }

// Swaps the first occurrence only. When the pattern is missing the test is marked as failed but
// the text comes back unchanged, so a change in the model's wording shows up as the missing
// pattern and not as some odd result later.
std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// The model's body up to its animation, and the animation.
std::string armBeforeAnimation()
{
    // Both halves are cut at the first "AnimationSet", so put together they give the whole body
    // again, and a test can set something between them.
    const std::string body = test::xArmModelBody();
    return body.substr(0, body.find("AnimationSet"));
}

std::string armAnimation()
{
    const std::string body = test::xArmModelBody();
    // If the word were missing, find would give npos and substr would throw here, while the half
    // above would silently be the whole body.
    return body.substr(body.find("AnimationSet"));
}

// A triangle mesh of the given vertices and faces ("3;0,1,2;,3;...;;" as in
// a file), with one white material and whatever else is given inside it.
std::string meshBody(const std::string& vertices, const std::string& faces, const std::string& inside = "")
{
    // A material comes only from `inside`; with the default the mesh has no material list at all,
    // which is a case of its own further down.
    return "Mesh {\n" + vertices + "\n" + faces + "\n" + inside + "\n}\n";
}

// In these lists ";," separates entries and ";;" ends the last one; the count in front has to
// agree with the number of entries.
const std::string THREE_VERTICES = "3;\n0.000000;0.000000;0.000000;,\n1.000000;0.000000;0.000000;,\n"
                                   "0.000000;1.000000;0.000000;;";
// The corners of a unit square in order round its edge, so the face 0,1,2,3 is a proper quad. The
// last vertex is (0,1,0), as in the three-vertex list.
const std::string FOUR_VERTICES = "4;\n0.000000;0.000000;0.000000;,\n1.000000;0.000000;0.000000;,\n"
                                  "1.000000;1.000000;0.000000;,\n0.000000;1.000000;0.000000;;";

// The values stand in the order the format fixes: diffuse colour with alpha, shininess, specular
// colour, emissive colour. Nested objects such as a texture name can only follow them, which is
// where `inside` goes.
std::string plainMaterial(const std::string& colour = "1.000000;1.000000;1.000000;1.000000;;",
                          const std::string& inside = "")
{
    return "Material {\n" + colour + "\n0.000000;\n0.000000;0.000000;0.000000;;\n0.000000;0.000000;0.000000;;\n"
        + inside + "\n}\n";
}

// `indices` holds three things: the number of materials, the number of face entries, and one
// material index for each entry. "2;\n2;\n0,\n1;;" therefore means two materials and two faces,
// the first in material 0 and the second in material 1. `materials` must then hold that many
// Material objects.
std::string materialList(const std::string& indices, const std::string& materials)
{
    return "MeshMaterialList {\n" + indices + "\n" + materials + "}\n";
}

// Serves as the offset matrix that closes a SkinWeights object, and carries the ";;" that ends it.
const std::string IDENTITY_MATRIX = "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
                                    "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;";

// Holds what one test shares between its reads. The driver records the texture requests made of
// it, and the file system lives in memory, so a test decides which files exist.
class XMeshTest : public ::testing::Test
{
protected:
    XMeshTest()
        : Files(new test::MemoryFileSystem()), Driver(new test::RecordingVideoDriver()),
          Manager(new CSceneManager(Driver, Files, nullptr))
    {
        // Registered under their bare names, so a material that names one of these gets a real
        // texture although no such file exists.
        Driver->registerTexture("red.tga", {4, 4});
        Driver->registerTexture("blue.tga", {4, 4});
    }

    ~XMeshTest() override
    {
        // Released in the reverse of the order they were made in, so the driver and the file
        // system are still there while the manager goes.
        Manager->drop();
        Driver->drop();
        Files->drop();
    }

    // The reader's mesh (or null), held for the test.
    Ref<CSkinnedMesh> read(const std::string& bytes, const c8* name = MODEL_NAME)
    {
        // The memory file works on the string's own bytes, so `bytes` has to outlive it; both uses
        // end within this call. The length is passed on its own because binary files contain zero
        // bytes.
        Ref<io::IReadFile> file(
            io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), name, false));
        CXMeshFileLoader loader(Manager, Files);
        IAnimatedMesh* mesh = loader.createMesh(file.get());
        // The cast below is only right for a skinned mesh, so the type is checked first. A refused
        // file gives null, which passes the check and becomes an empty Ref.
        EXPECT_TRUE(!mesh || mesh->getMeshType() == EAMT_SKINNED);
        return Ref<CSkinnedMesh>(static_cast<CSkinnedMesh*>(mesh));
    }

    Ref<CSkinnedMesh> readText(const std::string& body) { return read(textFile(body)); }

    // Declared in this order on purpose: members are initialised as declared, and the manager's
    // initialiser uses the two before it.
    test::MemoryFileSystem* Files;
    test::RecordingVideoDriver* Driver;
    CSceneManager* Manager;
};

// Looks a joint up by name and gives null when the number comes back negative. The pointer belongs
// to the mesh, so the mesh has to be held while it is used.
SJoint* joint(CSkinnedMesh* mesh, const c8* name)
{
    const s32 number = mesh->getJointNumber(name);
    return number < 0 ? nullptr : mesh->getAllJoints()[static_cast<u32>(number)];
}

// Names come in the order of the joints' numbers, so comparing the whole list also fixes the order
// in which joints were made.
std::vector<std::string> jointNames(CSkinnedMesh* mesh)
{
    std::vector<std::string> names;
    for (u32 i = 0; i < mesh->getJointCount(); ++i)
        names.push_back(mesh->getJointName(i));
    return names;
}

// Counts lines whose text is equal, not merely similar. An empty hint accepts any hint; a given
// one must be equal too.
size_t countLines(const test::AttachedLogger& log, const std::string& text, const std::string& hint = "")
{
    return static_cast<size_t>(std::count_if(log.lines().begin(), log.lines().end(), [&](const auto& line) {
        return line.text == text && (hint.empty() || line.hint == hint);
    }));
}

// Looks at the first layer only and gives an empty string for a material without a texture, so "no
// texture" can stand in a table of expected names.
std::string textureName(const video::SMaterial& material)
{
    const video::ITexture* texture = material.getTexture(0);
    return texture ? texture->getName().c_str() : "";
}

// EXPECT_FLOAT_EQ allows four units in the last place, a tolerance that shrinks with the value: an
// expected 0 has to be met almost exactly.
void expectVector(const vector3df& actual, const vector3df& expected, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X) << what;
    EXPECT_FLOAT_EQ(actual.Y, expected.Y) << what;
    EXPECT_FLOAT_EQ(actual.Z, expected.Z) << what;
}

// A fixed tolerance is used here, because expected values such as 0.382683 are given to six
// decimals only and would miss a comparison relative to their size.
void expectQuaternion(const core::quaternion& actual, const core::quaternion& expected, const std::string& what)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-6f) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-6f) << what;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-6f) << what;
    EXPECT_NEAR(actual.W, expected.W, 1e-6f) << what;
}

void expectMatrix(const core::matrix4& actual, const core::matrix4& expected, const std::string& what)
{
    for (u32 i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << " element " << i;
}

core::matrix4 translation(f32 x, f32 y, f32 z)
{
    core::matrix4 m;
    m.setTranslation(vector3df(x, y, z));
    return m;
}

// Buffers, vertices, indices, joints, keys and weights of two meshes, field
// by field; floats may differ by the rounding of their decimal text.
void expectSameMesh(CSkinnedMesh* a, CSkinnedMesh* b, const std::string& what)
{
    // Every size is asserted before its elements are walked, since a shorter list in b would be
    // indexed past its end. A failed assertion leaves this function only; the calling test goes on
    // with its next case.
    ASSERT_EQ(a->getMeshBufferCount(), b->getMeshBufferCount()) << what;
    for (u32 i = 0; i < a->getMeshBufferCount(); ++i) {
        const SSkinMeshBuffer* x = a->getMeshBuffers()[i];
        const SSkinMeshBuffer* y = b->getMeshBuffers()[i];
        const std::string where = what + " buffer " + std::to_string(i);
        EXPECT_EQ(x->Material.getDiffuseColor(), y->Material.getDiffuseColor()) << where;
        EXPECT_EQ(x->Material.getSpecularColor(), y->Material.getSpecularColor()) << where;
        EXPECT_EQ(x->Material.getEmissiveColor(), y->Material.getEmissiveColor()) << where;
        EXPECT_FLOAT_EQ(x->Material.getShininess(), y->Material.getShininess()) << where;
        // Pointers can be compared because both meshes take their textures from one driver, which
        // holds a single object for each registered name.
        EXPECT_EQ(x->Material.getTexture(0), y->Material.getTexture(0)) << where;
        ASSERT_EQ(x->VerticesStandard.size(), y->VerticesStandard.size()) << where;
        for (u32 v = 0; v < x->VerticesStandard.size(); ++v) {
            const video::S3DVertex& p = x->VerticesStandard[v];
            const video::S3DVertex& q = y->VerticesStandard[v];
            const std::string vertex = where + " vertex " + std::to_string(v);
            expectVector(p.Pos, q.Pos, vertex);
            expectVector(p.Normal, q.Normal, vertex);
            EXPECT_EQ(p.Color, q.Color) << vertex;
            EXPECT_FLOAT_EQ(p.TCoords.X, q.TCoords.X) << vertex;
            EXPECT_FLOAT_EQ(p.TCoords.Y, q.TCoords.Y) << vertex;
        }
        ASSERT_EQ(x->Indices.size(), y->Indices.size()) << where;
        for (u32 n = 0; n < x->Indices.size(); ++n)
            EXPECT_EQ(x->Indices[n], y->Indices[n]) << where << " index " << n;
    }

    ASSERT_EQ(a->getJointCount(), b->getJointCount()) << what;
    for (u32 j = 0; j < a->getJointCount(); ++j) {
        const SJoint* x = a->getAllJoints()[j];
        const SJoint* y = b->getAllJoints()[j];
        const std::string where = what + " joint " + x->Name.c_str();
        EXPECT_EQ(x->Name, y->Name) << where;
        expectMatrix(x->LocalMatrix, y->LocalMatrix, where + " local");
        expectMatrix(x->InverseGlobalMatrix, y->InverseGlobalMatrix, where + " inverse");
        ASSERT_EQ(x->Children.size(), y->Children.size()) << where;
        // The two meshes own separate joints, so children are matched by name and not by address.
        for (u32 c = 0; c < x->Children.size(); ++c)
            EXPECT_EQ(x->Children[c]->Name, y->Children[c]->Name) << where;
        ASSERT_EQ(x->AttachedBuffers.size(), y->AttachedBuffers.size()) << where;
        for (u32 c = 0; c < x->AttachedBuffers.size(); ++c)
            EXPECT_EQ(x->AttachedBuffers[c], y->AttachedBuffers[c]) << where;
        ASSERT_EQ(x->Weights.size(), y->Weights.size()) << where;
        for (u32 w = 0; w < x->Weights.size(); ++w) {
            EXPECT_EQ(x->Weights[w].BufferIndex, y->Weights[w].BufferIndex) << where;
            EXPECT_EQ(x->Weights[w].VertexIndex, y->Weights[w].VertexIndex) << where;
            EXPECT_FLOAT_EQ(x->Weights[w].Strength, y->Weights[w].Strength) << where;
        }
        ASSERT_EQ(x->PositionKeys.size(), y->PositionKeys.size()) << where;
        for (u32 k = 0; k < x->PositionKeys.size(); ++k) {
            // Key times must be equal to the bit, unlike the values beside them, which went
            // through decimal text.
            EXPECT_EQ(x->PositionKeys[k].Frame, y->PositionKeys[k].Frame) << where;
            expectVector(x->PositionKeys[k].Position, y->PositionKeys[k].Position, where + " position key");
        }
        ASSERT_EQ(x->ScaleKeys.size(), y->ScaleKeys.size()) << where;
        for (u32 k = 0; k < x->ScaleKeys.size(); ++k) {
            EXPECT_EQ(x->ScaleKeys[k].Frame, y->ScaleKeys[k].Frame) << where;
            expectVector(x->ScaleKeys[k].Scale, y->ScaleKeys[k].Scale, where + " scale key");
        }
        ASSERT_EQ(x->RotationKeys.size(), y->RotationKeys.size()) << where;
        for (u32 k = 0; k < x->RotationKeys.size(); ++k) {
            EXPECT_EQ(x->RotationKeys[k].Frame, y->RotationKeys[k].Frame) << where;
            expectQuaternion(x->RotationKeys[k].Rotation, y->RotationKeys[k].Rotation, where + " rotation key");
        }
    }
}

TEST(XMeshFileLoader, AcceptsNamesWhoseLastTwoCharactersAreDotXInAnyCase)
{
    // Only the end of the name counts, so "arm.x.bak" fails although ".x" stands in it, and a bare
    // ".x" is long enough. Names shorter than two characters, and null, must be refused without
    // looking at characters they do not have.
    const struct
    {
        const c8* name;
        bool accepted;
    } cases[] = {
        {"arm.x", true},     {"models/arm.x", true}, {".x", true},      {"arm.X", true},  {"arm.xof", false},
        {"arm.x.bak", false}, {"armx", false},       {"x", false},      {".", false},     {"", false},
        {nullptr, false},
    };
    CXMeshFileLoader loader(nullptr, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(loader.isALoadableFileExtension(c.name), c.accepted) << (c.name ? c.name : "(null)");
}

TEST(XMeshFileLoader, NoFileGivesNoMesh)
{
    CXMeshFileLoader loader(nullptr, nullptr);
    EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST_F(XMeshTest, TheSceneManagerLoadsModelsThroughIt)
{
    // The file goes into the same file system the manager was built with, so getMesh opens it by
    // name and has to choose the reader itself.
    Files->addFile(MODEL_NAME, textFile(test::xArmModelBody()));
    IAnimatedMesh* mesh = Manager->getMesh(MODEL_NAME);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), EAMT_SKINNED);
    EXPECT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getFrameCount(), 10u);
}

TEST_F(XMeshTest, TheModelLoadsAsWritten)
{
    // Attached before the read, since the warning counted further down is logged while the mesh is
    // built.
    test::AttachedLogger log;
    Ref<CSkinnedMesh> mesh = read(textFile(test::xArmModelBody()));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);

    // The quad in the named material, as the fan (0,1,2), (0,2,3).
    const SSkinMeshBuffer* quad = mesh->getMeshBuffers()[0];
    EXPECT_EQ(quad->Material.getDiffuseColor(), video::SColor(255, 255, 0, 0));
    EXPECT_FLOAT_EQ(quad->Material.getShininess(), 12.5f);
    EXPECT_EQ(quad->Material.getSpecularColor(), video::SColor(255, 0, 127, 255));
    EXPECT_EQ(quad->Material.getEmissiveColor(), video::SColor(255, 255, 127, 0));
    EXPECT_EQ(textureName(quad->Material), "red.tga");
    ASSERT_EQ(quad->VerticesStandard.size(), 4u);
    const struct
    {
        vector3df pos, normal;
        vector2df tcoords;
        u32 alpha;
    } quadVertices[] = {
        // Vertices named by both faces keep the normal of the later one.
        {{0, -0.25f, 0}, {0, 0, 1}, {0, 0}, 255},
        {{1, -0.25f, 0}, {0.6f, 0, 0.8f}, {0.5f, 0}, 191},
        {{1, 0.25f, 0}, {0, 0.6f, 0.8f}, {0.5f, 1}, 127},
        {{0, 0.25f, 0}, {0, -0.6f, 0.8f}, {0, 1}, 63},
    };
    for (u32 v = 0; v < 4; ++v) {
        const video::S3DVertex& vertex = quad->VerticesStandard[v];
        const std::string what = "quad vertex " + std::to_string(v);
        expectVector(vertex.Pos, quadVertices[v].pos, what);
        expectVector(vertex.Normal, quadVertices[v].normal, what);
        EXPECT_FLOAT_EQ(vertex.TCoords.X, quadVertices[v].tcoords.X) << what;
        EXPECT_FLOAT_EQ(vertex.TCoords.Y, quadVertices[v].tcoords.Y) << what;
        EXPECT_EQ(vertex.Color, video::SColor(quadVertices[v].alpha, 255, 255, 255)) << what;
    }
    const std::vector<u16> quadIndices(quad->Indices.const_pointer(), quad->Indices.const_pointer() + 6);
    EXPECT_EQ(quadIndices, (std::vector<u16>{0, 1, 2, 0, 2, 3}));

    // The triangle in the inline material: vertex 4, then copies of the
    // quad's vertices 1 and 2.
    const SSkinMeshBuffer* tip = mesh->getMeshBuffers()[1];
    EXPECT_EQ(tip->Material.getDiffuseColor(), video::SColor(255, 0, 0, 255));
    EXPECT_EQ(textureName(tip->Material), "blue.tga");
    ASSERT_EQ(tip->VerticesStandard.size(), 3u);
    expectVector(tip->VerticesStandard[0].Pos, vector3df(2, 0, 0), "tip");
    expectVector(tip->VerticesStandard[0].Normal, vector3df(-0.6f, 0, 0.8f), "tip");
    EXPECT_EQ(tip->VerticesStandard[0].Color, video::SColor(0, 255, 255, 255));
    expectVector(tip->VerticesStandard[1].Pos, vector3df(1, -0.25f, 0), "copy of vertex 1");
    expectVector(tip->VerticesStandard[2].Pos, vector3df(1, 0.25f, 0), "copy of vertex 2");
    const std::vector<u16> tipIndices(tip->Indices.const_pointer(), tip->Indices.const_pointer() + tip->Indices.size());
    // Read through the buffer's own vertices, 1,0,2 is the triangle (1,4,2) of the mesh. Vertex 4
    // belongs to this buffer and comes first, the copies are appended behind it, and the indices
    // are redirected so the winding stays as it was.
    EXPECT_EQ(tipIndices, (std::vector<u16>{1, 0, 2}));
    // Two vertices were copied for this triangle, yet the message comes once.
    EXPECT_EQ(countLines(log, "X loader", "Duplicated vertex, animation might be corrupted."), 1u) << "once a mesh";

    // Frames became joints; the skinned mesh hangs on none of them.
    EXPECT_EQ(jointNames(mesh.get()), (std::vector<std::string>{"root", "arm"}));
    SJoint* root = joint(mesh.get(), "root");
    SJoint* arm = joint(mesh.get(), "arm");
    ASSERT_EQ(root->Children.size(), 1u);
    EXPECT_EQ(root->Children[0], arm);
    expectMatrix(arm->LocalMatrix, translation(1, 0, 0), "arm local");
    // The offset undoes the joint's global placing: arm stands at (1,0,0), so its inverse moves by
    // (-1,0,0).
    expectMatrix(arm->InverseGlobalMatrix, translation(-1, 0, 0), "arm offset");
    EXPECT_TRUE(root->AttachedBuffers.empty());
    EXPECT_TRUE(arm->AttachedBuffers.empty());
    // The weight lands on vertex 0 of buffer 1, which is where mesh vertex 4 went. Weights
    // therefore have to follow a vertex to its new place and cannot keep the file's number.
    ASSERT_EQ(arm->Weights.size(), 1u);
    EXPECT_EQ(arm->Weights[0].BufferIndex, 1u);
    EXPECT_EQ(arm->Weights[0].VertexIndex, 0u);
    EXPECT_FLOAT_EQ(arm->Weights[0].Strength, 1.0f);

    // Quaternion keys conjugated, vectors as written, matrices split into
    // a rotation and a position.
    EXPECT_EQ(mesh->getFrameCount(), 10u);
    ASSERT_EQ(arm->RotationKeys.size(), 2u);
    EXPECT_EQ(arm->RotationKeys[1].Frame, 10.0f);
    expectQuaternion(arm->RotationKeys[0].Rotation, core::quaternion(0, 0, 0, 1), "arm at 0");
    // 0.382683 and 0.92388 are the sine and cosine of 22.5 degrees, half the angle, so this key is
    // a turn of 45 degrees about z.
    expectQuaternion(arm->RotationKeys[1].Rotation, core::quaternion(0, 0, 0.382683f, 0.92388f), "arm at 10");
    ASSERT_EQ(arm->ScaleKeys.size(), 2u);
    expectVector(arm->ScaleKeys[1].Scale, vector3df(1, 1, 1), "arm scale");
    ASSERT_EQ(arm->PositionKeys.size(), 2u);
    expectVector(arm->PositionKeys[1].Position, vector3df(1, 0, 0), "arm position");
    ASSERT_EQ(root->RotationKeys.size(), 2u);
    expectQuaternion(root->RotationKeys[1].Rotation, core::quaternion(0, 0, 0, 1), "root");
    ASSERT_EQ(root->PositionKeys.size(), 2u);
    expectVector(root->PositionKeys[1].Position, vector3df(0, 0, 0), "root");
    EXPECT_TRUE(root->ScaleKeys.empty());
}

TEST_F(XMeshTest, TheThreeEncodingsGiveTheSameMesh)
{
    const std::string body = test::xArmModelBody();
    // The text reading is the reference. Both binary files are made from the same body, so a
    // difference comes from the encoding and not from the model.
    Ref<CSkinnedMesh> text = read(textFile(body));
    ASSERT_NE(text, nullptr);
    for (int floatSize : {4, 8}) {
        const std::string what = "binary with " + std::to_string(floatSize * 8) + "-bit floats";
        const test::XBinary binary = test::xBinaryFile(body, floatSize);
        Ref<CSkinnedMesh> mesh = read(binary.bytes);
        ASSERT_NE(mesh, nullptr) << what;
        expectSameMesh(mesh.get(), text.get(), what);
    }
}

TEST_F(XMeshTest, TheBinaryReaderFollowsListsAcrossReads)
{
    // The whole vertex array and face list in one list each, counts with them.
    const std::string body = "Mesh {\n3; 0.000000;0.000000;0.000000;, 1.000000;0.000000;0.000000;, "
                             "0.000000;1.000000;0.000000;;\n1; 3;0,1,2;;\n"
        + materialList("1;\n1;\n0;;", plainMaterial()) + "}\n";
    // The writer starts a new list wherever integers turn into floats. This body gives the list
    // {3}, then nine floats, then {1,3,0,1,2}, so the face count, the corner count and the corners
    // must all be taken from one list by separate reads, with the position in it kept between
    // them.
    Ref<CSkinnedMesh> mesh = read(test::xBinaryFile(body, 4).bytes);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMeshBuffers()[0]->VerticesStandard.size(), 3u);
    expectVector(mesh->getMeshBuffers()[0]->VerticesStandard[2].Pos, vector3df(0, 1, 0), "last vertex");
    EXPECT_EQ(mesh->getMeshBuffers()[0]->Indices.size(), 3u);
}

// One refused file; `message` must be exactly the text of the last line logged.
struct BadHeader
{
    const char* what;
    std::string bytes;
    const char* message;
};

TEST_F(XMeshTest, BadHeadersGiveNoMeshAndSayWhy)
{
    // A valid object follows most of the headers, so it is the header alone that gets them
    // refused.
    const std::string body = "Frame a { }\n";
    // A header is 16 bytes: "xof ", a version, a four-character format and the float size. The
    // 15-byte case misses it by a single character. The float size is checked for text files as
    // well, although their numbers are written in decimal.
    const BadHeader cases[] = {
        {"11 bytes", "xof 0302txt", "X File is too small."},
        {"15 bytes", "xof 0302txt 003", "X File is too small."},
        {"empty", "", "X File is too small."},
        {"bad magic", "xaf 0302txt 0032\n" + body, "Not an x file, wrong header."},
        {"compressed", "xof 0302tzip0032\n" + body, "Only uncompressed x files currently supported."},
        {"16-bit floats", "xof 0302txt 0016\n" + body, "Float size not supported."},
        {"binary 16-bit floats", "xof 0302bin 0016" + body, "Float size not supported."},
    };
    for (const BadHeader& bad : cases) {
        test::AttachedLogger log;
        EXPECT_EQ(read(bad.bytes), nullptr) << bad.what;
        ASSERT_FALSE(log.lines().empty()) << bad.what;
        EXPECT_EQ(log.lines().back().text, bad.message) << bad.what;
        EXPECT_EQ(log.lines().back().level, ELL_WARNING) << bad.what;
    }
}

TEST_F(XMeshTest, AHeaderWithNothingAfterItIsAnEmptyMesh)
{
    // Exactly 16 bytes is the shortest file accepted. The result is a mesh with nothing in it, in
    // contrast to the null for one byte less.
    for (const std::string header : {"xof 0302txt 0032", "xof 0302bin 0064"}) {
        Ref<CSkinnedMesh> mesh = read(header);
        ASSERT_NE(mesh, nullptr) << header;
        EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
        EXPECT_EQ(mesh->getJointCount(), 0u);
    }
}

TEST_F(XMeshTest, TextTokensEndAtBracesAndSemicolonsAndSkipComments)
{
    // The unnamed frame still makes a joint, with an empty name. A comment runs to the end of its
    // line and its braces do not count, so the Frame b inside one makes no joint, while the single
    // slash in "a/b" is part of the name. "#" starts a comment too, even with nothing after it.
    const struct
    {
        const char* body;
        std::vector<std::string> joints;
    } cases[] = {
        {"Frame{}", {""}},
        {"Frame a{}", {"a"}},
        {"Frame\na\n{\n}\n", {"a"}},
        {"// Frame x { }\n# Frame y { }\nFrame a/b { }", {"a/b"}},
        {"Frame a // { Frame b { } }\n{ }", {"a"}},
        {"Frame a {}\r\n#\r\nFrame b{}", {"a", "b"}},
        // Keywords are case-sensitive: an unknown object, skipped.
        {"frame a { Frame b { } }\nFrame c { }", {"c"}},
        // Two frames of one name are one joint.
        {"Frame a { Frame b { } }\nFrame a { }", {"a", "b"}},
    };
    for (const auto& c : cases) {
        Ref<CSkinnedMesh> mesh = readText(c.body);
        ASSERT_NE(mesh, nullptr) << c.body;
        EXPECT_EQ(jointNames(mesh.get()), c.joints) << c.body;
    }
}

TEST_F(XMeshTest, TextFloatsTakeAnExponentOnlyAfterAFraction)
{
    // 2e3 reads as 2, then its exponent's digits as the next number.
    Ref<CSkinnedMesh> mesh = readText("Frame m {\nFrameTransformMatrix {\n-.5,1.5e2,2e3,0.25e-1,"
                                      "1,0,0,0,0,0,1,0,0,0,0;;\n}\n}\n");
    ASSERT_NE(mesh, nullptr);
    const core::matrix4& m = joint(mesh.get(), "m")->LocalMatrix;
    // The file writes 15 numbers for 16 elements: 2e3 supplies two of them, 2 and 3. In 1.5e2 and
    // 0.25e-1 the exponent follows a fraction and is applied, giving 150 and 0.025.
    const f32 expected[16] = {-0.5f, 150.0f, 2.0f, 3.0f, 0.025f, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (u32 i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << "element " << i;
}

TEST_F(XMeshTest, TextIntegersLeaveAMinusUnread)
{
    // Read as a count, "-1" gives 0 and stays, where the semicolons belong.
    test::AttachedLogger log;
    Ref<CSkinnedMesh> mesh = readText(meshBody("-1;\n0.500000;0.500000;0.500000;;", "1;\n3;0,0,0;;",
                                               materialList("1;\n1;\n0;;", plainMaterial())));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(countLines(log, "No finishing semicolon in Mesh Vertex Array found in x file"), 1u);
    // A count read as 0 leaves a mesh with one empty buffer, and the load as a whole does not
    // fail.
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMeshBuffers()[0]->VerticesStandard.size(), 0u);
}

TEST_F(XMeshTest, AnUnknownBinaryTokenEndsTheParse)
{
    test::XBinaryWriter writer(4);
    // The calls append to one stream, and code() first writes out pending numbers, so the token
    // lands exactly between the mesh and its animation. The value 99 is none of the codes the
    // writer has for words, lists or braces.
    writer.tokens(armBeforeAnimation()).code(99).tokens(armAnimation());
    Ref<CSkinnedMesh> mesh = read(writer.file().bytes);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshBufferCount(), 2u) << "what came before loads";
    EXPECT_TRUE(joint(mesh.get(), "arm")->RotationKeys.empty()) << "the animation after it does not";
}

TEST_F(XMeshTest, ATwoCornerFaceEndsTheParseAfterWhatCameBefore)
{
    test::AttachedLogger log;
    // The first face is good and the second has two corners, which cannot make a triangle. Frames
    // on both sides show where reading stopped: "before" is kept and "after" is not reached.
    Ref<CSkinnedMesh> mesh =
        readText("Frame before { }\n" + meshBody(THREE_VERTICES, "2;\n3;0,1,2;,\n2;0,1;;") + "Frame after { }\n");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(countLines(log, "Invalid face count (<3) found in Mesh x file reader."), 1u);
    EXPECT_EQ(jointNames(mesh.get()), (std::vector<std::string>{"before"}));
}

TEST_F(XMeshTest, AShortMaterialListRepeatsItsLastIndex)
{
    // Three faces but only two material entries, 0 and 1. Face 0 gives buffer 0 its three indices;
    // faces 1 and 2 both fall to material 1, which makes six.
    const std::string faces = "3;\n3;0,1,2;,\n3;0,2,3;,\n3;1,2,3;;";
    Ref<CSkinnedMesh> mesh = readText(meshBody(
        FOUR_VERTICES, faces, materialList("2;\n2;\n0,\n1;;", plainMaterial() + plainMaterial())));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getMeshBuffers()[0]->Indices.size(), 3u);
    EXPECT_EQ(mesh->getMeshBuffers()[1]->Indices.size(), 6u) << "the third face takes material 1 again";
}

TEST_F(XMeshTest, WithoutVertexColoursVerticesTakeTheirMaterialsDiffuseColour)
{
    const std::string body = test::xArmModelBody();
    // The cut depends on the model's indentation and on the colours coming directly before the
    // material list: everything between the two finds is removed.
    const size_t from = body.find("   MeshVertexColors");
    const size_t to = body.find("   MeshMaterialList");
    Ref<CSkinnedMesh> mesh = readText(body.substr(0, from) + body.substr(to));
    ASSERT_NE(mesh, nullptr);
    const video::SColor red(255, 255, 0, 0);
    const video::SColor blue(255, 0, 0, 255);
    const SSkinMeshBuffer* quad = mesh->getMeshBuffers()[0];
    const SSkinMeshBuffer* tip = mesh->getMeshBuffers()[1];
    EXPECT_EQ(quad->VerticesStandard[0].Color, red);
    EXPECT_EQ(quad->VerticesStandard[3].Color, red);
    EXPECT_EQ(tip->VerticesStandard[0].Color, blue);
    // Shared with the later triangle before it was copied: its colour in both.
    EXPECT_EQ(quad->VerticesStandard[1].Color, blue);
    EXPECT_EQ(tip->VerticesStandard[1].Color, blue);
}

TEST_F(XMeshTest, AVertexMetUnderAnotherMaterialIsCopiedForEachTriangleNamingIt)
{
    test::AttachedLogger log;
    // Face 0 is in material 0, faces 1 and 2 in material 1. Vertices 0, 1 and 2 are met first
    // under material 0 and stay in its buffer, so the other faces need copies. Face 1 copies 0 and
    // 2, face 2 copies 0 and 1: the copy of vertex 0 made for face 1 is not used again.
    const std::string faces = "3;\n3;0,1,2;,\n3;0,2,3;,\n3;0,3,1;;";
    const std::string materials = materialList("2;\n3;\n0,\n1,\n1;;", plainMaterial() + plainMaterial());
    // The same mesh comes twice in one file, so the warning can be shown to start afresh with each
    // mesh. That makes two buffers each and four in all.
    Ref<CSkinnedMesh> mesh = readText(meshBody(FOUR_VERTICES, faces, materials) + meshBody(FOUR_VERTICES, faces, materials));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 4u);
    EXPECT_EQ(mesh->getMeshBuffers()[0]->VerticesStandard.size(), 3u);
    // Vertex 3, two copies of vertex 0 and one each of vertices 2 and 1.
    const SSkinMeshBuffer* second = mesh->getMeshBuffers()[1];
    ASSERT_EQ(second->VerticesStandard.size(), 5u);
    u32 copiesOfFirst = 0;
    for (u32 v = 0; v < second->VerticesStandard.size(); ++v)
        copiesOfFirst += second->VerticesStandard[v].Pos == vector3df(0, 0, 0) ? 1 : 0;
    EXPECT_EQ(copiesOfFirst, 2u);
    EXPECT_EQ(countLines(log, "X loader", "Duplicated vertex, animation might be corrupted."), 2u)
        << "once for each mesh";
}

TEST_F(XMeshTest, AnUnskinnedMeshInAFrameMovesWithItsJoint)
{
    // Two materials are listed but the single face uses only the first. The unused one still gets
    // a buffer, which is why one triangle counts as two buffers below.
    const std::string mesh = meshBody(THREE_VERTICES, "1;\n3;0,1,2;;",
                                      materialList("2;\n1;\n0;;", plainMaterial() + plainMaterial()));
    // The mesh stands once outside a frame, giving buffers 0 and 1, and once inside, giving 2 and
    // 3. Buffer numbers run through the whole file, so the joint must be given the later pair.
    Ref<CSkinnedMesh> loaded = readText(mesh + "Frame holder {\n" + mesh + "}\n");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getMeshBufferCount(), 4u);
    const SJoint* holder = joint(loaded.get(), "holder");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->AttachedBuffers.size(), 2u) << "the framed mesh's buffers only";
    EXPECT_EQ(holder->AttachedBuffers[0], 2u);
    EXPECT_EQ(holder->AttachedBuffers[1], 3u);
}

TEST_F(XMeshTest, TextureFilenameIsKnownInAnyCaseButNotAsAPrefix)
{
    // The last keyword merely begins like the known one. It is an unknown object and passed over,
    // so the material loads without a texture.
    const struct
    {
        const char* keyword;
        const char* texture;
    } cases[] = {
        {"TextureFilename", "red.tga"},
        {"texturefilename", "red.tga"},
        {"TEXTUREFILENAME", "red.tga"},
        {"TextureFilenames", ""},
    };
    for (const auto& c : cases) {
        const std::string inside = std::string(c.keyword) + " {\n\"red.tga\";\n}";
        Ref<CSkinnedMesh> mesh = readText(meshBody(THREE_VERTICES, "1;\n3;0,1,2;;",
                                                   materialList("1;\n1;\n0;;", plainMaterial(
                                                                    "1.000000;1.000000;1.000000;1.000000;;", inside))));
        ASSERT_NE(mesh, nullptr) << c.keyword;
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << c.keyword;
        EXPECT_EQ(textureName(mesh->getMeshBuffers()[0]->Material), c.texture) << c.keyword;
    }
}

// The name as written when that file exists, else the bare name in the
// model's folder when that one exists, else the bare name. An empty name asks
// for nothing: in the model's folder it would name the folder.
TEST_F(XMeshTest, TexturesAreLookedUpByNameThenInTheModelsFolderThenBare)
{
    // `existing` are the files present for this case and `asked` the single name the driver should
    // be asked for, or null for no request at all. The case with backslashes shows that the bare
    // name is found behind those as well, and the one with capitals that the name is asked for in
    // the case it was written in.
    const struct
    {
        const char* written;
        std::vector<std::string> existing;
        const char* asked;
    } cases[] = {
        {"maps/skin.tga", {"maps/skin.tga", "models/skin.tga"}, "maps/skin.tga"},
        {"maps/skin.tga", {"models/skin.tga"}, "models/skin.tga"},
        {"maps/skin.tga", {}, "skin.tga"},
        {"C:\\art\\skin.tga", {"models/skin.tga"}, "models/skin.tga"},
        {"skin.tga", {}, "skin.tga"},
        {"Maps/Skin.TGA", {"Maps/Skin.TGA", "maps/skin.tga"}, "Maps/Skin.TGA"},
        {"", {"models/skin.tga"}, nullptr},
    };
    for (const auto& c : cases) {
        for (const std::string& name : c.existing)
            Files->addFile(name, "");
        const std::string inside = "TextureFilename {\n\"" + std::string(c.written) + "\";\n}";
        // The driver lives as long as the test, so the requests of the case before would otherwise
        // be counted again.
        Driver->TextureRequests.clear();
        Ref<CSkinnedMesh> mesh = readText(meshBody(
            THREE_VERTICES, "1;\n3;0,1,2;;",
            materialList("1;\n1;\n0;;", plainMaterial("1.000000;1.000000;1.000000;1.000000;;", inside))));
        ASSERT_NE(mesh, nullptr) << c.written;
        EXPECT_EQ(Driver->TextureRequests, c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{})
            << c.written;
        // A file left behind could satisfy the next case: the third expects the bare name only
        // because models/skin.tga is gone again.
        for (const std::string& name : c.existing)
            Files->removeFile(name);
    }
}

TEST_F(XMeshTest, MatrixKeysGiveARotationAndAPositionKey)
{
    // In each matrix elements 12 to 14 hold the position (3,4,5). In the second one a quarter turn
    // gives sqrt(0.5) twice, the sine and cosine of half the angle, 45 degrees.
    const struct
    {
        const char* matrix;
        core::quaternion rotation;
    } cases[] = {
        {"1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
         "0.000000,0.000000,1.000000,0.000000,3.000000,4.000000,5.000000,1.000000",
         core::quaternion(0, 0, 0, 1)},
        // A quarter turn about z, stored conjugated as a quaternion key is.
        {"0.000000,1.000000,0.000000,0.000000,-1.000000,0.000000,0.000000,0.000000,"
         "0.000000,0.000000,1.000000,0.000000,3.000000,4.000000,5.000000,1.000000",
         core::quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f))},
        // Scaled: the rotation is made unit length, the scale dropped.
        {"2.000000,0.000000,0.000000,0.000000,0.000000,2.000000,0.000000,0.000000,"
         "0.000000,0.000000,2.000000,0.000000,3.000000,4.000000,5.000000,1.000000",
         core::quaternion(0, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        // The key object reads as key type 4, one key, then time 5 and 16 numbers. The braces
        // round j refer to the frame of that name, so the keys go to its joint.
        Ref<CSkinnedMesh> mesh = readText("Frame j { }\nAnimationSet {\nAnimation {\n{ j }\nAnimationKey {\n4;\n1;\n"
                                          "5;16;"
                                          + std::string(c.matrix) + ";;;\n}\n}\n}\n");
        ASSERT_NE(mesh, nullptr) << c.matrix;
        const SJoint* j = joint(mesh.get(), "j");
        ASSERT_FALSE(j->RotationKeys.empty()) << c.matrix;
        ASSERT_FALSE(j->PositionKeys.empty()) << c.matrix;
        EXPECT_EQ(j->RotationKeys.getLast().Frame, 5.0f);
        expectQuaternion(j->RotationKeys.getLast().Rotation, c.rotation, c.matrix);
        expectVector(j->PositionKeys.getLast().Position, vector3df(3, 4, 5), c.matrix);
        EXPECT_TRUE(j->ScaleKeys.empty());
    }
}

TEST_F(XMeshTest, AnAnimationWithoutAJointDropsItsKeysAndLoadingGoesOn)
{
    test::AttachedLogger log;
    // Key type 2 is a position with three numbers. The Animation names no joint in braces; frame j
    // is there to show that its keys do not end up on some other joint, and frame "after" that
    // reading goes on.
    Ref<CSkinnedMesh> mesh = readText("Frame j { }\nAnimationSet {\nAnimation {\nAnimationKey {\n2;\n1;\n"
                                      "0;3;1.000000,2.000000,3.000000;;;\n}\n}\n}\nFrame after { }\n");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(countLines(log, "joint name was never given"), 1u);
    EXPECT_TRUE(joint(mesh.get(), "j")->PositionKeys.empty());
    EXPECT_NE(joint(mesh.get(), "after"), nullptr);
}

TEST_F(XMeshTest, AnAnimationOfAnUnknownJointMakesARootJointForIt)
{
    // No frame makes "ghost", so the reference in the animation has to create the joint itself, or
    // the key would have nowhere to go.
    Ref<CSkinnedMesh> mesh = readText("AnimationSet {\nAnimation {\n{ ghost }\nAnimationKey {\n2;\n1;\n"
                                      "0;3;1.000000,2.000000,3.000000;;;\n}\n}\n}\n");
    ASSERT_NE(mesh, nullptr);
    const SJoint* ghost = joint(mesh.get(), "ghost");
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(ghost->PositionKeys.size(), 1u);
    expectVector(ghost->PositionKeys[0].Position, vector3df(1, 2, 3), "ghost");
}

TEST_F(XMeshTest, AFrameNamedLikeAJointOfTheSkinJoinsItUnderItsParent)
{
    // The weights name the joint before any frame does.
    const std::string body = test::xArmModelBody();
    // Takes the mesh out of its two frames: the text from "Mesh armMesh" up to, but not including,
    // the closing braces of arm and root. The mesh then stands at the top level, ahead of any
    // frame.
    const size_t meshAt = body.find("  Mesh armMesh");
    const size_t meshEnd = body.find("\n }\n}\n", meshAt);
    const std::string mesh = body.substr(meshAt, meshEnd - meshAt);
    Ref<CSkinnedMesh> loaded = readText(mesh + "\nFrame root {\nFrame arm {\n}\n}\n");
    ASSERT_NE(loaded, nullptr);
    // The weights created arm first, so it has the lower number although it ends up as the child.
    // The later frame must find it by name; a second joint called arm would make the list longer.
    EXPECT_EQ(jointNames(loaded.get()), (std::vector<std::string>{"arm", "root"}));
    const SJoint* root = joint(loaded.get(), "root");
    ASSERT_EQ(root->Children.size(), 1u);
    EXPECT_EQ(root->Children[0], joint(loaded.get(), "arm"));
}

TEST_F(XMeshTest, AWeightOnAVertexPastTheMeshIsLoggedAndDropped)
{
    test::AttachedLogger log;
    // The one weight becomes two, on vertices 9 and 4, each of strength 1. Vertex 9 is past the
    // mesh and has to be dropped without shifting the strength that belongs to vertex 4, which
    // must still land on buffer 1, vertex 0.
    const std::string body =
        replaced(test::xArmModelBody(), "    1;\n    4;\n    1.000000;\n", "    2;\n    9,\n    4;\n    1.000000,\n    1.000000;\n");
    Ref<CSkinnedMesh> mesh = readText(body);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(countLines(log, "X loader: Weight id out of range"), 1u);
    const SJoint* arm = joint(mesh.get(), "arm");
    ASSERT_EQ(arm->Weights.size(), 1u) << "weights of strength 0 go when the mesh is finalised";
    EXPECT_EQ(arm->Weights[0].BufferIndex, 1u);
    EXPECT_EQ(arm->Weights[0].VertexIndex, 0u);
}

// Weights on vertices that end in no buffer are dropped, not bound elsewhere.
TEST_F(XMeshTest, WeightsOnVerticesWithoutABufferAreDropped)
{
    // Two weights of 0.5, on vertices 0 and 3. The triangle (0,1,2) leaves vertex 3 out of every
    // buffer, so only the first can be bound, and normalising it alone raises its 0.5 to 1.
    const std::string weights = "SkinWeights {\n\"j\";\n2;\n0,\n3;\n0.500000,\n0.500000;\n" + IDENTITY_MATRIX + "\n}\n";
    const struct
    {
        const char* what;
        std::string mesh;
        u32 kept;
    } cases[] = {
        {"no material list", meshBody(FOUR_VERTICES, "1;\n3;0,1,2;;", weights), 1},
        {"vertex 3 in no triangle",
         meshBody(FOUR_VERTICES, "1;\n3;0,1,2;;", materialList("1;\n1;\n0;;", plainMaterial()) + weights), 1},
    };
    for (const auto& c : cases) {
        Ref<CSkinnedMesh> mesh = readText("Frame j { }\n" + c.mesh);
        ASSERT_NE(mesh, nullptr) << c.what;
        const SJoint* j = joint(mesh.get(), "j");
        ASSERT_EQ(j->Weights.size(), c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(j->Weights[0].VertexIndex, 0u) << c.what;
            EXPECT_FLOAT_EQ(j->Weights[0].Strength, 1.0f) << c.what << ": normalised alone on its vertex";
        }
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << c.what;
    }
}

// Exporters leave the list out of meshes of one material: the geometry is
// drawn in the default material.
TEST_F(XMeshTest, AMeshWithoutMaterialListKeepsItsGeometryInTheDefaultMaterial)
{
    for (const std::string& faces : {std::string("1;\n3;0,1,2;;"), std::string("1;\n4;0,1,2,3;;")}) {
        // "4;" is the corner count of the second face list and does not occur in the first. A quad
        // is fanned into two triangles, hence six indices against three.
        const bool quad = faces.find("4;") != std::string::npos;
        Ref<CSkinnedMesh> mesh = readText(meshBody(quad ? FOUR_VERTICES : THREE_VERTICES, faces));
        ASSERT_NE(mesh, nullptr) << faces;
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << faces;
        const SSkinMeshBuffer* buffer = mesh->getMeshBuffers()[0];
        EXPECT_EQ(buffer->Material, video::SMaterial()) << faces;
        ASSERT_EQ(buffer->VerticesStandard.size(), quad ? 4u : 3u) << faces;
        EXPECT_EQ(buffer->Indices.size(), quad ? 6u : 3u) << faces;
        EXPECT_EQ(buffer->VerticesStandard[1].Pos, vector3df(1, 0, 0)) << faces;
        // Both vertex lists end in (0,1,0), so one check serves for the triangle and the quad.
        EXPECT_EQ(buffer->VerticesStandard.getLast().Pos, vector3df(0, 1, 0)) << faces;
    }
}

// What a damaged text holds, the line the reader logs for it, and whether
// the frame after it still loads.
struct BadObject
{
    const char* what;
    std::string body;
    const char* message;
    bool laterObjectsLoad;
};

TEST_F(XMeshTest, DamagedObjectsAreLoggedAndEndTheParseOrAreSkipped)
{
    const std::string materials = materialList("1;\n1;\n0;;", plainMaterial());
    // Where the reader loses its place in the syntax, the parse ends. An index out of range mostly
    // costs only the triangle or value it belongs to, as the numbers after it can still be read;
    // the colour index is the exception here and ends the parse. The flag in each row records
    // which of the two happens, so it has to be chosen by what the reader does, not by how bad the
    // damage looks.
    const BadObject cases[] = {
        {"colour index at the count",
         meshBody(THREE_VERTICES, "1;\n3;0,1,2;;", "MeshVertexColors {\n1;\n3;1.000000;1.000000;1.000000;1.000000;;;\n}\n"),
         "index value in parseDataObjectMeshVertexColors out of bounds", false},
        {"unknown object with nested braces", "Thing t {\n a { b { 1; } }\n c { }\n}\n",
         "Unknown data object in animation of .x file", true},
        {"top-level closing brace", "}\n", "} found in dataObject", true},
        {"template without its brace", "template Vector\n<3D82AB5E-62DA-11cf-AB39-0020AF71E433>\n}\n",
         "Left delimiter in template data object missing.", false},
        {"frame without its brace", "Frame a }\n", "No opening brace in Frame found in x file", false},
        {"matrix without its semicolon", "Frame a {\nFrameTransformMatrix {\n1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;\n}\n}\n",
         "No finishing semicolon in Transformation Matrix found in x file", false},
        {"normals not matching the faces",
         meshBody(THREE_VERTICES, "1;\n3;0,1,2;;", "MeshNormals {\n1;\n0.000000;0.000000;1.000000;;\n1;\n4;0,0,0,0;;\n}\n"),
         "Not matching normal and face index count found in x file", false},
        {"more normal faces than faces",
         meshBody(THREE_VERTICES, "1;\n3;0,1,2;;",
                  "MeshNormals {\n1;\n0.000000;0.000000;1.000000;;\n2;\n3;0,0,0;,\n3;0,0,0;;\n}\n"),
         "Not matching normal and face index count found in x file", false},
        {"unknown key type", "Frame j { }\nAnimationSet {\nAnimation {\n{ j }\nAnimationKey {\n5;\n0;\n}\n}\n}\n",
         "Unknown key type found in Animation Key in x file", false},
        {"quaternion of three numbers",
         "AnimationSet {\nAnimation {\n{ j }\nAnimationKey {\n0;\n1;\n0;3;1.000000,0.000000,0.000000;;;\n}\n}\n}\n",
         "Expected 4 numbers in animation key in x file", false},
        {"skin weights without a name", meshBody(THREE_VERTICES, "1;\n3;0,1,2;;", "SkinWeights {\nj;\n0;\n}\n"),
         "Unknown syntax while reading transfrom node name string in .x file", false},
        {"texture name without quotes",
         meshBody(THREE_VERTICES, "1;\n3;0,1,2;;",
                  materialList("1;\n1;\n0;;", plainMaterial("1.000000;1.000000;1.000000;1.000000;;",
                                                            "TextureFilename { red.tga; }"))),
         "Unknown syntax while reading texture filename string in x file", false},
        {"face index past the vertices", meshBody(THREE_VERTICES, "2;\n3;0,1,7;,\n3;0,1,2;;", materials),
         "Face index out of range in x file", true},
        {"normal index past the normals",
         meshBody(THREE_VERTICES, "1;\n3;0,1,2;;",
                  "MeshNormals {\n1;\n0.000000;0.000000;1.000000;;\n1;\n3;0,9,0;;\n}\n" + materials),
         "Normal index out of range in x file", true},
        {"more texture coordinates than vertices",
         meshBody(THREE_VERTICES, "1;\n3;0,1,2;;",
                  "MeshTextureCoords {\n4;\n0.0;0.0;,\n0.0;0.0;,\n0.0;0.0;,\n0.0;0.0;;\n}\n" + materials),
         "More texture coordinates than vertices in x file", true},
        {"material index past the materials", meshBody(THREE_VERTICES, "1;\n3;0,1,2;;", materialList("1;\n1;\n4;;", plainMaterial())),
         "Material index out of range in x file", true},
        {"count past the end", meshBody("99999;\n0.0;0.0;0.0;;", "1;\n3;0,0,0;;"), "Count larger than the rest of the x file",
         false},
    };
    for (const BadObject& bad : cases) {
        test::AttachedLogger log;
        // The frame behind the damage is the probe: its joint exists only if reading got past the
        // damaged object.
        Ref<CSkinnedMesh> mesh = readText(bad.body + "Frame later { }\n");
        ASSERT_NE(mesh, nullptr) << bad.what;
        // At least one, since some damage may be reported more than once.
        EXPECT_GE(countLines(log, bad.message), 1u) << bad.what;
        EXPECT_EQ(joint(mesh.get(), "later") != nullptr, bad.laterObjectsLoad) << bad.what;
    }
}

TEST_F(XMeshTest, TrianglesNamingMissingVerticesOrMaterialsAreLeftOut)
{
    // Each bad triangle fails for a different reason: (0,1,7) names a vertex the mesh lacks, and
    // (0,2,3) has material 5 where only material 0 exists. Vertex 3, used by that one alone, must
    // not reach the buffer either.
    Ref<CSkinnedMesh> mesh = readText(meshBody(
        FOUR_VERTICES, "3;\n3;0,1,7;,\n3;0,1,2;,\n3;0,2,3;;", materialList("1;\n3;\n0,\n0,\n5;;", plainMaterial())));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    const SSkinMeshBuffer* buffer = mesh->getMeshBuffers()[0];
    EXPECT_EQ(buffer->Indices.size(), 3u) << "only the triangle (0,1,2)";
    EXPECT_EQ(buffer->VerticesStandard.size(), 3u);
}

TEST_F(XMeshTest, AFrameReusedInsideItselfIsNotLinkedUnderItself)
{
    test::AttachedLogger log;
    // Three reuses are refused: a inside a, then a and b inside b. The frame b under c is allowed,
    // because c is not below b, so b ends up with two parents; the second b under c is the same
    // link again and is neither repeated nor logged.
    Ref<CSkinnedMesh> mesh = readText("Frame a {\n Frame a {\n  Frame b {\n   Frame a { }\n   Frame b { }\n  }\n }\n}\n"
                                      "Frame c {\n Frame b { }\n Frame b { }\n}\n");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(jointNames(mesh.get()), (std::vector<std::string>{"a", "b", "c"}));
    const SJoint* a = joint(mesh.get(), "a");
    const SJoint* b = joint(mesh.get(), "b");
    const SJoint* c = joint(mesh.get(), "c");
    ASSERT_EQ(a->Children.size(), 1u);
    EXPECT_EQ(a->Children[0], b);
    EXPECT_TRUE(b->Children.empty());
    ASSERT_EQ(c->Children.size(), 1u) << "linked under a parent once";
    EXPECT_EQ(c->Children[0], b);
    EXPECT_EQ(countLines(log, "Frame reused inside itself in x file"), 3u);
    // A loop among the children would give a walk through the joints no end, so the mesh is also
    // posed once.
    mesh->getMesh(0);
}

TEST_F(XMeshTest, FramesNestedPastTheLimitEndTheParse)
{
    test::AttachedLogger log;
    std::string body;
    // All names differ, so each frame accepted makes one joint and the count shows the depth
    // reached: f0 to f255 are read, and the next one ends the parse.
    for (int i = 0; i < 300; ++i)
        body += "Frame f" + std::to_string(i) + " {\n";
    body += std::string(300, '}');
    Ref<CSkinnedMesh> mesh = readText(body);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(countLines(log, "Frames nested too deeply in x file"), 1u);
    EXPECT_EQ(mesh->getJointCount(), 256u);
}

// One polygon fanned over all the vertices, of one material, with whatever
// else is given inside the mesh.
std::string fanOf(u32 corners, const std::string& inside = "")
{
    // The y coordinate is the vertex's own number, so a position read back from any buffer tells
    // which vertex it was. N corners fan into N - 2 triangles, all sharing corner 0.
    std::string vertices = std::to_string(corners) + ";\n";
    std::string face = "1;\n" + std::to_string(corners) + ";";
    for (u32 i = 0; i < corners; ++i) {
        vertices += std::to_string(i % 7) + ".0;" + std::to_string(i) + ".0;0.0;" + (i + 1 < corners ? ",\n" : ";\n");
        face += std::to_string(i) + (i + 1 < corners ? "," : ";;");
    }
    return meshBody(vertices, face, materialList("1;\n1;\n0;;", plainMaterial()) + inside);
}

// The fan of fanOf in red, after a blue triangle of its own three vertices.
std::string blueTriangleThenRedFanOf(u32 corners)
{
    std::string text = fanOf(corners);
    // Works on finished text, and `replaced` reports any step whose pattern is not found. For 5
    // corners the face list "1;5;" becomes "2;3;5,6,7;,5;", so the new triangle comes first and
    // uses three vertices behind the fan's.
    text = replaced(text, "\n1;\n" + std::to_string(corners) + ";",
                    "\n2;\n3;" + std::to_string(corners) + "," + std::to_string(corners + 1) + ","
                        + std::to_string(corners + 2) + ";,\n" + std::to_string(corners) + ";");
    // The vertex count has to grow by the three vertices added in the next step; 5 becomes 8.
    text = replaced(text, std::to_string(corners) + ";\n0.0;", std::to_string(corners + 3) + ";\n0.0;");
    text = replaced(text, std::to_string(corners - 1) + ".0;0.0;;",
                    std::to_string(corners - 1) + ".0;0.0;,\n9.0;0.0;0.0;,\n9.0;1.0;0.0;,\n8.0;0.0;0.0;;");
    // The indices 1,0 put the first face, the triangle, in the second material and the fan in the
    // first. Faces and materials thus come in opposite orders, which is what the caller needs.
    return replaced(text, materialList("1;\n1;\n0;;", plainMaterial()),
                    materialList("2;\n2;\n1,\n0;;", plainMaterial("1.000000;0.000000;0.000000;1.000000;;")
                                                         + plainMaterial("0.000000;0.000000;1.000000;1.000000;;")));
}

TEST_F(XMeshTest, AMaterialPast65536VerticesGoesOnInAnotherBuffer)
{
    {
        // The largest fan that fits one buffer: its last index is 65535, the highest a 16-bit
        // index can hold.
        Ref<CSkinnedMesh> mesh = readText(fanOf(65536));
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        const SSkinMeshBuffer* buffer = mesh->getMeshBuffers()[0];
        EXPECT_EQ(buffer->VerticesStandard.size(), 65536u);
        EXPECT_EQ(buffer->Indices.getLast(), 65535u);
    }
    test::AttachedLogger log;
    Ref<CSkinnedMesh> mesh = readText("Frame holder {\n" + fanOf(65537) + "}\nFrame later { }\n");
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_NE(joint(mesh.get(), "later"), nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    const SSkinMeshBuffer* first = mesh->getMeshBuffers()[0];
    const SSkinMeshBuffer* second = mesh->getMeshBuffers()[1];
    ASSERT_EQ(first->VerticesStandard.size(), 65536u);
    // 65537 corners make 65535 triangles. All but the last use corners 0 to 65535 and fill the
    // first buffer; the last needs a vertex more and opens the second, with corners 0 and 65535
    // repeated there.
    EXPECT_EQ(first->Indices.size(), 3u * 65534u);
    EXPECT_EQ(first->VerticesStandard[65535].Pos, vector3df(65535 % 7, 65535, 0));
    // The fan's last triangle, corners 0, 65535 and 65536, in the file's order.
    ASSERT_EQ(second->VerticesStandard.size(), 3u);
    EXPECT_EQ(second->VerticesStandard[0].Pos, vector3df(0, 0, 0));
    EXPECT_EQ(second->VerticesStandard[1].Pos, vector3df(65535 % 7, 65535, 0));
    EXPECT_EQ(second->VerticesStandard[2].Pos, vector3df(65536 % 7, 65536, 0));
    ASSERT_EQ(second->Indices.size(), 3u);
    EXPECT_EQ(second->Indices[0], 0u);
    EXPECT_EQ(second->Indices[1], 1u);
    EXPECT_EQ(second->Indices[2], 2u);
    EXPECT_EQ(second->Material, first->Material);
    for (const SSkinMeshBuffer* buffer : {first, second}) {
        const u16* indices = buffer->Indices.const_pointer();
        // Indices count from the start of their own buffer. One left in the mesh's numbering would
        // be past the end of the small second buffer.
        EXPECT_LT(*std::max_element(indices, indices + buffer->Indices.size()), buffer->VerticesStandard.size());
    }
    // Both move with the frame that holds the mesh.
    const SJoint* holder = joint(mesh.get(), "holder");
    ASSERT_EQ(holder->AttachedBuffers.size(), 2u);
    EXPECT_EQ(holder->AttachedBuffers[0], 0u);
    EXPECT_EQ(holder->AttachedBuffers[1], 1u);

    // Buffers follow their materials' order whatever order the faces come in.
    Ref<CSkinnedMesh> mixed = readText(blueTriangleThenRedFanOf(65537));
    ASSERT_NE(mixed, nullptr);
    ASSERT_EQ(mixed->getMeshBufferCount(), 3u);
    // The red fan splits into 65536 and 3 vertices, and its second part has to stand directly
    // behind the first, ahead of the blue buffer, although the blue triangle came first in the
    // file.
    const u32 sizes[3] = {65536, 3, 3};
    const video::SColor colours[3] = {{255, 255, 0, 0}, {255, 255, 0, 0}, {255, 0, 0, 255}};
    for (u32 b = 0; b < 3; ++b) {
        const SSkinMeshBuffer* buffer = mixed->getMeshBuffers()[b];
        EXPECT_EQ(buffer->VerticesStandard.size(), sizes[b]) << b;
        EXPECT_EQ(buffer->Material.getDiffuseColor(), colours[b]) << b;
    }
    EXPECT_EQ(mixed->getMeshBuffers()[2]->VerticesStandard[0].Pos, vector3df(9, 0, 0));
}

TEST_F(XMeshTest, AVertexOnBothSidesOfABufferSeamKeepsItsWeightsInBoth)
{
    // Vertex 0 is in both buffers, 5 only in the first, 65536 only in the second.
    const std::string weights =
        "SkinWeights {\n\"j\";\n3;\n0,\n5,\n65536;\n1.000000,\n1.000000,\n1.000000;\n" + IDENTITY_MATRIX + "\n}\n";
    Ref<CSkinnedMesh> mesh = readText("Frame j { }\n" + fanOf(65537, weights));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    const SJoint* j = joint(mesh.get(), "j");
    std::vector<std::pair<u32, u32>> bound;
    for (u32 w = 0; w < j->Weights.size(); ++w) {
        EXPECT_FLOAT_EQ(j->Weights[w].Strength, 1.0f);
        bound.emplace_back(j->Weights[w].BufferIndex, j->Weights[w].VertexIndex);
    }
    // Sorted because only the set of bindings matters, not their order. Three weights in the file
    // become four: vertex 0 is bound in both buffers, and vertex 65536 is the third vertex of the
    // second buffer, hence {1, 2}.
    std::sort(bound.begin(), bound.end());
    const std::vector<std::pair<u32, u32>> expected = {{0, 0}, {0, 5}, {1, 0}, {1, 2}};
    EXPECT_EQ(bound, expected);
    EXPECT_TRUE(j->AttachedBuffers.empty()) << "a skinned mesh moves by its weights";
}

TEST_F(XMeshTest, FilesEndingInsideANumberStringOrCommentStayWithinTheirBytes)
{
    // The two meshes cut at 0.25 fail at different points. A count of 1 passes the check against
    // what is left of the file and the vertex then lacks its end; a count of 3 is already too
    // large for it.
    const struct
    {
        const char* tail;
        const char* message; // empty: none
    } cases[] = {
        {"Frame a {\nFrameTransformMatrix {\n1.5e", "No finishing semicolon in Transformation Matrix found in x file"},
        {"Mesh {\n1;\n0.25", "No finishing semicolon in Mesh Vertex Array found in x file"},
        {"Mesh {\n3;\n0.25", "Count larger than the rest of the x file"},
        {"Material m {\n\"unclosed", "Unexpected ending found in Mesh Material in .x file."},
        {"Frame a {\nFrameTransformMatrix {\n1", "No finishing semicolon in Transformation Matrix found in x file"},
        {"// comment to the end", ""},
    };
    for (const auto& c : cases) {
        test::AttachedLogger log;
        // The bytes end where the file does: no terminator follows them.
        const std::string bytes = textFile(c.tail);
        // A string would keep a zero byte behind its text that could stop a reader running on. The
        // vector holds the file's bytes and nothing else, and is declared before the file so that
        // it outlives it.
        std::vector<char> exact(bytes.begin(), bytes.end());
        Ref<io::IReadFile> file(io::createMemoryReadFile(exact.data(), static_cast<s32>(exact.size()), MODEL_NAME, false));
        CXMeshFileLoader loader(Manager, Files);
        Ref<IAnimatedMesh> mesh(loader.createMesh(file.get()));
        ASSERT_NE(mesh, nullptr) << c.tail;
        if (*c.message)
            EXPECT_EQ(countLines(log, c.message), 1u) << c.tail;
        else
            EXPECT_TRUE(log.lines().empty()) << c.tail;
    }
}

TEST_F(XMeshTest, SweptFilesOfEachEncodingNeverCrash)
{
    const std::string body = test::xArmModelBody();
    const test::XBinary bin32 = test::xBinaryFile(body, 4);
    const test::XBinary bin64 = test::xBinaryFile(body, 8);
    const struct
    {
        const char* what;
        // Only the binary encodings have 32-bit counts at known offsets, which the writer
        // collected; for text the list stays empty.
        std::string bytes;
        std::vector<size_t> counts;
    } encodings[] = {
        {"text", textFile(body), {}},
        {"binary 0032", bin32.bytes, bin32.countFields},
        {"binary 0064", bin64.bytes, bin64.countFields},
    };
    for (const auto& e : encodings) {
        size_t played = 0;
        const auto readAndPlay = [&](const std::string& bytes) -> IAnimatedMesh* {
            Ref<CSkinnedMesh> mesh = read(bytes);
            if (!mesh)
                return nullptr;
            // Reading alone might leave a bad joint or index unnoticed, so each mesh is also
            // posed: at the start, in the middle, at the last key and past it.
            for (s32 frame : {0, 5, 10, 11})
                mesh->getMesh(frame);
            ++played;
            // Counted only after all four poses, so equal totals below mean that each mesh the
            // sweep received was played.
            return mesh.release();
        };
        test::SweepPoints points;
        points.counts = e.counts;
        // Besides the count fields, the sweep is given every 64th offset behind the header as a
        // place to work on.
        for (size_t at = test::SWEEP_HEADER_BYTES; at < e.bytes.size(); at += 64)
            points.boundaries.push_back(at);
        const test::SweepResult result = test::sweepReader(e.bytes, readAndPlay, points);
        EXPECT_TRUE(result.intactGaveMesh) << e.what;
        EXPECT_GT(result.variants, e.bytes.size()) << e.what;
        EXPECT_EQ(played, result.meshes) << e.what;
        // Some damage has to end in a refusal. If every variant gave a mesh, the header checks
        // would not be working.
        EXPECT_LT(result.meshes, result.variants) << e.what << ": damage is noticed";
    }
}

} // namespace x_mesh
} // namespace
