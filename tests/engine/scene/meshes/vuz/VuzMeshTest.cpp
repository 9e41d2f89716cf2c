/*
 * Feeds small mesh files, written as XML text in code, to the vuzmesh reader and checks the
 * buffers, materials and boxes that come out. The text is built from the inside out: a buffer
 * element, the mesh element around it, then the fixture's readXml, which passes it straight to the
 * loader; one test goes through the scene manager instead. The counts in the text are free
 * arguments, so many tests let them disagree with the data. Damage inside a buffer may cost that
 * buffer, but a file without a top-level mesh element gives no mesh at all.
 */
#include "engine/scene/meshes/ManipulatorMeshes.h"
#include "engine/scene/meshes/ReaderSweep.h"
#include "engine/scene/meshes/TextMeshScene.h"

#include "HeapUsage.h"
#include "RecordingLogger.h"

#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/vuz/CVuzMeshFileLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vuz;
using namespace vuz::scene;
using core::vector2df;
using core::vector3df;
using test::indicesOf;
using test::Ref;

const c8* const MESH_NAME = "models/m.vuzmesh";

// One vertex of each type: position, normal, colour, the type's coordinates.
const c8* const STANDARD_VERTICES = "1 2 3 0 0 1 ff00ff00 0.5 0.25\n"
                                    "4 5 6 0 1 0 80ff0000 1 0\n"
                                    "-1 -2 -3 1 0 0 ffffffff 0 1\n";

// Writes the children in the order before, vertices, indices, after, because a material counts
// only ahead of the vertices. Both counts go into the text as given and are not derived from the
// lists, so a caller can claim 50 vertices and supply three.
std::string bufferElement(const std::string& type, u32 vertexCount, const std::string& vertices, u32 indexCount,
                   const std::string& indices, const std::string& before = "", const std::string& after = "")
{
    return "<buffer>\n" + before + "<vertices type=\"" + type + "\" vertexCount=\"" + std::to_string(vertexCount) +
           "\">\n" + vertices + "</vertices>\n<indices indexCount=\"" + std::to_string(indexCount) + "\">\n" +
           indices + "</indices>\n" + after + "</buffer>\n";
}

// One triangle over three vertices. Their smallest and largest coordinates are (-1,-2,-3) and
// (4,5,6), which the bounding box checks rely on.
std::string standardBufferElement(const std::string& before = "", const std::string& after = "")
{
    return bufferElement("standard", 3, STANDARD_VERTICES, 3, "0 1 2\n", before, after);
}

// `before` lands between the XML declaration and the root mesh element, so it can hold whole
// elements of its own; `buffers` is the raw content of the mesh and need not be buffer elements.
std::string meshFile(const std::string& buffers, const std::string& before = "")
{
    return "<?xml version=\"1.0\"?>\n" + before + "<mesh xmlns=\"vuz\" version=\"1.0\">\n" + buffers + "</mesh>\n";
}

// Differs from a default material in both type and diffuse colour, so either value shows whether
// the element was read.
const std::string GREEN_MATERIAL = "<material>\n<enum name=\"Type\" value=\"trans_vertex_alpha\" />\n"
                                   "<color name=\"Diffuse\" value=\"ff00ff00\" />\n</material>\n";

// Compares the buffer's own type tag with the one belonging to T before the cast, since a
// static_cast to the wrong vertex type would compile and misread the vertices. A missing buffer or
// another type gives null, so callers assert on the result first. The mesh itself must not be null
// and has to be held while the pointer is used.
template <class T>
const CMeshBuffer<T>* bufferOf(IAnimatedMesh* mesh, u32 i = 0)
{
    IMeshBuffer* b = mesh->getMeshBuffer(i);
    if (!b || b->getVertexType() != VertexTypeOf<T>::value)
        return nullptr;
    return static_cast<const CMeshBuffer<T>*>(b);
}


class VuzMesh : public test::TextMeshScene
{
protected:
    Ref<IAnimatedMesh> readXml(const std::string& text, const std::string& name = MESH_NAME)
    {
        return read<CVuzMeshFileLoader>(name, text);
    }
};

