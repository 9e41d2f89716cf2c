// Any bytes as an XML mesh file: reading never leaves the text or reserves
// what the text cannot hold, and every index of the mesh names a vertex of its
// buffer.

#include "TextMeshFuzz.h"

#include "FuzzReadFile.h"

#include "scene/meshes/vuz/CVuzMeshFileLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::TextMeshScene scene;
    fuzz::FuzzReadFile* file = new fuzz::FuzzReadFile(data, size, false, "fuzz/m.vuzmesh");
    vuz::scene::CVuzMeshFileLoader loader(scene.Manager, scene.Files);
    vuz::scene::IAnimatedMesh* mesh = loader.createMesh(file);
    file->drop();
    if (mesh) {
        volatile vuz::f32 sink = fuzz::touchAndDrop(mesh);
        (void)sink;
    }
    return 0;
}
