// Any bytes as a chunked skinned model file (".b3d"): read by the scene
// manager's reader with every texture answered by one texture in memory,
// then posed and skinned at each frame; none of it may crash, hang or touch
// memory outside what the mesh owns.

#include "FuzzReadFile.h"
#include "SceneFuzz.h"

#include "scene/meshes/b3d/CB3DMeshFileLoader.h"
#include "scene/skinned/CSkinnedMesh.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace vuz;
using namespace vuz::scene;

// Frames posed: enough to pass every key of a small model.
const s32 FRAMES_PLAYED = 32;

// Made once: the reader keeps nothing between files.
CB3DMeshFileLoader* reader()
{
    static fuzz::SceneDriver* driver = new fuzz::SceneDriver(nullptr);
    static CSceneManager* manager = new CSceneManager(driver, nullptr, nullptr);
    static CB3DMeshFileLoader* loader = new CB3DMeshFileLoader(manager);
    return loader;
}

void play(CSkinnedMesh* mesh)
{
    const s32 frames = static_cast<s32>(std::min<u32>(mesh->getFrameCount(), FRAMES_PLAYED));
    for (s32 f = -1; f <= frames + 1; ++f)
        mesh->getMesh(f);
    volatile f32 sink = mesh->getBoundingBox().MaxEdge.X;
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzReadFile* file = new fuzz::FuzzReadFile(data, size, false, "models/fuzz.b3d");
    IAnimatedMesh* mesh = reader()->createMesh(file);
    if (mesh) {
        play(static_cast<CSkinnedMesh*>(mesh));
        mesh->drop();
    }
    file->drop();
    return 0;
}