TEST(VuzMeshFileLoader, AcceptsXmlAndVuzmeshNamesAnywhereInAnyCase)
{
    // The extension counts with its dot and wherever it stands: "dir.vuzmesh/a" passes by its
    // folder name, while "xml" fails for want of the dot. Empty and null names are plain refusals.
    const struct
    {
        const c8* name;
        bool accepted;
    } cases[] = {
        {"m.vuzmesh", true}, {"scene.xml", true}, {"a.xml.bak", true}, {"dir.vuzmesh/a", true},
        {"m.vmesh", false},  {"m.XML", true},     {"xml", false},      {"m.obj", false},
        {"", false},         {nullptr, false},
    };
    // Judging a name needs neither a scene manager nor a file system, so both are null here.
    CVuzMeshFileLoader loader(nullptr, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(loader.isALoadableFileExtension(c.name), c.accepted) << (c.name ? c.name : "(null)");
}

TEST_F(VuzMesh, TheSceneManagerHandsXmlNamesToIt)
{
    Files->addFile("scenes/Scene.XML", meshFile(standardBufferElement()));
    IAnimatedMesh* mesh = Manager->getMesh("scenes/Scene.XML");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), EAMT_UNKNOWN);
    EXPECT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(Manager->getMesh("scenes/Scene.XML"), mesh) << "cached";

    // A scene file holds no mesh element: no mesh, and the reader's refusal is logged.
    test::AttachedLogger log;
    Files->addFile("scenes/level.xml", "<vuz_scene><node type=\"empty\"></node></vuz_scene>");
    EXPECT_EQ(Manager->getMesh("scenes/level.xml"), nullptr);
    // back() on an empty list is undefined, hence the fatal check first.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().text, "Could not load mesh, its reader refused the file");
}

TEST_F(VuzMesh, StandardVerticesAreTakenAsStored)
{
    Ref<IAnimatedMesh> mesh = readXml(meshFile(standardBufferElement()));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMeshType(), EAMT_UNKNOWN);
    EXPECT_EQ(mesh->getFrameCount(), 1u);
    const auto* b = bufferOf<video::S3DVertex>(mesh.get());
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Vertices.size(), 3u);
    EXPECT_EQ(b->Vertices[0].Pos, vector3df(1, 2, 3));
    EXPECT_EQ(b->Vertices[0].Normal, vector3df(0, 0, 1));
    EXPECT_EQ(b->Vertices[0].Color.color, video::SColor(255, 0, 255, 0).color) << "ff00ff00 is opaque green";
    // 80ff0000 splits by byte pairs into alpha 80, red ff, green 00 and blue 00.
    EXPECT_EQ(b->Vertices[1].Color.color, video::SColor(0x80, 255, 0, 0).color);
    EXPECT_EQ(b->Vertices[0].TCoords, vector2df(0.5f, 0.25f));
    EXPECT_EQ(b->Vertices[2].Pos, vector3df(-1, -2, -3));
    EXPECT_EQ(indicesOf(b), (std::vector<u16>{0, 1, 2}));
    // Nothing in the text gives a box: each edge is the minimum or maximum per axis over the three
    // positions, here x from -1 to 4.
    EXPECT_EQ(b->getBoundingBox().MinEdge, vector3df(-1, -2, -3));
    EXPECT_EQ(b->getBoundingBox().MaxEdge, vector3df(4, 5, 6));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(4, 5, 6));
}

