#include "scene/meshes/x/CXMeshFileLoader.h"

#include "core/os.h"
#include "io/IReadFile.h"
#include "scene/meshes/MeshFileValues.h"
#include "scene/skinned/CSkinnedMesh.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vuz {
namespace scene {

namespace xbuffers {
namespace {

// The header: magic, two version fields, encoding, float size.
const s32 HEADER_SIZE = 16;
const u32 ENCODING_OFFSET = 8;
const u32 FLOAT_SIZE_OFFSET = 12;

// Buffers index their vertices with 16 bits.
const u32 MAX_BUFFER_VERTICES = 65536;
// Weights name their buffer with 16 bits.
const u32 MAX_BUFFER_INDEX = 0xFFFF;
// A vertex in no buffer (yet).
const u32 NO_BUFFER = 0xFFFFFFFF;

const c8* const FILE_HINT = "X loader";

} // namespace
} // namespace xbuffers

CXMeshFileLoader::CXMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem), AnimatedMesh(nullptr), BinaryFormat(false), BinaryNumCount(0),
      P(nullptr), End(nullptr), FloatSize(0)
{
}

CXMeshFileLoader::~CXMeshFileLoader() { reset(); }

bool CXMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return hasFileExtension(fileName, ".x");
}

IAnimatedMesh* CXMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    AnimatedMesh = new CSkinnedMesh();
    IAnimatedMesh* result = nullptr;
    if (load(file)) {
        AnimatedMesh->finalize();
        result = AnimatedMesh;
    } else {
        AnimatedMesh->drop();
    }
    AnimatedMesh = nullptr;
    reset();
    return result;
}

// Nothing passes from one file to the next.
void CXMeshFileLoader::reset()
{
    BinaryFormat = false;
    BinaryNumCount = 0;
    FloatSize = 0;
    P = nullptr;
    End = nullptr;
    TemplateMaterials.clear();
    JointsByName.clear();
    Buffer.clear();
    for (u32 i = 0; i < Meshes.size(); ++i)
        delete Meshes[i];
    Meshes.clear();
}

bool CXMeshFileLoader::load(io::IReadFile* file)
{
    if (!readFileIntoMemory(file))
        return false;
    // A damaged object ends the parse; what was read before it still loads.
    parseFile();
    for (u32 i = 0; i < Meshes.size(); ++i)
        buildBuffers(*Meshes[i]);
    return true;
}

bool CXMeshFileLoader::readFileIntoMemory(io::IReadFile* file)
{
    const s32 size = file->getSize();
    if (size < xbuffers::HEADER_SIZE) {
        os::Printer::log("X File is too small.", ELL_WARNING);
        return false;
    }
    Buffer.set_used(static_cast<u32>(size) + 1);
    if (file->read(Buffer.pointer(), static_cast<u32>(size)) != size) {
        os::Printer::log("Could not read from x file.", ELL_WARNING);
        return false;
    }
    Buffer[static_cast<u32>(size)] = 0;
    const c8* header = Buffer.const_pointer();
    End = header + size;

    if (std::strncmp(header, "xof ", 4) != 0) {
        os::Printer::log("Not an x file, wrong header.", ELL_WARNING);
        return false;
    }
    if (std::strncmp(header + xbuffers::ENCODING_OFFSET, "txt ", 4) == 0) {
        BinaryFormat = false;
    } else if (std::strncmp(header + xbuffers::ENCODING_OFFSET, "bin ", 4) == 0) {
        BinaryFormat = true;
    } else {
        os::Printer::log("Only uncompressed x files currently supported.", ELL_WARNING);
        return false;
    }
    BinaryNumCount = 0;

    if (std::strncmp(header + xbuffers::FLOAT_SIZE_OFFSET, "0032", 4) == 0) {
        FloatSize = 4;
    } else if (std::strncmp(header + xbuffers::FLOAT_SIZE_OFFSET, "0064", 4) == 0) {
        FloatSize = 8;
    } else {
        os::Printer::log("Float size not supported.", ELL_WARNING);
        return false;
    }

    P = header + xbuffers::HEADER_SIZE;
    readUntilEndOfLine();
    FilePath = stripPathFromString(file->getFileName(), true);
    return true;
}

