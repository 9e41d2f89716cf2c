// Any bytes as an object file and its material library, split at the first
// zero byte: the object file names the library "lib.mtl" to use it. Reading
// never leaves the texts, and every index of the mesh names a vertex of its
// buffer.

#include "TextMeshFuzz.h"

#include "FuzzReadFile.h"

#include "scene/meshes/obj/COBJMeshFileLoader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::TextMeshScene scene;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string obj = input.substr(0, split);
    scene.Files->addFile("fuzz/lib.mtl", split == std::string::npos ? "" : input.substr(split + 1));

    fuzz::FuzzReadFile* file =
        new fuzz::FuzzReadFile(reinterpret_cast<const uint8_t*>(obj.data()), obj.size(), false, "fuzz/m.obj");
    vuz::scene::COBJMeshFileLoader loader(scene.Manager, scene.Files);
    vuz::scene::IAnimatedMesh* mesh = loader.createMesh(file);
    file->drop();
    if (mesh) {
        volatile vuz::f32 sink = fuzz::touchAndDrop(mesh);
        (void)sink;
    }
    return 0;
}
