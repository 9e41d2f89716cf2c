/*
 * Builds a hilly grid mesh in a single buffer; the sphere, arrow and terrain builders return null.
 * The grid is made in two passes, first the vertices column by column, then two triangles per tile
 * whose indices depend on that order. Bounding boxes are computed last, buffer before mesh.
 */
#include "scene/CGeometryCreator.h"

#include "core/vuzMath.h"
#include "scene/CMeshBuffer.h"
#include "scene/SMesh.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

#include <cmath>

namespace vuz {
namespace scene {

// The sphere, arrow and terrain come with the standard geometry; until then
// there is nothing to build.
IMesh* CGeometryCreator::createSphereMesh(f32, u32, u32)
{
    return nullptr;
}

IMesh* CGeometryCreator::createArrowMesh(u32, u32, f32, f32, f32, f32, video::SColor, video::SColor)
{
    return nullptr;
}

IMesh* CGeometryCreator::createTerrainMesh(video::IImage*, video::IImage*, const core::dimension2d<f32>&, f32,
                                           video::IVideoDriver*, const core::dimension2d<s32>&, bool)
{
    return nullptr;
}

IMesh* CGeometryCreator::createHillPlaneMesh(const core::dimension2d<f32>& tileSize,
                                             const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                             f32 hillHeight, const core::dimension2d<f32>& countHills,
                                             const core::dimension2d<f32>& textureRepeatCount)
{
    typedef CMeshBuffer<video::S3DVertex> Buffer;
    // Widened before adding 1, so that a count of 0xFFFFFFFF does not wrap to 0.
    const u64 columns = static_cast<u64>(tileCount.Width) + 1;
    const u64 rows = static_cast<u64>(tileCount.Height) + 1;
    // Zero counts must stop here because the texture coordinates divide by them. A grid of 2 by 3
    // tiles needs 3 * 4 = 12 vertices.
    if (tileCount.Width == 0 || tileCount.Height == 0 || columns * rows > Buffer::MAX_VERTICES)
        return nullptr;

    Buffer* buffer = new Buffer();
    if (material)
        buffer->Material = *material;
    const f32 sizeX = tileSize.Width * tileCount.Width;
    const f32 sizeZ = tileSize.Height * tileCount.Height;
    for (u32 x = 0; x < columns; ++x) {
        for (u32 z = 0; z < rows; ++z) {
            // Centres the grid: two tiles of width 10 put the columns at -10, 0 and 10.
            const f32 px = x * tileSize.Width - sizeX * 0.5f;
            const f32 pz = z * tileSize.Height - sizeZ * 0.5f;
            f32 py = 0.0f;
            if (hillHeight != 0.0f) {
                // px / sizeX runs from -0.5 to 0.5, so a hill count of 2 takes the sine from -PI
                // to PI, one full wave across the grid.
                py = std::sin(px * countHills.Width * core::PI / sizeX)
                     * std::cos(pz * countHills.Height * core::PI / sizeZ) * hillHeight;
            }
            const f32 u = static_cast<f32>(x) / tileCount.Width * textureRepeatCount.Width;
            // v falls as z grows: with a repeat of 1 it goes from 1 at the first row to 0 at the
            // last.
            const f32 v = 1.0f - static_cast<f32>(z) / tileCount.Height * textureRepeatCount.Height;
            buffer->Vertices.push_back(video::S3DVertex(px, py, pz, 0.0f, 1.0f, 0.0f, video::SColor(0xFFFFFFFF), u, v));
        }
    }
    for (u32 x = 0; x < tileCount.Width; ++x) {
        for (u32 z = 0; z < tileCount.Height; ++z) {
            // Neighbours in z are 1 apart and neighbours in x are rows apart. With 4 rows, tile x
            // = 1, z = 2 has current 6 and right 10, giving triangles 6, 7, 11 and 11, 10, 6. The
            // 16-bit casts rely on the vertex limit checked above.
            const u16 current = static_cast<u16>(x * rows + z);
            const u16 right = static_cast<u16>(current + rows);
            const u16 quad[6] = {
                current, static_cast<u16>(current + 1), static_cast<u16>(right + 1), static_cast<u16>(right + 1), right,
                current};
            for (u16 index : quad)
                buffer->Indices.push_back(index);
        }
    }
    buffer->recalculateBoundingBox();

    SMesh* mesh = new SMesh();
    mesh->addMeshBuffer(buffer);
    // The mesh keeps the buffer from here on, so the creation reference is released after the
    // hand-over.
    buffer->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

} // namespace scene
} // namespace vuz
