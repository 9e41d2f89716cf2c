/*
 * Turns a height map into a square grid of vertices, places that grid in the world and answers
 * height queries on it. Both loaders read the heights into a flat array and hand it to
 * buildTerrain, which fills the unplaced grid and the render buffer. The placement setters store
 * their value, let applyTransformation compute the placed vertices afresh from the grid, and then
 * let placeNode bring the base node into line, in that order because placeNode uses the pivot
 * recorded by the step before. getHeight undoes the same placement to search the grid.
 */
#include "scene/terrain/CTerrainSceneNode.h"

#include "core/os.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/meshes/CDynamicMeshBuffer.h"
#include "scene/terrain/TerrainHeightField.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace vuz {
namespace scene {

namespace {

const c8* const TERRAIN_LOAD_FAILED = "Unable to load heightmap.";
const c8* const TERRAIN_RAW_READ_FAILED = "Error reading heightmap RAW file.";
// A point off the grid.
const f32 TERRAIN_NO_HEIGHT = -999999.9f;
// More vertices than 16-bit indices can number (one value kept spare).
const u32 TERRAIN_MAX_16BIT_VERTICES = 0xFFFE;

// The rotation part of the quaternion's matrix, elements 0-2, 4-6 and 8-10.
struct STerrainRotation
{
    // Expects a unit quaternion; another length would mix a scaling into the matrix. The identity
    // (0, 0, 0, 1) gives ones at 0, 5 and 10 and zeros elsewhere.
    explicit STerrainRotation(const core::quaternion& q)
    {
        M[0] = 1 - 2 * q.Y * q.Y - 2 * q.Z * q.Z;
        M[1] = 2 * q.X * q.Y + 2 * q.Z * q.W;
        M[2] = 2 * q.X * q.Z - 2 * q.Y * q.W;
        M[4] = 2 * q.X * q.Y - 2 * q.Z * q.W;
        M[5] = 1 - 2 * q.X * q.X - 2 * q.Z * q.Z;
        M[6] = 2 * q.Y * q.Z + 2 * q.X * q.W;
        M[8] = 2 * q.X * q.Z + 2 * q.Y * q.W;
        M[9] = 2 * q.Y * q.Z - 2 * q.X * q.W;
        M[10] = 1 - 2 * q.X * q.X - 2 * q.Y * q.Y;
    }
    // A quarter turn about Y, (0, 0.7071, 0, 0.7071), gives M[2] = -1, M[5] = 1 and M[8] = 1, so
    // (1, 0, 0) becomes (0, 0, 1).
    core::vector3df apply(const core::vector3df& p) const
    {
        return core::vector3df(p.X * M[0] + p.Y * M[1] + p.Z * M[2], p.X * M[4] + p.Y * M[5] + p.Z * M[6],
                               p.X * M[8] + p.Y * M[9] + p.Z * M[10]);
    }
    f32 M[11] = {};
};

// A point in double precision, so that undoing a placement that only moves
// and scales lands exactly on the grid.
struct SPoint64
{
    f64 X, Y, Z;
};

SPoint64 toPoint64(const core::vector3df& v)
{
    return {v.X, v.Y, v.Z};
}

// The rotation's rows times p, or with transposed the columns (its inverse).
SPoint64 rotate64(const STerrainRotation& r, const SPoint64& p, bool transposed)
{
    const f32* M = r.M;
    // With the same quarter turn the columns take (0, 0, 1) back to (1, 0, 0). This inverse holds
    // only while the matrix is a pure rotation.
    if (transposed)
        return {p.X * M[0] + p.Y * M[4] + p.Z * M[8], p.X * M[1] + p.Y * M[5] + p.Z * M[9],
                p.X * M[2] + p.Y * M[6] + p.Z * M[10]};
    return {p.X * M[0] + p.Y * M[1] + p.Z * M[2], p.X * M[4] + p.Y * M[5] + p.Z * M[6],
            p.X * M[8] + p.Y * M[9] + p.Z * M[10]};
}

void logTerrainBuildTime(s32 size, u32 elapsedMs)
{
    c8 text[255];
    snprintf(text, sizeof(text), "Generated terrain data (%dx%d) in %.4f seconds", size, size, elapsedMs / 1000.0);
    os::Printer::log(text, ELL_INFORMATION);
}

} // namespace

// CalcPatchSize counts quads along a patch side, one fewer than its vertices: 17 vertices make 16
// quads. The box starts with its minimum above its maximum, so it encloses nothing yet.
CTerrainSceneNode::STerrainData::STerrainData(s32 patchSize, s32 maxLOD, const core::vector3df& position,
                                              const core::quaternion& rotation, const core::vector3df& scale)
    : Position(position), Rotation(rotation), Scale(scale), PatchSize(patchSize), CalcPatchSize(patchSize - 1),
      MaxLOD(maxLOD), BoundingBox(99999.9f, 99999.9f, 99999.9f, -99999.9f, -99999.9f, -99999.9f)
{
    LODDistanceThreshold.set_granularity(1);
}

CTerrainSceneNode::CTerrainSceneNode(io::IFileSystem* fileSystem, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
                                     const core::vector3df& position, const core::quaternion& rotation,
                                     const core::vector3df& scale)
    : ITerrainSceneNode(id, position, rotation, scale), TerrainData(patchSize, maxLOD, position, rotation, scale),
      RenderBuffer(new CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_16BIT)), FileSystem(fileSystem)
{
    if (FileSystem)
        FileSystem->grab();
    setAutomaticCulling(EAC_OFF);
    // The base class was handed the plain position and rotation, but its transformation has to
    // follow the pivot formula, even before a terrain is loaded.
    placeNode();
}

