#pragma once

#include "core/SColor.h"
#include "core/vuzArray.h"
#include "scene/ISceneNode.h"

namespace vuz {

namespace io {
class IReadFile;
} // namespace io

namespace scene {

class IDynamicMeshBuffer;
class IMesh;

// A landscape from a height map, split into square patches, each drawn at a
// level of detail of its own. Patch (x, z) is patch number x * PatchCount + z.
class ITerrainSceneNode : public ISceneNode
{
public:
    ITerrainSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                      const core::quaternion& rotation, const core::vector3df& scale)
        : ISceneNode(parent, manager, id, position, rotation, scale)
    {
    }
    ITerrainSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                      const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    using ISceneNode::getBoundingBox;
    // The placed box of one patch.
    virtual const core::aabbox3df& getBoundingBox(s32 patchX, s32 patchZ) const = 0;
    // Indices written by the last index pass.
    virtual u32 getIndexCount() const = 0;
    // The grid, unplaced, as mesh buffer 0.
    virtual IMesh* getMesh() = 0;
    // Placed vertices and the indices drawn this frame.
    virtual IDynamicMeshBuffer* getRenderBuffer() = 0;
    // Appends the grid and the whole terrain's indices at one level to mb.
    virtual void getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD) const = 0;
    // The number of indices written, -1 for a bad argument, -2 for a hidden
    // patch. LOD -1 takes the patch's current level.
    virtual s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD) = 0;
    // Every patch's current level in patch order; returns their count.
    virtual s32 getCurrentLODOfPatches(core::array<s32>& LODs) const = 0;
    virtual void setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD) = 0;
    virtual const core::vector3df& getTerrainCenter() const = 0;
    // The surface height at a placed (x, z).
    virtual f32 getHeight(f32 x, f32 z) const = 0;
    // How far the camera moves, or turns (degrees), before the levels are chosen again.
    virtual void setCameraMovementDelta(f32 delta) = 0;
    virtual void setCameraRotationDelta(f32 delta) = 0;
    virtual void setDynamicSelectorUpdate(bool selectorUpdate) = 0;
    // Replaces the automatic camera distance of one level; false for a level out of range.
    virtual bool overrideLODDistance(s32 LOD, f64 newDistance) = 0;
    virtual void scaleTexture(f32 resolution, f32 resolution2) = 0;
    virtual bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor) = 0;
    virtual bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel, video::SColor vertexColor,
                                  s32 smoothFactor) = 0;
};

} // namespace scene
} // namespace vuz
