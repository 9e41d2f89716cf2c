// Writes the seed inputs of md3_fuzzer: tagged keyframe models from the
// tests' writer (the tests' two-frame model, a longer one, one without key
// frames and one with two surfaces and two tags):
//   make_md3_seeds fuzz-build/corpus/md3_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "engine/scene/meshes/md3/Md3Writer.h"

#include "SeedFile.h"

#include <cstdio>
#include <string>

namespace {

bool writeSeed(const std::string& folder, const char* name, const test::Md3Model& model)
{
    return test::writeSeedFile(folder, name, test::writeMd3(model).bytes);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;

    test::Md3Model still = test::md3Fixture(0);
    still.surfaces[0].frames.clear();

    test::Md3Model twoSurfaces = test::md3Fixture(3);
    twoSurfaces.surfaces.push_back(twoSurfaces.surfaces[0]);
    twoSurfaces.surfaces[1].name = "head";
    twoSurfaces.surfaces[1].shaders.push_back("models/eyes.tga");
    for (int32_t k = 0; k < twoSurfaces.frameCount; ++k) {
        test::Md3Tag tag = test::md3FixtureTag(k + 1);
        tag.name = "tag_head";
        twoSurfaces.tags[k].push_back(tag);
    }

    const bool written = writeSeed(folder, "two_frames.md3", test::md3Fixture()) &&
        writeSeed(folder, "six_frames.md3", test::md3Fixture(6)) && writeSeed(folder, "no_frames.md3", still) &&
        writeSeed(folder, "two_surfaces.md3", twoSurfaces);
    return written ? 0 : 1;
}
