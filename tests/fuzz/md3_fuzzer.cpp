// Any bytes as a tagged keyframe model file (".md3"): read by the scene
// manager's reader, then every frame's mesh and tags under several
// interpolation shifts, loop modes and loops; none of it may crash, hang or
// touch memory outside what the mesh owns.

#include "FuzzReadFile.h"

#include "scene/meshes/md3/CAnimatedMeshMD3.h"
#include "scene/meshes/md3/CMD3MeshFileLoader.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

using namespace vuz;
using namespace vuz::scene;

// Frames played per shift: enough to pass every key of a small model.
const s32 FRAMES_PLAYED = 64;
const u32 SHIFTS[] = {0, 1, 2, 31, 40};
const s32 LOOPS[][2] = {{-1, -1}, {1, 2}, {5, 1}, {3, 3}, {INT_MIN, INT_MAX}};

void play(CAnimatedMeshMD3* mesh)
{
    for (u32 shift : SHIFTS)
        for (u32 mode : {0u, 1u}) {
            mesh->setInterpolationShift(shift, mode);
            const s32 frames = static_cast<s32>(std::min<u32>(mesh->getFrameCount(), FRAMES_PLAYED));
            for (const auto& loop : LOOPS) {
                for (s32 f = -1; f <= frames; ++f) {
                    mesh->getMesh(f, 255, loop[0], loop[1]);
                    mesh->getTagList(f, 255, loop[0], loop[1]);
                }
                mesh->getMesh(INT_MAX, 255, loop[0], loop[1]);
                mesh->getTagList(INT_MIN, 255, loop[0], loop[1]);
            }
        }
    volatile f32 sink = mesh->getBoundingBox().MaxEdge.X;
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzReadFile* file = new fuzz::FuzzReadFile(data, size, false, "fuzz.md3");
    CMD3MeshFileLoader* loader = new CMD3MeshFileLoader();
    IAnimatedMesh* mesh = loader->createMesh(file);
    if (mesh) {
        play(static_cast<CAnimatedMeshMD3*>(mesh));
        mesh->drop();
    }
    loader->drop();
    file->drop();
    return 0;
}
