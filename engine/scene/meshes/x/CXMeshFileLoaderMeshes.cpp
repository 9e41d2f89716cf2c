// The .x reader's mesh objects: vertices and faces, normals, texture
// coordinates, colours, materials with their textures, and skin weights.

#include "scene/meshes/x/CXMeshFileLoader.h"

#include "core/os.h"
#include "io/IFileSystem.h"
#include "scene/skinned/CSkinnedMesh.h"
#include "scene/meshes/MeshFileValues.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace xmeshes {
namespace {

// Fewer corners make no face.
const u32 MIN_FACE_CORNERS = 3;

// Numbers the smallest item of each list holds, for the count checks.
const u32 VERTEX_NUMBERS = 3;
// A corner count and three corners, the smallest face.
const u32 FACE_NUMBERS = 4;
const u32 TEXCOORD_NUMBERS = 2;
// The vertex index and four channels.
const u32 COLOUR_NUMBERS = 5;
// A vertex index and its strength.
const u32 WEIGHT_NUMBERS = 2;
// The shortest material a list can hold: a reference "{a}".
const u32 MIN_MATERIAL_BYTES = 3;

const c8* const FACE_INDEX_OUT_OF_RANGE = "Face index out of range in x file";

} // namespace
} // namespace xmeshes

// The fixed part comes first, vertices and then faces; the child objects follow in any order. They
// depend on that: normals walk Indices and IndexCountPerFace, and texture coordinates and colours
// write into Vertices already made.
bool CXMeshFileLoader::parseDataObjectMesh(SXMesh& mesh)
{
    core::stringc meshName;
    if (!readHeadOfDataObject(&meshName)) {
        os::Printer::log("No opening brace in Mesh found in x file", ELL_WARNING);
        return false;
    }

    u32 vertexCount;
    if (!readCount(vertexCount, xmeshes::VERTEX_NUMBERS, "Mesh"))
        return false;
    // Room is taken after readCount has accepted the number, so a false count is refused before it
    // can ask for memory.
    mesh.Vertices.reallocate(vertexCount);
    for (u32 i = 0; i < vertexCount; ++i) {
        video::S3DVertex vertex;
        readVector3(vertex.Pos);
        // Opaque white stands for vertices that no MeshVertexColors entry reaches.
        vertex.Color.set(255, 255, 255, 255);
        mesh.Vertices.push_back(vertex);
    }
    if (!checkForTwoFollowingSemicolons()) {
        os::Printer::log("No finishing semicolon in Mesh Vertex Array found in x file", ELL_WARNING);
        return false;
    }
    if (!parseMeshFaces(mesh))
        return false;

    for (;;) {
        const core::stringc objectName = getNextToken();
        if (objectName.empty()) {
            os::Printer::log("Unexpected ending found in Mesh in x file.", ELL_WARNING);
            return false;
        }
        if (objectName == "}")
            return true;
        if (!parseMeshChild(mesh, objectName))
            return false;
    }
}

// Polygons become fans about their first corner.
bool CXMeshFileLoader::parseMeshFaces(SXMesh& mesh)
{
    u32 faceCount;
    if (!readCount(faceCount, xmeshes::FACE_NUMBERS, "Mesh faces"))
        return false;
    mesh.Indices.reallocate(faceCount * 3);
    mesh.IndexCountPerFace.reallocate(faceCount);
    core::array<u32> corners;
    for (u32 f = 0; f < faceCount; ++f) {
        const u32 cornerCount = readInt();
        if (cornerCount < xmeshes::MIN_FACE_CORNERS) {
            os::Printer::log("Invalid face count (<3) found in Mesh x file reader.", ELL_WARNING);
            return false;
        }
        // This count stands inside the list and is not covered by readCount. Each corner needs at
        // least one byte, so a count above the bytes left cannot be true, and is refused before
        // the loop fills corners.
        if (cornerCount > bytesLeft()) {
            os::Printer::log("Count larger than the rest of the x file", "Mesh face", ELL_WARNING);
            return false;
        }
        corners.set_used(0);
        bool outside = false;
        for (u32 c = 0; c < cornerCount; ++c) {
            corners.push_back(readInt());
            outside = outside || corners.getLast() >= mesh.Vertices.size();
        }
        // Kept in place, so that normals and materials still find their
        // faces; the buffers leave such triangles out.
        if (outside)
            os::Printer::log(xmeshes::FACE_INDEX_OUT_OF_RANGE, ELL_WARNING);
        // Corners 7, 8, 9, 10 give the triangles 7 8 9 and 7 9 10, so 6 goes into
        // IndexCountPerFace. The sum of those entries equals Indices.size(), which the normals and
        // the material list use to find each face's triangles again.
        for (u32 j = 0; j + 2 < cornerCount; ++j) {
            mesh.Indices.push_back(corners[0]);
            mesh.Indices.push_back(corners[j + 1]);
            mesh.Indices.push_back(corners[j + 2]);
        }
        mesh.IndexCountPerFace.push_back((cornerCount - 2) * 3);
    }
    if (!checkForTwoFollowingSemicolons()) {
        os::Printer::log("No finishing semicolon in Mesh Face Array found in x file", ELL_WARNING);
        return false;
    }
    return true;
}

