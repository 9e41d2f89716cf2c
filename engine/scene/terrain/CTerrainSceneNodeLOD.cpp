/*
 * Chooses a level of detail for each terrain patch from the camera's view and distance, then turns
 * the levels into one index list over a shared vertex grid and draws it. createPatches must run
 * before calculatePatchData, which fills the boxes, centres and neighbour links from the placed
 * vertices. On each registration the levels are settled first, then the indices are written, and
 * render draws the first IndicesToRender of them. The passes share each patch's CurrentLOD, where
 * a negative value means hidden; getIndex also reads the neighbours' levels to close seams.
 */
#include "scene/terrain/CTerrainSceneNode.h"

#include "core/matrix4.h"
#include "core/vuzMath.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/cameras/SViewFrustum.h"
#include "scene/meshes/CDynamicMeshBuffer.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cmath>

namespace vuz {
namespace scene {

namespace {

// v rounded down to a multiple of 2^level; levels past the index width round
// to 0, and a level below 0 (a hidden neighbour) spaces its vertices by 1.
u32 roundDownToTerrainLevel(u32 v, s32 level)
{
    if (level <= 0)
        return v;
    // Shifting a 32-bit value by 32 or more is undefined, so high levels must not reach the shift.
    if (level >= 31)
        return 0;
    const u32 unit = 1u << level;
    // With v 13 and level 2 the unit is 4 and the result 12.
    return v - v % unit;
}

// Every level's vertex spacing: level l starts where the squared distance
// reaches (PatchSize * k)^2 scaled, k = l + 1 + l / 2.
f64 terrainThresholdFactor(s32 level)
{
    // The integer division widens every second gap: levels 0 to 4 give k 1, 2, 4, 5, 7 and factors
    // 1, 4, 16, 25, 49.
    const f64 k = level + 1 + level / 2;
    return k * k;
}

} // namespace

void CTerrainSceneNode::calculateDistanceThresholds()
{
    // Once overrideLODDistance has set the flag the list stays as it is, even if the scale or
    // MaxLOD has changed since.
    if (OverrideDistanceThreshold)
        return;
    core::array<f64>& thresholds = TerrainData.LODDistanceThreshold;
    thresholds.clear();
    if (TerrainData.MaxLOD <= 0)
        return;
    thresholds.reallocate(static_cast<u32>(TerrainData.MaxLOD));
    // A squared length, to match the squared distances in preRenderLODCalculations. PatchSize 17
    // at scale 2 by 2 gives 1156, so level 1 starts at 4624, which is 68 units away.
    const f32 size = static_cast<f32>(TerrainData.PatchSize * TerrainData.PatchSize) * TerrainData.Scale.X
        * TerrainData.Scale.Z;
    for (s32 l = 0; l < TerrainData.MaxLOD; ++l)
        thresholds.push_back(static_cast<f64>(size) * terrainThresholdFactor(l));
}

void CTerrainSceneNode::createPatches()
{
    // Adjacent patches share their edge vertices, hence Size - 1: 129 vertices with CalcPatchSize
    // 16 make 8 patches a side. A remainder is dropped, leaving the last rows and columns outside
    // every patch.
    TerrainData.PatchCount = (TerrainData.Size - 1) / TerrainData.CalcPatchSize;
    // This discards the neighbour links, so calculatePatchData has to follow.
    TerrainData.Patches.assign(static_cast<size_t>(TerrainData.PatchCount) * TerrainData.PatchCount, STerrainPatch());
}

void CTerrainSceneNode::calculatePatchData()
{
    // The box starts inside out, so the first point added pulls in both corners. This works for
    // coordinates within these limits.
    const core::aabbox3df empty(999999.9f, 999999.9f, 999999.9f, -999999.9f, -999999.9f, -999999.9f);
    TerrainData.BoundingBox = empty;
    const s32 count = TerrainData.PatchCount;
    const s32 calc = TerrainData.CalcPatchSize;
    const s32 size = TerrainData.Size;
    const IVertexBuffer& placed = RenderBuffer->getVertexBuffer();
    for (s32 x = 0; x < count; ++x) {
        for (s32 z = 0; z < count; ++z) {
            STerrainPatch& patch = TerrainData.Patches[static_cast<size_t>(x) * count + z];
            patch.CurrentLOD = 0;
            patch.BoundingBox = empty;
            // The upper bounds are inclusive because the edge row and column belong to both
            // neighbours: with calc 16, patch row 1 spans vertex rows 16 to 32.
            for (s32 row = calc * x; row <= calc * (x + 1); ++row)
                for (s32 column = calc * z; column <= calc * (z + 1); ++column)
                    patch.BoundingBox.addInternalPoint(placed[static_cast<u32>(row) * size + column].Pos);
            TerrainData.BoundingBox.addInternalBox(patch.BoundingBox);
            patch.Center = (patch.BoundingBox.MinEdge + patch.BoundingBox.MaxEdge) * 0.5f;
            // The links point into the Patches array itself, so they hold only until that array is
            // assigned again. Here x counts patch rows, so Top is the patch one row lower in
            // number; null marks the terrain's border.
            const auto at = [&](s32 r, s32 c) { return &TerrainData.Patches[static_cast<size_t>(r) * count + c]; };
            patch.Top = x > 0 ? at(x - 1, z) : nullptr;
            patch.Bottom = x < count - 1 ? at(x + 1, z) : nullptr;
            patch.Left = z > 0 ? at(x, z - 1) : nullptr;
            patch.Right = z < count - 1 ? at(x, z + 1) : nullptr;
        }
    }
    TerrainData.Center = (TerrainData.BoundingBox.MinEdge + TerrainData.BoundingBox.MaxEdge) * 0.5f;
    if (UseDefaultRotationPivot)
        TerrainData.RotationPivot = TerrainData.Center;
}

void CTerrainSceneNode::OnRegisterSceneNode()
{
    // Leaving here keeps ForceRecalculation set, so the request survives until a registration that
    // goes through.
    if (!isVisible() || !SceneManager || !SceneManager->getActiveCamera())
        return;
    // Levels come before indices: stitching a patch's edges needs the final levels of its
    // neighbours as well as its own.
    preRenderLODCalculations();
    preRenderIndicesCalculations();
    ISceneNode::OnRegisterSceneNode();
    ForceRecalculation = false;
}

void CTerrainSceneNode::preRenderLODCalculations()
{
    IDynamicMeshBuffer* source = grid();
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
    if (!source || !camera)
        return;
    // Registration precedes the early return below, so a still camera also gets the terrain drawn.
    // The non-null user data is what makes render draw; with null it stops short.
    SceneManager->registerNodeForRendering(this, &source->getMaterial(), reinterpret_cast<void*>(1),
                                           RENDER_PASS_AUTOMATIC, nullptr, 0x7fffffff);

    const core::vector3df position = camera->getAbsolutePosition();
    const core::vector3df look = camera->getTarget() - position;
    // Looking along +Z gives 0 and along +X gives 90.
    const f32 yaw = core::wrapDegreesOnce(static_cast<f32>(std::atan2(look.X, look.Z) * core::RADTODEG64));
    const f32 flat = look.X * look.X + look.Z * look.Z;
    // Before wrapping, a level look gives 0, straight down 90 and straight up -90. flat is a
    // squared length, hence the root.
    const f32 pitch = core::wrapDegreesOnce(
        static_cast<f32>(std::atan2(std::sqrt(static_cast<f64>(flat)), static_cast<f64>(look.Y))
                             * core::RADTODEG64
                         - 90.0));
    const f32 fov = camera->getFOV();

    // The old values date from the last time the levels were chosen, not from the last frame, so a
    // slow drift adds up until it passes a delta. The comparisons are strict: a delta of 0 forces
    // a new choice each time.
    if (!ForceRecalculation && std::fabs(pitch - OldCameraRotation.X) < CameraRotationDelta
        && std::fabs(yaw - OldCameraRotation.Y) < CameraRotationDelta
        && std::fabs(position.X - OldCameraPosition.X) < CameraMovementDelta
        && std::fabs(position.Y - OldCameraPosition.Y) < CameraMovementDelta
        && std::fabs(position.Z - OldCameraPosition.Z) < CameraMovementDelta
        && std::fabs(fov - OldCameraFOV) < CameraFOVDelta)
        return;
    OldCameraPosition = position;
    OldCameraRotation.set(pitch, yaw, 0.0f);
    OldCameraFOV = fov;

    const SViewFrustum* frustum = camera->getViewFrustum();
    if (!frustum)
        return;
    const core::aabbox3df& view = frustum->boundingBox;
    const core::array<f64>& thresholds = TerrainData.LODDistanceThreshold;
    // The threshold list can differ in length from MaxLOD once an override has stopped its
    // rebuilding, so the shorter of the two bounds the search.
    const s32 levels = std::min(TerrainData.MaxLOD, static_cast<s32>(thresholds.size()));
    for (STerrainPatch& patch : TerrainData.Patches) {
        const core::aabbox3df& box = patch.BoundingBox;
        // The test uses the box around the frustum, not its planes, so some patches outside the
        // view still count as visible. Boxes that merely touch count too.
        const bool touches = view.MinEdge.X <= box.MaxEdge.X && view.MinEdge.Y <= box.MaxEdge.Y
            && view.MinEdge.Z <= box.MaxEdge.Z && view.MaxEdge.X >= box.MinEdge.X
            && view.MaxEdge.Y >= box.MinEdge.Y && view.MaxEdge.Z >= box.MinEdge.Z;
        if (!touches) {
            patch.CurrentLOD = -1;
            continue;
        }
        if (levels <= 0)
            continue;
        const f32 dx = position.X - patch.Center.X;
        const f32 dy = position.Y - patch.Center.Y;
        const f32 dz = position.Z - patch.Center.Z;
        const f32 distance = dx * dx + dy * dy + dz * dz;
        patch.CurrentLOD = 0;
        // The search runs from the coarsest level down and the first threshold reached wins. With
        // thresholds 100, 400 and 1600, a squared distance of 500 gives level 1, and 50 reaches
        // none and stays at 0.
        for (s32 l = levels - 1; l >= 0; --l) {
            if (static_cast<f64>(distance) >= thresholds[static_cast<u32>(l)]) {
                patch.CurrentLOD = l;
                break;
            }
        }
    }
}

// Spacing between the vertices used at a level, capped at the patch width so that one quad
// remains: with CalcPatchSize 16, level 3 gives 8 and level 6 gives 16. LOD must not be negative;
// the callers skip or clamp such levels first.
s32 CTerrainSceneNode::lodStep(s32 LOD) const
{
    const s32 calc = std::max(TerrainData.CalcPatchSize, 1);
    return LOD >= 30 ? calc : std::min(1 << LOD, calc);
}

// Walks the patch quad by quad, row after row, and hands six indices per quad to sink, which
// decides where they go. The step should divide CalcPatchSize: 16 with step 4 makes 16 quads and
// 96 indices.
template <class Sink>
void CTerrainSceneNode::writePatchIndices(s32 patchColumn, s32 patchRow, s32 index, s32 step, Sink&& sink) const
{
    const u32 calc = static_cast<u32>(TerrainData.CalcPatchSize);
    const u32 s = static_cast<u32>(step);
    u32 vx = 0;
    u32 vz = 0;
    while (vz < calc) {
        const u32 i11 = getIndex(patchColumn, patchRow, index, vx, vz);
        const u32 i21 = getIndex(patchColumn, patchRow, index, vx + s, vz);
        const u32 i12 = getIndex(patchColumn, patchRow, index, vx, vz + s);
        const u32 i22 = getIndex(patchColumn, patchRow, index, vx + s, vz + s);
        // Both triangles share the diagonal i11 to i22 and wind the same way. On a stitched edge
        // two corners may coincide; that triangle has no area, but its indices are still written.
        sink(i12);
        sink(i11);
        sink(i22);
        sink(i22);
        sink(i11);
        sink(i21);
        vx += s;
        if (vx >= calc) {
            vx = 0;
            vz += s;
        }
    }
}

void CTerrainSceneNode::preRenderIndicesCalculations()
{
    IIndexBuffer& indexBuffer = RenderBuffer->getIndexBuffer();
    const bool wide = indexBuffer.getType() == video::EIT_32BIT;
    // The writes below do not grow the buffer, so it must already have room for all patches at
    // level 0, 6 * CalcPatchSize^2 indices each.
    void* storage = indexBuffer.pointer();
    IndicesToRender = 0;
    const s32 count = TerrainData.PatchCount;
    for (s32 i = 0; i < count; ++i) {
        for (s32 j = 0; j < count; ++j) {
            const s32 index = i * count + j;
            const s32 level = TerrainData.Patches[static_cast<size_t>(index)].CurrentLOD;
            if (level < 0)
                continue;
            if (wide) {
                u32* out = static_cast<u32*>(storage);
                writePatchIndices(j, i, index, lodStep(level), [&](u32 v) { out[IndicesToRender++] = v; });
            } else {
                u16* out = static_cast<u16*>(storage);
                // Narrowing keeps the value only for vertex numbers up to 65535, which a grid of
                // 256 by 256 just reaches.
                writePatchIndices(j, i, index, lodStep(level),
                                  [&](u32 v) { out[IndicesToRender++] = static_cast<u16>(v); });
            }
        }
    }
    RenderBuffer->setDirty(EBT_INDEX);
}

u32 CTerrainSceneNode::getIndex(s32 patchColumn, s32 patchRow, s32 index, u32 vx, u32 vz) const
{
    const STerrainPatch& patch = TerrainData.Patches[static_cast<size_t>(index)];
    const u32 calc = static_cast<u32>(TerrainData.CalcPatchSize);
    // Edge vertices of a finer patch fall onto the coarser neighbour's, so no crack opens.
    const auto coarser = [&](const STerrainPatch* neighbour) {
        // A missing or hidden neighbour is never coarser. Only the finer side of a seam moves its
        // vertices.
        return neighbour && neighbour->CurrentLOD > patch.CurrentLOD;
    };
    // Beside a Top neighbour at level 2, the vertex at vx 5 on row 0 moves to vx 4, which the
    // neighbour uses too.
    if (vz == 0 && coarser(patch.Top))
        vx = roundDownToTerrainLevel(vx, patch.Top->CurrentLOD);
    else if (vz == calc && coarser(patch.Bottom))
        vx = roundDownToTerrainLevel(vx, patch.Bottom->CurrentLOD);
    if (vx == 0 && coarser(patch.Left))
        vz = roundDownToTerrainLevel(vz, patch.Left->CurrentLOD);
    else if (vx == calc && coarser(patch.Right))
        vz = roundDownToTerrainLevel(vz, patch.Right->CurrentLOD);
    const u32 patchSize = static_cast<u32>(TerrainData.PatchSize);
    if (vz >= patchSize)
        vz = calc;
    if (vx >= patchSize)
        vx = calc;
    // The same row * Size + column layout as in calculatePatchData. Size 129, calc 16, patch row
    // 1, column 2, vz 3 and vx 5 give 19 * 129 + 37 = 2488.
    return (calc * static_cast<u32>(patchRow) + vz) * static_cast<u32>(TerrainData.Size)
        + calc * static_cast<u32>(patchColumn) + vx;
}

void CTerrainSceneNode::render(void* userData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    IDynamicMeshBuffer* source = grid();
    if (!isVisible() || !SceneManager || !SceneManager->getActiveCamera() || !source || !driver)
        return;
    // The render buffer holds world positions already.
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    if (!userData)
        return;
    driver->setMaterial(source->getMaterial());
    IIndexBuffer& indices = RenderBuffer->getIndexBuffer();
    // The buffer is cut to the indices of the last pass for the draw, then widened again, because
    // a later pass may write more.
    indices.set_used(IndicesToRender);
    driver->drawMeshBuffer(RenderBuffer);
    indices.set_used(indices.allocated_size());
}

// Returns -1 outside the grid. getBoundingBox then falls back to the whole terrain's box,
// setLODOfPatch does nothing and getIndicesForPatch reports -1.
s32 CTerrainSceneNode::patchIndex(s32 patchX, s32 patchZ) const
{
    const s32 count = TerrainData.PatchCount;
    if (patchX < 0 || patchZ < 0 || patchX >= count || patchZ >= count)
        return -1;
    return patchX * count + patchZ;
}

const core::aabbox3df& CTerrainSceneNode::getBoundingBox(s32 patchX, s32 patchZ) const
{
    const s32 index = patchIndex(patchX, patchZ);
    return index < 0 ? TerrainData.BoundingBox : TerrainData.Patches[static_cast<size_t>(index)].BoundingBox;
}

void CTerrainSceneNode::setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD)
{
    const s32 index = patchIndex(patchX, patchZ);
    if (index >= 0)
        TerrainData.Patches[static_cast<size_t>(index)].CurrentLOD = LOD;
}

s32 CTerrainSceneNode::getCurrentLODOfPatches(core::array<s32>& LODs) const
{
    LODs.clear();
    for (const STerrainPatch& patch : TerrainData.Patches)
        LODs.push_back(patch.CurrentLOD);
    return static_cast<s32>(LODs.size());
}

void CTerrainSceneNode::setCurrentLODOfPatches(s32 LOD)
{
    for (STerrainPatch& patch : TerrainData.Patches)
        patch.CurrentLOD = LOD;
}

void CTerrainSceneNode::setCurrentLODOfPatches(const core::array<s32>& LODs)
{
    // A short list leaves the remaining patches as they were; surplus entries are ignored.
    const size_t given = std::min(static_cast<size_t>(LODs.size()), TerrainData.Patches.size());
    for (size_t i = 0; i < given; ++i)
        TerrainData.Patches[i].CurrentLOD = LODs[static_cast<u32>(i)];
}

s32 CTerrainSceneNode::getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD)
{
    const s32 index = patchIndex(patchX, patchZ);
    if (index < 0 || LOD < -1 || LOD > TerrainData.MaxLOD - 1)
        return -1;
    core::array<s32> saved;
    const bool forced = LOD != -1;
    // Giving all patches the same level for a moment means no neighbour is coarser, so the edges
    // come out unstitched. With LOD -1 the current levels stay and the edges are stitched.
    if (forced) {
        getCurrentLODOfPatches(saved);
        setCurrentLODOfPatches(LOD);
    }
    const s32 level = TerrainData.Patches[static_cast<size_t>(index)].CurrentLOD;
    // Only LOD -1 can get here with a hidden patch, since a forced level is at least 0, so there
    // are no saved levels to restore.
    if (level < 0)
        return -2;
    const u32 patchSize = static_cast<u32>(TerrainData.PatchSize);
    // An upper bound, and the array keeps this size: PatchSize 17 and CalcPatchSize 16 reserve
    // 1734 slots for at most 1536 indices. Only the returned count of entries is meaningful.
    indices.set_used(patchSize * patchSize * 6);
    u32 written = 0;
    writePatchIndices(patchZ, patchX, index, lodStep(level), [&](u32 v) { indices[written++] = v; });
    if (forced)
        setCurrentLODOfPatches(saved);
    return static_cast<s32>(written);
}