CTerrainSceneNode::~CTerrainSceneNode()
{
    if (FileSystem)
        FileSystem->drop();
    RenderBuffer->drop();
}

IDynamicMeshBuffer* CTerrainSceneNode::getRenderBuffer()
{
    return RenderBuffer;
}

IDynamicMeshBuffer* CTerrainSceneNode::grid() const
{
    return Mesh.getMeshBufferCount() ? static_cast<IDynamicMeshBuffer*>(Mesh.getMeshBuffer(0)) : nullptr;
}

video::SMaterial& CTerrainSceneNode::getMaterial(u32 i)
{
    IMeshBuffer* buffer = Mesh.getMeshBuffer(i);
    // Without a grid there is no buffer to ask, so the base class answers.
    return buffer ? buffer->getMaterial() : ISceneNode::getMaterial(i);
}

// A failed load leaves no grid and no patches behind: every query then
// answers for an empty terrain.
void CTerrainSceneNode::clearMesh()
{
    // The mesh array stores plain pointers, so each reference is given back before the entries
    // disappear.
    for (u32 i = 0; i < Mesh.MeshBuffers.size(); ++i)
        Mesh.MeshBuffers[i]->drop();
    Mesh.MeshBuffers.clear();
    TerrainData.Patches.clear();
    TerrainData.PatchCount = 0;
    IndicesToRender = 0;
    GridBox = core::aabbox3df(99999.9f, 99999.9f, 99999.9f, -99999.9f, -99999.9f, -99999.9f);
}

// Limits the level count to how often a patch side can be halved: 9 vertices span 8 quads, which
// go 8, 4, 2, 1 in three halvings. A smaller MaxLOD is kept, and an unlisted patch size sets no
// limit.
void CTerrainSceneNode::clampMaxLODToPatchSize()
{
    s32 most = TerrainData.MaxLOD;
    switch (TerrainData.PatchSize) {
    case ETPS_9:
        most = 3;
        break;
    case ETPS_17:
        most = 4;
        break;
    case ETPS_33:
        most = 5;
        break;
    case ETPS_65:
        most = 6;
        break;
    case ETPS_129:
        most = 7;
        break;
    default:
        break;
    }
    if (TerrainData.MaxLOD > most)
        TerrainData.MaxLOD = most;
}

