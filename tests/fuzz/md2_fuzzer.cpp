// Any bytes as a keyframe model file (".md2"), read by the mesh reader; a mesh
// it makes is posed at every frame, in whole-range, one-frame, standard and
// named loops, and backwards from before frame 0. None of it may read or
// write outside what the file and the mesh hold.

#include "FuzzReadFile.h"

#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/md2/CMD2MeshFileLoader.h"
#include "scene/meshes/md2/IAnimatedMeshMD2.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace vuz;
using namespace vuz::scene;

// Reads every posed position, so that a stale or short buffer shows.
f32 touch(IMesh* mesh)
{
    f32 sum = 0;
    IMeshBuffer* buffer = mesh->getMeshBuffer(0);
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        sum += buffer->getPosition(i)->X;
    for (u32 i = 0; i < buffer->getIndexCount(); ++i)
        sum += buffer->getIndices()[i];
    return sum;
}

void playLoop(IAnimatedMeshMD2* mesh, s32 begin, s32 end)
{
    for (s32 frame = begin - 1; frame <= end + 1 && frame - begin < 1024; ++frame)
        touch(mesh->getMesh(frame, 255, begin, end));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzReadFile* file = new fuzz::FuzzReadFile(data, size);
    CMD2MeshFileLoader* loader = new CMD2MeshFileLoader();
    IAnimatedMesh* loaded = loader->createMesh(file);
    loader->drop();
    file->drop();
    if (!loaded)
        return 0;

    IAnimatedMeshMD2* mesh = static_cast<IAnimatedMeshMD2*>(loaded);
    const s32 frames = static_cast<s32>(mesh->getFrameCount());
    volatile f32 sink = touch(mesh);
    for (s32 frame = -2; frame <= frames + 2; ++frame) {
        sink = touch(mesh->getMesh(frame));
        sink = touch(mesh->getMesh(frame, 255, frame, frame));
        sink = touch(mesh->getMesh(frame, 255, -8, 3));
    }
    for (s32 type = -1; type <= EMD2_ANIMATION_TYPE_COUNT; ++type) {
        s32 begin = 0, end = 0, fps = 0;
        mesh->getFrameLoop(static_cast<EMD2_ANIMATION_TYPE>(type), begin, end, fps);
        playLoop(mesh, begin, end);
    }
    for (s32 a = -1; a <= mesh->getAnimationCount(); ++a) {
        s32 begin = 0, end = 0, fps = 0;
        if (mesh->getFrameLoop(mesh->getAnimationName(a), begin, end, fps))
            playLoop(mesh, begin, end);
    }
    (void)sink;
    mesh->drop();
    return 0;
}