TEST_F(VuzMesh, AllThreeVertexTypesLoad)
{
    // A vertex has a fixed number of words by type: 9 for standard, 11 here with the second
    // coordinate pair, 15 below with a tangent and a binormal. One word too few would shift every
    // value after it.
    const std::string twoCoords = "1 2 3 0 0 1 ff0000ff 0.5 0.25 0.75 1\n0 0 0 0 0 1 ff0000ff 0 0 1 1\n"
                                  "1 1 1 0 0 1 ff0000ff 1 1 0 0\n";
    const std::string tangents = "1 2 3 0 0 1 ff0000ff 0.5 0.25 1 0 0 0 1 0\n"
                                 "0 0 0 0 0 1 ff0000ff 0 0 1 0 0 0 1 0\n1 1 1 0 0 1 ff0000ff 1 1 0 0 1 1 0 0\n";
    // Each buffer has a different index order, so indices that ended in the wrong buffer would
    // show.
    Ref<IAnimatedMesh> mesh = readXml(meshFile(standardBufferElement() + bufferElement("2tcoords", 3, twoCoords, 3, "2 1 0") +
                                               bufferElement("tangents", 3, tangents, 3, "0 2 1")));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 3u);
    ASSERT_NE(bufferOf<video::S3DVertex>(mesh.get(), 0), nullptr);

    const auto* two = bufferOf<video::S3DVertex2TCoords>(mesh.get(), 1);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->Vertices.size(), 3u);
    EXPECT_EQ(two->Vertices[0].TCoords, vector2df(0.5f, 0.25f));
    EXPECT_EQ(two->Vertices[0].TCoords2, vector2df(0.75f, 1));
    EXPECT_EQ(two->Vertices[0].Color.color, video::SColor(255, 0, 0, 255).color);
    EXPECT_EQ(indicesOf(two), (std::vector<u16>{2, 1, 0}));

    const auto* tan = bufferOf<video::S3DVertexTangents>(mesh.get(), 2);
    ASSERT_NE(tan, nullptr);
    ASSERT_EQ(tan->Vertices.size(), 3u);
    EXPECT_EQ(tan->Vertices[0].TCoords, vector2df(0.5f, 0.25f));
    EXPECT_EQ(tan->Vertices[0].Tangent, vector3df(1, 0, 0));
    EXPECT_EQ(tan->Vertices[0].Binormal, vector3df(0, 1, 0));
    EXPECT_EQ(tan->Vertices[2].Tangent, vector3df(0, 0, 1));
    EXPECT_EQ(tan->Vertices[2].Binormal, vector3df(1, 0, 0));
}

TEST_F(VuzMesh, TheFirstMeshElementIsReadWhateverComesBefore)
{
    const std::string before = "<scene><mesh>" + bufferElement("standard", 1, "9 9 9 0 0 1 ffffffff 0 0", 0, "") +
                               "</mesh><empty/></scene>\n<other attr=\"1\"/>\n";
    // The nested mesh has one vertex and the wanted one three, so the vertex count below tells
    // them apart.
    Ref<IAnimatedMesh> mesh = readXml(meshFile(standardBufferElement(), before) + meshFile(standardBufferElement()));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << "the nested mesh is skipped, the second top one never read";
    EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 3u);
}

TEST_F(VuzMesh, AMaterialCountsOnlyBeforeTheVertices)
{
    // An empty element is not the same as none: it leaves the type solid but turns the diffuse
    // colour to 0, whereas a material placed after the vertices leaves the default colour alone.
    const struct
    {
        const c8* what;
        std::string before, after;
        u32 diffuse;
        video::E_MATERIAL_TYPE type;
    } cases[] = {
        {"before", GREEN_MATERIAL, "", 0xFF00FF00u, video::EMT_TRANS_VERTEX_ALPHA},
        {"after", "", GREEN_MATERIAL, video::SMaterial().getDiffuseColor().color, video::EMT_SOLID},
        {"empty", "<material/>\n", "", 0u, video::EMT_SOLID},
    };
    for (const auto& c : cases) {
        Ref<IAnimatedMesh> mesh = readXml(meshFile(standardBufferElement(c.before, c.after)));
        ASSERT_NE(mesh, nullptr) << c.what;
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << c.what;
        const video::SMaterial& m = mesh->getMeshBuffer(0)->getMaterial();
        EXPECT_EQ(m.getDiffuseColor().color, c.diffuse) << c.what;
        EXPECT_EQ(m.getMaterialType(), c.type) << c.what;
        EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 3u) << c.what;
    }
}

TEST_F(VuzMesh, AMaterialNamesItsTexturesByFile)
{
    addTexture("models/skin.tga", 10, 20, 30);
    const std::string material = "<material>\n<texture name=\"Texture1\" value=\"models/skin.tga\" />\n</material>\n";
    Ref<IAnimatedMesh> mesh = readXml(meshFile(standardBufferElement(material)));
    ASSERT_NE(mesh, nullptr);
    // The attribute is called Texture1, yet it fills layer 0: the names count from one.
    video::ITexture* texture = mesh->getMeshBuffer(0)->getMaterial().getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getName(), core::stringc("models/skin.tga"));
}

