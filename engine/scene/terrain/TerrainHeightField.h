#pragma once

#include "core/vector3d.h"
#include "core/vuzTypes.h"

#include <vector>

namespace vuz {
namespace io {
class IReadFile;
} // namespace io
namespace video {
class IImage;
} // namespace video
namespace scene {

// The heights of a terrain's square grid before it becomes vertices: row x,
// column z at x * Size + z, in grid units (an 8-bit map gives 0 ... 255).

// Sides a height map may give: below 2 there is no cell; the upper bound
// keeps the grid and its index storage within a sane allocation.
const s32 TERRAIN_MIN_SIZE = 2;
const s32 TERRAIN_MAX_SIZE = 2049;

inline bool isTerrainSizeUsable(s32 size)
{
    return size >= TERRAIN_MIN_SIZE && size <= TERRAIN_MAX_SIZE;
}

// Side of the grid a RAW file of fileSize bytes gives with samples of
// bytesPerSample bytes (1, 2 or 4).
s32 rawTerrainSize(s32 fileSize, u32 bytesPerSample);

// Row x reads image column size - 1 - x, column z image row z, as the
// luminance 0.3 R + 0.59 G + 0.11 B; pixels past the image read as black.
void readTerrainHeightsFromImage(const video::IImage& image, s32 size, std::vector<f32>& heights);

// size * size samples in file order: 8-bit as they are, 16-bit little-endian
// unsigned divided by 257 (so both span 0 ... 255), 32-bit little-endian
// floats (not finite ones read as 0). False when the file ends early.
bool readTerrainHeightsRaw(io::IReadFile* file, u32 bytesPerSample, s32 size, std::vector<f32>& heights);

// passes rounds over the interior, each vertex becoming the mean of its four
// neighbours, updated in place in index order; the border never changes.
void smoothTerrainHeights(std::vector<f32>& heights, s32 size, s32 passes);

// Per-vertex normals of the grid positions (x, height, z): the normalised sum
// of the unit normals of up to eight triangles around each vertex.
void computeTerrainNormals(const std::vector<f32>& heights, s32 size, std::vector<core::vector3df>& normals);

} // namespace scene
} // namespace vuz