void CTerrainSceneNode::getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD) const
{
    const IDynamicMeshBuffer* source = grid();
    if (!source)
        return;
    const IVertexBuffer& from = source->getVertexBuffer();
    IVertexBuffer& to = mb.getVertexBuffer();
    to.reallocate(to.size() + from.size());
    for (u32 i = 0; i < from.size(); ++i)
        to.push_back(static_cast<const video::S3DVertex2TCoords&>(from[i]));

    IIndexBuffer& indices = mb.getIndexBuffer();
    indices.setType(RenderBuffer->getIndexBuffer().getType());
    const s32 levels = std::max(TerrainData.MaxLOD, 1);
    // Out-of-range levels are clamped here: with MaxLOD 5, 9 becomes 4 and -1 becomes 0, not the
    // current level as in getIndicesForPatch.
    const s32 step = lodStep(std::min(std::max(LOD, 0), levels - 1));
    const s32 count = TerrainData.PatchCount;
    for (s32 i = 0; i < count; ++i)
        for (s32 j = 0; j < count; ++j)
            writePatchIndices(j, i, i * count + j, step, [&](u32 v) { indices.push_back(v); });
}

bool CTerrainSceneNode::overrideLODDistance(s32 LOD, f64 newDistance)
{
    core::array<f64>& thresholds = TerrainData.LODDistanceThreshold;
    // Before the first load there is no threshold to replace, and freezing
    // them would leave the terrain without any.
    if (thresholds.size() == 0)
        return false;
    OverrideDistanceThreshold = true;
    if (LOD < 0 || LOD > TerrainData.MaxLOD - 1 || static_cast<u32>(LOD) >= thresholds.size())
        return false;
    // Stored squared, so 300 becomes 90000. Thresholds should rise with the level: if level 2
    // starts no farther out than level 1, the search from the coarsest end never picks level 1.
    thresholds[static_cast<u32>(LOD)] = newDistance * newDistance;
    return true;
}

} // namespace scene
} // namespace vuz