TEST_F(VuzMesh, IndicesAreCutToWholeNumbers)
{
    // Five vertices make every index up to 4 valid; a buffer with an index past its vertices would
    // be left out and hide what is tested.
    const std::string vertices = std::string(STANDARD_VERTICES) + "7 7 7 0 0 1 ffffffff 0 0\n" +
                                 "8 8 8 0 0 1 ffffffff 0 0\n";
    // Reading stops at the count or at the first word that is no number, whichever comes first: a
    // count of 3 takes three of six numbers, a count of 6 takes the three there are. 4.7 loses its
    // fraction and becomes 4, not 5.
    const struct
    {
        const c8* text;
        u32 count;
        std::vector<u16> indices;
    } cases[] = {
        {"0 1 2 2 1 3", 6, {0, 1, 2, 2, 1, 3}},
        {"0 1 2 2 1 4.7", 6, {0, 1, 2, 2, 1, 4}},
        {"0 1 2 2 1 3", 3, {0, 1, 2}},
        {"0 1 2", 6, {0, 1, 2}},
        {"0 1 2 x 3 4", 6, {0, 1, 2}},
        {"\t0\r\n1   2 ", 3, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        Ref<IAnimatedMesh> mesh = readXml(meshFile(bufferElement("standard", 5, vertices, c.count, c.text)));
        ASSERT_NE(mesh, nullptr) << c.text;
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << c.text;
        EXPECT_EQ(indicesOf(mesh->getMeshBuffer(0)), c.indices) << c.text;
    }
}

TEST_F(VuzMesh, VertexCountsStopTheReadingOrTheTextDoes)
{
    // Running out of text and meeting a bad word end the list differently. "1 2" at the end still
    // makes a vertex, whereas "1 x 3" or the colour "zz" discards the vertex it stands in.
    const struct
    {
        u32 count;
        std::string text;
        u32 read;
    } cases[] = {
        {2, STANDARD_VERTICES, 2},
        {3, STANDARD_VERTICES, 3},
        {50, STANDARD_VERTICES, 3},
        {3, "1 2 3 0 0 1 ffffffff 0 0\n1 2", 2},  // the rest of the last vertex reads as 0
        {3, "1 2 3 0 0 1 ffffffff 0 0\n1 x 3", 1}, // a word that is no number ends the list
        {3, "1 2 3 0 0 1 zz 0 0\n", 0},
    };
    for (const auto& c : cases) {
        Ref<IAnimatedMesh> mesh = readXml(meshFile(bufferElement("standard", c.count, c.text, 0, "")));
        ASSERT_NE(mesh, nullptr) << c.text;
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << c.text;
        EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), c.read) << c.text;
    }
    Ref<IAnimatedMesh> shortLast = readXml(meshFile(bufferElement("standard", 3, "1 2 3 0 0 1 ffffffff 0 0\n1 2", 0, "")));
    const auto* b = bufferOf<video::S3DVertex>(shortLast.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Vertices[1].Pos, vector3df(1, 2, 0));
    EXPECT_EQ(b->Vertices[1].Color.color, 0u);
}

TEST_F(VuzMesh, BoundingBoxElementsAreIgnored)
{
    // The same false box stands once in the mesh and once in the buffer; had either been believed,
    // the edges would be -100 and 100.
    const std::string box = "<boundingBox minEdge=\"-100 -100 -100\" maxEdge=\"100 100 100\" />\n";
    Ref<IAnimatedMesh> mesh = readXml(meshFile(box + standardBufferElement(box)));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(-1, -2, -3));
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(4, 5, 6));
}

TEST_F(VuzMesh, AnEmptyMeshHasNoBuffersAndAZeroBox)
{
    // An empty mesh element is a valid mesh, in contrast to a missing one, and buffer elements
    // without content add no buffers to it.
    const std::string files[] = {"<mesh/>", "<mesh></mesh>", meshFile("<buffer/>\n<buffer></buffer>\n")};
    for (const std::string& text : files) {
        Ref<IAnimatedMesh> mesh = readXml(text);
        ASSERT_NE(mesh, nullptr) << text;
        EXPECT_EQ(mesh->getFrameCount(), 1u) << text;
        EXPECT_EQ(mesh->getMeshBufferCount(), 0u) << text;
        EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(0, 0, 0)) << text;
        EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(0, 0, 0)) << text;
    }
}

