#include "scene/CTerrainSceneNode.h"

#include "io/IFileSystem.h"

namespace vuz {
namespace scene {

CTerrainSceneNode::CTerrainSceneNode(io::IFileSystem* fileSystem, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
                                     const core::vector3df& position, const core::quaternion& rotation,
                                     const core::vector3df& scale)
    : ISceneNode(id, position, rotation, scale), Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), FileSystem(fileSystem),
      MaxLOD(maxLOD), PatchSize(patchSize)
{
    if (FileSystem)
        FileSystem->grab();
}

CTerrainSceneNode::~CTerrainSceneNode()
{
    if (FileSystem)
        FileSystem->drop();
}

// No height-map reader exists yet, so no file gives a terrain.
bool CTerrainSceneNode::loadHeightMap(io::IReadFile*, video::SColor, s32)
{
    return false;
}

// Draws nothing yet: the patches come with the terrain's own subsystem.
void CTerrainSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
