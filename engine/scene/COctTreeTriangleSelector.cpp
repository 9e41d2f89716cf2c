/*
 * Passes mesh and node to the plain triangle selector and stores the polygon minimum.
 */
#include "scene/COctTreeTriangleSelector.h"

namespace vuz {
namespace scene {

COctTreeTriangleSelector::COctTreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode)
    : CTriangleSelector(mesh, node), MinimalPolysPerNode(minimalPolysPerNode)
{}

} // namespace scene
} // namespace vuz
