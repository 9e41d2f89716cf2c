/*
 * Passes only the node to the base, so the triangle list starts empty.
 */
#include "scene/CTerrainTriangleSelector.h"

namespace vuz {
namespace scene {

CTerrainTriangleSelector::CTerrainTriangleSelector(ISceneNode* node, s32 LOD) : CTriangleSelector(node), LOD(LOD)
{}

} // namespace scene
} // namespace vuz
