// Writes the seed inputs of md2_fuzzer with the tests' model file writer:
//   make_md2_seeds fuzz-build/corpus/md2_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "engine/scene/meshes/md2/Md2Writer.h"

#include "SeedFile.h"

#include <cstdio>
#include <string>

namespace {

bool writeSeed(const std::string& folder, const char* name, const test::Md2Writer& file)
{
    return test::writeSeedFile(folder, name, file.bytes());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    const test::Md2Writer runAndJump = test::Md2Writer::runAndJump();

    test::Md2Writer oneFrame = runAndJump;
    oneFrame.frames.resize(1);

    // Two triangles sharing an edge, frames named by digits and by nothing.
    test::Md2Writer quad = runAndJump;
    quad.triangles.push_back({{0, 2, 1}, {0, 1, 2}});
    quad.frames[0].name = "1";
    quad.frames[1].name = "";

    // Key frames on either side of what the file's size justifies, so that
    // mutations reach the cap from both.
    test::Md2Writer manyFrames = runAndJump;
    manyFrames.frames.resize(200, runAndJump.frames[0]);
    manyFrames.triangles.assign(40, runAndJump.triangles[0]);
    test::Md2Writer pastCap = runAndJump;
    pastCap.frames.resize(300, runAndJump.frames[0]);
    pastCap.triangles.assign(1000, runAndJump.triangles[0]);

    const bool written = writeSeed(folder, "run_and_jump.md2", runAndJump) && writeSeed(folder, "one_frame.md2", oneFrame)
        && writeSeed(folder, "quad.md2", quad) && writeSeed(folder, "many_frames.md2", manyFrames)
        && writeSeed(folder, "past_cap.md2", pastCap);
    return written ? 0 : 1;
}
