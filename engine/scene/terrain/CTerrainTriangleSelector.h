#pragma once

#include "core/vuzArray.h"
#include "scene/collision/ITriangleSelector.h"

namespace vuz {
namespace scene {

class ITerrainSceneNode;

// The triangles of a terrain at one level of detail, grouped by patch so
// that box and line queries skip whole patches by their boxes. A snapshot:
// taken at construction and again by setTriangleData, in the terrain's
// placed (world) coordinates.
class CTerrainTriangleSelector : public ITriangleSelector
{
public:
    // The node is neither held nor kept. LOD -1 takes every patch at its
    // current level.
    CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD);

    s32 getTriangleCount() const override { return static_cast<s32>(TrianglePatches.TotalTriangles); }

    // Whole patches only: a patch that does not fit in what is left of the
    // array is skipped, and a later, smaller one may still fit.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform) const override;
    // The patches whose boxes touch the untransformed box.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::aabbox3df& box,
                      const core::matrix4* transform) const override;
    // The patches whose boxes the untransformed segment meets.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform) const override;

    // Replaces all triangles by the node's at that level.
    virtual void setTriangleData(ITerrainSceneNode* node, s32 LOD);

private:
    struct STerrainTrianglePatch
    {
        core::array<core::triangle3df> Triangles;
        s32 NumTriangles = 0;
        core::aabbox3df Box;
    };

    struct SGeoMipMapTrianglePatches
    {
        core::array<STerrainTrianglePatch> TrianglePatchArray;
        s32 NumPatches = 0;
        u32 TotalTriangles = 0;
    };

    template <class Accept>
    void copyPatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                     const core::matrix4* transform, Accept accept) const;

    SGeoMipMapTrianglePatches TrianglePatches;
};

} // namespace scene
} // namespace vuz
