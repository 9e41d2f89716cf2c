#pragma once

#include "scene/CTriangleSelector.h"

namespace vuz {
namespace scene {

// The triangles of a terrain node at one level of detail. The terrain has
// no patches yet, so there are none.
class CTerrainTriangleSelector : public CTriangleSelector
{
public:
    CTerrainTriangleSelector(ISceneNode* node, s32 LOD);

    s32 getLOD() const { return LOD; }

private:
    s32 LOD;
};

} // namespace scene
} // namespace vuz
