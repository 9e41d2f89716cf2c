/*
 * Answers triangle queries with a node's bounding box instead of its mesh. Each query rebuilds
 * BoxTriangles from the node's current box, and the base class then places and copies them.
 */
#include "scene/collision/CTriangleBBSelector.h"

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

namespace {
const u32 BOX_TRIANGLE_COUNT = 12;
// Corners of getEdges, two triangles per face.
const u32 BOX_INDICES[BOX_TRIANGLE_COUNT * 3] = {3, 0, 2, 3, 1, 0, 3, 2, 7, 7, 2, 6, 7, 6, 4, 5, 7, 4,
                                                 5, 4, 0, 5, 0, 1, 1, 3, 7, 1, 7, 5, 0, 6, 2, 0, 4, 6};
} // namespace

CTriangleBBSelector::CTriangleBBSelector(const ISceneNode* node) : CTriangleSelector(node)
{
    // These entries are never filled in or handed out; they only make the inherited
    // getTriangleCount report 12.
    Triangles.set_used(BOX_TRIANGLE_COUNT);
}

void CTriangleBBSelector::update() const
{
    core::vector3df edges[8];
    SceneNode->getBoundingBox().getEdges(edges);
    BoxTriangles.set_used(BOX_TRIANGLE_COUNT);
    for (u32 i = 0; i < BOX_TRIANGLE_COUNT; ++i) {
        // Three indices per triangle: i = 1 reads entries 3 to 5 and joins corners 3, 1 and 0.
        BoxTriangles[i] =
            core::triangle3df(edges[BOX_INDICES[3 * i]], edges[BOX_INDICES[3 * i + 1]], edges[BOX_INDICES[3 * i + 2]]);
    }
}

void CTriangleBBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                       const core::matrix4* transform) const
{
    outTriangleCount = 0;
    // update dereferences the node, so a null one yields zero triangles.
    if (!SceneNode)
        return;
    update();
    outTriangleCount = copyPlaced(BoxTriangles, triangles, arraySize, transform);
}

} // namespace scene
} // namespace vuz