bool CXMeshFileLoader::parseMeshChild(SXMesh& mesh, const core::stringc& objectName)
{
    if (objectName == "MeshNormals")
        return parseDataObjectMeshNormals(mesh);
    if (objectName == "MeshTextureCoords")
        return parseDataObjectMeshTextureCoords(mesh);
    if (objectName == "MeshVertexColors")
        return parseDataObjectMeshVertexColors(mesh);
    if (objectName == "MeshMaterialList")
        return parseDataObjectMeshMaterialList(mesh);
    if (objectName == "XSkinMeshHeader")
        return parseDataObjectSkinMeshHeader(mesh);
    if (objectName == "SkinWeights")
        return parseDataObjectSkinWeights(mesh);
    // These two are skipped without a message; other names are reported and then skipped the same
    // way.
    if (objectName != "VertexDuplicationIndices" && objectName != "DeclData")
        os::Printer::log("Unknown data object in mesh in x file", objectName.c_str(), ELL_WARNING);
    return parseUnknownDataObject();
}

bool CXMeshFileLoader::parseDataObjectMeshNormals(SXMesh& mesh)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Mesh Normals found in x file", ELL_WARNING);
        return false;
    }
    u32 normalCount;
    if (!readCount(normalCount, xmeshes::VERTEX_NUMBERS, "MeshNormals"))
        return false;
    // Normals have their own numbering, apart from the vertices. They wait in a local array until
    // the face list below tells which vertex gets which one.
    core::array<core::vector3df> normals;
    normals.reallocate(normalCount);
    for (u32 i = 0; i < normalCount; ++i) {
        core::vector3df normal;
        readVector3(normal);
        normals.push_back(normal);
    }
    if (!checkForTwoFollowingSemicolons()) {
        os::Printer::log("No finishing semicolon in Mesh Normals Array found in x file", ELL_WARNING);
        return false;
    }

    u32 faceCount;
    if (!readCount(faceCount, xmeshes::FACE_NUMBERS, "MeshNormals faces"))
        return false;
    core::array<u32> corners;
    bool outside = false;
    // Each face's normals follow the fan its corners became.
    for (u32 f = 0, t = 0; f < faceCount; ++f) {
        // The count must repeat that of the same face in the mesh, so that both fans have the same
        // length. f is tested first to keep IndexCountPerFace[f] in range, and the minimum before
        // the subtraction, which would wrap below 2. A match also limits the corner loop to a
        // length already read once.
        const u32 cornerCount = readInt();
        if (f >= mesh.IndexCountPerFace.size() || cornerCount < xmeshes::MIN_FACE_CORNERS
            || u64(cornerCount - 2) * 3 != mesh.IndexCountPerFace[f]) {
            os::Printer::log("Not matching normal and face index count found in x file", ELL_WARNING);
            return false;
        }
        corners.set_used(0);
        for (u32 c = 0; c < cornerCount; ++c)
            corners.push_back(readInt());
        for (u32 j = 0; j + 2 < cornerCount; ++j) {
            const u32 fan[3] = {corners[0], corners[j + 1], corners[j + 2]};
            // t runs on across faces and names the corner in Indices that fan[k] belongs to. With
            // mesh corners 7, 8, 9, 10 and normal corners 0, 1, 1, 2, the first triangle gives
            // normals 0, 1, 1 to vertices 7, 8, 9 and the second 0, 1, 2 to 7, 9, 10. A vertex
            // shared by faces keeps the normal written last.
            for (u32 k = 0; k < 3; ++k, ++t) {
                const u32 vertex = mesh.Indices[t];
                // Bad indices cost their own corner and nothing more. Those of normals are
                // reported once after the loop; those of vertices were reported when the faces
                // were read.
                if (fan[k] >= normals.size())
                    outside = true;
                else if (vertex < mesh.Vertices.size())
                    mesh.Vertices[vertex].Normal = normals[fan[k]];
            }
        }
    }
    if (outside)
        os::Printer::log("Normal index out of range in x file", ELL_WARNING);
    if (!checkForTwoFollowingSemicolons()) {
        os::Printer::log("No finishing semicolon in Mesh Face Normals Array found in x file", ELL_WARNING);
        return false;
    }
    if (!checkForClosingBrace()) {
        os::Printer::log("No closing brace in Mesh Normals found in x file", ELL_WARNING);
        return false;
    }
    return true;
}