TEST_F(VuzMesh, FilesWithoutAMeshGiveNone)
{
    // The third text does hold a mesh element, but below another root, and only a top-level one
    // counts.
    const c8* const files[] = {"", "not xml at all", "<scene><mesh/></scene>", "<?xml version=\"1.0\"?>"};
    for (const c8* text : files)
        EXPECT_EQ(readXml(text), nullptr) << text;
}

TEST_F(VuzMesh, BuffersTheirIndicesCannotDrawAreLeftOut)
{
    // One vertex more than 16-bit indices can name: they reach 0 to 65535, which is 65536
    // vertices.
    std::string many;
    for (u32 i = 0; i < 65537; ++i)
        many += "0 0 0 0 0 1 ffffffff 0 0\n";
    // An index has to be judged before it is narrowed to 16 bits: 65537 would wrap to 1, a valid
    // vertex, and pass unnoticed.
    const struct
    {
        const c8* what;
        std::string buffer;
    } cases[] = {
        {"index past the vertices", bufferElement("standard", 3, STANDARD_VERTICES, 3, "0 1 3")},
        {"negative index", bufferElement("standard", 3, STANDARD_VERTICES, 3, "0 1 -1")},
        {"index past 16 bits", bufferElement("standard", 3, STANDARD_VERTICES, 3, "0 1 65537")},
        {"more vertices than 16-bit indices reach", bufferElement("standard", 65537, many, 3, "0 1 2")},
        {"unknown vertex type", bufferElement("wide", 3, STANDARD_VERTICES, 3, "0 1 2")},
        {"no vertices", "<buffer><indices indexCount=\"3\">0 1 2</indices></buffer>\n"},
    };
    for (const auto& c : cases) {
        // The bad buffer comes first, so the good one also proves that reading goes on after it.
        Ref<IAnimatedMesh> mesh = readXml(meshFile(c.buffer + standardBufferElement()));
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_EQ(mesh->getMeshBufferCount(), 1u) << c.what << ": only the good buffer";
    }
}

TEST_F(VuzMesh, CountsReserveNoMoreThanTheTextHolds)
{
    const std::string huge = "2000000000";
    // Both counts claim two billion entries over a text with one vertex and three indices.
    // Reserving by the claim would take about 4 GB for the 16-bit indices alone.
    const std::string text = meshFile("<buffer><vertices type=\"tangents\" vertexCount=\"" + huge + "\">" +
                                      "1 2 3 0 0 1 ffffffff 0 0 1 0 0 0 1 0</vertices><indices indexCount=\"" +
                                      huge + "\">0 0 0</indices></buffer>");
    // Taken after the text is built, so that its bytes do not count. The second reading is made
    // while the mesh is still held, so the difference is what the mesh keeps.
    const long long before = test::heapBytesInUse();
    long long peak = 0;
    {
        Ref<IAnimatedMesh> mesh = readXml(text);
        peak = test::heapBytesInUse() - before;
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 1u);
        EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 3u);
    }
    EXPECT_LT(peak, 1 << 20) << "bytes held by the mesh and its buffer";
}

TEST_F(VuzMesh, DamagedCopiesOfAFileAreReadSafely)
{
    const std::string text = meshFile(standardBufferElement(GREEN_MATERIAL) +
                                      bufferElement("tangents", 1, "1 2 3 0 0 1 ff0000ff 0.5 0.25 1 0 0 0 1 0", 3, "0 0 0"));
    const test::SweepResult result =
        test::sweepReader(text, [&](const std::string& bytes) { return readXml(bytes).release(); });
    EXPECT_TRUE(result.intactGaveMesh);
    // This reader tolerates much damage, so over half of the variants must still give a mesh;
    // without this check a reader that refused every damaged copy would pass.
    EXPECT_GT(result.meshes, result.variants / 2);
}

} // namespace