void CXMeshFileLoader::buildBuffers(SXMesh& mesh)
{
    if (mesh.Materials.empty())
        mesh.Materials.push_back(video::SMaterial());
    // Without a material list every triangle takes the first material, so
    // that the geometry is drawn with the default one.
    if (!mesh.HasMaterialList) {
        mesh.FaceMaterialIndices.set_used(mesh.Indices.size() / 3);
        for (u32 t = 0; t < mesh.FaceMaterialIndices.size(); ++t)
            mesh.FaceMaterialIndices[t] = 0;
    }

    core::array<u32> triangles;
    usableTriangles(mesh, triangles);
    const u32 vertexCount = mesh.Vertices.size();
    if (!mesh.HasVertexColors)
        colourFromMaterials(mesh, triangles);
    splitVerticesByMaterial(mesh, triangles);
    SBufferPlan plan;
    planBuffers(mesh, triangles, plan);

    const u32 bufferOffset = AnimatedMesh->getMeshBufferCount();
    for (u32 b = 0; b < plan.Material.size(); ++b) {
        SSkinMeshBuffer* buffer = AnimatedMesh->createBuffer();
        mesh.Buffers.push_back(buffer);
        buffer->Material = mesh.Materials[plan.Material[b]];
        // Without weights the buffer moves with its frame as a whole.
        if (!mesh.HasSkinning && mesh.AttachedJointID != -1)
            AnimatedMesh->getAllJoints()[static_cast<u32>(mesh.AttachedJointID)]->AttachedBuffers.push_back(
                AnimatedMesh->getMeshBuffers().size() - 1);
    }
    SVertexPlaces places;
    fillBuffers(mesh, plan, places);
    bindWeights(mesh, vertexCount, bufferOffset, places);
}

void CXMeshFileLoader::usableTriangles(const SXMesh& mesh, core::array<u32>& triangles) const
{
    u32 count = mesh.Indices.size() / 3;
    if (mesh.FaceMaterialIndices.size() < count)
        count = mesh.FaceMaterialIndices.size();
    triangles.reallocate(count);
    bool badMaterial = false;
    for (u32 t = 0; t < count; ++t) {
        const u32* corner = &mesh.Indices[3 * t];
        if (corner[0] >= mesh.Vertices.size() || corner[1] >= mesh.Vertices.size()
            || corner[2] >= mesh.Vertices.size())
            continue; // logged as the face was read
        if (mesh.FaceMaterialIndices[t] >= mesh.Materials.size()) {
            badMaterial = true;
            continue;
        }
        triangles.push_back(t);
    }
    if (badMaterial)
        os::Printer::log("Material index out of range in x file", ELL_WARNING);
}

// A vertex shared by triangles of several materials keeps the last colour.
void CXMeshFileLoader::colourFromMaterials(SXMesh& mesh, const core::array<u32>& triangles)
{
    for (u32 i = 0; i < triangles.size(); ++i) {
        const u32 t = triangles[i];
        const video::SColor colour = mesh.Materials[mesh.FaceMaterialIndices[t]].getDiffuseColor();
        for (u32 k = 0; k < 3; ++k)
            mesh.Vertices[mesh.Indices[3 * t + k]].Color = colour;
    }
}

