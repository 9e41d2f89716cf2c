#include "scene/nodes/CShadowVolumeSceneNode.h"

#include "scene/ISceneManager.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/IVideoDriver.h"
#include "video/SLight.h"

#include <cmath>
#include <initializer_list>

namespace vuz {
namespace scene {

namespace {
// Marks a copied index that named no vertex of its buffer.
const u32 NO_VERTEX = 0xFFFFFFFF;
// Triangle corners per edge quad and per pair of caps.
const u32 QUAD_VERTICES = 6;
// A volume has room for this many vertices per index of the mesh.
const u32 VOLUME_VERTICES_PER_INDEX = 5;
const f32 NEAR_ZERO = 0.000001f;
// Stands in for a light direction that vanished.
const f32 TINY_DIRECTION = 0.0001f;

bool isNearZero(const core::vector3df& v)
{
    return std::fabs(v.X) <= NEAR_ZERO && std::fabs(v.Y) <= NEAR_ZERO && std::fabs(v.Z) <= NEAR_ZERO;
}

void appendCorners(core::array<core::vector3df>& vertices, u32& count, std::initializer_list<core::vector3df> corners)
{
    for (const core::vector3df& corner : corners)
        vertices[count++] = corner;
}
} // namespace

CShadowVolumeSceneNode::CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* manager,
                                               s32 id, bool zfail, f32 infinity)
    : IShadowVolumeSceneNode(parent, manager, id), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), ShadowMesh(nullptr),
      IndexCount(0), VertexCount(0), VolumesUsed(0), Infinity(infinity), UseZFailMethod(zfail)
{
    setShadowMesh(shadowMesh);
    setAutomaticCulling(EAC_OFF);
}

CShadowVolumeSceneNode::~CShadowVolumeSceneNode()
{
    if (ShadowMesh)
        ShadowMesh->drop();
}

void CShadowVolumeSceneNode::setShadowMesh(const IMesh* mesh)
{
    replaceHeld(ShadowMesh, mesh);
}

void CShadowVolumeSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_SHADOW, nullptr, SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

void CShadowVolumeSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver || !VolumesUsed || !Parent)
        return;
    driver->setTransform(video::ETS_WORLD, Parent->getAbsoluteTransformation());
    for (u32 i = 0; i < VolumesUsed; ++i)
        driver->drawStencilShadowVolume(ShadowVolumes[i].Vertices.const_pointer(),
                                        static_cast<s32>(ShadowVolumes[i].Count), UseZFailMethod);
}

void CShadowVolumeSceneNode::updateShadowVolumes()
{
    IndexCount = 0;
    VertexCount = 0;
    VolumesUsed = 0;
    // Taken out of its parent, the node has no mesh position to cast from.
    if (!ShadowMesh || !Parent)
        return;
    copyMesh();

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    // Lights are brought into the mesh's space; a singular transformation is used as it is.
    core::matrix4 toMesh = Parent->getAbsoluteTransformation();
    if (!toMesh.getDefinitelyIdentityMatrix())
        toMesh.makeInverse();
    const core::vector3df parentPosition = Parent->getAbsolutePosition();

    const u32 lightCount = driver->getDynamicLightCount();
    for (u32 i = 0; i < lightCount; ++i) {
        const video::SLight* light = driver->getDynamicLight(i);
        if (!light || !light->CastShadows)
            continue;
        // Lights farther than twice their radius cast nothing.
        if ((light->Position - parentPosition).getLengthSQ() > 4.0f * light->Radius * light->Radius)
            continue;
        core::vector3df local = light->Position;
        toMesh.transformVect(local);
        createShadowVolume(local);
    }
}