bool CTerrainSceneNode::loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor)
{
    // A null file returns before clearMesh(), so the terrain already loaded stays; the failures
    // further down leave an empty one.
    if (!file)
        return false;
    clearMesh();
    const u32 start = os::Timer::getRealTime();

    // The driver decodes the image, so a node without a scene manager fails here just as an
    // unreadable file does.
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    video::IImage* image = driver ? driver->createImageFromFile(file) : nullptr;
    if (!image) {
        os::Printer::log(TERRAIN_LOAD_FAILED, ELL_INFORMATION);
        return false;
    }
    const s32 size = image->getDimension().Width;
    if (!isTerrainSizeUsable(size)) {
        // The image is owned from its creation on, so this early return has to release it too.
        image->drop();
        os::Printer::log(TERRAIN_LOAD_FAILED, ELL_INFORMATION);
        return false;
    }
    // Recorded once the image is accepted, because serializeAttributes writes this name and
    // clone() opens the file again by it.
    HeightmapFile = file->getFileName() ? file->getFileName() : "";
    Kept.clear();
    TerrainData.Size = size;

    std::vector<f32> heights;
    readTerrainHeightsFromImage(*image, size, heights);
    image->drop();
    buildTerrain(heights, vertexColor, smoothFactor);
    RenderBuffer->setDirty(EBT_VERTEX_AND_INDEX);

    logTerrainBuildTime(size, os::Timer::getRealTime() - start);
    return true;
}

bool CTerrainSceneNode::loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel, video::SColor vertexColor,
                                         s32 smoothFactor)
{
    if (!file)
        return false;
    clearMesh();
    const u32 start = os::Timer::getTime();

    // Checked before the division below, so that a sample is 1, 2 or 4 bytes long and never zero.
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 32) {
        os::Printer::log(TERRAIN_RAW_READ_FAILED, ELL_INFORMATION);
        return false;
    }
    const u32 bytesPerSample = static_cast<u32>(bitsPerPixel) / 8;
    const s32 size = rawTerrainSize(file->getSize(), bytesPerSample);
    if (!isTerrainSizeUsable(size)) {
        os::Printer::log(TERRAIN_LOAD_FAILED, ELL_INFORMATION);
        return false;
    }
    std::vector<f32> heights;
    if (!readTerrainHeightsRaw(file, bytesPerSample, size, heights)) {
        os::Printer::log(TERRAIN_RAW_READ_FAILED, ELL_INFORMATION);
        return false;
    }
    // Stored after the last check that can fail; buildTerrain takes the grid size from here and
    // not from a parameter.
    TerrainData.Size = size;
    buildTerrain(heights, vertexColor, smoothFactor);

    logTerrainBuildTime(size, os::Timer::getTime() - start);
    return true;
}

