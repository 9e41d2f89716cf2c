/*
 * Makes a mesh ripple by giving its vertices new heights each time the visible node is registered.
 * It works with two meshes: a source that keeps the heights at rest, and a copy of it that is
 * shown and overwritten. copySource sets up this pair, and a null OriginalMesh means there is no
 * pair and the shown mesh stays still. Cloning, saving and loading go back to the source, so that
 * a passing wave is never taken for the shape at rest.
 */
#include "scene/nodes/CWaterSurfaceSceneNode.h"

#include "core/os.h"
#include "io/IAttributes.h"
#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/meshes/IMeshManipulator.h"
#include "scene/meshes/SMesh.h"

#include <algorithm>
#include <cmath>

namespace vuz {
namespace scene {

CWaterSurfaceSceneNode::CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode*,
                                               ISceneManager* manager, s32 id, const core::vector3df& position,
                                               const core::vector3df& rotation, const core::vector3df& scale)
    : CMeshSceneNode(mesh, id, position, core::quaternion(rotation), scale), WaveLength(waveLength),
      WaveSpeed(waveSpeed), WaveHeight(waveHeight), OriginalMesh(nullptr)
{
    // The node has no scene manager of its own until it is added.
    copySource(manager);
}

CWaterSurfaceSceneNode::~CWaterSurfaceSceneNode()
{
    dropSource();
}

void CWaterSurfaceSceneNode::dropSource()
{
    if (OriginalMesh)
        OriginalMesh->drop();
    OriginalMesh = nullptr;
}

void CWaterSurfaceSceneNode::copySource(ISceneManager* manager)
{
    IMesh* source = getMesh();
    IMeshManipulator* manipulator = manager ? manager->getMeshManipulator() : nullptr;
    // Without a mesh or a manipulator nothing changes, and the node shows its mesh unmoved.
    if (!source || !manipulator)
        return;
    SMesh* copy = manipulator->createMeshCopy(source);
    if (!copy)
        return;
    // The node takes its own reference before the swap below, which could otherwise release the
    // last one.
    source->grab();
    // The base's setMesh is named because this class's own one treats a mesh as coming from
    // outside and drops the source.
    CMeshSceneNode::setMesh(copy);
    copy->drop();
    OriginalMesh = source;
}

ISceneNode* CWaterSurfaceSceneNode::clone()
{
    const core::vector3df noTurn(0.0f, 0.0f, 0.0f);
    // The source is passed, not the shown mesh, whose heights are those of the current wave.
    CWaterSurfaceSceneNode* copy =
        new CWaterSurfaceSceneNode(WaveHeight, WaveSpeed, WaveLength, OriginalMesh, nullptr, SceneManager, ID,
                                   RelativeTranslation, noTurn, RelativeScale);
    // A mesh set from outside has no source: the copy shows it unmoved too.
    if (!OriginalMesh)
        copy->CMeshSceneNode::setMesh(getMesh());
    copy->cloneMembers(this);
    copy->copyMeshNodeMembers(*this);
    return copy;
}

void CWaterSurfaceSceneNode::setMesh(IMesh* mesh)
{
    // A new mesh ends the waves, as its source is dropped and no copy is made; null leaves the
    // source held.
    if (mesh)
        dropSource();
    CMeshSceneNode::setMesh(mesh);
}

void CWaterSurfaceSceneNode::OnRegisterSceneNode()
{
    // A hidden node does no wave work. The phase comes from the timer, so on return the waves
    // stand where they would have been anyway.
    if (!isVisible())
        return;
    animateWaterSurface();
    // The mesh node registers it for the passes its materials need, once each.
    CMeshSceneNode::OnRegisterSceneNode();
}

void CWaterSurfaceSceneNode::animateWaterSurface()
{
    IMesh* mesh = getMesh();
    if (!mesh || !OriginalMesh)
        return;
    // Time is divided by WaveSpeed, so a larger value gives slower waves: at time 2000, a speed of
    // 1000 gives 2 and one of 500 gives 4.
    const f32 t = static_cast<f32>(os::Timer::getTime()) / WaveSpeed;

    // The copy was made from the source, but either may be changed from
    // outside: only vertices present in both are moved.
    const u32 buffers = std::min(mesh->getMeshBufferCount(), OriginalMesh->getMeshBufferCount());
    for (u32 i = 0; i < buffers; ++i) {
        IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        const IMeshBuffer* source = OriginalMesh->getMeshBuffer(i);
        if (!buffer || !source)
            continue;
        const u32 vertices = std::min(buffer->getVertexCount(), source->getVertexCount());
        for (u32 j = 0; j < vertices; ++j) {
            const core::vector3df* o = source->getPosition(j);
            core::vector3df* p = buffer->getPosition(j);
            if (!o || !p)
                continue;
            // One wave runs along X and one along Z, so the height stays within twice WaveHeight
            // of the source's. At t = 0 a source vertex (0, 5, 0) with WaveHeight 2 goes to 5 + 0
            // + 2 = 7. Starting from the source each time keeps the offsets from adding up.
            const f32 y = o->Y + std::sin(t + o->X / WaveLength) * WaveHeight +
                          WaveHeight * std::cos(t + o->Z / WaveLength);
            // A zero wave speed or length would give no height at all.
            p->Y = std::isfinite(y) ? y : o->Y;
        }
    }
    // The slopes have changed with the heights, so the old normals would light the surface
    // wrongly.
    if (SceneManager && SceneManager->getMeshManipulator())
        SceneManager->getMeshManipulator()->recalculateNormals(mesh, false, false);
}

void CWaterSurfaceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addFloat("WaveLength", WaveLength, false);
    out->addFloat("WaveSpeed", WaveSpeed, false);
    out->addFloat("WaveHeight", WaveHeight, false);
    CMeshSceneNode::serializeAttributes(out, options);
    if (!OriginalMesh)
        return;
    const IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    // The base works with the shown mesh, a private copy, so the name written under "Mesh" is
    // replaced by the source's.
    out->setAttribute("Mesh", cachedMeshName(cache, OriginalMesh).c_str());
}

void CWaterSurfaceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    read.expectFloat("WaveLength", WaveLength);
    read.expectFloat("WaveSpeed", WaveSpeed);
    read.expectFloat("WaveHeight", WaveHeight);

    // The source becomes the shown mesh again before the base reads its keys, so the base does not
    // work on the rippled copy. The member is cleared first and its reference dropped only after
    // the base has taken the mesh.
    if (OriginalMesh) {
        IMesh* source = OriginalMesh;
        OriginalMesh = nullptr;
        CMeshSceneNode::setMesh(source);
        source->drop();
    }
    CMeshSceneNode::deserializeAttributes(in, options);
    // A fresh pair is made from whichever mesh the base left in place; while the node has no scene
    // manager, that mesh stays still.
    copySource(SceneManager);
}

} // namespace scene
} // namespace vuz