bool CXMeshFileLoader::parseDataObjectMeshTextureCoords(SXMesh& mesh)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Mesh Texture Coordinates found in x file", ELL_WARNING);
        return false;
    }
    u32 count;
    if (!readCount(count, xmeshes::TEXCOORD_NUMBERS, "MeshTextureCoords"))
        return false;
    // Entry i belongs to vertex i. Surplus entries are still read, since the semicolons and the
    // brace behind them are expected next.
    for (u32 i = 0; i < count; ++i) {
        core::vector2df coords;
        readVector2(coords);
        if (i < mesh.Vertices.size())
            mesh.Vertices[i].TCoords = coords;
    }
    if (count > mesh.Vertices.size())
        os::Printer::log("More texture coordinates than vertices in x file", ELL_WARNING);
    if (!checkForTwoFollowingSemicolons()) {
        os::Printer::log("No finishing semicolon in Mesh Texture Coordinates Array found in x file", ELL_WARNING);
        return false;
    }
    if (!checkForClosingBrace()) {
        os::Printer::log("No closing brace in Mesh Texture Coordinates Array found in x file", ELL_WARNING);
        return false;
    }
    return true;
}

bool CXMeshFileLoader::parseDataObjectMeshVertexColors(SXMesh& mesh)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace for Mesh Vertex Colors found in x file", ELL_WARNING);
        return false;
    }
    mesh.HasVertexColors = true;
    u32 count;
    if (!readCount(count, xmeshes::COLOUR_NUMBERS, "MeshVertexColors"))
        return false;
    for (u32 i = 0; i < count; ++i) {
        // Each colour names its vertex, so the list may be in any order or leave vertices out,
        // which then keep the colour they have. An index out of range ends the parse here, whereas
        // a surplus texture coordinate is just dropped.
        const u32 vertex = readInt();
        if (vertex >= mesh.Vertices.size()) {
            os::Printer::log("index value in parseDataObjectMeshVertexColors out of bounds", ELL_WARNING);
            return false;
        }
        readRGBA(mesh.Vertices[vertex].Color);
        // The separator between entries may be absent, so its result is ignored; the one that ends
        // the list is required.
        checkForOneFollowingSemicolons();
    }
    if (!checkForOneFollowingSemicolons()) {
        os::Printer::log("No finishing semicolon in Mesh Vertex Colors Array found in x file", ELL_WARNING);
        return false;
    }
    if (!checkForClosingBrace()) {
        os::Printer::log("No closing brace in Mesh Vertex Colors found in x file", ELL_WARNING);
        return false;
    }
    return true;
}

