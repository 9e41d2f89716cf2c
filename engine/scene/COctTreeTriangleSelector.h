#pragma once

#include "scene/CTriangleSelector.h"

namespace vuz {
namespace scene {

// The triangles of a large mesh, meant to be sorted into an octree so that
// box queries look at few of them; until the tree exists every query answers
// all of them, which a selector may do.
class COctTreeTriangleSelector : public CTriangleSelector
{
public:
    COctTreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode);

    s32 getMinimalPolysPerNode() const { return MinimalPolysPerNode; }

private:
    s32 MinimalPolysPerNode;
};

} // namespace scene
} // namespace vuz
