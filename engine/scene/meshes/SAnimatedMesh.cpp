/*
 * Keeps a list of meshes, one per frame, each held by a reference from addMesh until the
 * destructor drops it. Questions about buffers go to frame 0 alone, while material flags go to
 * every frame. The box is a stored value, so new frames count in it only after
 * recalculateBoundingBox runs.
 */
#include "scene/meshes/SAnimatedMesh.h"

namespace vuz {
namespace scene {

SAnimatedMesh::SAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) : Type(type)
{
    addMesh(mesh);
    recalculateBoundingBox();
}

SAnimatedMesh::~SAnimatedMesh()
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i]->drop();
}

void SAnimatedMesh::addMesh(IMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    Meshes.push_back(mesh);
}

void SAnimatedMesh::recalculateBoundingBox()
{
    Box.reset(0, 0, 0);
    if (Meshes.empty())
        return;
    // Starts from a copy of frame 0's box, since growing the reset one would pull the origin into
    // the union.
    Box = Meshes[0]->getBoundingBox();
    for (u32 i = 1; i < Meshes.size(); ++i)
        Box.addInternalBox(Meshes[i]->getBoundingBox());
}

IMesh* SAnimatedMesh::getMesh(s32 frame, s32, s32, s32)
{
    if (frame < 0 || static_cast<u32>(frame) >= Meshes.size())
        return nullptr;
    return Meshes[static_cast<u32>(frame)];
}

u32 SAnimatedMesh::getMeshBufferCount() const
{
    return Meshes.empty() ? 0 : Meshes[0]->getMeshBufferCount();
}

IMeshBuffer* SAnimatedMesh::getMeshBuffer(u32 nr) const
{
    return Meshes.empty() ? nullptr : Meshes[0]->getMeshBuffer(nr);
}

IMeshBuffer* SAnimatedMesh::getMeshBuffer(const video::SMaterial& material) const
{
    return Meshes.empty() ? nullptr : Meshes[0]->getMeshBuffer(material);
}

void SAnimatedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i]->setMaterialFlag(flag, newvalue);
}

} // namespace scene
} // namespace vuz
