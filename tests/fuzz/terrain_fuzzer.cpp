// Any bytes as two terrains: one from a BMP height map whose size and pixels
// come from the input, one from the input's tail as a RAW height map whose
// bits per sample are the first byte. Each is loaded, given a camera, a level
// pass and an index pass, patch levels from the input (off the grid and out of
// range included) and a second index pass, per-patch and whole-terrain index
// extraction, height queries and a triangle selector queried whole, by box and
// by line. No index may reach past the vertices, no selector write past the
// array it is given or report more than it wrote.

// Layout (little-endian, short input reads as zeros): u8 RAW bits per sample,
// u8 patch size (mod 5: 9, 17, 33, 65, 129), u8 MaxLOD (mod 13, less 2), u8
// smooth factor (mod 4), u8 image width (below 250: mod 70, else 256 and up),
// u8 image height (mod 9), camera position and target (three f32 each), s8
// selector LOD, u8 level count (mod 8) and that many (s16 patch x, s16 patch
// z, s32 LOD), s16 array size, a box and a line (six f32 each), the image's
// pixels (three bytes each, rows padded to four bytes), then the RAW map:
// everything left.

#include "ByteInput.h"
#include "engine/video/ImageFileFixtures.h"
#include "SceneFuzz.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/meshes/CDynamicMeshBuffer.h"
#include "scene/terrain/CTerrainSceneNode.h"
#include "scene/terrain/CTerrainTriangleSelector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

using namespace vuz;

[[noreturn]] void broken()
{
    __builtin_trap();
}

using TerrainInput = fuzz::ByteInput;

struct PatchLevel
{
    s32 x, z, LOD;
};

struct Plan
{
    s32 bits;
    scene::E_TERRAIN_PATCH_SIZE patchSize;
    s32 maxLOD;
    s32 smooth;
    s32 width, height;
    core::vector3df cameraAt, cameraTarget;
    s32 selectorLOD;
    std::vector<PatchLevel> levels;
    s32 arraySize;
    core::aabbox3df box;
    core::line3df line;
    imagefile::Bytes bmp, raw;
};

// Mostly small maps, which run fast; the top values give maps from 256 wide,
// whose indices are 32 bits wide.
s32 imageWidth(u8 code)
{
    return code >= 250 ? 256 + (code - 250) : code % 70;
}

Plan readPlan(TerrainInput& in)
{
    static const scene::E_TERRAIN_PATCH_SIZE sizes[] = {scene::ETPS_9, scene::ETPS_17, scene::ETPS_33,
                                                        scene::ETPS_65, scene::ETPS_129};
    Plan p;
    p.bits = in.take<u8>();
    p.patchSize = sizes[in.take<u8>() % 5];
    p.maxLOD = in.take<u8>() % 13 - 2;
    p.smooth = in.take<u8>() % 4;
    p.width = imageWidth(in.take<u8>());
    p.height = in.take<u8>() % 9;
    p.cameraAt = in.vector();
    p.cameraTarget = in.vector();
    p.selectorLOD = in.take<s8>();
    const u32 levelCount = in.take<u8>() % 8;
    for (u32 i = 0; i < levelCount; ++i) {
        PatchLevel l;
        l.x = in.take<s16>();
        l.z = in.take<s16>();
        l.LOD = in.take<s32>();
        p.levels.push_back(l);
    }
    p.arraySize = in.take<s16>();
    p.box.MinEdge = in.vector();
    p.box.MaxEdge = in.vector();
    p.line.start = in.vector();
    p.line.end = in.vector();

    imagefile::BmpFile bmp;
    bmp.width = p.width;
    bmp.height = p.height;
    const size_t row = (static_cast<size_t>(p.width) * 3 + 3) / 4 * 4;
    bmp.data = in.bytes(row * static_cast<size_t>(p.height));
    p.bmp = imagefile::makeBmp(bmp);
    p.raw = in.rest();
    return p;
}

void checkIndices(const void* indices, video::E_INDEX_TYPE type, u32 count, u32 vertexCount)
{
    for (u32 i = 0; i < count; ++i) {
        const u32 index = type == video::EIT_32BIT ? static_cast<const u32*>(indices)[i]
                                                   : static_cast<const u16*>(indices)[i];
        if (index >= vertexCount)
            broken();
    }
}

void checkRenderBuffer(scene::CTerrainSceneNode* terrain)
{
    scene::IDynamicMeshBuffer* rb = terrain->getRenderBuffer();
    if (terrain->getIndexCount() > rb->getIndexBuffer().allocated_size())
        broken();
    checkIndices(rb->getIndexBuffer().pointer(), rb->getIndexType(), terrain->getIndexCount(), rb->getVertexCount());
}

s32 patchesPerSide(s32 patches)
{
    s32 side = 0;
    while ((side + 1) * (side + 1) <= patches)
        ++side;
    return side;
}

