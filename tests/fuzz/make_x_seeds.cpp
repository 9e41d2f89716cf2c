// Writes the seed inputs of x_fuzzer with the tests' .x writer: the tests'
// arm model as text, as binary with 4-byte and with 8-byte floats:
//   make_x_seeds fuzz-build/corpus/x_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "engine/scene/meshes/x/XArmModel.h"
#include "engine/scene/meshes/x/XFileWriter.h"

#include "SeedFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    const std::string body = test::xArmModelBody();
    const bool written = test::writeSeedFile(folder, "arm_text.x", test::xTextFile(body))
        && test::writeSeedFile(folder, "arm_bin32.x", test::xBinaryFile(body, 4).bytes)
        && test::writeSeedFile(folder, "arm_bin64.x", test::xBinaryFile(body, 8).bytes);
    return written ? 0 : 1;
}
