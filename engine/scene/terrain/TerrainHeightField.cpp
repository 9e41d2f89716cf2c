/*
 * Builds a terrain's height grid from an image or a raw file, smooths it and derives a normal for
 * every grid vertex. For raw input the side comes from rawTerrainSize; one of the two readers then
 * resizes and fills the heights, which the later steps index the same way. Smoothing has to run
 * before computeTerrainNormals, or the normals would describe the unsmoothed surface. No state is
 * kept between calls beyond the vectors the caller passes.
 */
#include "scene/terrain/TerrainHeightField.h"

#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "video/IImage.h"

#include <cmath>

namespace vuz {
namespace scene {

// The side is rounded down, so samples beyond the largest full square go unread: 10 one-byte
// samples give 3, and 131072 bytes of two-byte samples give 256. Empty input gives 0.
s32 rawTerrainSize(s32 fileSize, u32 bytesPerSample)
{
    if (fileSize <= 0 || bytesPerSample == 0)
        return 0;
    const u32 samples = static_cast<u32>(fileSize) / bytesPerSample;
    return static_cast<s32>(std::floor(std::sqrt(static_cast<f32>(samples))));
}

void readTerrainHeightsFromImage(const video::IImage& image, s32 size, std::vector<f32>& heights)
{
    heights.assign(static_cast<size_t>(size) * size, 0.0f);
    for (s32 x = 0; x < size; ++x) {
        for (s32 z = 0; z < size; ++z) {
            // Image columns run against grid rows: with size 4, row 0 takes column 3 and row 3
            // takes column 0.
            const video::SColor pixel = image.getPixel(static_cast<u32>(size - 1 - x), static_cast<u32>(z));
            heights[static_cast<size_t>(x) * size + z] =
                0.3f * pixel.getRed() + 0.59f * pixel.getGreen() + 0.11f * pixel.getBlue();
        }
    }
}

namespace {

f32 decodeTerrainRawSample(const u8* sample, u32 bytesPerSample)
{
    switch (bytesPerSample) {
    case 1:
        return sample[0];
    case 2:
        // 65535 / 257 is exactly 255, the top of the 8-bit range.
        return io::readLE16(sample) / 257.0f;
    default: {
        // This branch reads four bytes whatever bytesPerSample says, so the row must hold four per
        // sample. A NaN let through would spread to its neighbours during smoothing.
        const f32 value = io::readLEf32(sample);
        return std::isfinite(value) ? value : 0.0f;
    }
    }
}

} // namespace

bool readTerrainHeightsRaw(io::IReadFile* file, u32 bytesPerSample, s32 size, std::vector<f32>& heights)
{
    heights.assign(static_cast<size_t>(size) * size, 0.0f);
    // One row at a time: a sample-by-sample read costs a call per vertex.
    const u32 rowBytes = static_cast<u32>(size) * bytesPerSample;
    std::vector<u8> row(rowBytes);
    for (s32 x = 0; x < size; ++x) {
        // A short read stops the load; rows already decoded stay in heights and the rest remain 0.
        if (file->read(row.data(), rowBytes) != static_cast<s32>(rowBytes))
            return false;
        for (s32 z = 0; z < size; ++z)
            heights[static_cast<size_t>(x) * size + z] =
                decodeTerrainRawSample(row.data() + static_cast<size_t>(z) * bytesPerSample, bytesPerSample);
    }
    return true;
}

void smoothTerrainHeights(std::vector<f32>& heights, s32 size, s32 passes)
{
    for (s32 pass = 0; pass < passes; ++pass) {
        for (s32 r = 1; r < size - 1; ++r) {
            for (s32 c = 1; c < size - 1; ++c) {
                const size_t i = static_cast<size_t>(r) * size + c;
                // The left and upper neighbours already hold this pass's values. With a border of
                // 0 and a 2 x 2 interior of 4, the first vertex becomes 2 and the next 0.25 * (2 +
                // 0 + 0 + 4) = 1.5.
                heights[i] = 0.25f * (heights[i - 1] + heights[i + 1] + heights[i - size] + heights[i + size]);
            }
        }
    }
}

void computeTerrainNormals(const std::vector<f32>& heights, s32 size, std::vector<core::vector3df>& normals)
{
    normals.assign(static_cast<size_t>(size) * size, core::vector3df(0.0f, 1.0f, 0.0f));
    const auto v = [&](s32 r, s32 c) {
        return core::vector3df(static_cast<f32>(r), heights[static_cast<size_t>(r) * size + c], static_cast<f32>(c));
    };
    const auto face = [](const core::vector3df& a, const core::vector3df& b, const core::vector3df& c) {
        return (b - a).crossProduct(c - a).normalize();
    };
    const s32 last = size - 1;
    for (s32 x = 0; x < size; ++x) {
        for (s32 z = 0; z < size; ++z) {
            core::vector3df sum(0.0f, 0.0f, 0.0f);
            bool any = false;
            // The four tests cover the cells touching the vertex, so a border vertex skips cells
            // outside the grid instead of indexing past it.
            if (x > 0 && z > 0) {
                sum += face(v(x - 1, z - 1), v(x - 1, z), v(x, z));
                sum += face(v(x - 1, z - 1), v(x, z - 1), v(x, z));
                any = true;
            }
            if (x > 0 && z < last) {
                sum += face(v(x - 1, z), v(x - 1, z + 1), v(x, z + 1));
                sum += face(v(x - 1, z), v(x, z + 1), v(x, z));
                any = true;
            }
            if (x < last && z < last) {
                sum += face(v(x, z + 1), v(x, z), v(x + 1, z + 1));
                sum += face(v(x, z + 1), v(x + 1, z + 1), v(x + 1, z));
                any = true;
            }
            if (x < last && z > 0) {
                sum += face(v(x, z - 1), v(x, z), v(x + 1, z));
                sum += face(v(x, z - 1), v(x + 1, z), v(x + 1, z - 1));
                any = true;
            }
            // With a side of 1 no cell exists, and the vertex keeps the upward normal assigned at
            // the start.
            if (any)
                normals[static_cast<size_t>(x) * size + z] = sum.normalize();
        }
    }
}

} // namespace scene
} // namespace vuz
