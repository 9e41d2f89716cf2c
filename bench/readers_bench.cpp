// Times the mesh and level readers on inputs that grow what they look up or
// append: object files of many groups using library materials, text meshes
// of many named frames, levels naming many script files, and levels of
// large curved patches. Run by hand; prints milliseconds per input.

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/scene/level/BspLevelLoading.h"
#include "engine/scene/meshes/x/XFileWriter.h"

#include "io/CMemoryReadFile.h"
#include "scene/meshes/obj/COBJMeshFileLoader.h"
#include "scene/meshes/x/CXMeshFileLoader.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace {

using namespace vuz;

// The clock is monotonic and its zero point is arbitrary, so only the difference of two readings
// means anything.
f64 seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<f64>(t.tv_sec) + static_cast<f64>(t.tv_nsec) * 1e-9;
}

// The run builds its input as well as reading it, so the printed time covers both. A run that
// returns false still gets its time printed, with a mark after it.
void timeRun(const char* what, const std::function<bool()>& run)
{
    const f64 start = seconds();
    const bool loaded = run();
    std::printf("%-52s %9.1f ms%s\n", what, (seconds() - start) * 1000.0, loaded ? "" : "  (no mesh)");
}

// Every group uses every library material: one buffer per pair.
bool readGroupedObj(test::BspLevelLoading& scene, u32 groups, u32 materials)
{
    // The library goes into the file system before the loader runs, in the same folder as the
    // object file, which names it without a path.
    std::string library;
    for (u32 m = 0; m < materials; ++m)
        library += "newmtl m" + std::to_string(m) + "\nKd 1 0 0\n";
    scene.Files->addFile("bench/lib.mtl", library);
    std::string obj = "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // Every face is the same triangle over three vertices, so the input grows in groups and
    // material switches, not in geometry: 400 groups by 50 materials give 20,000 usemtl lines with
    // one face each.
    for (u32 g = 0; g < groups; ++g) {
        obj += "g g" + std::to_string(g) + "\n";
        for (u32 m = 0; m < materials; ++m)
            obj += "usemtl m" + std::to_string(m) + "\nf 1 2 3\n";
    }
    scene.Files->addFile("bench/grouped.obj", obj);
    test::Ref<io::IReadFile> file(scene.Files->createAndOpenFile("bench/grouped.obj"));
    test::Ref<scene::COBJMeshFileLoader> loader(new scene::COBJMeshFileLoader(scene.Manager, scene.Files));
    test::Ref<scene::IAnimatedMesh> mesh(loader->createMesh(file.get()));
    return mesh.get() != nullptr;
}

bool readFramedX(u32 frames)
{
    std::string body;
    for (u32 f = 0; f < frames; ++f)
        body += "Frame f" + std::to_string(f) + " {\n}\n";
    const std::string bytes = test::xTextFile(body);
    // The file is given a pointer into bytes, which is declared first and so destroyed after the
    // file and the loader.
    test::Ref<io::IReadFile> file(
        io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), "frames.x", false));
    test::Ref<scene::CXMeshFileLoader> loader(new scene::CXMeshFileLoader(nullptr, nullptr));
    test::Ref<scene::IAnimatedMesh> mesh(loader->createMesh(file.get()));
    return mesh.get() != nullptr;
}

bool readLevel(test::BspLevelLoading& scene, const test::BspLevel& level)
{
    // The reference read() returns is released here; after that the pointer is only compared with
    // null, not followed.
    scene::IAnimatedMesh* mesh = scene.read(test::writeBsp(level).bytes);
    if (mesh)
        mesh->drop();
    return mesh != nullptr;
}

test::BspLevel levelNamingScripts(u32 scripts)
{
    // Each name is different, e0 to e4999 for 5,000 scripts, so no lookup by name can end early on
    // a repeat.
    test::BspLevel level;
    for (u32 i = 0; i < scripts; ++i)
        level.effects.push_back("scripts/e" + std::to_string(i) + ".shader");
    return level;
}

// Faces of one patch three control points wide and rows high.
test::BspLevel levelOfTallPatches(int rows, u32 faces)
{
    // The faces are copies of one patch, so more faces add patch work without adding vertices.
    // Rows must be odd and at least 3, as neighbouring sub-patches share a row of control points.
    test::BspLevel level;
    level.textures = {test::BSP_PLAIN_TEXTURE};
    level.vertices = test::bspFlatGrid(3, rows);
    test::BspFace patch;
    patch.texture = 0;
    patch.type = test::BSP_PATCH;
    patch.vertexCount = 3 * rows;
    patch.width = 3;
    patch.height = rows;
    level.faces.assign(faces, patch);
    return level;
}

} // namespace

int main()
{
    // The OBJ run and both level runs share this scene, so files added by the first are still
    // there for the later ones.
    test::BspLevelLoading scene;
    timeRun("OBJ, 400 groups x 50 library materials", [&] { return readGroupedObj(scene, 400, 50); });
    timeRun(".x, 20000 named frames", [] { return readFramedX(20000); });
    timeRun("level, 5000 effect script files", [&] { return readLevel(scene, levelNamingScripts(5000)); });
    // Each sub-patch advances two rows, so 1619 rows give (1619 - 1) / 2 = 809 of them, with 3 x
    // 1619 = 4857 control points.
    timeRun("level, 3 patches of 809 sub-patches", [&] { return readLevel(scene, levelOfTallPatches(1619, 3)); });
    return 0;
}
