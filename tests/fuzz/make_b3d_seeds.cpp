// Writes the seed inputs of b3d_fuzzer: the reader tests' fixtures (the
// smallest file, a textured one, the brush table, the skinned arm and two
// triangle chunks sharing a vertex):
//   make_b3d_seeds fuzz-build/corpus/b3d_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "engine/scene/meshes/b3d/B3dWriter.h"

#include "SeedFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    const bool written = test::writeSeedFile(folder, "min.b3d", test::b3dMin().bytes()) &&
        test::writeSeedFile(folder, "tex.b3d", test::b3dTex().bytes()) &&
        test::writeSeedFile(folder, "brushes.b3d", test::b3dBrushes().bytes()) &&
        test::writeSeedFile(folder, "skin.b3d", test::b3dSkin().bytes()) &&
        test::writeSeedFile(folder, "shared.b3d", test::b3dShared().bytes());
    return written ? 0 : 1;
}
