// Writes the seed inputs of b3d_fuzzer: the reader tests' fixtures (the
// smallest file, a textured one, the brush table, the skinned arm and two
// triangle chunks sharing a vertex):
//   make_b3d_seeds fuzz-build/corpus/b3d_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "engine/scene/B3dWriter.h"

#include "SeedFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = test::writeSeedFile(folder, "min.b3d", test::b3dMin().bytes()) &&
        test::writeSeedFile(folder, "tex.b3d", test::b3dTex().bytes()) &&
        test::writeSeedFile(folder, "brushes.b3d", test::b3dBrushes().bytes()) &&
        test::writeSeedFile(folder, "skin.b3d", test::b3dSkin().bytes()) &&
        test::writeSeedFile(folder, "shared.b3d", test::b3dShared().bytes());
    return written ? 0 : 1;
}