void CTerrainSceneNode::buildTerrain(const std::vector<f32>& readHeights, video::SColor vertexColor,
                                     s32 smoothFactor)
{
    const s32 size = TerrainData.Size;
    const u32 n = static_cast<u32>(size) * static_cast<u32>(size);
    clampMaxLODToPatchSize();
    // A 255 x 255 grid has 65025 vertices and keeps 16-bit indices; 256 x 256 has 65536 and needs
    // 32-bit ones. The render buffer gets the same type as the grid.
    const video::E_INDEX_TYPE indexType = n > TERRAIN_MAX_16BIT_VERTICES ? video::EIT_32BIT : video::EIT_16BIT;
    CDynamicMeshBuffer* gridBuffer = new CDynamicMeshBuffer(video::EVT_2TCOORDS, indexType);
    RenderBuffer->getIndexBuffer().setType(indexType);

    // Smoothing changes the heights in place, so it works on a copy, and it runs before the
    // normals are computed so that they fit the final surface.
    std::vector<f32> heights = readHeights;
    smoothTerrainHeights(heights, size, smoothFactor);
    std::vector<core::vector3df> normals;
    computeTerrainNormals(heights, size, normals);

    IVertexBuffer& gridVertices = gridBuffer->getVertexBuffer();
    gridVertices.set_used(n);
    auto* records = static_cast<video::S3DVertex2TCoords*>(gridVertices.pointer());
    // Needs a size of at least 2, or the division is by zero.
    const f32 step = 1.0f / static_cast<f32>(size - 1);
    for (s32 x = 0; x < size; ++x) {
        for (s32 z = 0; z < size; ++z) {
            const u32 i = static_cast<u32>(x) * size + z;
            // The first coordinate runs backwards along the rows, the second forwards along the
            // columns: with size 129, row 32 and column 64 give (0.75, 0.5).
            const core::vector2df tcoords(1.0f - x * step, z * step);
            records[i] = video::S3DVertex2TCoords(core::vector3df(static_cast<f32>(x), heights[i], static_cast<f32>(z)),
                                                  normals[i], vertexColor, tcoords, tcoords);
        }
    }
    // Rows and columns past the last whole patch are never drawn.
    const s32 calc = TerrainData.CalcPatchSize;
    // Integer division drops the remainder: size 100 with 16 quads per patch gives 99 / 16 * 16 =
    // 96, leaving rows 97 to 99 out of the box. A patch of no quads covers just vertex 0 instead
    // of dividing by zero.
    const s32 covered = calc > 0 ? (size - 1) / calc * calc : 0;
    GridBox.reset(records[0].Pos);
    for (s32 x = 0; x <= covered; ++x)
        for (s32 z = 0; z <= covered; ++z)
            GridBox.addInternalPoint(records[static_cast<u32>(x) * size + z].Pos);
    Mesh.addMeshBuffer(gridBuffer);

    IVertexBuffer& placed = RenderBuffer->getVertexBuffer();
    placed.set_used(n);
    // Only scale and position go in at this point. The rotation needs the terrain's centre as its
    // pivot, so it follows in setRotation below.
    for (u32 i = 0; i < n; ++i) {
        video::S3DVertex& vertex = placed[i];
        vertex = records[i];
        vertex.Pos = vertex.Pos * TerrainData.Scale + TerrainData.Position;
    }
    // The mesh holds its own reference, so the creation one can go. This waits until the loop
    // above has read records, which points into this buffer.
    gridBuffer->drop();

    calculateDistanceThresholds();
    createPatches();
    calculatePatchData();

    // A freshly loaded terrain turns about its centre. Passing the stored rotation to setRotation
    // changes no setting; it places the vertices again with this pivot and moves the node along.
    TerrainData.RotationPivot = TerrainData.Center;
    setRotation(TerrainData.Rotation);

    // Makes room for the patches at full detail, two triangles or six indices per quad: a patch of
    // 16 x 16 quads takes 1536.
    const u32 quads = static_cast<u32>(TerrainData.CalcPatchSize) * static_cast<u32>(TerrainData.CalcPatchSize);
    const u32 patches = static_cast<u32>(TerrainData.PatchCount) * static_cast<u32>(TerrainData.PatchCount);
    RenderBuffer->getIndexBuffer().set_used(patches * quads * 6);
}

void CTerrainSceneNode::scaleTexture(f32 resolution, f32 resolution2)
{
    // Stored ahead of the size check, so the scales are remembered for serializeAttributes even
    // when there are no vertices to change.
    TCoordScale1 = resolution;
    TCoordScale2 = resolution2;
    const s32 size = TerrainData.Size;
    IVertexBuffer& placed = RenderBuffer->getVertexBuffer();
    // Guards both the division by size - 1 and the vertex accesses below, which reach number size
    // * size - 1.
    if (size < 2 || placed.size() < static_cast<u32>(size) * size)
        return;
    const f32 last = static_cast<f32>(size - 1);
    const bool twoPairs = placed.getType() == video::EVT_2TCOORDS;
    for (s32 x = 0; x < size; ++x) {
        for (s32 z = 0; z < size; ++z) {
            video::S3DVertex& vertex = placed[static_cast<u32>(x) * size + z];
            // The resolution is how often the texture repeats across the terrain: with size 129
            // and resolution 4, row 32 gives 1 - 32 * 4 / 128 = 0, one whole repeat from the edge.
            vertex.TCoords.set(1.0f - x * resolution / last, z * resolution / last);
            if (!twoPairs)
                continue;
            core::vector2df& second = static_cast<video::S3DVertex2TCoords&>(vertex).TCoords2;
            // Zero stands for no separate second scale, and the second pair then copies the first.
            if (resolution2 == 0.0f)
                second = vertex.TCoords;
            else
                second.set(1.0f - x * resolution2 / last, z * resolution2 / last);
        }
    }
    RenderBuffer->setDirty(EBT_VERTEX);
}