// Each vertex goes to the buffer of its triangles' material; a vertex met
// again under another material is copied. Weights keep naming the first copy.
void CXMeshFileLoader::splitVerticesByMaterial(SXMesh& mesh, const core::array<u32>& triangles)
{
    // The material each vertex went to, -1 before any.
    core::array<s32> links;
    links.set_used(mesh.Vertices.size());
    for (u32 v = 0; v < links.size(); ++v)
        links[v] = -1;
    bool warned = false;
    for (u32 i = 0; i < triangles.size(); ++i) {
        const u32 t = triangles[i];
        const s32 material = static_cast<s32>(mesh.FaceMaterialIndices[t]);
        for (u32 k = 0; k < 3; ++k) {
            u32& index = mesh.Indices[3 * t + k];
            if (links[index] != -1 && links[index] != material) {
                mesh.Vertices.push_back(mesh.Vertices[index]);
                links.push_back(-1);
                index = mesh.Vertices.size() - 1;
                if (!warned)
                    os::Printer::log(xbuffers::FILE_HINT, "Duplicated vertex, animation might be corrupted.", ELL_WARNING);
                warned = true;
            }
            links[index] = material;
        }
    }
}

// Each material's triangles fill buffers in file order, another buffer of
// the material starting where a triangle would take one past 65536
// vertices; a vertex its triangles share across that seam is in both.
void CXMeshFileLoader::planBuffers(const SXMesh& mesh, const core::array<u32>& triangles, SBufferPlan& plan) const
{
    std::vector<std::vector<u32>> byMaterial(mesh.Materials.size());
    std::vector<std::vector<u32>> vertices;
    std::vector<std::vector<u32>> ofBuffer;
    // The buffer a vertex went into last: a material's buffers fill one after
    // another, and a vertex belongs to one material.
    std::vector<u32> lastBuffer(mesh.Vertices.size(), xbuffers::NO_BUFFER);
    const auto startBuffer = [&](u32 material) {
        byMaterial[material].push_back(static_cast<u32>(vertices.size()));
        vertices.emplace_back();
        ofBuffer.emplace_back();
        return static_cast<u32>(vertices.size() - 1);
    };

    for (u32 i = 0; i < triangles.size(); ++i) {
        const u32 t = triangles[i];
        const u32* corner = &mesh.Indices[3 * t];
        const u32 material = mesh.FaceMaterialIndices[t];
        u32 buffer = byMaterial[material].empty() ? startBuffer(material) : byMaterial[material].back();
        // Corners new to the buffer, a corner repeated in the triangle once.
        u32 fresh = lastBuffer[corner[0]] != buffer ? 1 : 0;
        if (lastBuffer[corner[1]] != buffer && corner[1] != corner[0])
            ++fresh;
        if (lastBuffer[corner[2]] != buffer && corner[2] != corner[0] && corner[2] != corner[1])
            ++fresh;
        if (vertices[buffer].size() + fresh > xbuffers::MAX_BUFFER_VERTICES)
            buffer = startBuffer(material);
        for (u32 k = 0; k < 3; ++k) {
            if (lastBuffer[corner[k]] != buffer) {
                lastBuffer[corner[k]] = buffer;
                vertices[buffer].push_back(corner[k]);
            }
        }
        ofBuffer[buffer].push_back(t);
    }

    // Buffers in material order; a material without triangles still has one.
    for (u32 m = 0; m < byMaterial.size(); ++m) {
        if (byMaterial[m].empty())
            startBuffer(m);
        for (u32 b : byMaterial[m]) {
            plan.Material.push_back(m);
            // Within a buffer the vertices keep the file's order.
            std::sort(vertices[b].begin(), vertices[b].end());
            plan.Vertices.push_back(std::move(vertices[b]));
            plan.Triangles.push_back(std::move(ofBuffer[b]));
        }
    }
}