bool CXMeshFileLoader::parseDataObjectMeshMaterialList(SXMesh& mesh)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Mesh Material List found in x file", ELL_WARNING);
        return false;
    }
    // Only room, and no more than the rest of the file could name: the
    // materials that follow are not counted.
    const u32 materialCount = readInt();
    // With 300 bytes left, at most 100 references of 3 bytes fit, so a stated count of a million
    // reserves 100 entries.
    const u32 room = bytesLeft() / xmeshes::MIN_MATERIAL_BYTES;
    mesh.Materials.reallocate(mesh.Materials.size() + (materialCount < room ? materialCount : room));

    u32 indexCount;
    if (!readCount(indexCount, 1, "MeshMaterialList"))
        return false;
    mesh.HasMaterialList = true;
    // A short list gives the faces after it its last index.
    mesh.FaceMaterialIndices.set_used(0);
    // One entry per triangle, not per face, in step with Indices.
    mesh.FaceMaterialIndices.reallocate(mesh.Indices.size() / 3);
    u32 materialIndex = 0;
    for (u32 f = 0; f < mesh.IndexCountPerFace.size(); ++f) {
        if (f < indexCount)
            materialIndex = readInt();
        // A quad and two triangles with the list 0, 1 give 0 0 for the quad, 1 for the first
        // triangle and 1 again for the second, which the list does not reach. An empty list leaves
        // 0 for all.
        for (u32 t = 0; t < mesh.IndexCountPerFace[f] / 3; ++t)
            mesh.FaceMaterialIndices.push_back(materialIndex);
    }
    // A long list is read to its end, so that what follows it is read as such.
    for (u32 f = mesh.IndexCountPerFace.size(); f < indexCount; ++f)
        readInt();

    if (!BinaryFormat && P < End && *P == ';')
        ++P;

    for (;;) {
        const core::stringc objectName = getNextToken();
        if (objectName.empty()) {
            os::Printer::log("Unexpected ending found in Mesh Material list in .x file.", ELL_WARNING);
            return false;
        }
        if (objectName == "}")
            return true;
        if (objectName == ";")
            continue;
        if (objectName == "{") {
            addReferencedMaterial(mesh, getNextToken());
            getNextToken(); // its closing brace
        } else if (objectName == "Material") {
            mesh.Materials.push_back(video::SMaterial());
            if (!parseDataObjectMaterial(mesh.Materials.getLast()))
                return false;
        } else {
            os::Printer::log("Unknown data object in material list in x file", objectName.c_str(), ELL_WARNING);
            if (!parseUnknownDataObject())
                return false;
        }
    }
}

// Copies the material into the mesh's own list. The search covers what has been read so far, so a
// material must stand before the mesh that names it. An unmatched name adds nothing, and a name
// used twice adds both.
void CXMeshFileLoader::addReferencedMaterial(SXMesh& mesh, const core::stringc& name)
{
    for (u32 i = 0; i < TemplateMaterials.size(); ++i)
        if (TemplateMaterials[i].Name == name)
            mesh.Materials.push_back(TemplateMaterials[i].Material);
}

bool CXMeshFileLoader::parseDataObjectMaterial(video::SMaterial& material)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Mesh Material found in .x file", ELL_WARNING);
        return false;
    }
    // The numbers carry no labels, so their order is the format: diffuse with alpha, shininess,
    // specular, emissive. The semicolons checked between them are optional, and one colour
    // variable serves all three because each setter is called before the next read.
    video::SColor colour;
    readRGBA(colour);
    material.setDiffuseColor(colour);
    checkForOneFollowingSemicolons();
    material.setShininess(readFloat());
    readRGB(colour);
    material.setSpecularColor(colour);
    checkForOneFollowingSemicolons();
    readRGB(colour);
    material.setEmissiveColor(colour);
    checkForOneFollowingSemicolons();

    for (;;) {
        const core::stringc objectName = getNextToken();
        if (objectName.empty()) {
            os::Printer::log("Unexpected ending found in Mesh Material in .x file.", ELL_WARNING);
            return false;
        }
        if (objectName == "}")
            return true;
        // The case is ignored, so TextureFileName is accepted as well. Each such object sets
        // texture layer 0, so a later one replaces an earlier one.
        if (objectName.equals_ignore_case("TextureFilename")) {
            core::stringc textureName;
            if (!parseDataObjectTextureFilename(textureName))
                return false;
            setMaterialTexture(material, textureName);
        } else {
            os::Printer::log("Unknown data object in material in .x file", objectName.c_str(), ELL_WARNING);
            if (!parseUnknownDataObject())
                return false;
        }
    }
}

