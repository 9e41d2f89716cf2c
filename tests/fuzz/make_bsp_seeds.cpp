// Writes the seed inputs of bsp_fuzzer: levels from the tests' level writer,
// each joined with a script as the fuzzer splits them (BspFuzzInput.h):
//   make_bsp_seeds fuzz-build/corpus/bsp_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "BspFuzzInput.h"
#include "SeedFile.h"

#include "engine/scene/level/BspLevelFixture.h"

#include <cstdio>
#include <string>

namespace {

bool writeSeed(const std::string& folder, const char* name, const test::BspLevel& level, const std::string& script)
{
    return test::writeSeedFile(folder, name, fuzz::joinBspInput(test::writeBsp(level).bytes, script));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    const auto scripts = test::bspFixtureScripts();

    test::BspLevel meshes = test::bspFixture();
    for (test::BspFace& face : meshes.faces)
        if (face.type == test::BSP_POLYGON)
            face.type = test::BSP_MESH;

    test::BspLevel wide;
    wide.textures = {test::BSP_PLAIN_TEXTURE};
    wide.vertices = test::bspFlatGrid(5, 3);
    test::BspFace patch;
    patch.texture = 0;
    patch.type = test::BSP_PATCH;
    patch.vertexCount = 15;
    patch.width = 5;
    patch.height = 3;
    wide.faces = {patch, patch};

    // Faces sharing one range of vertices, past what the file's size lets
    // the level build, and patches filling more than one buffer.
    test::BspLevel shared;
    shared.textures = {test::BSP_PLAIN_TEXTURE};
    shared.vertices = test::bspFlatGrid(40, 25);
    shared.meshVertices = {0, 1, 2};
    test::BspFace sharing = test::bspTriangle(0, -1, 0);
    sharing.vertexCount = static_cast<int32_t>(shared.vertices.size());
    shared.faces.assign(100, sharing);

    test::BspLevel manyPatches;
    manyPatches.textures = {test::BSP_PLAIN_TEXTURE};
    manyPatches.vertices = test::bspFlatGrid(3, 3);
    test::BspFace small = patch;
    small.vertexCount = 9;
    small.width = 3;
    manyPatches.faces.assign(820, small);

    const bool written = writeSeed(folder, "shared_faces.bin", shared, "")
        && writeSeed(folder, "many_patches.bin", manyPatches, "")
        && writeSeed(folder, "fixture_wall.bin", test::bspFixture(), scripts.at("scripts/base_wall.shader"))
        && writeSeed(folder, "fixture_effect.bin", test::bspFixture(), scripts.at("scripts/effect.shader"))
        && writeSeed(folder, "mesh_faces.bin", meshes, scripts.at("scripts/base_wall.shader"))
        && writeSeed(folder, "wide_patches.bin", wide, "");
    return written ? 0 : 1;
}