// The first patches, one row and column off the grid on either side, at the
// current level and at the selector's; the levels are the same afterwards.
void checkPatchIndices(scene::CTerrainSceneNode* terrain, const Plan& p)
{
    const u32 vertexCount = terrain->getRenderBuffer()->getVertexCount();
    core::array<s32> levels;
    const s32 side = patchesPerSide(terrain->getCurrentLODOfPatches(levels));
    const s32 last = side < 6 ? side : 6;
    core::array<u32> indices;
    for (s32 x = -1; x <= last; ++x) {
        for (s32 z = -1; z <= last; ++z) {
            for (s32 LOD : {-1, p.selectorLOD}) {
                const s32 written = terrain->getIndicesForPatch(indices, x, z, LOD);
                if (written > static_cast<s32>(indices.size()))
                    broken();
                if (written > 0)
                    checkIndices(indices.const_pointer(), video::EIT_32BIT, static_cast<u32>(written), vertexCount);
            }
        }
    }
    core::array<s32> after;
    terrain->getCurrentLODOfPatches(after);
    if (after.size() != levels.size())
        broken();
    for (u32 i = 0; i < after.size(); ++i)
        if (after[i] != levels[i])
            broken();
}

void checkMeshBufferForLOD(scene::CTerrainSceneNode* terrain, s32 LOD)
{
    scene::CDynamicMeshBuffer* mb = new scene::CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_16BIT);
    terrain->getMeshBufferForLOD(*mb, LOD);
    checkIndices(mb->getIndexBuffer().pointer(), mb->getIndexType(), mb->getIndexCount(), mb->getVertexCount());
    mb->drop();
}

template <class Query>
void checkQuery(const scene::ITriangleSelector& s, s32 arraySize, Query query)
{
    // Exactly the room offered, so that a write past it is caught.
    std::vector<core::triangle3df> out(arraySize > 0 ? static_cast<size_t>(arraySize) : 0);
    s32 count = -1;
    query(out.empty() ? nullptr : out.data(), arraySize, count);
    if (count < 0 || count > (arraySize > 0 ? arraySize : 0) || count > s.getTriangleCount())
        broken();
}

void checkSelector(scene::CTerrainSceneNode* terrain, const Plan& p)
{
    scene::CTerrainTriangleSelector* s = new scene::CTerrainTriangleSelector(terrain, p.selectorLOD);
    core::matrix4 shift;
    shift.setTranslation(p.cameraTarget);
    for (s32 size : {p.arraySize, s->getTriangleCount()}) {
        checkQuery(*s, size, [&](core::triangle3df* out, s32 n, s32& c) { s->getTriangles(out, n, c, &shift); });
        checkQuery(*s, size, [&](core::triangle3df* out, s32 n, s32& c) { s->getTriangles(out, n, c, p.box, nullptr); });
        checkQuery(*s, size, [&](core::triangle3df* out, s32 n, s32& c) { s->getTriangles(out, n, c, p.line, nullptr); });
    }
    s->setTriangleData(terrain, -1);
    checkQuery(*s, s->getTriangleCount(),
               [&](core::triangle3df* out, s32 n, s32& c) { s->getTriangles(out, n, c, nullptr); });
    s->drop();
}

void exercise(scene::CTerrainSceneNode* terrain, const Plan& p)
{
    terrain->preRenderLODCalculations();
    terrain->preRenderIndicesCalculations();
    checkRenderBuffer(terrain);

    for (const PatchLevel& l : p.levels)
        terrain->setLODOfPatch(l.x, l.z, l.LOD);
    terrain->preRenderIndicesCalculations();
    checkRenderBuffer(terrain);
    int userData = 1;
    terrain->render(&userData);

    checkPatchIndices(terrain, p);
    checkMeshBufferForLOD(terrain, p.selectorLOD);
    checkSelector(terrain, p);

    terrain->getHeight(p.cameraAt.X, p.cameraAt.Z);
    terrain->getHeight(p.line.start.X, p.line.start.Z);
    terrain->overrideLODDistance(p.selectorLOD, p.box.MinEdge.X);
    terrain->setScale(core::vector3df(1, 2, 1));
    checkRenderBuffer(terrain);
}

scene::CTerrainSceneNode* addTerrain(fuzz::SceneManager* manager, const Plan& p)
{
    scene::CTerrainSceneNode* terrain =
        new scene::CTerrainSceneNode(manager->getFileSystem(), -1, p.maxLOD, p.patchSize, core::vector3df(0, 0, 0),
                                     core::quaternion(), core::vector3df(1, 1, 1));
    manager->getRootSceneNode()->addChild(terrain);
    terrain->drop();
    return terrain;
}

fuzz::SceneManager* s_manager = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    io::IFileSystem* files = io::createFileSystem();
    fuzz::SceneDriver* driver = new fuzz::SceneDriver(files);
    s_manager = new fuzz::SceneManager(driver, files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TerrainInput in(data, size);
    const Plan p = readPlan(in);

    s_manager->removeAll();
    s_manager->addCameraSceneNode(nullptr, p.cameraAt, p.cameraTarget, -1);

    scene::CTerrainSceneNode* fromImage = addTerrain(s_manager, p);
    io::IReadFile* image = imagefile::openBytes(p.bmp, "fuzz.bmp");
    // A terrain that failed to load stays usable: it is exercised all the same.
    fromImage->loadHeightMap(image, video::SColor(255, 255, 255, 255), p.smooth);
    exercise(fromImage, p);
    image->drop();

    scene::CTerrainSceneNode* fromRaw = addTerrain(s_manager, p);
    io::IReadFile* raw = imagefile::openBytes(p.raw, "fuzz.raw");
    fromRaw->loadHeightMapRAW(raw, p.bits, video::SColor(255, 255, 255, 255), p.smooth);
    exercise(fromRaw, p);
    raw->drop();
    return 0;
}
