#pragma once

#include "core/SColor.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

namespace vuz {

namespace io {
class IFileSystem;
class IReadFile;
} // namespace io

namespace scene {

// A landscape built from a height map, in patches with levels of detail.
class CTerrainSceneNode : public ISceneNode
{
public:
    CTerrainSceneNode(io::IFileSystem* fileSystem, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
                      const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale);
    ~CTerrainSceneNode() override;

    // False when no terrain could be built from the file.
    bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_TERRAIN; }

protected:
    core::aabbox3df Box;
    io::IFileSystem* FileSystem;
    s32 MaxLOD;
    E_TERRAIN_PATCH_SIZE PatchSize;
};

} // namespace scene
} // namespace vuz