void CTerrainSceneNode::setPosition(const core::vector3df& position)
{
    TerrainData.Position = position;
    // Has to run before placeNode(), which reads the PlacedPivot set in it. setRotation and
    // setScale keep the same order.
    applyTransformation();
    placeNode();
    ForceRecalculation = true;
}

void CTerrainSceneNode::setRotation(const core::quaternion& rotation)
{
    TerrainData.Rotation = rotation;
    applyTransformation();
    placeNode();
    ForceRecalculation = true;
}

void CTerrainSceneNode::setScale(const core::vector3df& scale)
{
    TerrainData.Scale = scale;
    applyTransformation();
    placeNode();
    ForceRecalculation = true;
}

void CTerrainSceneNode::setRotationPivot(const core::vector3df& pivot)
{
    // Moves nothing by itself: the new pivot takes effect at the next placement, and until then
    // PlacedPivot still describes the vertices as they lie.
    UseDefaultRotationPivot = false;
    TerrainData.RotationPivot = pivot;
}

void CTerrainSceneNode::applyTransformation()
{
    // Recorded even when there is no grid, since placeNode() runs afterwards in either case.
    PlacedPivot = TerrainData.RotationPivot;
    const IDynamicMeshBuffer* source = grid();
    if (!source)
        return;
    const STerrainRotation rotation(TerrainData.Rotation);
    const core::vector3df& pivot = PlacedPivot;
    IVertexBuffer& from = source->getVertexBuffer();
    IVertexBuffer& to = RenderBuffer->getVertexBuffer();
    // Reads the grid and writes the render buffer, so repeated moves pile up no rounding error.
    // Both hold the same number of vertices, as buildTerrain sized them.
    for (u32 i = 0; i < from.size(); ++i) {
        // With position (10, 0, 0), scale (2, 1, 2), a pivot at the origin and a quarter turn
        // about Y, grid point (3, 5, 0) gives p = (16, 5, 0) and lands at (0, 5, 16).
        const core::vector3df p = TerrainData.Position + from[i].Pos * TerrainData.Scale - pivot;
        to[i].Pos = rotation.apply(p) + pivot;
    }
    calculateDistanceThresholds();
    calculatePatchData();
    RenderBuffer->setDirty(EBT_VERTEX);
}

// A placed point is pivot + R (position + grid point * scale - pivot), the
// rows of R applied: as a node transformation, the scale, the rotation whose
// columns are those rows (the conjugate quaternion's), then a translation.
void CTerrainSceneNode::placeNode()
{
    const STerrainRotation rotation(TerrainData.Rotation);
    const core::quaternion& q = TerrainData.Rotation;
    // The calls name ISceneNode because this class's own setters end in placeNode() and would
    // recurse without end.
    ISceneNode::setScale(TerrainData.Scale);
    ISceneNode::setRotation(core::quaternion(-q.X, -q.Y, -q.Z, q.W));
    // The part of the formula that does not depend on the grid point: R (position + g * scale -
    // pivot) splits into R (g * scale) and R (position - pivot).
    ISceneNode::setPosition(PlacedPivot + rotation.apply(TerrainData.Position - PlacedPivot));
}

