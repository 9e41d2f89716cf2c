// Any bytes as a scene-description mesh file (".x"), text or binary, read by
// the mesh reader without a scene manager (so no textures are looked up);
// a mesh it makes is posed at its frames and every buffer read. None of it
// may read or write outside what the file and the mesh hold, or hang.

#include "FuzzReadFile.h"

#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/x/CXMeshFileLoader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace vuz;
using namespace vuz::scene;

// Frames posed at most: enough to pass every key of a small model.
const u32 FRAMES_PLAYED = 64;

// Reads every posed position and index, so that a short buffer shows.
f32 touch(IMesh* mesh)
{
    f32 sum = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            sum += buffer->getPosition(i)->X;
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            sum += buffer->getIndices()[i];
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzReadFile* file = new fuzz::FuzzReadFile(data, size, false, "models/fuzz.x");
    CXMeshFileLoader* loader = new CXMeshFileLoader(nullptr, nullptr);
    IAnimatedMesh* mesh = loader->createMesh(file);
    loader->drop();
    file->drop();
    if (!mesh)
        return 0;

    volatile f32 sink = touch(mesh);
    const s32 frames = static_cast<s32>(std::min<u32>(mesh->getFrameCount(), FRAMES_PLAYED));
    for (s32 frame = -1; frame <= frames + 1; ++frame)
        sink = touch(mesh->getMesh(frame));
    sink = mesh->getBoundingBox().MaxEdge.X;
    (void)sink;
    mesh->drop();
    return 0;
}