void CShadowVolumeSceneNode::copyMesh()
{
    u32 indexTotal = 0;
    u32 vertexTotal = 0;
    const u32 bufferCount = ShadowMesh->getMeshBufferCount();
    for (u32 b = 0; b < bufferCount; ++b) {
        if (const IMeshBuffer* buffer = ShadowMesh->getMeshBuffer(b)) {
            indexTotal += buffer->getIndexCount();
            vertexTotal += buffer->getVertexCount();
        }
    }
    if (Vertices.size() < vertexTotal)
        Vertices.set_used(vertexTotal);
    if (Indices.size() < indexTotal)
        Indices.set_used(indexTotal);

    // Read anew every time: an animated mesh casts the shadow of its current frame.
    for (u32 b = 0; b < bufferCount; ++b) {
        const IMeshBuffer* buffer = ShadowMesh->getMeshBuffer(b);
        if (!buffer)
            continue;
        const u16* indices = buffer->getIndices();
        const u32 vertices = buffer->getVertexCount();
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            Indices[IndexCount++] = indices[i] < vertices ? VertexCount + indices[i] : NO_VERTEX;
        for (u32 v = 0; v < vertices; ++v) {
            const core::vector3df* position = buffer->getPosition(v);
            Vertices[VertexCount++] = position ? *position : core::vector3df(0.0f, 0.0f, 0.0f);
        }
    }
}

void CShadowVolumeSceneNode::createShadowVolume(const core::vector3df& lightPosition)
{
    const u32 size = VOLUME_VERTICES_PER_INDEX * IndexCount;
    if (VolumesUsed == ShadowVolumes.size())
        ShadowVolumes.push_back(SShadowVolume());
    SShadowVolume& volume = ShadowVolumes[VolumesUsed++];
    volume.Count = 0;
    if (volume.Vertices.size() < size)
        volume.Vertices.set_used(size);

    const u32 faceCount = IndexCount / 3;
    if (Edges.size() < 6 * faceCount)
        Edges.set_used(6 * faceCount);

    const core::vector3df extrusion = lightPosition * Infinity;
    const u32 edgeCount = createZPassVolume(faceCount, lightPosition, volume, UseZFailMethod);
    // A full volume drops the remaining quads.
    for (u32 e = 0; e < edgeCount && volume.Count + QUAD_VERTICES <= volume.Vertices.size(); ++e) {
        const core::vector3df& a = Vertices[Edges[2 * e]];
        const core::vector3df& b = Vertices[Edges[2 * e + 1]];
        appendCorners(volume.Vertices, volume.Count, {a, b, a - extrusion, b, b - extrusion, a - extrusion});
    }
}

bool CShadowVolumeSceneNode::readFace(u32 face, u32 corners[3], core::vector3df positions[3]) const
{
    for (u32 c = 0; c < 3; ++c) {
        corners[c] = Indices[3 * face + c];
        if (corners[c] >= VertexCount)
            return false;
        positions[c] = Vertices[corners[c]];
    }
    return true;
}

// The light is taken as a direction from the mesh's origin, both to select
// faces and to sweep their edges. Every edge of every selected face is kept,
// inner ones too: their two quads have opposite winding and cancel out.
u32 CShadowVolumeSceneNode::createZPassVolume(u32 faceCount, const core::vector3df& lightPosition,
                                              SShadowVolume& volume, bool caps)
{
    core::vector3df light = lightPosition * Infinity;
    if (isNearZero(light))
        light.set(TINY_DIRECTION, TINY_DIRECTION, TINY_DIRECTION);

    u32 edgeCount = 0;
    u32 corners[3];
    core::vector3df p[3];
    for (u32 f = 0; f < faceCount; ++f) {
        if (!readFace(f, corners, p))
            continue;
        const core::vector3df normal = (p[1] - p[0]).crossProduct(p[2] - p[0]).normalize();
        // Faces turned towards the light cast nothing.
        if (normal.dotProduct(light) > 0.0f)
            continue;
        for (u32 c = 0; c < 3; ++c) {
            Edges[2 * edgeCount] = corners[c];
            Edges[2 * edgeCount + 1] = corners[(c + 1) % 3];
            ++edgeCount;
        }
        if (caps && volume.Count + QUAD_VERTICES <= volume.Vertices.size())
            appendCorners(volume.Vertices, volume.Count, {p[0], p[2], p[1], p[0] - light, p[1] - light, p[2] - light});
    }
    return edgeCount;
}

} // namespace scene
} // namespace vuz
