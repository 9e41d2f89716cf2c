// Writes the seed inputs of obj_fuzzer, each an object file, a zero byte and
// its material library:
//   make_obj_seeds fuzz-build/corpus/obj_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "SeedFile.h"

#include <cstdio>
#include <string>

namespace {

// Both materials are used by groups.obj. The map lines put options with differing numbers of
// values before the file name, and the doubled backslash leaves a single one in the text.
const char* const LIBRARY = "newmtl red\nKa 0.2 0.2 0.2\nKd 1 0 0\nKs 1 1 1\nKe 0 0 0\nNs 500\nNi 1.5\nd 0.5\n"
                            "Tf 1 1 1\nillum 2\nmap_Kd -o 1 1 1 -s 0.5 -clamp on maps\\red.tga\n"
                            "newmtl bumpy\nbump -bm 0.5 2.0 n.tga\nmap_d -blendu on a.tga\nmap_refl r.tga\n";

// The zero byte is added as a counted string, because a "\0" literal would be read as an empty C
// string and add no separator.
std::string seed(const std::string& obj, const std::string& mtl) { return obj + std::string(1, '\0') + mtl; }

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n";
    // Negative indices count back from the newest vertex: with four vertices, -1 -2 -3 means 4, 3
    // and 2.
    const std::string groups = "mtllib lib.mtl\n" + square + "g a\nusemtl red\nf 1/1/1 2/2/1 3/1/1 4/2/1\n" +
                               "g\nusemtl bumpy\nf -1 -2 -3\ns 1\no thing\n";
    // The faces leave out the texture coordinate, the normal or both, and the text ends inside a
    // comment with no line feed.
    const std::string corners = square + "f 1//1 2//1 3//1\nf 1/1 3/2 4/1\nf 1 2 3 4\n# end";
    const bool written = test::writeSeedFile(folder, "groups.obj", seed(groups, LIBRARY)) &&
                         test::writeSeedFile(folder, "corners.obj", seed(corners, "")) &&
                         test::writeSeedFile(folder, "crlf.obj", seed("mtllib lib.mtl\r\n" + square +
                                                                          "usemtl red\r\nf 1 2 3\r\n",
                                                                      "newmtl red\r\nKd 0 1 0\r\n"));
    return written ? 0 : 1;
}