// The surface under (x, z): where the vertical line through the point meets
// the placed grid. A turn about the vertical keeps that line vertical in the
// grid's frame too, so one cell answers; a tilt slants it across the grid,
// and the highest meeting along it is the surface seen from above.
f32 CTerrainSceneNode::getHeight(f32 x, f32 z) const
{
    const IDynamicMeshBuffer* source = grid();
    // A missing terrain answers 0, while a point beside an existing one answers TERRAIN_NO_HEIGHT.
    if (!source)
        return 0.0f;
    const STerrainRotation rotation(TerrainData.Rotation);
    // The pivot the vertices were placed with, not the stored one, which may have changed since.
    const SPoint64 pivot = toPoint64(PlacedPivot);
    const SPoint64 position = toPoint64(TerrainData.Position);
    const SPoint64 scale = toPoint64(TerrainData.Scale);
    const s32 size = TerrainData.Size;
    const f64 last = static_cast<f64>(size - 1);
    // A turned border vertex is placed a rounding off its row: within a
    // ten-thousandth of a cell a point still counts as on the grid.
    const f64 slack = 1e-4;
    const auto onGrid = [last](f64 g) { return std::min(std::max(g, 0.0), last); };
    const IVertexBuffer& vertices = source->getVertexBuffer();
    const auto heightAt = [&](s32 r, s32 c) -> f64 { return vertices[static_cast<u32>(r) * size + c].Pos.Y; };
    // A point on the far edge takes the last cell, whose far corners exist.
    const auto cellOf = [size](f64 g) { return std::min(static_cast<s32>(std::floor(g)), size - 2); };

    // The vertical line (x, t, z) in grid coordinates: origin + t * along
    // across the grid, and gridY + t * up.Y for position.Y + scale.Y * height.
    const SPoint64 base = rotate64(rotation, {x - pivot.X, -pivot.Y, z - pivot.Z}, true);
    const SPoint64 up = rotate64(rotation, {0.0, 1.0, 0.0}, true);
    // A zero scale makes these infinite or NaN, which both branches below turn into
    // TERRAIN_NO_HEIGHT.
    const f64 originX = (base.X + pivot.X - position.X) / scale.X;
    const f64 originZ = (base.Z + pivot.Z - position.Z) / scale.Z;
    // Left undivided by scale.Y, so a terrain flattened to zero height still has an answer.
    const f64 gridY = base.Y + pivot.Y - position.Y;

    // The exact comparison works because a turn about Y has no X or Z part in its quaternion,
    // which makes both terms cancel to zero.
    if (up.X == 0.0 && up.Z == 0.0) {
        // Written so that NaN lands outside too.
        if (!(originX >= -slack && originZ >= -slack && originX <= last + slack && originZ <= last + slack))
            return TERRAIN_NO_HEIGHT;
        const f64 gx = onGrid(originX);
        const f64 gz = onGrid(originZ);
        const s32 cellX = cellOf(gx);
        const s32 cellZ = cellOf(gz);
        const f32 a = static_cast<f32>(heightAt(cellX, cellZ));
        const f32 b = static_cast<f32>(heightAt(cellX + 1, cellZ));
        const f32 c = static_cast<f32>(heightAt(cellX, cellZ + 1));
        const f32 d = static_cast<f32>(heightAt(cellX + 1, cellZ + 1));
        const f32 dx = static_cast<f32>(gx - cellX);
        const f32 dz = static_cast<f32>(gz - cellZ);
        // The diagonal from a to d splits the cell. With a = 0, b = 2, c = 4, d = 10, the point dx
        // = 0.5, dz = 0.25 gives 0 + 8 * 0.25 + 2 * 0.5 = 3. On the diagonal both formulas agree.
        const f32 h = dx > dz ? a + (d - b) * dz + (b - a) * dx : a + (d - c) * dx + (c - a) * dz;
        const SPoint64 fromPivot = {position.X + gx * scale.X - pivot.X, position.Y + h * scale.Y - pivot.Y,
                                    position.Z + gz * scale.Z - pivot.Z};
        // Runs the surface point through the forward placement and keeps its Y, since X and Z
        // merely lead back to the queried point.
        return static_cast<f32>(pivot.Y + rotate64(rotation, fromPivot, false).Y);
    }

    const f64 alongX = up.X / scale.X;
    const f64 alongZ = up.Z / scale.Z;
    if (!std::isfinite(originX) || !std::isfinite(originZ) || !std::isfinite(alongX) || !std::isfinite(alongZ) ||
        !std::isfinite(gridY))
        return TERRAIN_NO_HEIGHT;

    // The stretch of the line over the grid, and where it crosses rows and
    // columns: between two crossings it stays in one cell.
    f64 from = -HUGE_VAL;
    f64 to = HUGE_VAL;
    std::vector<f64> crossings;
    for (const auto& axis : {std::make_pair(originX, alongX), std::make_pair(originZ, alongZ)}) {
        const f64 o = axis.first;
        const f64 a = axis.second;
        // The line keeps one value on this axis, so it is either within the grid for its whole
        // length or misses it; dividing by a would fail.
        if (a == 0.0) {
            if (!(o >= -slack && o <= last + slack))
                return TERRAIN_NO_HEIGHT;
            continue;
        }
        // A negative direction swaps the two ends, hence the min and max below. Leaving slack
        // aside, last = 2, o = 5 and a = -1 give 5 and 3, the stretch from 3 to 5.
        const f64 enter = (-slack - o) / a;
        const f64 leave = (last + slack - o) / a;
        from = std::max(from, std::min(enter, leave));
        to = std::min(to, std::max(enter, leave));
        for (s32 k = 0; k < size; ++k)
            crossings.push_back((k - o) / a);
    }
    // The stretches of the two axes do not overlap, so the line passes beside the grid.
    if (!(from <= to))
        return TERRAIN_NO_HEIGHT;
    // The ends of the stretch join the list so that the pieces before the first crossing and after
    // the last are searched too.
    crossings.push_back(from);
    crossings.push_back(to);
    std::sort(crossings.begin(), crossings.end());

    bool found = false;
    f64 highest = 0.0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        const f64 t0 = std::max(crossings[i], from);
        const f64 t1 = std::min(crossings[i + 1], to);
        // Pieces outside the stretch come out reversed by the clamping and are skipped. Equal ends
        // stay in, as the line may touch the grid at a single point.
        if (t0 > t1)
            continue;
        // The cell is looked up at the middle of the piece, because at its ends rounding could
        // pick the neighbour.
        const f64 middle = 0.5 * (t0 + t1);
        const s32 cellX = cellOf(onGrid(originX + middle * alongX));
        const s32 cellZ = cellOf(onGrid(originZ + middle * alongZ));
        const f64 a = heightAt(cellX, cellZ);
        const f64 b = heightAt(cellX + 1, cellZ);
        const f64 c = heightAt(cellX, cellZ + 1);
        const f64 d = heightAt(cellX + 1, cellZ + 1);
        // Within the cell: dx = dx0 + t * alongX, dz = dz0 + t * alongZ.
        const f64 dx0 = originX - cellX;
        const f64 dz0 = originZ - cellZ;
        // Each triangle's height is h0 + hx * dx + hz * dz; the first lies
        // on the side dx >= dz of the diagonal, the second on the other.
        const struct
        {
            f64 hx, hz, side;
        } triangles[] = {{b - a, d - b, 1.0}, {d - c, c - a, -1.0}};
        for (const auto& tri : triangles) {
            // gridY + t * up.Y = scale.Y * (a + hx * dx + hz * dz)
            const f64 slope = up.Y - scale.Y * (tri.hx * alongX + tri.hz * alongZ);
            const f64 offset = scale.Y * (a + tri.hx * dx0 + tri.hz * dz0) - gridY;
            // The line runs parallel to this triangle's plane, so there is no single meeting point
            // and the division would blow up.
            if (std::fabs(slope) < 1e-12)
                continue;
            const f64 t = offset / slope;
            const f64 dx = dx0 + t * alongX;
            const f64 dz = dz0 + t * alongZ;
            // The meeting has to lie inside the cell and on this triangle's side of the diagonal.
            // The slack keeps a hit on a shared edge from being rejected by both neighbours.
            if (dx < -slack || dz < -slack || dx > 1.0 + slack || dz > 1.0 + slack ||
                tri.side * (dx - dz) < -slack)
                continue;
            // The line was set up as (x, t, z), so t is itself the world height and the largest
            // one is the top surface.
            if (!found || t > highest)
                highest = t;
            found = true;
        }
    }
    return found ? static_cast<f32>(highest) : TERRAIN_NO_HEIGHT;
}

void CTerrainSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    // A name that deserializeAttributes kept after a failed load is written in place of
    // HeightmapFile.
    out->addString("Heightmap", Kept.valueOr("Heightmap", HeightmapFile).c_str(), false);
    out->addFloat("TextureScale1", TCoordScale1, false);
    out->addFloat("TextureScale2", TCoordScale2, false);
}

void CTerrainSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    const core::stringc name = in->getAttributeAsString("Heightmap");
    f32 scale1 = in->getAttributeAsFloat("TextureScale1");
    f32 scale2 = in->getAttributeAsFloat("TextureScale2");

    // Reading back the name already loaded does not build the terrain again.
    if (name.size() && name != HeightmapFile) {
        io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(name.c_str()) : nullptr;
        bool loaded = false;
        if (file) {
            loaded = loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
            file->drop();
        } else {
            os::Printer::log("could not open heightmap", name.c_str(), ELL_INFORMATION);
        }
        // Written back as named, with the materials read after it.
        if (!loaded)
            Kept.keep("Heightmap", name);
    }
    const auto nearZero = [](f32 v) { return std::fabs(v) <= 1e-6f; };
    // A scale of zero would give each vertex the same coordinates, (1, 0), so it is read as 1.
    if (nearZero(scale1))
        scale1 = 1.0f;
    if (nearZero(scale2))
        scale2 = 1.0f;
    if (std::fabs(scale1 - TCoordScale1) > 1e-6f || std::fabs(scale2 - TCoordScale2) > 1e-6f)
        scaleTexture(scale1, scale2);
    // Runs last because a load replaces mesh buffer 0, and with it the material that
    // getMaterial(0) returns.
    ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CTerrainSceneNode::clone()
{
    CTerrainSceneNode* copy = new CTerrainSceneNode(FileSystem, ID, 4, ETPS_17, getPosition(), getRotation(),
                                                    getScale());
    copy->cloneMembers(this);
    // The copy loads through this node's driver until a parent gives it its own.
    copy->SceneManager = SceneManager;
    // With no file system, no recorded name or a file that does not open, the copy stays an empty
    // terrain.
    io::IReadFile* file = FileSystem && HeightmapFile.size() ? FileSystem->createAndOpenFile(HeightmapFile.c_str())
                                                             : nullptr;
    if (file) {
        copy->loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
        file->drop();
    }
    // Has to follow the load, since buildTerrain writes coordinates that span the texture once.
    copy->scaleTexture(TCoordScale1, TCoordScale2);
    // Bounded by both counts because the copy has no grid when its load failed.
    for (u32 m = 0; m < Mesh.getMeshBufferCount() && m < copy->Mesh.getMeshBufferCount(); ++m) {
        IMeshBuffer* from = Mesh.getMeshBuffer(m);
        IMeshBuffer* to = copy->Mesh.getMeshBuffer(m);
        if (from && to)
            to->getMaterial() = from->getMaterial();
    }
    // The render buffer has a material of its own, apart from the grid's copied above.
    copy->RenderBuffer->getMaterial() = RenderBuffer->getMaterial();
    return copy;
}

ISceneNode* CTerrainSceneNode::clone(ISceneNode* newParent, ISceneManager*)
{
    ISceneNode* copy = clone();
    ISceneNode* parent = newParent ? newParent : Parent;
    // Without any parent the caller keeps the creation reference.
    if (parent) {
        parent->addChild(copy);
        // The parent now holds the copy, so the creation reference is given back; the returned
        // pointer lives as long as the parent keeps it.
        copy->drop();
    }
    return copy;
}

} // namespace scene
} // namespace vuz
