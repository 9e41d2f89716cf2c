#pragma once

// Terrains over the recording driver: height maps built in memory as BMP
// images (read through the driver's own loaders) or RAW sample bytes, and a
// scene whose file system serves them by name.

#include "engine/scene/RecordingSceneManager.h"

#include "engine/io/MemoryFileSystem.h"
#include "engine/video/ImageFileFixtures.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/terrain/CTerrainSceneNode.h"

#include <functional>
#include <string>

namespace terrain {

using namespace vuz;

// A 24-bit BMP of width x height whose pixel at image column x, row y
// (row 0 at the top) has the colour pixel(x, y) (red in the lowest byte).
inline imagefile::Bytes bmpHeightMap(s32 width, s32 height, const std::function<u32(s32, s32)>& pixel)
{
    imagefile::BmpFile file;
    file.width = width;
    file.height = height;
    const s32 rowBytes = (width * 3 + 3) / 4 * 4;
    file.data.assign(static_cast<size_t>(rowBytes) * height, 0);
    for (s32 y = 0; y < height; ++y) {
        // Rows are stored bottom-up, each pixel as blue, green, red.
        u8* row = file.data.data() + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (s32 x = 0; x < width; ++x) {
            const u32 c = pixel(x, y);
            row[x * 3] = static_cast<u8>(c >> 16);
            row[x * 3 + 1] = static_cast<u8>(c >> 8);
            row[x * 3 + 2] = static_cast<u8>(c);
        }
    }
    return imagefile::makeBmp(file);
}

// A grey level as a pixel: its height is the level (0.3 + 0.59 + 0.11 = 1).
inline u32 grey(u32 level)
{
    return level | (level << 8) | (level << 16);
}

// size x size 8-bit RAW samples in file order (row x, column z).
inline std::string rawHeights8(s32 size, const std::function<u8(s32, s32)>& height)
{
    std::string bytes;
    for (s32 x = 0; x < size; ++x)
        for (s32 z = 0; z < size; ++z)
            bytes += static_cast<char>(height(x, z));
    return bytes;
}

class TerrainScene
{
public:
    TerrainScene()
        : Files(new test::MemoryFileSystem()), Driver(new test::RecordingVideoDriver(Files)),
          Manager(new test::RecordingSceneManager(Driver, Files))
    {
    }
    ~TerrainScene()
    {
        Manager->drop();
        Driver->drop();
        Files->drop();
    }
    TerrainScene(const TerrainScene&) = delete;
    TerrainScene& operator=(const TerrainScene&) = delete;

    // A terrain under the root node, not loaded; the root holds it.
    scene::CTerrainSceneNode* addTerrain(s32 maxLOD = 4, scene::E_TERRAIN_PATCH_SIZE patchSize = scene::ETPS_17,
                                         const core::vector3df& position = core::vector3df(0, 0, 0),
                                         const core::vector3df& scale = core::vector3df(1, 1, 1))
    {
        auto* node = new scene::CTerrainSceneNode(Files, -1, maxLOD, patchSize, position, core::quaternion(), scale);
        Manager->getRootSceneNode()->addChild(node);
        node->drop();
        return node;
    }

    bool loadImage(scene::CTerrainSceneNode* node, const imagefile::Bytes& bytes, s32 smoothFactor = 0,
                   const char* name = "heights.bmp")
    {
        io::IReadFile* file = imagefile::openBytes(bytes, name);
        const bool loaded = node->loadHeightMap(file, video::SColor(0xFFFFFFFF), smoothFactor);
        file->drop();
        return loaded;
    }

    bool loadRaw(scene::CTerrainSceneNode* node, const std::string& bytes, s32 bitsPerPixel, s32 smoothFactor = 0)
    {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                       static_cast<s32>(bytes.size()), "heights.raw", false);
        const bool loaded = node->loadHeightMapRAW(file, bitsPerPixel, video::SColor(0xFFFFFFFF), smoothFactor);
        file->drop();
        return loaded;
    }

    test::MemoryFileSystem* Files;
    test::RecordingVideoDriver* Driver;
    test::RecordingSceneManager* Manager;
};

} // namespace terrain