// The name as given, else the bare name in the file's folder, else the bare
// name. An empty name names no texture: in the folder it would name the folder.
void CXMeshFileLoader::setMaterialTexture(video::SMaterial& material, const core::stringc& name)
{
    // Without a scene manager, and so without a driver, the material's texture is left alone and
    // the parse goes on.
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver || name.empty())
        return;
    video::ITexture* texture;
    if (FileSystem && FileSystem->existFile(name)) {
        texture = driver->getTexture(name);
    } else {
        // For the name C:/art/wood.png and the folder models/, this tries models/wood.png and then
        // wood.png. The last choice goes to the driver without an existence test, and is also the
        // one taken when there is no FileSystem.
        const core::stringc inFolder = FilePath + stripPathFromString(name, false);
        if (FileSystem && FileSystem->existFile(inFolder))
            texture = driver->getTexture(inFolder);
        else
            texture = driver->getTexture(stripPathFromString(inFolder, false));
    }
    material.setTexture(0, texture);
}

bool CXMeshFileLoader::parseDataObjectTextureFilename(core::stringc& texturename)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Texture filename found in x file", ELL_WARNING);
        return false;
    }
    if (!getNextTokenAsString(texturename)) {
        os::Printer::log("Unknown syntax while reading texture filename string in x file", ELL_WARNING);
        return false;
    }
    if (!checkForClosingBrace()) {
        os::Printer::log("No closing brace in Texture filename found in x file", ELL_WARNING);
        return false;
    }
    return true;
}

bool CXMeshFileLoader::parseDataObjectSkinMeshHeader(SXMesh& mesh)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Skin Mesh header found in .x file", ELL_WARNING);
        return false;
    }
    mesh.MaxSkinWeightsPerVertex = readInt();
    mesh.MaxSkinWeightsPerFace = readInt();
    mesh.BoneCount = readInt();
    if (!BinaryFormat)
        getNextToken(); // the semicolon after the last number
    if (!checkForClosingBrace()) {
        os::Printer::log("No closing brace in skin mesh header in x file", ELL_WARNING);
        return false;
    }
    return true;
}

bool CXMeshFileLoader::parseDataObjectSkinWeights(SXMesh& mesh)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Skin Weights found in .x file", ELL_WARNING);
        return false;
    }
    core::stringc jointName;
    if (!getNextTokenAsString(jointName)) {
        os::Printer::log("Unknown syntax while reading transfrom node name string in .x file", ELL_WARNING);
        return false;
    }
    mesh.HasSkinning = true;
    const u32 jointIndex = namedJoint(jointName);
    ISkinnedMesh::SJoint* joint = AnimatedMesh->getAllJoints()[jointIndex];

    u32 weightCount;
    if (!readCount(weightCount, xmeshes::WEIGHT_NUMBERS, "SkinWeights"))
        return false;
    // Vertex indices name the mesh's vertices until the buffers are built.
    const u32 first = joint->Weights.size();
    // The joint may already hold weights from another mesh or an earlier SkinWeights object, so
    // the new ones start at first. Room is added on top of what is there.
    joint->Weights.reserve_more(weightCount);
    mesh.WeightJoint.reserve_more(weightCount);
    mesh.WeightNum.reserve_more(weightCount);
    for (u32 i = 0; i < weightCount; ++i) {
        // WeightJoint and WeightNum run in parallel: together an entry says which joint, and which
        // of its weights, belongs to this mesh. The size is taken before createWeight, so it is
        // the new weight's index: a joint with 10 weights that gets 3 more records 10, 11, 12.
        mesh.WeightJoint.push_back(jointIndex);
        mesh.WeightNum.push_back(joint->Weights.size());
        SVertexWeight* weight = AnimatedMesh->createWeight(joint);
        weight->BufferIndex = 0;
        weight->VertexIndex = readInt();
    }
    // The file lists all vertex indices first and all strengths after them, which takes two loops;
    // first + i pairs strength i with vertex index i.
    for (u32 i = 0; i < weightCount; ++i)
        joint->Weights[first + i].Strength = readFloat();

    // One matrix per joint: if several objects name the same joint, the one read last stays.
    readMatrix(joint->InverseGlobalMatrix);
    if (!checkForOneFollowingSemicolons()) {
        os::Printer::log("No finishing semicolon in Skin Weights found in x file", ELL_WARNING);
        return false;
    }
    if (!checkForClosingBrace()) {
        os::Printer::log("No closing brace in Skin Weights found in x file", ELL_WARNING);
        return false;
    }
    return true;
}

} // namespace scene
} // namespace vuz
