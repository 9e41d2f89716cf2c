/*
 * Copies a terrain's triangles into one list per patch, each with the patch's box, and answers
 * triangle queries from that copy. setTriangleData does the filling through the terrain's
 * interface; the three getTriangles overloads only read, and all go through copyPatches, differing
 * just in the test a patch box must pass.
 */
#include "scene/terrain/CTerrainTriangleSelector.h"

#include "scene/collision/SegmentMeetsBox.h"
#include "scene/meshes/IDynamicMeshBuffer.h"
#include "scene/terrain/ITerrainSceneNode.h"

namespace vuz {
namespace scene {

namespace {

// The side of a square of count patches, or 0 when count is no square.
s32 terrainPatchesPerSide(s32 count)
{
    // A count of 64 gives 8; 60 stops at 7, whose square is 49, and so gives 0. The 64-bit product
    // keeps counts near the s32 limit from overflowing.
    s32 side = 0;
    while (static_cast<s64>(side + 1) * (side + 1) <= count)
        ++side;
    return static_cast<s64>(side) * side == count ? side : 0;
}

} // namespace

CTerrainTriangleSelector::CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
{
    // A virtual call from a constructor runs this class's version, even when a derived class
    // overrides it.
    setTriangleData(node, LOD);
}

void CTerrainTriangleSelector::setTriangleData(ITerrainSceneNode* node, s32 LOD)
{
    // Emptying comes first, so a null node or one without a render buffer leaves a selector with
    // no triangles.
    TrianglePatches.TrianglePatchArray.clear();
    TrianglePatches.NumPatches = 0;
    TrianglePatches.TotalTriangles = 0;
    if (!node || !node->getRenderBuffer())
        return;

    // The patch count comes through the interface, so any terrain will do.
    core::array<s32> levels;
    const s32 side = terrainPatchesPerSide(node->getCurrentLODOfPatches(levels));
    const IDynamicMeshBuffer* renderBuffer = node->getRenderBuffer();
    const u32 vertexCount = renderBuffer->getVertexCount();

    const s32 count = side * side;
    TrianglePatches.NumPatches = count;
    TrianglePatches.TrianglePatchArray.reallocate(static_cast<u32>(count));
    TrianglePatches.TrianglePatchArray.set_used(static_cast<u32>(count));

    core::array<u32> indices;
    for (s32 x = 0; x < side; ++x) {
        for (s32 z = 0; z < side; ++z) {
            STerrainTrianglePatch& patch = TrianglePatches.TrianglePatchArray[static_cast<u32>(x * side + z)];
            patch.Box = node->getBoundingBox(x, z);
            const s32 written = node->getIndicesForPatch(indices, x, z, LOD);
            // Covers the error codes too: with LOD -1 a hidden patch reports -2 and keeps its box
            // but no triangles.
            if (written <= 0)
                continue;
            // The terrain may leave the array longer than what it wrote, so the size alone would
            // let in leftover entries.
            const u32 usable = static_cast<u32>(written) < indices.size() ? static_cast<u32>(written) : indices.size();
            patch.Triangles.reallocate(usable / 3);
            // An incomplete last triple is ignored: 8 usable indices make two triangles.
            for (u32 i = 0; i + 2 < usable; i += 3) {
                // A corner the render buffer does not hold drops its triangle.
                if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
                    continue;
                patch.Triangles.push_back(core::triangle3df(*renderBuffer->getPosition(indices[i]),
                                                            *renderBuffer->getPosition(indices[i + 1]),
                                                            *renderBuffer->getPosition(indices[i + 2])));
            }
            // Counted from what was stored, as triangles may have been dropped above. copyPatches
            // advances by this number, so it must equal the list's size.
            patch.NumTriangles = static_cast<s32>(patch.Triangles.size());
            TrianglePatches.TotalTriangles += patch.Triangles.size();
        }
    }
}

template <class Accept>
void CTerrainTriangleSelector::copyPatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                           const core::matrix4* transform, Accept accept) const
{
    const core::matrix4 m = transform ? *transform : core::matrix4();
    const s64 total = TrianglePatches.TotalTriangles;
    // With a negative arraySize the limit is negative too, so every patch is skipped and the count
    // comes out as 0.
    const s64 limit = arraySize < total ? arraySize : total;

    s64 written = 0;
    for (u32 p = 0; p < TrianglePatches.TrianglePatchArray.size(); ++p) {
        const STerrainTrianglePatch& patch = TrianglePatches.TrianglePatchArray[p];
        // With a limit of 100 and patches of 60, 50 and 30 triangles, the first and third are
        // copied and the count is 90.
        if (written + patch.NumTriangles > limit || !accept(patch.Box))
            continue;
        for (u32 t = 0; t < patch.Triangles.size(); ++t) {
            core::triangle3df& out = triangles[written + t];
            m.transformVect(out.pointA, patch.Triangles[t].pointA);
            m.transformVect(out.pointB, patch.Triangles[t].pointB);
            m.transformVect(out.pointC, patch.Triangles[t].pointC);
        }
        written += patch.NumTriangles;
    }
    outTriangleCount = static_cast<s32>(written);
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::matrix4* transform) const
{
    copyPatches(triangles, arraySize, outTriangleCount, transform, [](const core::aabbox3df&) { return true; });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::aabbox3df& box, const core::matrix4* transform) const
{
    // The test is per patch, so the result can include triangles that lie outside the box
    // themselves.
    copyPatches(triangles, arraySize, outTriangleCount, transform,
                [&box](const core::aabbox3df& patchBox) { return patchBox.intersectsWithBox(box); });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::line3df& line, const core::matrix4* transform) const
{
    // As with the box, an accepted patch delivers all its triangles; finding the one the segment
    // hits is left to the caller.
    copyPatches(triangles, arraySize, outTriangleCount, transform,
                [&line](const core::aabbox3df& patchBox) { return segmentMeetsBox(line, patchBox); });
}

} // namespace scene
} // namespace vuz
