/*
 * Holds mesh buffers in the order they were added, with one reference on each from addMeshBuffer
 * to the destructor. Lookups hand out the stored pointer without a new grab, and the box follows
 * the buffers only when recalculateBoundingBox is called.
 */
#include "scene/meshes/SMesh.h"

#include "scene/meshes/IMeshBuffer.h"

namespace vuz {
namespace scene {

SMesh::~SMesh()
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->drop();
}

void SMesh::addMeshBuffer(IMeshBuffer* buffer)
{
    if (!buffer)
        return;
    buffer->grab();
    MeshBuffers.push_back(buffer);
}

IMeshBuffer* SMesh::getMeshBuffer(u32 nr) const
{
    return nr < MeshBuffers.size() ? MeshBuffers[nr] : nullptr;
}

IMeshBuffer* SMesh::getMeshBuffer(const video::SMaterial& material) const
{
    // The test compares i before lowering it: three buffers are visited as 2, 1, 0, and an empty
    // list ends at once.
    for (u32 i = MeshBuffers.size(); i-- > 0;)
        if (material == MeshBuffers[i]->getMaterial())
            return MeshBuffers[i];
    return nullptr;
}

void SMesh::recalculateBoundingBox()
{
    if (MeshBuffers.empty()) {
        BoundingBox.reset(0, 0, 0);
        return;
    }
    BoundingBox = MeshBuffers[0]->getBoundingBox();
    for (u32 i = 1; i < MeshBuffers.size(); ++i)
        BoundingBox.addInternalBox(MeshBuffers[i]->getBoundingBox());
}

void SMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->getMaterial().setFlag(flag, newvalue);
}

} // namespace scene
} // namespace vuz