// Vertices no triangle uses go nowhere.
void CXMeshFileLoader::fillBuffers(SXMesh& mesh, const SBufferPlan& plan, SVertexPlaces& places)
{
    places.FirstBuffer.assign(mesh.Vertices.size(), xbuffers::NO_BUFFER);
    places.FirstPlace.assign(mesh.Vertices.size(), 0);
    std::vector<u32> place(mesh.Vertices.size(), 0);
    for (u32 b = 0; b < plan.Material.size(); ++b) {
        SSkinMeshBuffer* buffer = mesh.Buffers[b];
        const std::vector<u32>& vertices = plan.Vertices[b];
        buffer->VerticesStandard.reallocate(static_cast<u32>(vertices.size()));
        for (u32 v : vertices) {
            place[v] = buffer->VerticesStandard.size();
            if (places.FirstBuffer[v] == xbuffers::NO_BUFFER) {
                places.FirstBuffer[v] = b;
                places.FirstPlace[v] = place[v];
            } else {
                places.Copies.push_back({v, b, place[v]});
            }
            buffer->VerticesStandard.push_back(mesh.Vertices[v]);
        }
        const std::vector<u32>& triangles = plan.Triangles[b];
        buffer->Indices.reallocate(static_cast<u32>(3 * triangles.size()));
        for (u32 t : triangles)
            for (u32 k = 0; k < 3; ++k)
                buffer->Indices.push_back(static_cast<u16>(place[mesh.Indices[3 * t + k]]));
    }
    std::stable_sort(places.Copies.begin(), places.Copies.end(),
                     [](const SVertexCopy& a, const SVertexCopy& b) { return a.Vertex < b.Vertex; });
}

// Weights move from the file's vertex numbers to places in the buffers; a
// weight on no vertex of any buffer is dropped. Copies of a vertex in later
// buffers of its material get its weights too, so that the seam moves whole;
// at most as many weights again as the mesh has, whatever a file asks.
void CXMeshFileLoader::bindWeights(SXMesh& mesh, u32 vertexCount, u32 bufferOffset, const SVertexPlaces& places)
{
    const u32 weights = mesh.WeightJoint.size();
    u32 added = 0;
    for (u32 i = 0; i < weights; ++i) {
        SVertexWeight& weight = weightOf(mesh, i);
        u32 vertex = weight.VertexIndex;
        if (vertex >= vertexCount) {
            os::Printer::log("X loader: Weight id out of range", ELL_WARNING);
            weight.Strength = 0.0f;
            vertex = 0;
        }
        if (vertex >= vertexCount || places.FirstBuffer[vertex] == xbuffers::NO_BUFFER
            || bufferOffset + places.FirstBuffer[vertex] > xbuffers::MAX_BUFFER_INDEX) {
            weight.Strength = 0.0f;
            weight.VertexIndex = 0;
            weight.BufferIndex = 0;
            continue;
        }
        weight.VertexIndex = places.FirstPlace[vertex];
        weight.BufferIndex = static_cast<u16>(bufferOffset + places.FirstBuffer[vertex]);

        // Weights of no strength go when the mesh is finalised.
        const f32 strength = weight.Strength;
        if (!(strength > 0.0f))
            continue;
        ISkinnedMesh::SJoint* joint = AnimatedMesh->getAllJoints()[mesh.WeightJoint[i]];
        auto copy = std::lower_bound(places.Copies.begin(), places.Copies.end(), vertex,
                                     [](const SVertexCopy& c, u32 v) { return c.Vertex < v; });
        for (; copy != places.Copies.end() && copy->Vertex == vertex && added < weights; ++copy) {
            if (bufferOffset + copy->Buffer > xbuffers::MAX_BUFFER_INDEX)
                continue;
            // The joint's list grows here, so weight may move: its strength was copied.
            SVertexWeight* seam = AnimatedMesh->createWeight(joint);
            seam->BufferIndex = static_cast<u16>(bufferOffset + copy->Buffer);
            seam->VertexIndex = copy->Place;
            seam->Strength = strength;
            ++added;
        }
    }
}

SVertexWeight& CXMeshFileLoader::weightOf(const SXMesh& mesh, u32 i)
{
    return AnimatedMesh->getAllJoints()[mesh.WeightJoint[i]]->Weights[mesh.WeightNum[i]];
}

} // namespace scene
} // namespace vuz
